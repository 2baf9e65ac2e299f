// SERIN and SEROUT of the 16-bit library: a byte received or sent on a pin
// given at run time (port address in GEN/GENL, mask in GENH; the flow pin
// in GEN2, GEN2L, GEN2H), the bit time, parity, inverted levels and open
// output taken from the mode word in PP5H:PP5. The port is reached through
// FSR0, its direction register 18 above it through FSR1.
#include <string>

#include "library/frame/loop_timing.h"
#include "library/serial/serial_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

uint32_t data_bits(const Writer18& w) {
  return w.ctx.settings.Serial_Data ? w.ctx.settings.Serial_Data : 8;
}

// FSR0 := the port of a pin descriptor.
void point_at(Writer18& w, const std::string& gen) {
  w.ins("movff " + w.reg(gen + "L") + "," + w.reg("FSR0H"));
  w.ins("movff " + w.reg(gen) + "," + w.reg("FSR0L"));
}

// Counts down PP1H:PP1 passes of `loop`, 20 cycles each; at their end one
// millisecond off PP0H:PP0, below zero through i@nt with the carry clear,
// else the next millisecond's passes. The count looks at the line through
// `sample` (on to `ready` once it reads 0) at every step, 16 cycles each,
// so that it hides no start edge: a turn of PP1 that PP1H survives takes
// 20 cycles more, the millisecond's last pass 63. As many passes as make a
// millisecond with those, PP1 taking 1 to 256 of them (0 for 256) and PP1H
// the turns after.
void count_down(Writer18& w, const std::string& loop, const std::string& sample,
                const std::string& ready) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const uint32_t turns = (Passes_Per_Ms(xtal, 20, 63) - 1) >> 8;
  const uint32_t passes = Passes_Per_Ms(xtal, 20, 63 + 20 * turns);
  auto look = [&] {
    w.ins("rcall " + sample);
    w.ins("skpc");
    w.ins("bra " + ready);
  };
  w.ins("decfsz " + pp1 + ",f");
  w.ins("bra " + loop);
  look();
  w.ins("movlw 255");
  w.ins("addwf " + pp1h + ",f");
  w.ins("skpnc");
  w.ins("bra " + loop);
  look();
  w.ins("movlw 255");
  w.ins("addwf " + w.reg("PP0") + ",f");
  w.ins("skpc");
  w.ins("addwf " + w.reg("PP0H") + ",f");
  w.ins("skpc");
  w.ins("goto i@nt");
  look();
  w.ins("movlw " + dec(passes & 255));
  w.ins("movwf " + pp1);
  w.ins("movlw " + dec((passes - 1) >> 8));
  w.ins("movwf " + pp1h);
  w.ins("bra " + loop);
}

// The time-out in milliseconds from `from` into PP0H:PP0; the first count
// of passes is a single one.
void start_time_out(Writer18& w, const std::string& from) {
  w.ins("movff " + w.reg(from) + "," + w.reg("PP0"));
  w.ins("movff " + w.reg(from + "H") + "," + w.reg("PP0H"));
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
}

// The time-out from `from`, FSR0 at the pin `pin`, then a look at the line
// through `sample` per pass of `loop`, on to `ready` once it reads 0.
void timed_line_wait(Writer18& w, const std::string& from, const std::string& pin,
                     const std::string& loop, const std::string& sample,
                     const std::string& ready) {
  start_time_out(w, from);
  point_at(w, pin);
  w.entry(loop, w.fill());
  w.ins("rcall " + sample);
  w.ins("skpc");
  w.ins("bra " + ready);
  count_down(w, loop, sample, ready);
}

