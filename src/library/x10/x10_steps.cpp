/*
 * Emits the assembler text that the X-10 receive and send routines of both cores share. Each
 * function appends a run of instructions, and the core's writer adds its own pin access between
 * them. Control falls from one piece into the next and relative jumps cross them, so their order
 * and length matter. Bits travel in the carry, both from x@ingb and to x@ots.
 */
#include "library/x10/x10_steps.h"

#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// PP3 := W, then `bits` bits of it sent from bit 0 up.
void send_bits(RoutineWriter& w, int bits) {
  const std::string pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(bits));
  w.ins("movwf " + pp2h);
  w.ins(w.rotate_right() + " " + pp3 + ",f");
  w.near_call("x@ots");
  w.ins("decfsz " + pp2h + ",f");
  w.jump(w.relative(-3));
}

}  // namespace

void X10_In2_Entry(RoutineWriter& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("x@in2", "bsf " + gpr + ",4");
  // The bit was just set, so this skips one instruction, which must be the bcf of X10_In_Entry.
  w.ins("btfss " + gpr + ",4");
}

void X10_In_Entry(RoutineWriter& w) {
  if (w.need.Need_x_in2) w.entry("x@in", "bcf " + w.reg("GPR") + ",4");
  else w.label("x@in");
}

void X10_Receive_Frame(RoutineWriter& w, const std::string& label) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  const std::string status = w.reg("STATUS");
  const std::string first = w.call_text("x@ingb");
  if (label.empty()) w.ins(first);
  else w.entry(label, first);
  w.ins("btfss " + status + ",0");
  w.jump("x@insl");
  w.ins("decfsz " + pp2 + ",f");
  w.jump(w.relative(-4));
  w.near_call("x@ingb");
  w.ins("btfsc " + status + ",0");
  w.jump("x@insl");
  w.near_call("x@nr");
  w.ins("movwf " + pp1h);
  w.near_call("x@nr");
  w.ins("movwf " + pp1);
  w.near_call("x@ingb");
  w.ins("btfsc " + status + ",0");
  w.ins("bsf " + pp1 + ",4");
  w.near_call("x@zn");
  w.load_w(pp1);
  // Tells a received frame from an exhausted count, which returns with the carry clear.
  if (w.need.Need_x_in2) w.ins("setc");
  w.ins("goto i@nt");
}

void X10_Read_Nibble(RoutineWriter& w) {
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  w.entry("x@nr", "movlw 4");
  w.ins("movwf " + pp2h);
  w.near_call("x@ingb");
  w.ins(w.rotate_right() + " " + pp2 + ",f");
  w.near_call("x@zn");
  w.ins("decfsz " + pp2h + ",f");
  w.jump(w.relative(-4));
  // Four right rotates leave the bits in 7..4; the swap brings them down and the final mask drops
  // the stale ones.
  w.ins("swapf " + pp2 + ",w");
  if (w.ctx.settings.Xin_Translate) {
    // The received code into its number 0..15.
    const std::string pp0 = w.reg("PP0");
    // Subtracts 4 modulo 256: code 6 gives 2, bit 2 is clear, and the xor makes it 0.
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
  w.entry("x@otst", w.call_text("x@ot1"));
  w.near_call("x@ot1");
  w.near_call("x@ot10");
  w.load_w(w.reg("PP5H"));
  if (translate) w.near_call("x@otlt");
  send_bits(w, 4);
  w.load_w(w.reg("PP5"));
  if (translate) {
    w.near_call("x@otlt");
    // The added 4 can carry into bit 4 (12 + 4 = 16), so that bit is taken afresh from PP5.
    w.ins("andlw 15");
    w.ins("btfsc " + w.reg("PP5") + ",4");
    w.ins("iorlw 16");
  }
  send_bits(w, 5);
  w.ins("decfsz " + w.reg("PP2") + ",f");
  w.jump("x@otst");
  w.ins("goto i@nt");

  // The bit in the carry: 1 a half-cycle with bursts, then one without;
  // 0 the other way round.
  w.entry("x@ots", "btfss " + w.reg("STATUS") + ",0");
  w.jump(w.relative(3));
  w.entry("x@ot10", w.call_text("x@ot1"));
  w.jump("x@zn");
  // A 0 bit lands here and then falls into x@ot1, which must be written next.
  w.near_call("x@zn");
}

void X10_Burst_On(RoutineWriter& w, const std::string& indf) {
  const std::string pp3h = w.reg("PP3H"), pp0h = w.reg("PP0H");
  w.ins("movlw 3");
  w.ins("movwf " + pp3h);
  // The writers' closing jump returns here, past the load of PP3H.
  w.load_w(w.reg("GENH"));
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 3");
  w.ins("movwf " + pp0h);
  w.ins("movlw 232");
  w.ins("call dlus@w");
}

void X10_Burst_Gap(RoutineWriter& w) {
  w.ins("movlw 6");
  w.ins("movwf " + w.reg("PP0H"));
  // 6 * 256 + 234 = 1770 us, plus the burst's 3 * 256 + 232 = 1000 us.
  w.ins("movlw 234");
  w.ins("call dlus@w");
}

void X10_Translate_Out(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("x@otlt", "addlw 4");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp0 + ",2");
  w.ins("xorlw 2");
  w.ins("return");
}

void X10_Half_Cycle_Wait(RoutineWriter& w) {
  w.entry("x@ingb", w.call_text("x@zn"));
  w.ins("movlw 250");
  w.ins("call dl@us");
}

void X10_Carrier_Read(RoutineWriter& w, const std::string& indf) {
  const std::string genh = w.reg("GENH");
  w.load_w(indf);
  w.ins("andwf " + genh + ",w");
  w.ins("xorwf " + genh + ",w");
  // W is the mask when the pin is low, else 0; only a nonzero W carries: 8 + 255 = 263.
  w.ins("addlw 255");
  w.ins("return");
}

}  // namespace kestra
