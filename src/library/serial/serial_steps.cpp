/*
 * Writes the instruction text of serial steps that the 14-bit and 16-bit libraries have in common:
 * bit timing, waits for a start bit, USART transfers and the channel tests. The functions append
 * to the writer, so the order of calls is the order in the program, and pieces such as the entry
 * of rsin2 run on into whatever is written next. At run time the routines share the PP registers:
 * a delay goes to dlus@w with its high byte in PP0H and its low byte in W. Routines that can time
 * out leave through i@nt with the carry clear, and a finished transfer sets the carry where
 * callers test it. The request flags in `need` decide which tests, jumps and carry settings are
 * written.
 */
#include "library/serial/serial_steps.h"

#include <cmath>
#include <vector>

#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/frame/writer_12.h"
#include "target/serial_timing.h"

namespace kestra {

namespace {

std::string rsin_pin(const RoutineWriter& w) {
  const auto& s = w.ctx.settings;
  return s.Rsin_Port + "," + dec(s.Rsin_Bit);
}

// A far jump when Z is set: the targets may lie beyond a branch's reach.
void far_jump_if_zero(RoutineWriter& w, const std::string& target) {
  w.ins("skpnz");
  w.ins("goto " + target);
}

// A channel: its bit of BPFH (sinks) or its code in RPFH (sources), the
// request that writes its routine, and the routine.
struct Channel {
  int key;
  RequestFlag flag;
  const char* target;
};

// Tests are written in this order, so with several bits set the highest one whose routine is
// requested wins. Bit 1, the memory sink, is left to the ch@snd writers, which test it after
// these.
constexpr Channel kSendChannels[] = {
    {7, &LibraryRequestFlags::Need_PRINT, "print"},
    {6, &LibraryRequestFlags::Need_RSOUT, "rsout@"},
    {5, &LibraryRequestFlags::Need_serout, "serout"},
    {4, &LibraryRequestFlags::Need_sro_f, "sro@f"},
    {3, &LibraryRequestFlags::Need_sro_t, "sro@t"},
    {2, &LibraryRequestFlags::Need_HRSOUT, "hrsout"},
};

// Codes 0 and 1 have tests of their own.
constexpr Channel kReceiveChannels[] = {
    {2, &LibraryRequestFlags::Need_srin_ft, "srin@ft"},
    {3, &LibraryRequestFlags::Need_srin_t, "srin@t"},
    {4, &LibraryRequestFlags::Need_srin_f, "srin@f"},
    {5, &LibraryRequestFlags::Need_serin, "serin"},
    {6, &LibraryRequestFlags::Need_RSINTO, "rsin2"},
    {7, &LibraryRequestFlags::Need_RSIN, "rsin"},
};

}  // namespace

// True when a requested input routine can end by time-out. Every source must then report success
// with the carry set, even one that waits for ever, or its character would be taken for a
// time-out.
bool Serial_Input_Carry(const RoutineWriter& w) {
  const auto& n = w.need;
  return n.Need_srin_t || n.Need_srin_ft || n.Need_hrsin2 || n.Need_RSINTO;
}

// Sends the carry as one bit. The filler must be one instruction of one cycle: the jump of 4
// counts over it, and it evens the paths, 2 + 1 + 1 + 2 cycles for a 0 and 1 + 2 + 1 + 2 for a 1.
// The closing jump lets the delay return straight to the caller.
void Serial_Rsout_Bit(RoutineWriter& w, const std::string& label, bool inverted,
                      const std::string& filler, const std::string& delay) {
  const auto& s = w.ctx.settings;
  const std::string pin = s.Rsout_Port + "," + dec(s.Rsout_Bit);
  w.entry(label, "btfsc " + w.reg("STATUS") + ",0");
  w.jump(w.relative(4));
  w.ins(filler);
  w.ins((inverted ? "bsf " : "bcf ") + pin);
  w.jump(delay);
  w.ins((inverted ? "bcf " : "bsf ") + pin);
  w.jump(delay);
}

void Serial_Rsin2_Entry(RoutineWriter& w) {
  const auto& s = w.ctx.settings;
  w.text("RSIN_PORT = " + s.Rsin_Port);
  w.text("RSIN_PIN = " + dec(s.Rsin_Bit));
  w.text("RSIN_MODE = " + dec(s.Rsin_Mode));
  w.entry("rsin2", "movlw " + dec(s.Rsin_Timeout & 255));
  w.ins("movwf " + w.reg("PP0"));
  w.ins("movlw " + dec((s.Rsin_Timeout >> 8) & 255));
  w.ins("movwf " + w.reg("PP0H"));
}

// Waits for the start bit while PP0H:PP0 counts milliseconds and PP1 the passes within one. The
// start test is repeated between the counting steps so that the edge is found within a few cycles;
// it changes neither W nor the flags, which the steps around it rely on. A time-out of 0 leaves
// after two looks.
void Serial_Rsin_Timed_Wait(RoutineWriter& w, const std::string& start_test) {
  const bool wdt = w.ctx.settings.Watchdog_Enabled != 0;
  const std::string pp1 = w.reg("PP1");
  // A pass: the looks, the count and the jump back, 11 cycles (10 where
  // the core branches) and 2 for each further look; the pass that counts
  // the millisecond takes 24. Further looks until a millisecond's passes
  // fit PP1.
  const double per_ms = Instruction_Rate(w.ctx.dev.Xtal_Mhz) / 1000;
  // The last pass of a millisecond is longer, so it is taken off before dividing. With 6000 cycles
  // a millisecond, no watchdog and no branches, the pass grows from 11 to 25 cycles before the
  // count fits: 5976 / 25 gives 239, plus 1 is 240 passes, and 239 * 25 + 24 = 5999 cycles.
  const int tail = 24 + wdt;
  int further = 0, pass = 0;
  long passes = 0;
  do {
    pass = (w.core.branches() ? 10 : 11) + wdt + 2 * further++;
    passes = std::lround((per_ms - tail) / pass) + 1;
  } while (passes > 256);
  auto look = [&] {
    w.ins(start_test);
    w.jump("rsin@st");
  };
  w.entry("rs2@ms", start_test);
  w.jump("rsin@st");
  // Adding 255 takes one off, and a clear carry means a borrow. W must still hold 255 when the
  // high byte's turn comes; if the low byte did not borrow, its set carry also skips the exit.
  w.ins("movlw 255");
  w.ins("addwf " + w.reg("PP0") + ",f");
  look();
  w.skip_if_carry();
  w.ins("addwf " + w.reg("PP0H") + ",f");
  look();
  w.skip_if_carry();
  w.ins("goto i@nt");
  look();
  // A count of 256 is loaded as 0, which the decrement below turns into 255, so it still gives 256
  // passes.
  w.ins("movlw " + dec(uint32_t(passes) & 255));
  w.ins("movwf " + pp1);
  w.entry("rs2@lp", start_test);
  w.jump("rsin@st");
  if (wdt) w.ins("clrwdt");
  w.ins("decf " + pp1 + ",f");
  // The zero flag of the decrement has to outlive this look, as the jump after it tests that flag.
  look();
  w.jump_if_zero("rs2@ms");
  // `further` was raised once more after the pass that fitted, so this writes one look fewer than
  // its value.
  for (int i = 1; i < further; ++i) look();
  look();
  w.jump("rs2@lp");
}

// Receives eight bits, lowest first, into PP1 and returns them in W. rsin runs straight into
// rsin@st when it sees the start bit, so this text must follow it directly; rsin2 jumps here. The
// loop delays a bit before each sample, so the start wait covers only what lies beyond that bit.
void Serial_Rsin_Receive(RoutineWriter& w, const std::string& loop, const std::string& filler) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.label("rsin@st");
  Serial_Rsin_Wait(w, Rsin_Start_Wait(w.core, w.ctx.dev.Xtal_Mhz, Serial_Rsin_Baud(w)));
  // The bit count is loaded after the start wait, because that wait may use PP1H as its own
  // counter.
  w.ins("movlw 8");
  w.ins("movwf " + pp1h);
  // The branching core's text names the loop on its first instruction.
  if (w.core.branches()) {
    w.entry(loop, w.call_text("sr@dly"));
  } else {
    w.label(loop);
    w.near_call("sr@dly");
  }
  w.ins("clrc");
  // The carry becomes the bit at true levels: a low pin at inverted levels reads as 1. Both
  // outcomes take two cycles, so the sampling rhythm does not depend on the data.
  w.ins((w.ctx.settings.Rsin_Mode != 0 ? "btfss " : "btfsc ") + rsin_pin(w));
  w.ins("setc");
  w.ins(w.rotate_right() + " " + pp1 + ",f");
  // Filler and jump pad the loop to RSOUT's length around sr@dly: call 2, clear 1, test 2, rotate
  // 1, filler 1, jump 2, count 1 and jump back 2 make 12 cycles.
  w.ins(filler);
  w.jump(w.relative(1));
  w.ins("decfsz " + pp1h + ",f");
  w.jump(loop);
  Serial_Rsin_Wait(w, Rsin_Stop_Wait(w.core, w.ctx.dev.Xtal_Mhz, Serial_Rsin_Baud(w)));
  // The number readers test the carry whenever any source can time out.
  if (Serial_Input_Carry(w)) w.ins("setc");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

void Serial_Rsin_Entry_Pad(RoutineWriter& w) {
  for (int i = 0; i < 4; ++i) w.jump(w.relative(1));  // 8 cycles
}

uint32_t Serial_Rsin_Baud(const RoutineWriter& w) {
  const auto& s = w.ctx.settings;
  return s.Serial_Baud ? s.Serial_Baud : 9600;
}

// Spends either a delay in microseconds through dlus@w or an exact number of cycles in place. The
// counted form overwrites PP1H and holds its passes in one byte, so it reaches 768 cycles. For 12
// cycles it writes 3 passes, which take 10, and one jump for the other 2.
void Serial_Rsin_Wait(RoutineWriter& w, const SerialWait& wait) {
  if (wait.delay) {
    w.ins("movlw " + dec((wait.delay >> 8) & 255));
    w.ins("movwf " + w.reg("PP0H"));
    w.ins("movlw " + dec(wait.delay & 255));
    w.ins("call dlus@w");
    return;
  }
  uint32_t cycles = wait.cycles;
  if (cycles >= 4) {  // 3 a pass, 1 more in all
    const uint32_t passes = (cycles - 1) / 3;
    const std::string pp1h = w.reg("PP1H");
    w.ins("movlw " + dec(passes));
    w.ins("movwf " + pp1h);
    w.ins("decfsz " + pp1h + ",f");
    w.jump(w.relative(-1));
    cycles -= 3 * passes + 1;
  }
  for (; cycles >= 2; cycles -= 2) w.jump(w.relative(1));
  if (cycles) w.ins("nop");
}

// The jump to dlus@w, instead of a call, makes its return serve the caller of sr@dly and saves a
// stack level.
void Serial_Bit_Delay(RoutineWriter& w, uint32_t bit_delay) {
  w.text("SERIAL_BAUD = " + dec(w.ctx.settings.Serial_Baud));
  w.entry("sr@dly", "movlw " + dec((bit_delay >> 8) & 255));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(bit_delay & 255));
  w.ins("goto dlus@w");
}

