// SOUND, SOUND2 and the pseudo-random generator of the 16-bit library.
// The sound loops are balanced (every path through a pass takes the same
// cycles) and padded from the crystal's instruction rate.
#include <array>
#include <string>

#include "library/sound_steps.h"
#include "library/sound_timing.h"
#include "library/writer_18.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

// Cycles of one SOUND pass (rn@dm's 25 with its call among them) and of one
// SOUND2 sample, without padding.
constexpr uint32_t kSoundPass = 49;
constexpr uint32_t kSound2Pass = 26;
// Cycles the end of a SOUND2 unit adds to its last sample.
constexpr uint32_t kUnitExtra = 10;

// FSR0 := the pin's port (GENL:GEN), made an output through o@bi.
void pin_output(Writer18& w) {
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
  pin_output(w);
  Sound_Noise_Loop(w, {"snd@lp", "snd@lp1", "snd@pd", "snd@rn", "snd@nt"}, w.fill(), kSoundPass,
                   w.reg("INDF0"));
}

// SOUND2: square waves of PP1H:PP1 and PP2H:PP2 Hz on the pins GEN and
// GEN2 for PP0H:PP0 units of 1 ms (2 ms below 8 MHz; 0 returns at once).
// Each pin toggles when its phase accumulator carries out of bit 15; the
// steps come from the frequencies through m@py at the rate the loop runs.
void Write_snd_2_18(Writer18& w) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const Sound2_Unit unit = Sound2_Unit_Of(xtal, kSound2Pass, kUnitExtra);
  const std::string status = w.reg("STATUS"), fsr0l = w.reg("FSR0L"), fsr0h = w.reg("FSR0H");
  // The steps of both frequencies first: m@py takes PP0, PP2 and PP3.
  Sound2_Steps(w, unit.samples);
  for (const auto& [high, gen, mask] : {std::array<std::string, 3>{"GENL", "GEN", "GENH"},
                                        std::array<std::string, 3>{"GEN2L", "GEN2", "GEN2H"}}) {
    w.ins("movff " + high + "," + fsr0h);
    w.ins("movff " + w.reg(gen) + "," + fsr0l);
    w.ins("comf " + w.reg(mask) + ",w");
    w.ins("bsf " + fsr0l + ",4");
    w.ins("incf " + fsr0l + ",f");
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
  Sound2_Loop_End(w, unit, kSound2Pass);
  Sound_Step_Routine(w, "s2@stp", Step_Factor_Of(unit.step));
}

// One step of a 16-bit shift register over KVL@RNDH:KVL@RND: the state
// shifts left with V15 ^ V14 ^ V12 ^ V3 entering bit 0 (period 65535); a
// zero state becomes 1 first. W = the new low byte.
void Write_rn_dm_18(Writer18& w) {
  const std::string wreg = w.reg("WREG");
  w.entry("rn@dm", "movf KVL@RNDH,w");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  w.ins("incf KVL@RND,f");
  // Carry := V15 ^ V14.
  w.ins("rlcf KVL@RNDH,w");
  w.ins("xorwf KVL@RNDH,w");
  w.ins("rlcf " + wreg + ",f");
  // W bit 0 := V12 ^ V3, the high byte swapped and back.
  w.ins("swapf KVL@RNDH,f");
  w.ins("swapf KVL@RND,w");
  w.ins("rlncf " + wreg + ",f");
  w.ins("xorwf KVL@RNDH,w");
  w.ins("andlw 1");
  w.ins("swapf KVL@RNDH,f");
  w.ins("rlcf KVL@RND,f");
  w.ins("xorwf KVL@RND,f");
  w.ins("rlcf KVL@RNDH,f");
  w.ins("movf KVL@RND,w");
  w.ins("goto i@nt");
}

}  // namespace kestra
