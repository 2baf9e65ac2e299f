// Tones, DTMF, SOUND and SOUND2 of the 14-bit library. The tone and sound
// loops are balanced (every path through a pass takes the same cycles),
// and the writer derives the phase steps, ticks and paddings from the
// crystal and those cycle counts, so pitch and duration hold at every
// crystal.
#include <cmath>
#include <cstdint>
#include <string>

#include "library/sound/sound_steps.h"
#include "library/sound/sound_timing.h"
#include "library/frame/writer_14.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

double cycles_per_second(uint32_t xtal) { return Instruction_Rate(xtal); }

// FSR := GEN and the pin (mask GENH) made an output through its TRIS
// register (Direction_Step).
void pin_output(Writer14& w, const std::string& gen, const std::string& mask) {
  const std::string fsr = w.reg("FSR");
  w.ins("movf " + w.reg(gen) + ",w");
  w.ins("movwf " + fsr);
  w.ins(Direction_Step(w, true));
  w.ins("comf " + w.reg(mask) + ",w");
  w.ins("andwf " + w.reg("INDF") + ",f");
  w.ins(Direction_Step(w, false));
}

void move(Writer14& w, const std::string& from, const std::string& to) {
  w.ins("movf " + w.reg(from) + ",w");
  w.ins("movwf " + w.reg(to));
}

// acc:accH += step:stepH in six cycles on every path (the incfsz that
// would make the high byte's addend zero skips an add of zero).
void add_16(Writer14& w, const std::string& step, const std::string& acc) {
  w.ins("movf " + w.reg(step) + ",w");
  w.ins("addwf " + w.reg(acc) + ",f");
  w.ins("movf " + w.reg(step + "H") + ",w");
  w.ins("btfsc " + w.reg("STATUS") + ",0");
  w.ins("incfsz " + w.reg(step + "H") + ",w");
  w.ins("addwf " + w.reg(acc + "H") + ",f");
}

// Cycles of one pass of fr@lp on every path; a call of sin takes 18.
constexpr uint32_t kTonePass = 72;

uint32_t tone_passes_per_ms(uint32_t xtal) {
  return uint32_t(std::lround(cycles_per_second(xtal) / 1000.0 / kTonePass));
}

// Cycles of one SOUND pass and of one SOUND2 sample without padding.
constexpr uint32_t kSoundPass = 49;
constexpr uint32_t kSound2Pass = 26;
// Cycles the end of a SOUND2 unit adds to its last sample.
constexpr uint32_t kUnitExtra = 10;

}  // namespace

// One or two tones on the pin GEN (mask GENH) for GEN2H:GEN2 ms: the mean
// of the two offset sines as a first-order sigma-delta stream.
void Write_fr_out(Writer14& w) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const uint32_t k = tone_passes_per_ms(xtal);
  const std::string status = w.reg("STATUS"), indf = w.reg("INDF"), genh = w.reg("GENH"),
                    pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"),
                    pp4 = w.reg("PP4"), pp4h = w.reg("PP4H");
  if (w.need.Need_fr_out1) {
    w.entry("fr@out1", "clrf " + w.reg("PP7"));
    w.ins("clrf " + w.reg("PP7H"));
    w.ins("goto $ + 2");
  }
  w.entry("fr@out", "movwf " + w.reg("PP2"));
  w.entry("fr@outc", "movf " + w.reg("PP2") + ",w");
  w.ins("movwf " + pp1);
  move(w, "PP2H", "PP1H");
  w.ins("call fr@stp");
  move(w, "PP0", "PP5");
  move(w, "PP0H", "PP5H");
  move(w, "PP7", "PP1");
  move(w, "PP7H", "PP1H");
  w.ins("call fr@stp");
  move(w, "PP0", "PP7");
  move(w, "PP0H", "PP7H");
  move(w, "PP5", "PP2");
  move(w, "PP5H", "PP2H");
  // The duration negated, counted up to zero a tick at a time.
  w.ins("comf " + w.reg("GEN2") + ",w");
  w.ins("movwf " + pp1);
  w.ins("comf " + w.reg("GEN2H") + ",w");
  w.ins("movwf " + pp1h);
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("movlw " + std::to_string(k));
  w.ins("movwf " + pp4h);
  for (const char* r : {"PP5", "PP5H", "PP6", "PP6H", "PP4"}) w.ins("clrf " + w.reg(r));
  pin_output(w, "GEN", "GENH");
  w.entry("fr@lp", Fill_14(w));
  add_16(w, "PP2", "PP5");
  add_16(w, "PP7", "PP6");
  w.ins("movf " + w.reg("PP5H") + ",w");
  w.ins("call sin");
  w.ins("addlw 128");
  w.ins("movwf " + pp0h);
  w.ins("movf " + w.reg("PP6H") + ",w");
  w.ins("call sin");
  w.ins("addlw 128");
  w.ins("addwf " + pp0h + ",f");
  w.ins("rrf " + pp0h + ",w");
  // The carry out of the modulator is the pin's level for this pass.
  w.ins("addwf " + pp4 + ",f");
  w.ins("movf " + indf + ",w");
  w.ins("iorwf " + genh + ",w");
  w.ins("btfss " + status + ",0");
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf);
  w.ins("decfsz " + pp4h + ",f");
  w.ins("goto fr@nt");
  w.ins("movlw " + std::to_string(k));
  w.ins("movwf " + pp4h);
  w.ins("incf " + pp1 + ",f");
  w.ins("btfsc " + status + ",2");
  w.ins("incf " + pp1h + ",f");
  w.ins("btfss " + status + ",2");
  w.ins("goto fr@lp");
  w.ins("goto i@nt");
  w.entry("fr@nt", "goto $ + 1");
  w.ins("goto $ + 1");
  w.ins("nop");
  w.ins("goto fr@lp");
  // A phase step of f is f * 65536 * kTonePass / the instruction rate.
  Sound_Step_Routine(w, "fr@stp",
                     Step_Factor_Of(65536.0 * kTonePass / cycles_per_second(w.ctx.dev.Xtal_Mhz)));
}

