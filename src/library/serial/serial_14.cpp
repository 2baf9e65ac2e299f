// Serial routines of the 14-bit library: SERIN/SEROUT on pins given at run
// time with a mode word, RSIN/RSOUT on the declared pins at SERIAL_BAUD, the
// USART, and the character dispatchers ch@snd and ch@rcv. The routines with
// a time-out count milliseconds with an inner counter of 20-cycle passes,
// as many as the crystal's instruction rate gives a millisecond. At 24 MHz
// they are 300: SERIN's and SEROUT's inner counter takes a second byte
// (PP1H, free while they wait); the USART's pass grows to 24 cycles
// instead. RSIN's wait looks at its pin every few cycles
// (Serial_Rsin_Timed_Wait). ch@snd hands the character in W to the
// output routine that BPFH selects, ch@rcv fetches one from the input
// routine whose code RPFH holds. Each only jumps to the routines whose
// statements are in the program; a channel byte that selects none of them
// returns at once instead of running into the next routine.
#include <algorithm>
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/frame/loop_timing.h"
#include "library/serial/serial_steps.h"
#include "library/frame/writer_14.h"
#include "state/library_inputs.h"

namespace kestra {

namespace {

uint32_t xtal(const Writer14& w) { return w.ctx.dev.Xtal_Mhz; }

// The looks of SERIN's and SEROUT's wait a millisecond, 20 cycles apart:
// L from PP1 at the head, then three more, or with H turns of PP1H
// L + 257 H + 4 (a look after each turn, three at the end). L of 256 is
// loaded as 0.
struct LineWaitCount {
  uint32_t head = 0, turns = 0;
};
LineWaitCount line_wait_count(const Writer14& w) {
  const uint32_t looks = Passes_Per_Ms(xtal(w), 20);
  if (looks <= 259) return {looks - 3, 0};
  const uint32_t turns = (looks - 5) / 257;
  return {std::min<uint32_t>(looks - 4 - 257 * turns, 256), turns};
}

// One off the count whose bytes are given low first, the borrow carried
// upwards; below zero: i@nt with the carry clear. Equal cycles whichever
// byte borrows.
void count_down_or_leave(Writer14& w, std::initializer_list<const char*> bytes) {
  w.ins("movlw 255");
  bool first = true;
  for (const char* b : bytes) {
    if (!first) w.ins("skpc");
    w.ins("addwf " + w.reg(b) + ",f");
    first = false;
  }
  w.ins("skpc");
  w.ins("goto i@nt");
}

// The time-out loop of hrsin2, a look at the input per pass
// (`look`: two cycles when nothing came, then the jump to what receives
// it) and PP0H:PP0:PP1 counted down by one. A pass takes 20 cycles, two
// more for each pad while a millisecond's passes would not fit PP1 (24 at
// 24 MHz). PP1 counts K down to 0 and the pass that wraps it reloads it:
// K + 1 passes a millisecond. Below zero: i@nt with the carry clear.
void timed_wait(Writer14& w, const std::string& loop, const std::string& look,
                const std::string& found) {
  const std::string pp1 = w.reg("PP1");
  uint32_t pass = 20, pads = 0;
  while (Passes_Per_Ms(xtal(w), pass) > 256) pass += 2, ++pads;
  w.entry(loop, Fill_14(w));
  w.ins(look);
  w.ins("goto " + found);
  count_down_or_leave(w, {"PP1", "PP0", "PP0H"});
  // PP1 just wrapped: the next millisecond's passes; equal cycles either way.
  w.ins("incf " + pp1 + ",w");
  w.ins("movlw " + dec(Passes_Per_Ms(xtal(w), pass) - 1));
  w.ins("skpnz");
  w.ins("movwf " + pp1);
  w.ins(Fill_14(w));
  w.ins("goto $ + 1");
  for (uint32_t i = 0; i < pads; ++i) w.ins("goto $ + 1");
  w.ins("goto " + loop);
}

uint32_t data_bits(const Writer14& w) {
  return w.ctx.settings.Serial_Data ? w.ctx.settings.Serial_Data : 8;
}

// Reads a pin given as port address and mask: carry = 1 exactly when the
// line (corrected for inverted levels) is 1. Ten cycles and the call, so
// that a time-out pass around it takes 20.
void read_pin(Writer14& w, const std::string& label, const std::string& port,
              const std::string& mask) {
  w.entry(label, "movfw " + w.reg(port));
  w.ins("movwf " + w.reg("FSR"));
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + w.reg(mask));
  w.ins("iorwf " + w.reg("INDF") + ",f");
  w.ins(Direction_Step(w, false));
  w.ins("andwf " + w.reg("INDF") + ",w");  // W still holds the mask
  w.ins("btfsc " + w.reg("PP5H") + ",6");
  w.ins("xorwf " + w.reg(mask) + ",w");
  w.ins("addlw 255");
  w.ins("return");
}


// A declared pin's direction bit set or cleared in its register's bank,
// from bank 0 and back.
void direction_bit(Writer14& w, const char* op, const std::string& port, uint32_t bit) {
  const RoutineWriter::Direction d = w.direction_of(port);
  int bank = 0;
  w.select_bank(bank, d.bank);
  w.ins(std::string(op) + " " + Bit_Operand(d.reg, bit));
  w.select_bank(bank, 0);
}

}  // namespace

