/*
 * Writes the assembler text of the X10 receive and send routines, for the 16-bit core and the
 * others. Both directions pass one bit at a time in the carry: x@ingb delivers it and x@nr gathers
 * four, while send_bits rotates it out for x@ots. The order of emission matters, because skips and
 * fall-through land on whatever is written next.
 */
#include "library/x10_steps.h"

#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

bool sixteen(const RoutineWriter& w) { return w.core.branches(); }

void near_call(RoutineWriter& w, const std::string& target) {
  w.ins((sixteen(w) ? "rcall " : "call ") + target);
}

void near_jump(RoutineWriter& w, const std::string& target) {
  w.ins((sixteen(w) ? "bra " : "goto ") + target);
}

// "$ + n" / "$ - n" for n single-word instructions: bytes on the 16-bit
// core.
std::string relative(const RoutineWriter& w, int n) {
  // The count holds only for one-word instructions, so loops use rcall and bra on the 16-bit core:
  // -3 gives "$ - 6" there and "$ - 3" elsewhere.
  const int offset = sixteen(w) ? 2 * n : n;
  return offset < 0 ? "$ - " + std::to_string(-offset) : "$ + " + std::to_string(offset);
}

void load_w(RoutineWriter& w, const std::string& reg) {
  w.ins(sixteen(w) ? "movf " + reg + ",w" : "movfw " + reg);
}

void rotate_right(RoutineWriter& w, const std::string& reg) {
  w.ins((sixteen(w) ? "rrcf " : "rrf ") + reg + ",f");
}

// PP3 := W, then `bits` bits of it sent from bit 0 up.
void send_bits(RoutineWriter& w, int bits) {
  const std::string pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(bits));
  w.ins("movwf " + pp2h);
  rotate_right(w, pp3);
  near_call(w, "x@ots");
  w.ins("decfsz " + pp2h + ",f");
  // Back to the rotate. Neither decfsz nor the moves touch PP3, so it keeps the unsent bits
  // between rounds.
  near_jump(w, relative(w, -3));
}

}  // namespace

void X10_In2_Entry(RoutineWriter& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("x@in2", "bsf " + gpr + ",4");
  // The bit was just set, so this skips the next instruction, the bcf that X10_In_Entry must write
  // directly after.
  w.ins("btfss " + gpr + ",4");
}

void X10_In_Entry(RoutineWriter& w) {
  if (w.need.Need_x_in2) w.entry("x@in", "bcf " + w.reg("GPR") + ",4");
  else w.label("x@in");
}

void X10_Receive_Frame(RoutineWriter& w, const std::string& label) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  const std::string status = w.reg("STATUS");
  const std::string first = (sixteen(w) ? "rcall " : "call ") + std::string("x@ingb");
  if (label.empty()) w.ins(first);
  else w.entry(label, first);
  w.ins("btfss " + status + ",0");
  near_jump(w, "x@insl");
  w.ins("decfsz " + pp2 + ",f");
  // Back to the first call: PP2 ones in a row are needed, and a 0 leaves for x@insl. PP2 is set
  // before entry.
  near_jump(w, relative(w, -4));
  near_call(w, "x@ingb");
  w.ins("btfsc " + status + ",0");
  near_jump(w, "x@insl");
  near_call(w, "x@nr");
  w.ins("movwf " + pp1h);
  near_call(w, "x@nr");
  w.ins("movwf " + pp1);
  near_call(w, "x@ingb");
  w.ins("btfsc " + status + ",0");
  // x@nr returns at most 15, so bit 4 is still clear here.
  w.ins("bsf " + pp1 + ",4");
  near_call(w, "x@zn");
  load_w(w, pp1);
  if (w.need.Need_x_in2) w.ins("setc");
  w.ins("goto i@nt");
}

void X10_Read_Nibble(RoutineWriter& w) {
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  w.entry("x@nr", "movlw 4");
  w.ins("movwf " + pp2h);
  near_call(w, "x@ingb");
  rotate_right(w, pp2);
  near_call(w, "x@zn");
  w.ins("decfsz " + pp2h + ",f");
  near_jump(w, relative(w, -4));
  // Four right rotations leave the first bit in bit 4 and the last in bit 7; the swap makes the
  // first one bit 0.
  w.ins("swapf " + pp2 + ",w");
  if (w.ctx.settings.Xin_Translate) {
    // The received code into its number 0..15.
    const std::string pp0 = w.reg("PP0");
    // Adding 252 subtracts 4 modulo 256: code 6 gives 2, bit 2 is clear, and the xor makes it 0.
    w.ins("addlw 252");
    w.ins("movwf " + pp0);
    w.ins("btfss " + pp0 + ",2");
    w.ins("xorlw 2");
  }
  w.ins("andlw 15");
  w.ins("return");
}

void X10_Send_Frame(RoutineWriter& w) {
  const bool translate = w.ctx.settings.Xout_Translate;
  const std::string call = sixteen(w) ? "rcall " : "call ";
  w.entry("x@otst", call + "x@ot1");
  near_call(w, "x@ot1");
  near_call(w, "x@ot10");
  load_w(w, w.reg("PP5H"));
  if (translate) near_call(w, "x@otlt");
  send_bits(w, 4);
  load_w(w, w.reg("PP5"));
  if (translate) {
    near_call(w, "x@otlt");
    // Number 12 translates to 16, whose bit 4 would go out as the fifth bit; that place belongs to
    // bit 4 of PP5.
    w.ins("andlw 15");
    w.ins("btfsc " + w.reg("PP5") + ",4");
    w.ins("iorlw 16");
  }
  send_bits(w, 5);
  w.ins("decfsz " + w.reg("PP2") + ",f");
  near_jump(w, "x@otst");
  w.ins("goto i@nt");

  // The bit in the carry: 1 a half-cycle with bursts, then one without;
  // 0 the other way round.
  w.entry("x@ots", "btfss " + w.reg("STATUS") + ",0");
  near_jump(w, relative(w, 3));
  w.entry("x@ot10", call + "x@ot1");
  near_jump(w, "x@zn");
  // A 0 bit has no return here: it falls through, so x@ot1 must be emitted next.
  near_call(w, "x@zn");
}

void X10_Burst_On(RoutineWriter& w, const std::string& indf) {
  const std::string pp3h = w.reg("PP3H"), pp0h = w.reg("PP0H");
  w.ins("movlw 3");
  w.ins("movwf " + pp3h);
  load_w(w, w.reg("GENH"));
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 3");
  w.ins("movwf " + pp0h);
  w.ins("movlw 232");
  w.ins("call dlus@w");
}

void X10_Burst_Gap(RoutineWriter& w) {
  w.ins("movlw 6");
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw 234");
  w.ins("call dlus@w");
}

void X10_Translate_Out(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0");
  // The inverse of the step in x@nr: 0 becomes 4, bit 2 is set, and the xor gives 6.
  w.entry("x@otlt", "addlw 4");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp0 + ",2");
  w.ins("xorlw 2");
  w.ins("return");
}

}  // namespace kestra
