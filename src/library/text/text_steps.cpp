/*
 * Emits the assembler steps that print a number in binary, hex or decimal on either core. Entry
 * steps settle width and sign, then digits are taken from the highest down and passed in W to
 * send@it, which decides whether each is printed. The steps share GEN4, GEN4H and BPF bit 3, so
 * Number_Output_Start has to run before the first digit.
 */
#include "library/text/text_steps.h"

#include "state/request_flags.h"

namespace kestra {

namespace {

// Must directly follow the call: the return keeps the carry clear, so each caller can test it in
// turn and drop the rest of the number.
void leave_on_clear_carry(RoutineWriter& w) {
  if (!Number_Carry_Tests(w)) return;
  w.ins("skpc");
  w.ins("return");
}

// out@bin, out@shex ...
std::string sender(Number_Base base, bool signed_value) {
  static const char* const names[] = {"bin", "hex", "dec"};
  return std::string(signed_value ? "out@s" : "out@") + names[int(base)];
}

}  // namespace

bool Number_Carry_Tests(const RoutineWriter& w) { return w.need.Need_sro_t != 0; }

void Number_Send_Call(RoutineWriter& w, const std::string& routine) {
  w.near_call(routine);
  leave_on_clear_carry(w);
}

void Number_Byte_Entries(RoutineWriter& w, Number_Base base, bool signed_value) {
  const std::string pp2h = w.reg("PP2H");
  const std::string name = sender(base, signed_value);
  w.entry(name + "b", "clrf " + w.reg("GEN4H"));
  w.entry(name + "c", "movwf " + w.reg("PP2"));
  w.ins("clrf " + pp2h);
  if (!signed_value) return;
  // 251 has bit 7 set, so PP2H becomes 255 and the pair reads -5; 100 leaves PP2H at 0.
  w.ins("btfsc " + w.reg("PP2") + ",7");
  // PP2H is clear here: all ones by setf, or by one decrement.
  w.ins(w.core.has(Op::Setf) ? "setf " + pp2h : "decf " + pp2h + ",f");
}

void Number_Signed_Word(RoutineWriter& w, Number_Base base) {
  // Indexed by Number_Base, so the order must stay Bin, Hex, Dec.
  static constexpr RequestFlag kUnsignedBytes[] = {&LibraryRequestFlags::Need_out_binb,
                                                   &LibraryRequestFlags::Need_out_hexb,
                                                   &LibraryRequestFlags::Need_out_decb};
  w.entry(sender(base, true), w.call_text("out@sign"));
  leave_on_clear_carry(w);
  if (w.need.*kUnsignedBytes[int(base)]) w.jump(sender(base, false));
}

void Number_Signed_Dword(RoutineWriter& w, const std::string& label) {
  w.entry(label, w.call_text("out@sign32"));
  leave_on_clear_carry(w);
}

void Number_Bin_Loop(RoutineWriter& w, const std::string& label, const std::string& loop,
                     const std::string& base, int bytes, uint32_t positions) {
  Number_Output_Start(w, label, positions);
  // W := 0 for the digit: the branching core's text names the loop on it.
  if (w.core.branches()) {
    w.entry(loop, "movlw 0");
  } else {
    w.label(loop);
    w.ins("clrw");
  }
  // Low byte first, so the carry climbs and the top bit falls out as the digit. Stray bits
  // entering below never get printed, as positions equals the bit count.
  for (int i = 0; i < bytes; ++i) w.ins(w.rotate_left() + " " + Register_Byte(w, base, i) + ",f");
  w.ins("skpnc");
  w.ins("movlw 1");
  Number_Send_Call(w, "send@it");
  w.skip_if_clear(w.reg("GEN4"));
  w.jump(loop);
  w.ins("return");
}

void Number_Hex_Digits(RoutineWriter& w, const std::string& base, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    const std::string reg = Register_Byte(w, base, i);
    w.ins("swapf " + reg + ",w");
    Number_Send_Call(w, "h@dig");
    w.ins("movfw " + reg);
    if (i > 0) Number_Send_Call(w, "h@dig");
  }
}

void Number_Hex_Digit(RoutineWriter& w, bool jump_to_send) {
  w.entry("h@dig", "andlw 15");
  // Carries only from 10 up: 12 gives 2, then 9, then 19, while 5 gives 251 and wraps back to 5.
  w.ins("addlw 246");
  w.ins("skpnc");
  w.ins("addlw 7");
  w.ins("addlw 10");
  if (jump_to_send) w.jump("send@it");
}

void Number_Dec_Digits(RoutineWriter& w) {
  const std::string pp1h = w.reg("PP1H");
  for (uint32_t divisor : {10000u, 1000u, 100u, 10u}) {
    if (divisor >> 8) {
      w.ins("movlw " + dec(divisor >> 8));
      w.ins("movwf " + pp1h);
    } else {
      w.ins("clrf " + pp1h);
    }
    w.ins("movlw " + dec(divisor & 255));
    Number_Send_Call(w, "d@dig");
  }
  w.ins("movfw " + w.reg("PP2"));
  w.jump("send@it");
  w.entry("d@dig", "movwf " + w.reg("PP1"));
  // The last remainder becomes the new dividend.
  w.copy(w.reg("PP2"), w.reg("PP0"));
  w.copy(w.reg("PP2H"), w.reg("PP0H"));
  w.ins("call d@vd");
  w.ins("movfw " + w.reg("PP0"));
}

void Number_Send_It(RoutineWriter& w) {
  const std::string bpf = w.reg("BPF"), gen4 = w.reg("GEN4"), pp0 = w.reg("PP0");
  w.entry("send@it", "movwf " + pp0);
  w.decrement_skip_if_not_zero(gen4);
  // The last position ends suppression, so a zero value still prints one 0.
  w.ins("bcf " + bpf + ",3");
  w.ins("movf " + w.reg("GEN4H") + ",w");
  w.jump_if_zero(w.relative(4));
  // With GEN4H = 2, GEN4 = 2 returns unsent, while 1 and 0 borrow and go on.
  w.ins("subwf " + gen4 + ",w");
  w.ins("skpnc");
  w.ins("return");
  w.ins("movfw " + pp0);
  w.ins("skpz");
  w.ins("bcf " + bpf + ",3");
  // The borrow above leaves carry clear, which callers would take for a time-out when a zero is
  // suppressed.
  if (Number_Carry_Tests(w)) w.ins("setc");
  w.ins("btfsc " + bpf + ",3");
  w.ins("return");
  w.ins("addlw '0'");
  w.ins("goto ch@snd");
}

}  // namespace kestra