// Only stores the character; control runs on into the next text written, which has to send from
// PP3.
void Serial_Serout_Entry(RoutineWriter& w) { w.entry("serout", "movwf " + w.reg("PP3")); }

// Sends a 1 as the stop bit, then waits the pace in GEN3H:GEN3. The carry is set last, and only
// when a sender with a time-out is in the program, since its callers then test it.
void Serial_Stop_And_Pace(RoutineWriter& w) {
  w.ins("setc");  // the stop bit
  w.near_call("sro@b");
  w.ins("movfw " + w.reg("GEN3H"));
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("movfw " + w.reg("GEN3"));
  w.ins("call dly@w");
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
}

// Masks the mode flags off PP5H and adds `adjust` in 16 bits. The high byte goes first so that the
// low sum stays in W for dlus@w: PP5 at 250 and an adjust of 10 leave 4 in W and raise PP0H by
// one.
void Serial_Mode_Bit_Time(RoutineWriter& w, uint32_t adjust) {
  const std::string pp0h = w.reg("PP0H");
  w.entry("srin@d", "movfw " + w.reg("PP5H"));
  w.ins("andlw 31");
  w.ins("addlw " + dec((adjust >> 8) & 255));
  w.ins("movwf " + pp0h);
  w.ins("movfw " + w.reg("PP5"));
  w.ins("addlw " + dec(adjust & 255));
  w.ins("skpnc");
  w.ins("incf " + pp0h + ",f");
  w.ins("nop");
  w.ins("goto dlus@w");
}