// The two tones of a key (W, its low four bits) for GEN2H:GEN2 ms, then
// silence for GEN4H:GEN4 ms. dtf@tbl gives a key's row index (low nibble)
// and column index (high nibble) into dtf@rtb's frequencies, high byte
// first. Both tables are reached with the carry into PCLATH, so they may
// cross a 256-word boundary.
void Write_dtmf_o(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("dtmf@o", "movwf " + pp0);
  w.ins("call dtmf@l");
  w.ins("movwf " + pp0);
  w.ins("call dtmf@r");
  w.ins("movwf " + w.reg("PP7H"));
  w.ins("incf " + pp0 + ",f");
  w.ins("call dtmf@r");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("swapf " + pp0 + ",f");
  w.ins("call dtmf@r");
  w.ins("movwf " + w.reg("PP2H"));
  w.ins("incf " + pp0 + ",f");
  w.ins("call dtmf@r");
  w.ins("call fr@out");
  move(w, "GEN4H", "PP1H");
  w.ins("movf " + w.reg("GEN4") + ",w");
  w.ins("goto dly@w");
  auto table = [&](const std::string& entry, const std::string& label) {
    w.entry(entry, "movlw high " + label);
    w.ins("movwf " + w.reg("PCLATH"));
    w.ins("movf " + pp0 + ",w");
    w.ins("andlw 15");
    Write_Table_Jump(w, label);
    w.label(label);
  };
  table("dtmf@l", "dtf@tbl");
  w.counted("\tdt 166,128,160,192,130,162,194,132", 8);
  w.counted("\tdt 164,196,134,198,224,226,228,230", 8);
  table("dtmf@r", "dtf@rtb");
  w.counted("\tdt 2,185,3,2,3,84,3,173,4,185,5,56,5,197,6,97", 16);
}

// SOUND: PP1 = note (0 rest, 1 to 127 a tone toggling every 128 - note
// passes, 128 to 255 noise toggling on a random bit every 256 - note), W =
// duration in units of 240 passes of 50 us.
void Write_noise(Writer14& w) {
  w.entry("noise", "movwf " + w.reg("PP1H"));
  pin_output(w, "GEN", "GENH");
  Sound_Noise_Loop(w, {"n@lp", "n@lp1", "n@pad", "n@run", "n@nt"}, Fill_14(w), kSoundPass,
                   w.reg("INDF"));
}

// SOUND2: square waves of PP1H:PP1 and PP2H:PP2 Hz on the pins GEN and
// GEN2 for PP0H:PP0 units of 1 ms (2 ms below 8 MHz; 0 returns at once).
// Each pin toggles when its phase accumulator carries out of bit 15; the
// steps come from the frequencies through m@py at the rate the loop runs.
void Write_snd_2(Writer14& w) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const Sound2_Unit unit = Sound2_Unit_Of(xtal, kSound2Pass, kUnitExtra);
  const std::string status = w.reg("STATUS"), fsr = w.reg("FSR"), indf = w.reg("INDF");
  // The steps of both frequencies first: m@py takes PP0, PP2 and PP3.
  Sound2_Steps(w, unit.samples);
  w.ins("clrf " + w.reg("GPR"));
  pin_output(w, "GEN", "GENH");
  pin_output(w, "GEN2", "GEN2H");
  w.ins("bsf " + w.reg("GPR") + ",0");
  Sound2_Loop_Start(w, Fill_14(w));
  auto voice = [&](const char* step, const char* acc, const char* gen, const char* mask) {
    add_16(w, step, acc);
    w.ins("movf " + w.reg(gen) + ",w");
    w.ins("movwf " + fsr);
    w.ins("movf " + w.reg(mask) + ",w");
    w.ins("btfsc " + status + ",0");
    w.ins("xorwf " + indf + ",f");
  };
  // The carry after add_16 is the carry out of bit 15 (an add of 256 to
  // the high byte, skipped, carries all the same).
  voice("PP1", "PP5", "GEN", "GENH");
  voice("PP2", "PP6", "GEN2", "GEN2H");
  Sound2_Loop_End(w, unit, kSound2Pass);
  Sound_Step_Routine(w, "s2@stp", Step_Factor_Of(unit.step));
}

}  // namespace kestra
