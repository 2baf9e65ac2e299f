// Sine and cosine, the bit-array helpers and INKEY's keypad scan of the
// 16-bit library.
#include <cmath>
#include <string>

#include "library/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

// cos(a) = sin(a + 64), the angle wrapping at 256.
void Write_cos_18(Writer18& w) { w.entry("cos", "addlw 64"); }

// A quarter wave of 65 entries, 127 * sin(i * 90 / 64 degrees) rounded,
// read by a table read at its full address, so the table may lie anywhere.
// Every angle takes the same time.
void Write_sin_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), tblptrh = w.reg("TBLPTRH"),
                    tblptru = w.reg("TBLPTRU"), wreg = w.reg("WREG");
  w.entry("sin", "movwf " + pp0);
  w.entry("sin@", "andlw 127");
  w.ins("btfsc " + pp0 + ",6");
  w.ins("sublw 128");
  w.ins("addlw low si@g");
  w.ins("movwf " + w.reg("TBLPTRL"));
  w.ins("movlw upper si@g");
  w.ins("movwf " + tblptru);
  w.ins("movlw high si@g");
  w.ins("movwf " + tblptrh);
  w.ins("movlw 0");
  w.ins("addwfc " + tblptrh + ",f");
  w.ins("addwfc " + tblptru + ",f");
  w.ins("tblrd*");
  w.ins("movfw " + w.reg("TABLAT"));
  w.ins("btfsc " + pp0 + ",7");
  w.ins("negf " + wreg);
  w.ins("return");
  const double kPi = 3.14159265358979323846;
  std::string line;
  int in_line = 0;
  w.label("si@g");
  auto flush = [&] {
    if (in_line == 0) return;
    w.counted("\tdb " + line, uint32_t(in_line + 1) / 2);
    line.clear();
    in_line = 0;
  };
  for (int i = 0; i <= 64; ++i) {
    const long v = std::lround(127.0 * std::sin(i * kPi / 128.0));
    line += (in_line ? "," : "") + std::to_string(v);
    if (++in_line == 8) flush();
  }
  flush();
}

namespace {

// Instruction cycles of one pass of fre@lp, on every path.
constexpr uint32_t kTonePass = 100;

// `cycles` cycles of delay in as few words as keep the flags.
void delay(Writer18& w, uint32_t cycles) {
  for (; cycles >= 2; cycles -= 2) w.ins("bra $ + 2");
  if (cycles) w.ins("nop");
}

// The oscillator in Hz: the code 3 is a 3.58 MHz crystal.
double oscillator_hz(uint32_t xtal) { return xtal == 3 ? 3579545.0 : xtal * 1e6; }

// A phase step of f is f * 65536 * 4 * kTonePass / Fosc: f times M taken
// `shift` bits down, M the largest 16-bit multiplier the shift allows.
struct StepFactor {
  uint32_t m;
  int shift;
};
StepFactor step_factor(uint32_t xtal) {
  const double c = 65536.0 * 4 * kTonePass / oscillator_hz(xtal ? xtal : 4);
  int shift = 0;
  while (shift < 24 && c * double(1u << (shift + 1)) < 65535.5) ++shift;
  return {uint32_t(std::lround(c * double(1u << shift))), shift};
}

}  // namespace

uint32_t Tone_Step_18(uint32_t xtal, uint32_t hz) {
  const StepFactor f = step_factor(xtal);
  return uint32_t((uint64_t(hz) * f.m) >> f.shift) & 0xFFFF;
}

uint32_t Tone_Passes_Per_Ms_18(uint32_t xtal) {
  return uint32_t(std::lround(oscillator_hz(xtal ? xtal : 4) / 4000.0 / kTonePass));
}

