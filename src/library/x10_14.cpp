// X-10 power-line transfer for XIN and XOUT. Every step is timed from the
// zero crossings of the mains: a bit is one half-cycle with carrier bursts
// (1) or without (0) followed by its complement; a frame is the start code
// 1110, the house code's four bits and the key code's five, least
// significant first. Data pin in GEN/GENH, zero-crossing pin in GEN2/GEN2H.
#include "library/writer_14.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// FSR := the pin's port; the pin made an input (its TRIS register lies
// 128 above the port), FSR back on the port.
void pin_as_input(Writer14& w, const std::string& port, const std::string& mask) {
  const std::string fsr = w.reg("FSR");
  w.ins("movfw " + w.reg(port));
  w.ins("movwf " + fsr);
  w.ins("bsf " + fsr + ",7");
  w.ins("movfw " + w.reg(mask));
  w.ins("iorwf " + w.reg("INDF") + ",f");
  w.ins("bcf " + fsr + ",7");
}

// With XIN_TRANSLATE: the received code into its number 0..15.
void translate_received(Writer14& w) {
  if (!w.ctx.settings.Xin_Translate) return;
  w.ins("addlw 252");
  w.ins("movwf " + w.reg("PP0"));
  w.ins("btfss " + w.reg("PP0") + ",2");
  w.ins("xorlw 2");
}

// PP3 := W, then `bits` bits of it sent from bit 0 up.
void send_bits(Writer14& w, int bits) {
  const std::string pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(bits));
  w.ins("movwf " + pp2h);
  w.ins("rrf " + pp3 + ",f");
  w.ins("call x@ots");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("goto $ - 3");
}

}  // namespace

// With both entries x@in2 sets GPR bit 4 (time-out on) and skips x@in's
// clear of it.
void Write_x_in2(Writer14& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("x@in2", "bsf " + gpr + ",4");
  w.ins("btfss " + gpr + ",4");
}

void Write_x_in(Writer14& w) {
  if (w.need.Need_x_in2) w.entry("x@in", "bcf " + w.reg("GPR") + ",4");
  else w.label("x@in");
}

// The hunt for a start code, then the house code into PP1H and the key
// code into PP1 and W. With x@in2, PP1:PP1H counts the hunts down from
// PP6:PP6H and an exhausted count returns with the carry clear.
void Write_x_insl(Writer14& w) {
  const bool timeout = w.need.Need_x_in2;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  const std::string status = w.reg("STATUS");
  if (timeout) {
    w.ins("movfw " + w.reg("PP6"));
    w.ins("movwf " + pp1);
    w.ins("movfw " + w.reg("PP6H"));
    w.ins("movwf " + pp1h);
  }
  w.entry("x@insl", "movlw 3");
  w.ins("movwf " + pp2);
  if (timeout) {
    // x@in passes over the count.
    w.ins("btfss " + w.reg("GPR") + ",4");
    w.ins("goto $ + 10");
    w.ins("movfw " + pp1);
    w.ins("iorwf " + pp1h + ",w");
    w.ins("clrc");
    w.ins("btfsc " + status + ",2");
    w.ins("goto i@nt");
    w.ins("movlw 1");
    w.ins("subwf " + pp1 + ",f");
    w.ins("btfss " + status + ",0");
    w.ins("decf " + pp1h + ",f");
  }
  // Three half-cycles with carrier, then one without.
  w.ins("call x@ingb");
  w.ins("btfss " + status + ",0");
  w.ins("goto x@insl");
  w.ins("decfsz " + pp2 + ",f");
  w.ins("goto $ - 4");
  w.ins("call x@ingb");
  w.ins("btfsc " + status + ",0");
  w.ins("goto x@insl");
  w.ins("call x@nr");
  w.ins("movwf " + pp1h);
  w.ins("call x@nr");
  w.ins("movwf " + pp1);
  w.ins("call x@ingb");
  w.ins("btfsc " + status + ",0");
  w.ins("bsf " + pp1 + ",4");
  w.ins("call x@zn");
  w.ins("movfw " + pp1);
  if (timeout) w.ins("setc");
  w.ins("goto i@nt");

  // One half-cycle: the data pin read 250 us after the crossing; the carry
  // set when it reads low (carrier present).
  w.entry("x@ingb", "call x@zn");
  w.ins("movlw 250");
  w.ins("call dl@us");
  pin_as_input(w, "GEN", "GENH");
  w.ins("movfw " + w.reg("INDF"));
  w.ins("andwf " + w.reg("GENH") + ",w");
  w.ins("xorwf " + w.reg("GENH") + ",w");
  w.ins("addlw 255");
  w.ins("return");

  // Four bits, each followed by its complement half-cycle, into W's low
  // nibble, the first received in bit 0.
  const std::string pp2h = w.reg("PP2H");
  w.entry("x@nr", "movlw 4");
  w.ins("movwf " + pp2h);
  w.ins("call x@ingb");
  w.ins("rrf " + pp2 + ",f");
  w.ins("call x@zn");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("goto $ - 4");
  w.ins("swapf " + pp2 + ",w");
  translate_received(w);
  w.ins("andlw 15");
  w.ins("return");
}

