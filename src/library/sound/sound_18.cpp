// FREQOUT, DTMFOUT, SOUND and SOUND2 of the 16-bit library. The tone and
// sound loops are balanced (every path through a pass takes the same
// cycles) and padded from the crystal's instruction rate.
#include <array>
#include <string>
#include <cmath>

#include "library/sound/sound_steps.h"
#include "library/sound/sound_timing.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

// Cycles of one SOUND pass (rn@dm's 25 with its call among them) and of one
// SOUND2 sample, without padding.
constexpr uint32_t kSoundPass18 = 49;
constexpr uint32_t kSound2Pass18 = 26;
// Cycles the end of a SOUND2 unit adds to its last sample.
constexpr uint32_t kUnitExtra18 = 10;

// FSR0 := the pin's port (GENL:GEN), made an output through o@bi.
void pin_output_18(Writer18& w) {
  w.ins("movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("comf " + w.reg("GENH") + ",w");
  w.ins("call o@bi");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
}

}  // namespace

// SOUND: PP1 = note (0 rest, 1 to 127 a tone toggling every 128 - note
// passes, 128 to 255 noise toggling on a random bit every 256 - note), W =
// duration in units of 240 passes of 50 us.
void Write_noise_18(Writer18& w) {
  w.entry("noise", "movwf " + w.reg("PP1H"));
  pin_output_18(w);
  Sound_Noise_Loop(w, {"snd@lp", "snd@lp1", "snd@pd", "snd@rn", "snd@nt"}, w.fill(), kSoundPass18,
                   w.reg("INDF0"));
}

// SOUND2: square waves of PP1H:PP1 and PP2H:PP2 Hz on the pins GEN and
// GEN2 for PP0H:PP0 units of 1 ms (2 ms below 8 MHz; 0 returns at once).
// Each pin toggles when its phase accumulator carries out of bit 15; the
// steps come from the frequencies through m@py at the rate the loop runs.
void Write_snd_2_18(Writer18& w) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const Sound2_Unit unit = Sound2_Unit_Of(xtal, kSound2Pass18, kUnitExtra18);
  const std::string status = w.reg("STATUS"), fsr0l = w.reg("FSR0L"), fsr0h = w.reg("FSR0H");
  // The steps of both frequencies first: m@py takes PP0, PP2 and PP3.
  Sound2_Steps(w, unit.samples);
  for (const auto& [high, gen, mask] : {std::array<std::string, 3>{"GENL", "GEN", "GENH"},
                                        std::array<std::string, 3>{"GEN2L", "GEN2", "GEN2H"}}) {
    w.ins("movff " + high + "," + fsr0h);
    w.ins("movff " + w.reg(gen) + "," + fsr0l);
    w.ins("comf " + w.reg(mask) + ",w");
    for (const std::string& step : Direction_Steps_18(w, "FSR0")) w.ins(step);
    w.ins("andwf " + w.reg("PREINC0") + ",f");
  }
  Sound2_Loop_Start(w, w.fill());
  auto voice = [&](const char* step, const char* acc, const char* high, const char* gen,
                   const char* mask) {
    w.ins("movf " + w.reg(step) + ",w");
    w.ins("addwf " + w.reg(acc) + ",f");
    w.ins("movf " + w.reg(std::string(step) + "H") + ",w");
    w.ins("addwfc " + w.reg(std::string(acc) + "H") + ",f");
    w.ins(std::string("movff ") + high + "," + fsr0h);
    w.ins("movff " + w.reg(gen) + "," + fsr0l);
    w.ins("movf " + w.reg(mask) + ",w");
    w.ins("btfsc " + status + ",C");
    w.ins("xorwf " + w.reg("INDF0") + ",f");
  };
  voice("PP1", "PP5", "GENL", "GEN", "GENH");
  voice("PP2", "PP6", "GEN2L", "GEN2", "GEN2H");
  Sound2_Loop_End(w, unit, kSound2Pass18);
  Sound_Step_Routine(w, "s2@stp", Step_Factor_Of(unit.step));
}

}  // namespace kestra

namespace kestra {

namespace {

// Instruction cycles of one pass of fre@lp, on every path.
constexpr uint32_t kTonePass18 = 100;

// `cycles` cycles of delay in as few words as keep the flags.
void delay(Writer18& w, uint32_t cycles) {
  for (; cycles >= 2; cycles -= 2) w.ins("bra $ + 2");
  if (cycles) w.ins("nop");
}

// The oscillator in Hz: the code 3 is a 3.58 MHz crystal.
double oscillator_frequency(uint32_t xtal) { return xtal == 3 ? 3579545.0 : xtal * 1e6; }

// A phase step of f is f * 65536 * 4 * kTonePass / Fosc: f times M taken
// `shift` bits down, M the largest 16-bit multiplier the shift allows.
struct StepFactor {
  uint32_t m;
  int shift;
};
StepFactor step_factor(uint32_t xtal) {
  const double c = 65536.0 * 4 * kTonePass18 / oscillator_frequency(xtal ? xtal : 4);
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
  return uint32_t(std::lround(oscillator_frequency(xtal ? xtal : 4) / 4000.0 / kTonePass18));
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
  delay(w, kTonePass18 - 77);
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
  delay(w, kTonePass18 - 71);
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

}  // namespace kestra
