// SERIN and SEROUT of the 16-bit library: a byte received or sent on a pin
// given at run time (port address in GEN/GENL, mask in GENH; the flow pin
// in GEN2, GEN2L, GEN2H), the bit time, parity, inverted levels and open
// output taken from the mode word in PP5H:PP5. The port is reached through
// FSR0, its direction register through FSR1 (or FSR0 stepped there): the
// low byte plus the offset every port of the part shares, else the pin
// routines' step (Direction_Step_W_18).
#include <algorithm>
#include <string>

#include "library/frame/loop_timing.h"
#include "library/serial/serial_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "target/pin_direction.h"

namespace kestra {

namespace {

// The cycles from one look at the line to the next while a time-out runs.
constexpr uint32_t kLineLook18 = 19;

uint32_t data_bits_18(const Writer18& w) {
  return w.ctx.settings.Serial_Data ? w.ctx.settings.Serial_Data : 8;
}

// FSR0 := the port of a pin descriptor. Where the ports' TRIS registers
// lie at different distances, FSR1 := the pin's TRIS register too, by the
// pin routines' step: sample's look then takes the cycles it takes where
// one addition reaches them.
void point_at(Writer18& w, const std::string& gen, bool with_direction = true) {
  w.ins("movff " + w.reg(gen + "L") + "," + w.reg("FSR0H"));
  w.ins("movff " + w.reg(gen) + "," + w.reg("FSR0L"));
  if (!with_direction || Direction_Offset(w.ctx.dev)) return;
  w.ins("movff " + w.reg(gen + "L") + "," + w.reg("FSR1H"));
  w.ins("movf " + w.reg(gen) + ",w");
  for (const std::string& step : Direction_Step_W_18(w, "FSR1")) w.ins(step);
  w.ins("movwf " + w.reg("FSR1L"));
}

// The time-out in milliseconds from `from` into PP0H:PP0, FSR0 at the pin
// `pin`, then a look at the line through `sample` (its read 8 cycles into
// the look), on to `ready` once it reads 0, 8 cycles after the read. The
// looks come every 19 cycles on every path, the count between them taking
// 4: the start edge is found as late at every phase, and the samples lie
// in the bits as plain SERIN's do. PP1 counts a millisecond's looks, PP1H
// (where they pass 256) its turns; at its end a millisecond comes off
// PP0H:PP0, below zero through i@nt with the carry clear. The first
// millisecond ends at the first look.
void timed_line_wait_18(Writer18& w, const std::string& from, const std::string& pin,
                     const std::string& loop, const std::string& sample,
                     const std::string& ready) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp0 = w.reg("PP0");
  // Looks a millisecond: L at the head, after the last one 2 more, or
  // with turns L + 257 H + 4 (a look after each turn, three at the end).
  const uint32_t looks = Passes_Per_Ms(w.ctx.dev.Xtal_Mhz, kLineLook18);
  const uint32_t turns = looks > 258 ? (looks - 5) / 257 : 0;
  const uint32_t head = std::min<uint32_t>(turns ? looks - 4 - 257 * turns : looks - 2, 256);
  const std::string out = loop + "x";
  auto look = [&] {
    w.ins("rcall " + sample);
    w.ins("bnc " + ready);
  };
  w.ins("movff " + w.reg(from) + "," + pp0);
  w.ins("movff " + w.reg(from + "H") + "," + w.reg("PP0H"));
  w.ins("movlw 1");
  w.ins("movwf " + pp1);
  w.ins("clrf " + pp1h);
  point_at(w, pin);
  w.entry(loop, w.fill());
  look();
  w.ins("decfsz " + pp1 + ",f");
  w.ins("bra " + loop);
  if (turns) {
    w.ins("decf " + pp1h + ",f");
    w.ins("nop");
    look();
    w.ins("btfss " + pp1h + ",7");
    w.ins("bra " + loop);
    w.ins("movlw " + dec(turns));
    w.ins("movwf " + pp1h);
    look();
  }
  w.ins("movlw " + dec(head & 255));
  w.ins("movwf " + pp1);
  if (turns) w.jump(w.relative(1));
  look();
  w.ins("decf " + pp0 + ",f");
  w.ins("movlw 0");
  w.ins("subwfb " + w.reg("PP0H") + ",f");
  w.ins("bnc " + out);
  look();
  w.ins("nop");
  w.ins("bra " + loop);
  w.entry(out, "goto i@nt");
}

// Receive through `receiver` with the flow pin at its go level before and
// toggled after; the byte in W, the receiver's carry kept.
void flow_receive_18(Writer18& w, const std::string& label, const std::string& receiver) {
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
  point_at(w, "GEN2", false);
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("xorwf " + w.reg("INDF0") + ",f");
  w.ins("movfw " + w.reg("PP0"));
  w.ins("goto i@nt");
}

// The pin of `mask` an input and sampled: carry = its level after the
// mode's inversion. FSR0 addresses the port on entry and on return (FSR1
// its TRIS register where point_at set it).
void sample(Writer18& w, const std::string& label, const std::string& gen) {
  const std::string mask = w.reg(gen + "H");
  if (const auto offset = Direction_Offset(w.ctx.dev)) {
    w.entry(label, "movlw " + dec(*offset));
    w.ins("addwf " + w.reg("FSR0L") + ",f");
    w.ins("movfw " + mask);
    w.ins("iorwf " + w.reg("INDF0") + ",f");
  } else {
    w.label_next(label);
    w.jump(w.relative(1));
    w.ins("movfw " + mask);
    w.ins("iorwf " + w.reg("INDF1") + ",f");
  }
  w.ins("movff " + w.reg(gen) + "," + w.reg("FSR0L"));
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("btfsc " + w.reg("PP5H") + ",6");
  w.ins("xorwf " + mask + ",w");
  w.ins("addlw 255");
  w.ins("return");
}

}  // namespace

void Write_srin_f_18(Writer18& w) { flow_receive_18(w, "srin@f", "serin"); }
void Write_srin_ft_18(Writer18& w) { flow_receive_18(w, "srin@ft", "srin@t"); }

void Write_srin_t_18(Writer18& w) {
  w.label("srin@t");
  timed_line_wait_18(w, "GEN3", "GEN", "sn2t@lp", "srin@b", "srin@s");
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
  timed_line_wait_18(w, "PP7", "GEN2", "sro@tlp", "sro@gf", "sro@x");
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
  if (const auto offset = Direction_Offset(w.ctx.dev)) w.ins("addlw " + dec(*offset));
  else
    for (const std::string& step : Direction_Step_W_18(w, "FSR1")) w.ins(step);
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
  w.ins("movlw " + dec(data_bits_18(w)));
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