// The frame W times (x@out2: twice), after three mains cycles of silence.
void Write_x_out2(Writer14& w) {
  const bool translate = w.ctx.settings.Xout_Translate;
  const std::string pp2 = w.reg("PP2");
  w.entry("x@out2", "movlw 2");
  w.entry("x@out", "movwf " + pp2);
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GENH"));
  w.ins("call b@lo");
  for (int i = 0; i < 6; ++i) w.ins("call x@zn");
  w.entry("x@otst", "call x@ot1");
  w.ins("call x@ot1");
  w.ins("call x@ot10");
  w.ins("movfw " + w.reg("PP5H"));
  if (translate) w.ins("call x@otlt");
  send_bits(w, 4);
  w.ins("movfw " + w.reg("PP5"));
  if (translate) {
    w.ins("call x@otlt");
    w.ins("andlw 15");
    w.ins("btfsc " + w.reg("PP5") + ",4");
    w.ins("iorlw 16");
  }
  send_bits(w, 5);
  w.ins("decfsz " + pp2 + ",f");
  w.ins("goto x@otst");
  w.ins("goto i@nt");

  // The bit in the carry: 1 a half-cycle with bursts, then one without;
  // 0 the other way round.
  w.entry("x@ots", "btfss " + w.reg("STATUS") + ",0");
  w.ins("goto $ + 3");
  w.entry("x@ot10", "call x@ot1");
  w.ins("goto x@zn");
  w.ins("call x@zn");

  // Three bursts of 1 ms from the next crossing, 2.77 ms apart.
  const std::string indf = w.reg("INDF"), genh = w.reg("GENH"), pp0h = w.reg("PP0H");
  const std::string pp3h = w.reg("PP3H");
  w.entry("x@ot1", "call x@zn");
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movlw 3");
  w.ins("movwf " + pp3h);
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 3");
  w.ins("movwf " + pp0h);
  w.ins("movlw 232");
  w.ins("call dlus@w");
  w.ins("movfw " + genh);
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("goto $ + 2");
  w.ins("return");
  w.ins("movlw 6");
  w.ins("movwf " + pp0h);
  w.ins("movlw 234");
  w.ins("call dlus@w");
  w.ins("goto $ - 16");
}

// A number 0..15 into the X-10 code sent for it.
void Write_x_otlt(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("x@otlt", "addlw 4");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp0 + ",2");
  w.ins("xorlw 2");
  w.ins("return");
}

// Returns at the next change of the zero-crossing input.
void Write_x_zn(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), gen2h = w.reg("GEN2H"), indf = w.reg("INDF");
  w.label("x@zn");
  pin_as_input(w, "GEN2", "GEN2H");
  w.ins("movfw " + indf);
  w.ins("andwf " + gen2h + ",w");
  w.ins("movwf " + pp0);
  w.ins("movfw " + indf);
  w.ins("andwf " + gen2h + ",w");
  w.ins("xorwf " + pp0 + ",w");
  w.ins("btfsc " + w.reg("STATUS") + ",2");
  w.ins("goto $ - 4");
  w.ins("return");
}

}  // namespace kestra