// Raises the bit time held in the mode word to the shortest one that works, in place, so that
// later reads of PP5 see it. With bits 8 to 12 not all 0 the time is at least 256 and stays. With
// a floor of 10, a PP5 of 6 becomes 10, while 10 sets the carry and is kept.
void Serial_Mode_Floor(RoutineWriter& w) {
  const uint32_t floor = Mode_Floor(w.core, w.ctx.dev.Xtal_Mhz);
  if (!floor) return;
  const std::string pp5 = w.reg("PP5");
  w.entry("srin@m", "movlw 31");
  w.ins("andwf " + w.reg("PP5H") + ",w");
  w.ins("skpz");
  w.ins("return");
  w.ins("movlw " + dec(floor));
  w.ins("subwf " + pp5 + ",w");  // the carry: not below
  w.ins("movlw " + dec(floor));
  w.ins("skpc");
  w.ins("movwf " + pp5);
  w.ins("return");
}

void Serial_Start_Wait(RoutineWriter& w, double outside) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  // A bit and a half in microseconds is 1.5 times the mode's time and 30;
  // the cycles spent outside the delay come off it.
  const int32_t a = int32_t(std::lround(30 - outside * 1e6 / Instruction_Rate(w.ctx.dev.Xtal_Mhz)));
  const uint32_t bits = uint32_t(a) & 0xFFFF;
  w.entry("srin@sd", "movfw " + w.reg("PP5H"));
  w.ins("andlw 31");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + w.reg("PP5"));
  w.ins("movwf " + pp0);
  // PP4:W := half of it, added: PP0H:PP0 := 1.5 times.
  w.ins("clrc");
  // The store between the two rotates leaves the carry alone, so the high byte's bit 0 moves into
  // the low byte's bit 7: 257 halves to 128.
  w.ins(w.rotate_right() + " " + pp0h + ",w");
  w.ins("movwf " + pp4);
  w.ins(w.rotate_right() + " " + pp0 + ",w");
  w.ins("addwf " + pp0 + ",f");
  w.ins("skpnc");
  w.ins("incf " + pp4 + ",f");
  w.ins("movfw " + pp4);
  w.ins("addwf " + pp0h + ",f");
  w.ins("movlw " + dec(bits & 255));
  w.ins("addwf " + pp0 + ",f");
  w.ins("skpnc");
  w.ins("incf " + pp0h + ",f");
  w.ins("movlw " + dec(bits >> 8));
  w.ins("addwf " + pp0h + ",f");
  // The sum lies below 0 when the carry differs from the constant's sign:
  // the shortest delay then, in as many cycles.
  const std::string kept = a < 0 ? "skpc" : "skpnc";
  w.ins("movfw " + pp0);
  w.ins(kept);
  w.ins("clrf " + pp0h);
  w.ins(kept);
  w.ins("clrw");
  w.ins("goto dlus@w");
}

