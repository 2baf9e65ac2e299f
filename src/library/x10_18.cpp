// X-10 power-line transfer for XIN and XOUT on the 16-bit core, timed from
// the zero crossings as on the 14-bit core. Data pin in GEN/GENL/GENH
// (FSR0), zero-crossing pin in GEN2/GEN2L/GEN2H (FSR1); a port's TRIS
// register lies 18 above it.
#include "library/writer_18.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// FSR0 at the data pin's port.
void point_at_data(Writer18& w) {
  w.ins("movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
}

// PP3 := W, then `bits` bits of it sent from bit 0 up.
void send_bits(Writer18& w, int bits) {
  const std::string pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  w.ins("movwf " + pp3);
  w.ins("movlw " + std::to_string(bits));
  w.ins("movwf " + pp2h);
  w.ins("rrcf " + pp3 + ",f");
  w.ins("rcall x@ots");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("bra $ - 6");
}

}  // namespace

void Write_x_in2_18(Writer18& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("x@in2", "bsf " + gpr + ",4");
  w.ins("btfss " + gpr + ",4");
}

void Write_x_in_18(Writer18& w) {
  if (w.need.Need_x_in2) w.entry("x@in", "bcf " + w.reg("GPR") + ",4");
  else w.label("x@in");
}

// The hunt for a start code, then the house code into PP1H and the key
// code into PP1 and W; with x@in2 the hunts are counted down from
// PP6:PP6H and an exhausted count returns with the carry clear.
void Write_x_insl_18(Writer18& w) {
  const bool timeout = w.need.Need_x_in2;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  const std::string pp2h = w.reg("PP2H"), status = w.reg("STATUS");
  if (timeout) {
    w.ins("movff " + w.reg("PP6") + "," + pp1);
    w.ins("movff " + w.reg("PP6H") + "," + pp1h);
  }
  w.entry("x@insl", "movlw 3");
  w.ins("movwf " + pp2);
  if (timeout) {
    // x@in passes over the count.
    w.ins("btfss " + w.reg("GPR") + ",4");
    w.ins("bra $ + 16");
    w.ins("movlw 255");
    w.ins("addwf " + pp1 + ",f");
    w.ins("skpc");
    w.ins("addwf " + pp1h + ",f");
    w.ins("skpc");
    w.ins("goto i@nt");
  }
  // Three half-cycles with carrier, then one without.
  w.entry("xi@sk1", "rcall x@ingb");
  w.ins("btfss " + status + ",0");
  w.ins("bra x@insl");
  w.ins("decfsz " + pp2 + ",f");
  w.ins("bra $ - 8");
  w.ins("rcall x@ingb");
  w.ins("btfsc " + status + ",0");
  w.ins("bra x@insl");
  w.ins("rcall x@nr");
  w.ins("movwf " + pp1h);
  w.ins("rcall x@nr");
  w.ins("movwf " + pp1);
  w.ins("rcall x@ingb");
  w.ins("btfsc " + status + ",0");
  w.ins("bsf " + pp1 + ",4");
  w.ins("rcall x@zn");
  w.ins("movf " + pp1 + ",w");
  if (timeout) w.ins("setc");
  w.ins("goto i@nt");

  // One half-cycle: the data pin read 250 us after the crossing; the carry
  // set when it reads low (carrier present).
  const std::string genh = w.reg("GENH");
  w.entry("x@ingb", "rcall x@zn");
  w.ins("movlw 250");
  w.ins("call dl@us");
  point_at_data(w);
  w.ins("movf " + genh + ",w");
  w.ins("call i@bi");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movf " + w.reg("INDF0") + ",w");
  w.ins("andwf " + genh + ",w");
  w.ins("xorwf " + genh + ",w");
  w.ins("addlw 255");
  w.ins("return");

  // Four bits, each followed by its complement half-cycle, into W's low
  // nibble, the first received in bit 0.
  w.entry("x@nr", "movlw 4");
  w.ins("movwf " + pp2h);
  w.ins("rcall x@ingb");
  w.ins("rrcf " + pp2 + ",f");
  w.ins("rcall x@zn");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("bra $ - 8");
  w.ins("swapf " + pp2 + ",w");
  if (w.ctx.settings.Xin_Translate) {
    const std::string pp0 = w.reg("PP0");
    w.ins("addlw 252");
    w.ins("movwf " + pp0);
    w.ins("btfss " + pp0 + ",2");
    w.ins("xorlw 2");
  }
  w.ins("andlw 15");
  w.ins("return");
}

