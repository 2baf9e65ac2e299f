// STR and REP of the 14-bit library: a BYTE array sent until its count
// runs out or a zero byte, and one character sent a number of times. Every
// character goes through ch@snd, so every output statement shares them.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

bool carry_tests(const Writer14& w) { return w.need.Need_sro_t != 0; }

void send_and_test(Writer14& w) {
  w.ins("call ch@snd");
  if (carry_tests(w)) {
    w.ins("skpc");
    w.ins("return");
  }
}

// Loop head of the arrays read through get@array: leave when the count is
// used up, else fetch element GEN4H of the array at GEN3H.
void leave_when_count_done(Writer14& w, const std::string& loop) {
  w.label(loop);
  if (carry_tests(w)) w.ins("setc");
  w.ins("movf " + w.reg("GEN4") + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
}

void leave_on_zero(Writer14& w) {
  w.ins("iorlw 0");
  w.ins("skpnz");
  w.ins("goto i@nt");
}

// get@array takes the upper half of RAM from IRP, which every return
// through i@nt clears: set again from bit 0 of PP2H before each element.
void upper_half_from_pp2h(Writer14& w) {
  if (w.ctx.dev.Ram_Banks <= 2) return;
  w.ins("btfsc " + w.reg("PP2H") + ",0");
  w.ins("bsf\t" + w.reg("STATUS") + ",IRP");
}

void next_element(Writer14& w, const std::string& loop) {
  w.ins("incf " + w.reg("GEN4H") + ",f");
  w.ins("decf " + w.reg("GEN4") + ",f");
  w.ins("goto " + loop);
}

}  // namespace

// Devices with more than two RAM banks reach bank 2 and 3 through IRP,
// from bit 0 of PP2H.
void Write_sb_strout(Writer14& w) {
  const bool irp = w.ctx.dev.Ram_Banks > 2;
  const std::string status = w.reg("STATUS");
  w.entry("sb@strout", "movwf " + w.reg("PP2"));
  w.label("sb@stroutlp");
  if (carry_tests(w)) w.ins("setc");
  w.ins("movf " + w.reg("GEN4") + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
  if (irp) {
    w.ins("btfsc " + w.reg("PP2H") + ",0");
    w.ins("bsf\t" + status + ",IRP");
  }
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("INDF"));
  if (irp) w.ins("bcf\t" + status + ",IRP");
  w.ins("skpnz");
  w.ins("goto i@nt");
  send_and_test(w);
  w.ins("incf " + w.reg("PP2") + ",f");
  w.ins("decf " + w.reg("GEN4") + ",f");
  w.ins("goto sb@stroutlp");
}

void Write_mb_strout(Writer14& w) {
  w.entry("mb@strout", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("GEN4H"));
  w.label("mb@stroutlp");
  w.ins("movf " + w.reg("GEN4") + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("GEN3H"));
  upper_half_from_pp2h(w);
  w.ins("movfw " + w.reg("GEN4H"));
  w.ins("call get@array");
  leave_on_zero(w);
  w.ins("call ch@snd");
  next_element(w, "mb@stroutlp");
}

// SEROUT keeps its pace in GEN3H, which get@array takes for the array
// base: it is saved in PP4H around the call, and swapped with the byte
// fetched after it.
void Write_somb_st(Writer14& w) {
  w.entry("somb@st", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("GEN4H"));
  leave_when_count_done(w, "somb@stlp");
  w.ins("movfw " + w.reg("GEN3H"));
  w.ins("movwf " + w.reg("PP4H"));
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("GEN3H"));
  upper_half_from_pp2h(w);
  w.ins("movfw " + w.reg("GEN4H"));
  w.ins("call get@array");
  if (carry_tests(w)) w.ins("setc");
  leave_on_zero(w);
  w.ins("xorwf " + w.reg("PP4H") + ",w");
  w.ins("xorwf " + w.reg("PP4H") + ",f");
  w.ins("xorwf " + w.reg("PP4H") + ",w");
  w.ins("movwf " + w.reg("GEN3H"));
  w.ins("movfw " + w.reg("PP4H"));
  send_and_test(w);
  next_element(w, "somb@stlp");
}

// The loop jumps back by its own length to the load of GEN4H.
void Write_rep(Writer14& w) {
  const bool tests = carry_tests(w);
  w.entry("rep", "movwf " + w.reg("GEN4"));
  w.ins("movfw " + w.reg("GEN4H"));
  if (tests) w.ins("setc");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movfw " + w.reg("GEN4"));
  w.ins("call ch@snd");
  if (tests) {
    w.ins("skpc ");
    w.ins("goto i@nt");
  }
  w.ins("decf " + w.reg("GEN4H") + ",f");
  w.ins(tests ? "goto $ - 9" : "goto $ - 6");
}

}  // namespace kestra