// Waits the mode's time plus `adjust` plus `back`, or returns at once when the sum before `back`
// is negative, that is when less than `back` would remain. With an adjust of -50 and a back of 10,
// a mode time of 84 waits 44, and one of 45 does not wait.
void Serial_Stop_Wait(RoutineWriter& w, double outside) {
  const ModeStopWait wait = Mode_Stop_Wait(w.core, w.ctx.dev.Xtal_Mhz, outside);
  const std::string pp0h = w.reg("PP0H");
  w.entry("srin@e", "movfw " + w.reg("PP5H"));
  w.ins("andlw 31");
  w.ins("addlw " + dec((wait.adjust >> 8) & 255));
  w.ins("movwf " + pp0h);
  w.ins("movfw " + w.reg("PP5"));
  w.ins("addlw " + dec(wait.adjust & 255));
  w.ins("skpnc");
  w.ins("incf " + pp0h + ",f");
  w.ins("btfsc " + pp0h + ",7");
  w.ins("return");
  w.ins("addlw " + dec(wait.back));
  w.ins("skpnc");
  w.ins("incf " + pp0h + ",f");
  w.ins("goto dlus@w");
}

// After an overrun the USART receives nothing more until CREN is cleared, and a wait for RCIF
// would hang. Without an overrun the last instruction sets a bit that is already set.
void Serial_Clear_Overrun(RoutineWriter& w) {
  if (!w.ctx.settings.Hserial_Clear) return;
  const std::string rcsta = w.address_of("RCSTA");
  w.ins("btfsc " + rcsta + ",OERR");
  w.ins("bcf " + rcsta + ",CREN");
  w.ins("bsf " + rcsta + ",CREN");
}

// Spins with no time-out until the flag is set. W is left alone, which the sender needs: its
// character waits there.
void Serial_Wait_For(RoutineWriter& w, const std::string& reg, const std::string& bit) {
  const bool wdt = w.ctx.settings.Watchdog_Enabled != 0;
  if (wdt) w.ins("clrwdt");
  w.ins("btfss " + reg + "," + bit);
  w.jump(w.relative(wdt ? -2 : -1));
}