// One or two tones on the pin GENL:GEN (mask GENH) for GEN2H:GEN2 ms, as a
// first-order sigma-delta stream of the two offset sines' mean. Every pass
// of fre@lp takes kTonePass cycles; the phase steps come from the crystal
// through m@py, so the pitch holds at any crystal.
void Write_fr_out_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), genh = w.reg("GENH"), pp0 = w.reg("PP0"),
                    pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"),
                    pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp4 = w.reg("PP4"),
                    pp4h = w.reg("PP4H"), pp5 = w.reg("PP5"), pp5h = w.reg("PP5H"),
                    pp6 = w.reg("PP6"), pp6h = w.reg("PP6H"), pp7 = w.reg("PP7"),
                    pp7h = w.reg("PP7H"), fsr0l = w.reg("FSR0L"), indf0 = w.reg("INDF0");
  const uint32_t k = Tone_Passes_Per_Ms_18(w.ctx.dev.Xtal_Mhz);
  auto move = [&](const std::string& from, const std::string& to) {
    w.ins("movff " + from + "," + to);
  };
  if (w.need.Need_fr_out1) {
    w.entry("fr@out1", "clrf " + pp7);
    w.ins("clrf " + pp7h);
    w.ins("bra fr@outc");
  }
  w.entry("fr@out", "movwf " + pp2);
  w.label("fr@outc");
  move(pp2, pp1);
  move(pp2h, pp1h);
  w.ins("rcall fr@stp");
  move(pp0, pp6);
  move(pp0h, pp6h);
  move(pp7, pp1);
  move(pp7h, pp1h);
  w.ins("rcall fr@stp");
  move(pp0, pp7);
  move(pp0h, pp7h);
  move(pp6, pp2);
  move(pp6h, pp2h);
  w.ins("comf " + w.reg("GEN2") + ",w");
  w.ins("movwf " + pp1);
  w.ins("comf " + w.reg("GEN2H") + ",w");
  w.ins("movwf " + pp1h);
  w.ins("incf " + pp1 + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + pp1h + ",f");
  w.ins("movlw " + std::to_string(k));
  w.ins("movwf " + pp4h);
  for (const auto& r : {pp5, pp5h, pp6, pp6h, pp4}) w.ins("clrf " + r);
  w.ins("movff GENL," + w.reg("FSR0H"));
  move(gen, fsr0l);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  move(gen, fsr0l);
  w.entry("fre@lp", w.fill());
  w.ins("movfw " + pp2);
  w.ins("addwf " + pp5 + ",f");
  w.ins("movfw " + pp2h);
  w.ins("addwfc " + pp5h + ",f");
  w.ins("movfw " + pp7);
  w.ins("addwf " + pp6 + ",f");
  w.ins("movfw " + pp7h);
  w.ins("addwfc " + pp6h + ",f");
  w.ins("movfw " + pp5h);
  w.ins("call sin");
  w.ins("addlw 128");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp6h);
  w.ins("call sin");
  w.ins("addlw 128");
  w.ins("addwf " + pp0h + ",f");
  w.ins("rrcf " + pp0h + ",w");
  w.ins("addwf " + pp4 + ",f");
  w.ins("movfw " + indf0);
  w.ins("iorwf " + genh + ",w");
  w.ins("btfss " + w.reg("STATUS") + ",C");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf0);
  // 66 cycles so far on both paths (a call of sin takes 22).
  w.ins("decfsz " + pp4h + ",f");
  w.ins("bra fr@pas");
  delay(w, kTonePass - 77);
  w.ins("movlw " + std::to_string(k));
  w.ins("movwf " + pp4h);
  w.ins("incf " + pp1 + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + pp1h + ",f");
  w.ins("movfw " + pp1);
  w.ins("iorwf " + pp1h + ",w");
  w.ins("bnz fre@lp");
  w.ins("goto i@nt");
  w.label("fr@pas");
  delay(w, kTonePass - 71);
  w.ins("bra fre@lp");
  // PP0H:PP0 := the phase step of the frequency PP1H:PP1.
  const StepFactor f = step_factor(w.ctx.dev.Xtal_Mhz);
  w.entry("fr@stp", "movlw " + std::to_string(f.m & 255));
  w.ins("movwf " + w.reg("PP3"));
  w.ins("movlw " + std::to_string(f.m >> 8));
  w.ins("movwf " + w.reg("PP3H"));
  w.ins("call m@py");
  for (int i = f.shift; i < 16; ++i) {
    w.ins("clrc");
    for (const auto& r : {pp2h, pp0, pp0h}) w.ins("rlcf " + r + ",f");
  }
  for (int i = 16; i < f.shift; ++i) {
    w.ins("clrc");
    w.ins("rrcf " + pp0h + ",f");
    w.ins("rrcf " + pp0 + ",f");
  }
  w.ins("return");
}