// Receive through `receiver` with the flow pin at its go level before and
// toggled after; the byte in W, the receiver's carry kept.
void flow_receive(Writer18& w, const std::string& label, const std::string& receiver) {
  const std::string pp5h = w.reg("PP5H");
  w.entry(label, "movff " + w.reg("GEN2L") + "," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN2") + "," + w.reg("FSR0L"));
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("btfss " + pp5h + ",6");
  w.ins("call b@lo");
  w.ins("btfsc " + pp5h + ",6");
  w.ins("call b@hi");
  w.ins("rcall " + receiver);
  w.ins("movwf " + w.reg("PP0"));
  point_at(w, "GEN2");
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("xorwf " + w.reg("INDF0") + ",f");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("goto i@nt");
}

// The pin of `mask` an input and sampled: carry = its level after the
// mode's inversion. FSR0 addresses the port on entry and on return.
void sample(Writer18& w, const std::string& label, const std::string& gen) {
  const std::string mask = w.reg(gen + "H");
  w.entry(label, "movlw 18");
  w.ins("addwf " + w.reg("FSR0L") + ",f");
  w.ins("movfw " + mask);
  w.ins("iorwf " + w.reg("INDF0") + ",f");
  w.ins("movff " + w.reg(gen) + "," + w.reg("FSR0L"));
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("btfsc " + w.reg("PP5H") + ",6");
  w.ins("xorwf " + mask + ",w");
  w.ins("addlw 255");
  w.ins("return");
}

}  // namespace

void Write_srin_f_18(Writer18& w) { flow_receive(w, "srin@f", "serin"); }
void Write_srin_ft_18(Writer18& w) { flow_receive(w, "srin@ft", "srin@t"); }

// A pass of the wait takes 20 cycles (count_down).
void Write_srin_t_18(Writer18& w) {
  w.label("srin@t");
  timed_line_wait(w, "GEN3", "GEN", "sn2t@lp", "srin@b", "srin@s");
}

void Write_serin_18(Writer18& w) {
  w.label("serin");
  // The first look as late after the call as srin@t's, which srin@e's
  // wait ends for.
  for (int i = 0; i < 3; ++i) w.jump(w.relative(1));
  point_at(w, "GEN");
  w.label("srnlp0");
  if (w.ctx.settings.Watchdog_Enabled) w.ins("clrwdt");
  w.ins("rcall srin@b");
  w.ins("bc srnlp0");
}

// Least significant bit first; the bits of a short frame are moved down to
// bit 0 after the stop bit. PP4 counts the ones; with parity its bit 0 is
// set on an error and the parity bit is removed from the byte.
void Write_srin_s_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const std::string pp1 = w.reg("PP1"), pp4 = w.reg("PP4"), pp5h = w.reg("PP5H");
  w.entry("srin@s", "rcall srin@sd");
  w.ins("clrf " + pp4);
  if (s.Serial_Data != 0) {
    w.ins("clrf " + pp1);
    w.ins("movlw " + dec(s.Serial_Data));
  } else {
    w.ins("movlw 8");
  }
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("bra srin@sm");  // srin@sd ran to the first sample
  w.entry("srin@lp", "rcall srin@d");
  w.entry("srin@sm", "rcall srin@b");
  w.ins("skpnc");
  w.ins("incfsz " + pp4 + ",f");  // leaves the carry, the bit, alone
  w.ins("rrcf " + pp1 + ",f");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("bra srin@lp");
  w.ins("btfss " + pp5h + ",5");
  w.ins("clrf " + pp4);
  w.ins("btfsc " + pp5h + ",5");
  w.ins("bcf " + pp1 + ",7");
  if (s.Serial_Data == 9) w.ins("rlcf " + pp1 + ",f");
  w.ins("rcall srin@e");  // into the stop bit
  if (s.Serial_Data >= 1 && s.Serial_Data <= 7) {
    w.ins("clrc");
    for (uint32_t i = s.Serial_Data; i < 8; ++i) w.ins("rrcf " + pp1 + ",f");
  }
  // The number readers test the carry whenever any source can time out.
  if (w.need.Need_srin_t || Input_Carry_18(w)) w.ins("setc");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
  sample(w, "srin@b", "GEN");
}

void Write_sro_t_18(Writer18& w) {
  w.entry("sro@t", "movwf " + w.reg("PP3"));
  timed_line_wait(w, "PP7", "GEN2", "sro@tlp", "sro@gf", "sro@x");
}

void Write_sro_f_18(Writer18& w) {
  w.entry("sro@f", "movwf " + w.reg("PP3"));
  point_at(w, "GEN2");
  w.entry("sro@flp", w.fill());
  w.ins("rcall sro@gf");
  w.ins("bc sro@flp");
  w.ins("bra sro@x");
}