// With parity PP4 bit 0 ends 1 exactly when the ones do not match it.
void Serial_Usart_Receive(RoutineWriter& w) {
  w.need.Usart_Used = 1;  // the start-up code sets the USART up
  w.entry("h@rsin", "movfw " + w.address_of("RCREG"));
  if (w.need.Need_hs_par) {
    w.near_call("hs@par");
    // With Hserial_Parity 0 the eight bits should hold an odd number of ones. The extra one makes
    // a correct count even: 193 has three ones, so PP4 ends at 4 with bit 0 clear.
    if (w.ctx.settings.Hserial_Parity == 0) w.ins("incf " + w.reg("PP4") + ",f");
    w.ins("andlw 127");
  }
  w.ins("setc");
  w.ins("goto i@nt");
}

// Counts the ones of W in PP4 and returns W unchanged, at the cost of PP0H:PP0. The stray carry
// rotated in first would come out only at a ninth turn, so it is not counted.
void Serial_Parity_Count(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("hs@par", "movwf " + pp0);
  w.ins("movlw 8");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp0);
  w.ins("clrf " + pp4);
  w.ins(w.rotate_right() + " " + pp0 + ",f");
  w.ins("skpnc");
  w.ins("incf " + pp4 + ",f");
  w.ins("decfsz " + pp0h + ",f");
  w.jump(w.relative(-4));
  w.ins("return");
}

// Falls back to the numbered name where the device defines only that one, as RC1IF for RCIF; if it
// defines neither, the plain name is used.
std::string Serial_Flag(const RoutineWriter& w, const std::string& name) {
  if (w.ctx.dev.Defines_Assembler_Name(name)) return name;
  const std::string first = name.substr(0, 2) + "1" + name.substr(2);
  return w.ctx.dev.Defines_Assembler_Name(first) ? first : name;
}

void Serial_Usart_Send(RoutineWriter& w, const std::string& pir1, const std::string& txreg) {
  w.need.Usart_Used = 1;
  if (w.need.Need_hs_par) {
    // The 14-bit text names the entry on its first instruction.
    if (w.core.branches()) w.label("hrsout"), w.ins("andlw 127");
    else w.entry("hrsout", "andlw 127");
    w.near_call("hs@par");
    // Bit 7 completes the parity of the seven data bits. 65 has two ones: with Hserial_Parity 0 it
    // goes out as 193, otherwise as 65.
    w.ins((w.ctx.settings.Hserial_Parity != 0 ? "btfsc " : "btfss ") + w.reg("PP4") + ",0");
    w.ins("iorlw 128");
  } else {
    w.label("hrsout");
  }
  Serial_Wait_For(w, pir1, Serial_Flag(w, "TXIF"));
  w.ins("movwf " + txreg);
  w.ins("setc");
  w.ins("goto i@nt");
}

// The tests leave W alone, as it carries the character to the sink. When no bit matches, control
// runs off the end, so the caller must write what follows.
void Serial_Send_Channels(RoutineWriter& w, const std::string& bpfh) {
  for (const auto& c : kSendChannels) {
    if (!(w.need.*c.flag)) continue;
    w.ins("btfsc " + bpfh + "," + dec(c.key));
    w.ins(std::string("goto ") + c.target);
  }
}

// Compares the whole code without changing RPFH: 0 by the move's zero flag, 1 by a decrement into
// W, the others by exclusive or. A memory source with bit 7 set equals none of them and reaches
// the caller's own test.
void Serial_Receive_Channels(RoutineWriter& w, const std::string& rpfh, bool capital_serin) {
  if (w.need.Need_hrsin2) {
    w.ins("movf " + rpfh + ",f");
    far_jump_if_zero(w, "hrsin2");
  }
  if (w.need.Need_HRSIN) {
    w.ins("decf " + rpfh + ",w");
    far_jump_if_zero(w, "hrsin");
  }
  for (const auto& c : kReceiveChannels) {
    if (!(w.need.*c.flag)) continue;
    std::string target = c.target;
    if (capital_serin && target.starts_with("srin@")) target[0] = 'S';
    w.ins("movfw " + rpfh);
    w.ins("xorlw " + dec(c.key));
    far_jump_if_zero(w, target);
  }
}

// `how` is the jump instruction: a call comes back here, a goto ends the routine with the delay.
// `us` must fit 16 bits.
void delay_us(Writer12& w, uint32_t us, const char* how) {
  w.ins("movlw " + dec(us >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(us & 255));
  w.ins(std::string(how) + " dlus@w");
}

}  // namespace kestra