// The two tones of a key (W, 0 to 15) for GEN2H:GEN2 ms, then silence for
// GEN4H:GEN4 ms. dtf@tbl gives a key's row index (low nibble) and column
// index (high nibble) into the frequencies that follow it, high byte
// first; both are read at their full address.
void Write_dtmf_o_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp1 = w.reg("PP1"), tblptrh = w.reg("TBLPTRH"),
                    tblptru = w.reg("TBLPTRU");
  auto frequency = [&](const std::string& high, const std::string& low) {
    w.ins("andlw 15");
    w.ins("addlw 16");
    w.ins("movwf " + pp1);
    w.ins("rcall dtf@rd");
    w.ins("movwf " + w.reg(high));
    w.ins("incf " + pp1 + ",w");
    w.ins("rcall dtf@rd");
    if (!low.empty()) w.ins("movwf " + w.reg(low));
  };
  w.entry("dtmf@o", "andlw 15");
  w.ins("rcall dtf@rd");
  w.ins("movwf " + pp0);
  frequency("PP7H", "PP7");
  w.ins("swapf " + pp0 + ",w");
  frequency("PP2H", "");
  w.ins("call fr@out");
  w.ins("movff " + w.reg("GEN4H") + "," + w.reg("PP1H"));
  w.ins("movfw " + w.reg("GEN4"));
  w.ins("goto dly@w");
  w.entry("dtf@rd", "addlw low dtf@tbl");
  w.ins("movwf " + w.reg("TBLPTRL"));
  w.ins("movlw upper dtf@tbl");
  w.ins("movwf " + tblptru);
  w.ins("movlw high dtf@tbl");
  w.ins("movwf " + tblptrh);
  w.ins("movlw 0");
  w.ins("addwfc " + tblptrh + ",f");
  w.ins("addwfc " + tblptru + ",f");
  w.ins("tblrd*");
  w.ins("movfw " + w.reg("TABLAT"));
  w.ins("return");
  w.label("dtf@tbl");
  w.counted("\tdb 166,128,160,192,130,162,194,132", 4);
  w.counted("\tdb 164,196,134,198,224,226,228,230", 4);
  w.label("dtf@rtb");
  w.counted("\tdb 2,185,3,2,3,84,3,173", 4);
  w.counted("\tdb 4,185,5,56,5,197,6,97", 4);
}

// FSR0 := the byte of bit W of the field at FSR0 (the carry of the offset
// taken into FSR0H), PP4 := the bit's mask, W := the byte AND the mask.
void Write_a_bit_18(Writer18& w) {
  const std::string pp4 = w.reg("PP4"), wreg = w.reg("WREG");
  w.entry("a@bit", "movwf " + pp4);
  w.ins("andlw 248");
  for (int i = 0; i < 3; ++i) w.ins("rrncf " + wreg + ",f");
  w.ins("addwf " + w.reg("FSR0L") + ",f");
  w.ins("movlw 0");
  w.ins("addwfc " + w.reg("FSR0H") + ",f");
  w.ins("call c@bt");
  w.ins("movwf " + pp4);
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("return");
}

// The bit a@bit found takes the carry; the others stay.
void Write_c2_fb_18(Writer18& w) {
  const std::string pp4 = w.reg("PP4"), indf0 = w.reg("INDF0");
  w.entry("c2@fb", "movfw " + pp4);
  w.ins("skpc");
  w.ins("clrf " + w.reg("WREG"));
  w.ins("xorwf " + indf0 + ",w");
  w.ins("andwf " + pp4 + ",w");
  w.ins("xorwf " + indf0 + ",f");
  w.ins("goto i@nt");
}

// A 4 x 4 keypad on one port: rows on bits 0 to 3 driven low one at a
// time, columns on bits 4 to 7 read. W = 4 * row + column of the first key
// found, 16 when none is down.
void Write_inkey_18(Writer18& w) {
  const std::string& port = w.ctx.settings.Keypad_Port;
  const std::string pp7 = w.reg("PP7");
  w.entry("inkey", "movlw 11110000b");
  w.ins("movwf " + port + " + 18");
  if (port == "PORTB") w.ins("bcf " + w.reg("INTCON2") + ",7");
  w.ins("clrf " + pp7);
  for (const char* row : {"00001110b", "00001101b", "00001011b", "00000111b"}) {
    w.ins(std::string("movlw ") + row);
    w.ins("rcall scan@row");
    w.ins("bc ink@ex");
  }
  w.entry("ink@ex", "movfw " + pp7);
  w.ins("goto i@nt");
  w.label("scan@row");
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("movwf " + port);
  for (int bit = 4; bit < 8; ++bit) {
    w.ins("btfss " + port + "," + std::to_string(bit));
    w.ins("bra setc@ret");
    w.ins("incf " + pp7 + ",f");
  }
  w.ins("clrc");
  w.ins("return");
  w.entry("setc@ret", "setc");
  w.ins("return");
}

}  // namespace kestra