// The frame W times (x@out2: twice), after three mains cycles of silence.
void Write_x_out2_18(Writer18& w) {
  const bool translate = w.ctx.settings.Xout_Translate;
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  w.entry("x@out2", "movlw 2");
  w.entry("x@out", "movwf " + pp2);
  point_at_data(w);
  w.ins("movf " + w.reg("GENH") + ",w");
  w.ins("call b@lo");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movlw 6");
  w.ins("movwf " + pp2h);
  w.ins("rcall x@zn");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("bra $ - 4");
  w.entry("x@otst", "rcall x@ot1");
  w.ins("rcall x@ot1");
  w.ins("rcall x@ot10");
  w.ins("movf " + w.reg("PP5H") + ",w");
  if (translate) w.ins("rcall x@otlt");
  send_bits(w, 4);
  w.ins("movf " + w.reg("PP5") + ",w");
  if (translate) {
    w.ins("rcall x@otlt");
    w.ins("andlw 15");
    w.ins("btfsc " + w.reg("PP5") + ",4");
    w.ins("iorlw 16");
  }
  send_bits(w, 5);
  w.ins("decfsz " + pp2 + ",f");
  w.ins("bra x@otst");
  w.ins("goto i@nt");

  // The bit in the carry: 1 a half-cycle with bursts, then one without;
  // 0 the other way round.
  w.entry("x@ots", "btfss " + w.reg("STATUS") + ",0");
  w.ins("bra $ + 6");
  w.entry("x@ot10", "rcall x@ot1");
  w.ins("bra x@zn");
  w.ins("rcall x@zn");

  // Three bursts of 1 ms from the next crossing, 2.77 ms apart: the pass
  // count in PP3H ends the half-cycle after the third.
  const std::string indf = w.reg("INDF0"), genh = w.reg("GENH"), pp0h = w.reg("PP0H");
  const std::string pp3h = w.reg("PP3H");
  w.entry("x@ot1", "rcall x@zn");
  w.ins("movlw 3");
  w.ins("movwf " + pp3h);
  w.ins("movf " + genh + ",w");
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 3");
  w.ins("movwf " + pp0h);
  w.ins("movlw 232");
  w.ins("call dlus@w");
  w.ins("comf " + genh + ",w");
  w.ins("andwf " + indf + ",f");
  w.ins("dcfsnz " + pp3h + ",f");
  w.ins("return");
  w.ins("movlw 6");
  w.ins("movwf " + pp0h);
  w.ins("movlw 234");
  w.ins("call dlus@w");
  w.ins("bra $ - 32");
}

// A number 0..15 into the X-10 code sent for it.
void Write_x_otlt_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("x@otlt", "addlw 4");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp0 + ",2");
  w.ins("xorlw 2");
  w.ins("return");
}

// Returns at the next change of the zero-crossing input.
void Write_x_zn_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), gen2 = w.reg("GEN2"), gen2h = w.reg("GEN2H");
  const std::string fsr1l = w.reg("FSR1L"), indf1 = w.reg("INDF1");
  w.entry("x@zn", "movff GEN2L," + w.reg("FSR1H"));
  w.ins("movf " + gen2 + ",w");
  w.ins("addlw 18");
  w.ins("movwf " + fsr1l);
  w.ins("movf " + gen2h + ",w");
  w.ins("iorwf " + indf1 + ",f");
  w.ins("movff " + gen2 + "," + fsr1l);
  w.ins("movf " + indf1 + ",w");
  w.ins("andwf " + gen2h + ",w");
  w.ins("movwf " + pp0);
  w.ins("movf " + gen2h + ",w");
  w.ins("andwf " + indf1 + ",w");
  w.ins("xorwf " + pp0 + ",w");
  w.ins("bz $ - 6");
  w.ins("return");
}

}  // namespace kestra