// ---- SERIN and SEROUT ----------------------------------------------------------

// The flow pin at its ready level (low at true levels) around the receive;
// toggling it afterwards withdraws the level.
static void flow_receive(Writer14& w, const std::string& label, const std::string& receive) {
  const std::string pp5h = w.reg("PP5H");
  w.entry(label, "movfw " + w.reg("GEN2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("btfsc " + pp5h + ",6");
  w.ins("goto $ + 3");
  w.ins("call b@lo");
  w.ins("goto $ + 2");
  w.ins("call b@hi");
  w.ins("call " + receive);
  w.ins("movfw " + w.reg("GEN2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("xorwf " + w.reg("INDF") + ",f");
  w.ins("movfw " + w.reg("PP1"));
  w.ins("return");
}

void Write_srin_f(Writer14& w) { flow_receive(w, "srin@f", "serin"); }
void Write_srin_ft(Writer14& w) { flow_receive(w, "srin@ft", "srin@t"); }

// The time-out in milliseconds from `from` into PP0H:PP0 (the first
// instruction named `label` unless empty), then a look at the line through
// `sample` (its read 8 cycles into the look), on to `ready` once it reads
// 0, 9 cycles after the read. The looks come every 20 cycles on every
// path, the count between them taking 4: the start edge is found as late
// at every phase. PP1 counts a millisecond's looks, PP1H (where they pass
// 256) its turns; at its end the time-out, none left, leaves through i@nt
// with the carry clear, else a millisecond comes off it. The first
// millisecond ends at the first look.
static void timed_line_wait(Writer14& w, const std::string& label, const std::string& from,
                            const std::string& loop, const std::string& sample,
                            const std::string& ready) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H");
  const LineWaitCount count = line_wait_count(w);
  const std::string look_at = loop + "k", out = loop + "x";
  auto look = [&] {
    w.ins("call " + sample);
    w.ins("skpc");
    w.ins("goto " + ready);
  };
  const std::string load = "movfw " + w.reg(from);
  if (label.empty()) w.ins(load);
  else w.entry(label, load);
  w.ins("movwf " + pp0);
  w.ins("movfw " + w.reg(from + "H"));
  w.ins("movwf " + pp0h);
  w.ins("movlw 1");
  w.ins("movwf " + pp1);
  if (count.turns) w.ins("clrf " + pp1h);
  w.label(loop);
  w.ins(Fill_14(w));
  w.label(look_at);
  look();
  w.ins("decfsz " + pp1 + ",f");
  w.ins("goto " + loop);
  if (count.turns) {
    w.ins("decf " + pp1h + ",f");
    w.ins("nop");
    look();
    w.ins("btfss " + pp1h + ",7");
    w.ins("goto " + loop);
    w.ins("movlw " + dec(count.turns));
    w.ins("movwf " + pp1h);
  } else {
    w.ins("goto $ + 1");
  }
  look();
  w.ins("movfw " + pp0);
  w.ins("iorwf " + pp0h + ",w");
  w.ins("skpnz");
  w.ins("goto " + out);
  look();
  w.ins("movlw 255");
  w.ins("addwf " + pp0 + ",f");
  w.ins("skpc");
  w.ins("addwf " + pp0h + ",f");
  look();
  w.ins("movlw " + dec(count.head & 255));
  w.ins("movwf " + pp1);
  w.ins("goto " + look_at);
  w.entry(out, "clrc");
  w.ins("goto i@nt");
}

void Write_srin_t(Writer14& w) {
  timed_line_wait(w, "srin@t", "GEN3", "srt@lp", "srin@b", "srin@s");
}

void Write_serin(Writer14& w) {
  const bool wdt = w.ctx.settings.Watchdog_Enabled != 0;
  // The first look about as many cycles after the call as srin@t's, which
  // srin@e's wait ends for: half a bit before the next character is due.
  w.entry("serin", "goto $ + 1");
  for (int i = 0; i < 5; ++i) w.ins("goto $ + 1");
  if (wdt) w.ins("clrwdt");
  w.ins("call srin@b");
  w.ins("skpnc");
  w.ins(wdt ? "goto $ - 3" : "goto $ - 2");
}

void Write_srin_s(Writer14& w) {
  const uint32_t bits = data_bits(w);
  const uint32_t sd = w.ctx.settings.Serial_Data;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp4 = w.reg("PP4"),
                    pp5h = w.reg("PP5H");
  w.entry("srin@s", "call srin@sd");
  w.ins("clrf " + pp4);
  w.ins("movlw " + dec(bits));
  w.ins("movwf " + pp1h);
  if (sd != 0) w.ins("clrf " + pp1);
  w.ins("goto srs@sm");  // srin@sd ran to the first sample
  w.label("srs@lp");
  w.ins("call srin@d");
  w.entry("srs@sm", "call srin@b");
  w.ins("skpnc");
  w.ins("incf " + pp4 + ",f");
  w.ins("btfss " + pp5h + ",5");
  w.ins("clrf " + pp4);
  w.ins("rrf " + pp1 + ",f");
  w.ins("goto $ + 1");  // a bit as long as SEROUT's
  w.ins("nop");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto srs@lp");
  w.ins("btfsc " + pp5h + ",5");
  w.ins("bcf " + pp1 + ",7");
  if (sd == 9) w.ins("rlf " + pp1 + ",f");
  w.ins("call srin@e");
  if (sd >= 4 && sd <= 7)
    for (uint32_t i = sd; i < 8; ++i) {
      w.ins("clrc");
      w.ins("rrf " + pp1 + ",f");
    }
  if (Input_Carry_14(w)) w.ins("setc");
  w.ins("movfw " + pp1);
  w.ins("return");
  read_pin(w, "srin@b", "GEN", "GENH");
}

void Write_sro_t(Writer14& w) {
  w.entry("sro@t", "movwf " + w.reg("PP3"));
  timed_line_wait(w, "", "PP7", "sot@lp", "sro@gf", "sro@x");
}

void Write_sro_f(Writer14& w) {
  w.entry("sro@f", "movwf " + w.reg("PP3"));
  w.ins("call sro@gf");
  w.ins("skpnc");
  w.ins("goto $ - 2");
  w.ins("call sro@x");
  w.ins("goto i@nt");
}

void Write_serout(Writer14& w) { Serial_Serout_Entry(w); }

// Start bit and the data bits from PP3, the parity bit in place of the
// last one when the mode asks for it, the stop bit, then the pace. Every
// bit takes the same cycles from one change of the line to the next: six
// between sro@b's return and its next call on every path.
void Write_sro_x(Writer14& w) {
  const std::string gpr = w.reg("GPR"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"),
                    pp5h = w.reg("PP5H"), fsr = w.reg("FSR"), indf = w.reg("INDF"),
                    genh = w.reg("GENH");
  // W = the level's mask (0 or GENH): the bit of the register FSR points
  // at := it, in one write.
  auto write_latch_bit = [&] {
    w.ins("xorwf " + indf + ",w");
    w.ins("andwf " + genh + ",w");
    w.ins("xorwf " + indf + ",f");
  };
  // sro@b starts at the port where the step back holds from either
  // register (a bit cleared); else FSR is kept at the port between bits
  // and each bit steps back before its delay, in the same cycles.
  const std::string back_either = Direction_Step_Back_Either(w);
  const std::string to_tris = Direction_Step(w, true), to_port = Direction_Step(w, false);
  w.entry("sro@x", "movfw " + w.reg("GEN"));
  w.ins("movwf " + fsr);
  // A driven line an output at the idle level first: from an input the
  // start bit would begin at the direction write, after the latch's.
  w.ins("btfsc " + pp5h + ",7");
  w.jump(w.relative(back_either.empty() ? 11 : 10));
  w.ins("movfw " + genh);
  w.ins("btfsc " + pp5h + ",6");
  w.ins("clrw");
  write_latch_bit();
  w.ins(to_tris);
  w.ins("comf " + genh + ",w");
  w.ins("andwf " + indf + ",f");
  if (back_either.empty()) w.ins(to_port);
  w.ins("clrf " + gpr);
  w.ins("movlw " + dec(data_bits(w)));
  w.ins("movwf " + pp3h);
  w.ins("clrc");
  w.label("sox@lp");
  w.ins("skpnc");
  w.ins("incf " + gpr + ",f");
  w.ins("call sro@b");
  w.ins("rrf " + pp3 + ",f");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("goto sox@lp");
  // With parity the carry := bit 0 of the count of ones, the even bit.
  w.ins("nop");
  w.ins("btfsc " + pp5h + ",5");
  w.ins("rrf " + gpr + ",w");
  w.ins("call sro@b");
  if (w.ctx.settings.Watchdog_Enabled) w.ins("clrwdt"), w.ins("nop");
  else w.ins("goto $ + 1");
  w.ins("goto $ + 1");
  w.ins("nop");
  Serial_Stop_And_Pace(w);

  // One bit from the carry; both paths take 19 cycles to srin@d. The port
  // latch is written once per bit: a bit that keeps the line's level
  // leaves it alone, never a pulse of the other level between two bits.
  if (back_either.empty()) w.entry("sro@b", "movfw " + genh);
  else w.entry("sro@b", back_either), w.ins("movfw " + genh);
  w.ins("btfsc " + pp5h + ",7");
  w.ins("goto sob@op");
  // Driven: latch = bit (inverted levels flip it), then an output.
  w.ins("skpc");
  w.ins("clrw");
  w.ins("btfsc " + pp5h + ",6");
  w.ins("xorwf " + genh + ",w");
  write_latch_bit();
  w.ins(to_tris);
  w.ins("movfw " + genh);
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins("goto $ + 1");
  if (back_either.empty()) w.ins(to_port);
  w.ins("goto srin@d");
  // Open: the latch holds the active level (0 at true levels); a 1
  // releases the line, a 0 drives it.
  w.entry("sob@op", "btfss " + pp5h + ",6");
  w.ins("clrw");
  write_latch_bit();
  w.ins(to_tris);
  w.ins("movfw " + genh);
  w.ins("skpc");
  w.ins("clrw");
  write_latch_bit();  // the direction bit := the bit
  if (back_either.empty()) w.ins(to_port);
  w.ins("goto srin@d");
}

void Write_sro_gf(Writer14& w) { read_pin(w, "sro@gf", "GEN2", "GEN2H"); }

// From the start edge to the first sample outside dlus@w's delay: half
// serin's 17-cycle look on average, 7 to srin@s, 29 through srin@sd, 13
// on to the sample, 3 more as gpsim runs it and with srin@t's longer
// pass; dlus@w takes 4 cycles less than its microseconds.
constexpr double kStartOutside14 = 8.5 + 7 + 29 + 13 + 3 - 4;
// From the last sample to the next character's first look, outside
// srin@e's delay: the rest of the character, srin@e's and dlus@w's own
// cycles, the return, the store and the next item's way into its look.
constexpr double kStopOutside14 = 66;

// One bit time from the mode word: bits 0 to 12 are 1000000 / baud - 20;
// Mode_Adjust adds the 20 back less the cycles that SEROUT's and SERIN's
// bit loops spend outside dlus@w's own time.
void Write_srin_sd(Writer14& w) {
  if (w.need.Need_srin_s) {
    Serial_Start_Wait(w, kStartOutside14);
    Serial_Stop_Wait(w, kStopOutside14);
  }
  Serial_Mode_Bit_Time(w, Mode_Adjust(w.core, w.ctx.dev.Xtal_Mhz));
  Serial_Mode_Floor(w);
}

// ---- RSIN and RSOUT ------------------------------------------------------------

void Write_rsout(Writer14& w) {
  const auto& s = w.ctx.settings;
  const std::string pin = Bit_Operand(s.Rsout_Port, s.Rsout_Bit);
  const bool inverted = s.Rsout_Mode != 0;
  w.text("RSOUT_PORT = " + s.Rsout_Port);
  w.text("RSOUT_PIN = " + dec(s.Rsout_Bit));
  w.text("RSOUT_MODE = " + dec(s.Rsout_Mode));
  w.entry("rsout", "movwf " + w.reg("GPR"));
  w.ins("movwf " + w.reg("PP1"));
  direction_bit(w, "bcf", s.Rsout_Port, s.Rsout_Bit);
  w.ins("movlw 9");
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("clrc");
  w.ins("call rso@bit");
  w.ins("rrf " + w.reg("PP1") + ",f");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("goto $ - 3");
  w.ins("setc");
  w.ins("call rso@bit");
  if (s.Rsout_Pace > 0) {
    w.ins("movlw " + dec(s.Rsout_Pace >> 8));
    w.ins("movwf " + w.reg("PP0H"));
    w.ins("movlw " + dec(s.Rsout_Pace & 255));
    w.ins("call dlus@w");
  }
  w.ins("movfw " + w.reg("GPR"));
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
  // Six cycles on either path: the 0 bit's filler matches the 1 bit's jump.
  Serial_Rsout_Bit(w, "rso@bit", inverted, Fill_14(w), "Sr@dly");
}


// The start bit is high at inverted levels, low at true ones.
static std::string skip_unless_start(const Writer14& w, const std::string& pin) {
  return (w.ctx.settings.Rsin_Mode != 0 ? "btfsc " : "btfss ") + pin;
}

void Write_rsin2(Writer14& w) {
  const auto& s = w.ctx.settings;
  const std::string pin = Bit_Operand(s.Rsin_Port, s.Rsin_Bit);
  Serial_Rsin2_Entry(w);
  direction_bit(w, "bsf", s.Rsin_Port, s.Rsin_Bit);
  Serial_Rsin_Timed_Wait(w, skip_unless_start(w, pin));
}

void Write_rsin(Writer14& w) {
  const auto& s = w.ctx.settings;
  const std::string pin = Bit_Operand(s.Rsin_Port, s.Rsin_Bit);
  w.label("rsin");
  direction_bit(w, "bsf", s.Rsin_Port, s.Rsin_Bit);
  w.ins(Fill_14(w));
  w.ins((s.Rsin_Mode != 0 ? "btfss " : "btfsc ") + pin);
  w.ins("goto $ - 2");
}

void Write_rsin_st(Writer14& w) {
  Serial_Rsin_Receive(w, "rst@lp", "clrwdt");
}

void Write_sr_dly(Writer14& w) { Serial_Bit_Delay(w, w.timing.Serial_Bit_Delay); }

// ---- USART ---------------------------------------------------------------------

void Write_hrsin2(Writer14& w) {
  w.label("hrsin2");
  Serial_Clear_Overrun(w);
  w.copy(w.reg("GEN"), w.reg("PP0"));
  w.copy(w.reg("GENH"), w.reg("PP0H"));
  w.ins("clrf " + w.reg("PP1"));
  timed_wait(w, "hr2@lp", "btfsc " + w.address_of("PIR1") + "," + Serial_Flag(w, "RCIF"), "h@rsin");
}

void Write_hrsin(Writer14& w) {
  w.label("hrsin");
  Serial_Clear_Overrun(w);
  Serial_Wait_For(w, w.address_of("PIR1"), Serial_Flag(w, "RCIF"));
}

void Write_h_rsin(Writer14& w) { Serial_Usart_Receive(w); }

void Write_hrsout(Writer14& w) {
  Serial_Usart_Send(w, w.address_of("PIR1"), w.address_of("TXREG"));
}

void Write_hs_par(Writer14& w) { Serial_Parity_Count(w); }

}  // namespace kestra

namespace kestra {

namespace {

// The memory channel: W to or from INDF, FSR advanced. The number
// routines leave through i@nt, which clears IRP between two characters: a
// channel byte whose bit 0 is set (`irp_bit_in`) sets it again.
void memory_channel(Writer14& w, bool set_carry, const std::string& test, bool store,
                    const std::string& irp_bit_in = "") {
  if (set_carry) w.ins("setc");
  w.ins(test);
  w.ins("return");
  if (!irp_bit_in.empty()) {
    w.ins("btfsc " + irp_bit_in + ",0");
    w.ins("bsf " + w.reg("STATUS") + ",7");
  }
  w.ins(store ? "movwf " + w.reg("INDF") : "movfw " + w.reg("INDF"));
  w.ins("incf " + w.reg("FSR") + ",f");
  w.ins("return");
}

}  // namespace

bool Input_Carry_14(const Writer14& w) { return Serial_Input_Carry(w); }

void Write_ch_snd(Writer14& w) {
  const std::string bpfh = w.address_of("BPFH");
  w.label("ch@snd");
  Serial_Send_Channels(w, bpfh);
  if (w.ctx.lib.Chr_To_Array_Used)
    memory_channel(w, w.need.Need_sro_t != 0, "btfss " + bpfh + ",1", true,
                   w.ctx.lib.Chr_To_Upper_Array ? bpfh : "");
  else
    w.ins("return");  // a channel byte that selects nothing written
}

void Write_ch_rcv(Writer14& w) {
  const std::string rpfh = w.address_of("RPFH");
  w.label("ch@rcv");
  Serial_Receive_Channels(w, rpfh, true);
  const auto& n = w.need;
  if (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32)
    memory_channel(w, Input_Carry_14(w), "btfss " + rpfh + ",7", false);
  else
    w.ins("return");  // a source code that selects nothing written
}

}  // namespace kestra