void Write_serout_18(Writer18& w) { Serial_Serout_Entry(w); }

// The start bit and the data bits, least significant first, each lasting a
// bit delay from the change of the pin; with parity the last data bit's
// place takes the even-parity bit of the bits before it. Then the stop bit
// and the pace in milliseconds.
void Write_sro_x_18(Writer18& w) {
  const std::string gpr = w.reg("GPR"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"),
                    pp5h = w.reg("PP5H"), genh = w.reg("GENH"), indf0 = w.reg("INDF0"),
                    indf1 = w.reg("INDF1");
  w.entry("sro@x", "movff " + w.reg("GENL") + "," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GENL") + "," + w.reg("FSR1H"));
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR0L"));
  w.ins("addlw 18");
  w.ins("movwf " + w.reg("FSR1L"));
  // A driven line an output at the idle level first: from an input the
  // start bit would begin at the direction write, after the latch's.
  w.ins("btfsc " + pp5h + ",7");
  w.jump(w.relative(8));
  w.ins("movfw " + indf0);
  w.ins("iorwf " + genh + ",w");
  w.ins("btfsc " + pp5h + ",6");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf0);
  w.ins("comf " + genh + ",w");
  w.ins("andwf " + indf1 + ",f");
  w.ins("movlw 128");
  w.ins("andwf " + gpr + ",f");
  w.ins("movlw " + dec(data_bits(w)));
  w.ins("movwf " + pp3h);
  w.ins("clrc");  // the start bit
  w.entry("sro@lp2", "skpnc");
  w.ins("incfsz " + gpr + ",f");  // leaves the carry, the bit, alone
  w.ins("rcall sro@b");
  w.ins("rrcf " + pp3 + ",f");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("bra sro@lp2");
  w.ins("nop");
  w.ins("btfsc " + pp5h + ",5");
  w.ins("rrcf " + gpr + ",w");
  w.ins("rcall sro@b");
  w.ins("call i@nt3");
  Serial_Stop_And_Pace(w);
  // Open output: a 1 releases the pin, a 0 drives it.
  w.entry("sro@b", "btfss " + pp5h + ",7");
  w.ins("bra sro@nm");
  w.ins("movfw " + indf0);
  w.ins("iorwf " + genh + ",w");
  w.ins("btfss " + pp5h + ",6");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf0);
  w.ins("movfw " + indf1);
  w.ins("iorwf " + genh + ",w");
  w.ins("skpc");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf1);
  w.ins("bra srin@d");
  w.entry("sro@nm", "movfw " + indf0);
  w.ins("iorwf " + genh + ",w");
  w.ins("skpc");
  w.ins("xorwf " + genh + ",w");
  w.ins("btfsc " + pp5h + ",6");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf0);
  w.ins("comf " + genh + ",w");
  w.ins("andwf " + indf1 + ",f");
  w.ins("bra srin@d");
}

void Write_sro_gf_18(Writer18& w) { sample(w, "sro@gf", "GEN2"); }

// From the start edge to the first sample outside dlus@w's delay: half
// serin's 16-cycle look on average, 6 to srin@s, 29 through srin@sd, 13
// on to the sample, 3 more as gpsim runs it and with srin@t's longer
// pass; dlus@w takes 4 cycles less than its microseconds.
constexpr double kStartOutside18 = 8 + 6 + 29 + 13 + 3 - 4;
// From the last sample to the next character's first look, outside
// srin@e's delay: the rest of the character, srin@e's and dlus@w's own
// cycles, the return, the store and the next item's way into its look.
constexpr double kStopOutside18 = 66;

void Write_srin_sd_18(Writer18& w) {
  if (w.need.Need_srin_s) {
    Serial_Start_Wait(w, kStartOutside18);
    Serial_Stop_Wait(w, kStopOutside18);
  }
  Serial_Mode_Bit_Time(w, w.timing.Serin_Adjust);
  Serial_Mode_Floor(w);
}

}  // namespace kestra
