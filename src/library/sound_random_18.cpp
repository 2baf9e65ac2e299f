// SOUND, SOUND2 and the pseudo-random generator of the 16-bit library.
// The sound loops are balanced (every path through a pass takes the same
// cycles) and padded from the crystal's instruction rate.
#include <algorithm>
#include <array>
#include <string>

#include "library/sound_timing.h"
#include "library/writer_18.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

// Cycles of one SOUND pass and of one SOUND2 sample without padding.
constexpr uint32_t kSoundPass = 47;
constexpr uint32_t kSound2Pass = 26;
// Cycles the end of a SOUND2 unit adds to its last sample.
constexpr uint32_t kUnitExtra = 10;

// Exactly `cycles` instruction cycles, counting `counter` down in a loop of
// three cycles a count where that is shorter.
void delay_cycles(Writer18& w, uint32_t cycles, const std::string& counter) {
  while (cycles >= 10) {
    const uint32_t n = std::min<uint32_t>((cycles - 1) / 3, 255);
    w.ins("movlw " + std::to_string(n));
    w.ins("movwf " + counter);
    w.ins("decfsz " + counter + ",f");
    w.ins("bra $ - 2");
    cycles -= 3 * n + 1;
  }
  for (; cycles >= 2; cycles -= 2) w.ins("bra $ + 2");
  if (cycles) w.ins("nop");
}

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
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), genh = w.reg("GENH");
  w.entry("noise", "movwf " + pp1h);
  pin_output(w);
  w.ins("movf " + pp1h + ",f");
  w.ins("skpnz");
  w.ins("goto i@nt");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  w.entry("snd@lp", "movf " + pp1 + ",w");
  w.ins("iorlw 128");
  w.ins("movwf " + pp2);
  w.entry("snd@lp1", w.fill());
  w.ins("movlw 240");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("bra snd@pd");
  w.ins("movwf " + pp2h);
  w.ins("decfsz " + pp1h + ",f");
  w.ins("bra snd@rn");
  w.ins("goto i@nt");
  w.entry("snd@pd", "bra $ + 2");
  w.ins("nop");
  w.label("snd@rn");
  delay_cycles(w, Sound_Pass(w.ctx.dev.Xtal_Mhz, kSoundPass) - kSoundPass, w.reg("PP0"));
  w.ins("call rn@dm");
  w.ins("movlw 0");
  w.ins("btfsc KVL@RND,0");
  w.ins("movf " + genh + ",w");
  w.ins("btfss " + pp1 + ",7");
  w.ins("movf " + genh + ",w");
  w.ins("movf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("movlw 0");
  w.ins("incfsz " + pp2 + ",f");
  w.ins("bra snd@nt");
  w.ins("xorwf " + w.reg("INDF0") + ",f");
  w.ins("bra snd@lp");
  w.entry("snd@nt", "bra $ + 2");
  w.ins("nop");
  w.ins("bra snd@lp1");
}

// SOUND2: square waves of PP1H:PP1 and PP2H:PP2 Hz on the pins GEN and
// GEN2 for PP0H:PP0 units of 1 ms (2 ms below 8 MHz; 0 returns at once).
// Each pin toggles when its phase accumulator carries out of bit 15; the
// steps come from the frequencies through m@py at the rate the loop runs.
void Write_snd_2_18(Writer18& w) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const Sound2_Unit unit = Sound2_Unit_Of(xtal, kSound2Pass, kUnitExtra);
  const std::string status = w.reg("STATUS"), fsr0l = w.reg("FSR0L"), fsr0h = w.reg("FSR0H"),
                    pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  auto move = [&](const char* from, const char* to) {
    w.ins("movff " + w.reg(from) + "," + w.reg(to));
  };
  // The steps of both frequencies first: m@py takes PP0, PP2 and PP3.
  w.entry("snd@2", "movff " + pp0 + "," + w.reg("PP7"));
  move("PP0H", "PP7H");
  move("PP2", "PP4");
  move("PP2H", "PP4H");
  w.ins("rcall s2@stp");
  move("PP0", "PP5");
  move("PP0H", "PP5H");
  move("PP4", "PP1");
  move("PP4H", "PP1H");
  w.ins("rcall s2@stp");
  move("PP0", "PP2");
  move("PP0H", "PP2H");
  move("PP5", "PP1");
  move("PP5H", "PP1H");
  move("PP7", "PP0");
  move("PP7H", "PP0H");
  w.ins("movlw " + std::to_string(unit.samples));
  w.ins("movwf " + pp4);
  for (const auto& [high, gen, mask] : {std::array<std::string, 3>{"GENL", "GEN", "GENH"},
                                        std::array<std::string, 3>{"GEN2L", "GEN2", "GEN2H"}}) {
    w.ins("movff " + high + "," + fsr0h);
    w.ins("movff " + w.reg(gen) + "," + fsr0l);
    w.ins("comf " + w.reg(mask) + ",w");
    w.ins("bsf " + fsr0l + ",4");
    w.ins("incf " + fsr0l + ",f");
    w.ins("andwf " + w.reg("PREINC0") + ",f");
  }
  for (const char* r : {"PP5", "PP5H", "PP6", "PP6H"}) w.ins("clrf " + w.reg(r));
  w.ins("movf " + pp0 + ",w");
  w.ins("iorwf " + pp0h + ",w");
  w.ins("skpnz");
  w.ins("goto i@nt");
  // 26 cycles and the padding a sample, on every path.
  w.entry("snd2@lp", w.fill());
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
  delay_cycles(w, unit.pass - kSound2Pass, w.reg("PP7"));
  // The unit's end: the reload and the count of units, kUnitExtra cycles
  // more than a sample on the way back.
  w.ins("decfsz " + pp4 + ",f");
  w.ins("bra snd2@lp");
  w.ins("movlw " + std::to_string(unit.samples));
  w.ins("movwf " + pp4);
  w.ins("movf " + pp0 + ",w");
  w.ins("skpnz");
  w.ins("decf " + pp0h + ",f");
  w.ins("decf " + pp0 + ",f");
  w.ins("movf " + pp0 + ",w");
  w.ins("iorwf " + pp0h + ",w");
  w.ins("skpz");
  w.ins("bra snd2@lp");
  w.ins("goto i@nt");
  // PP0H:PP0 := PP1H:PP1 times the step factor.
  const Step_Factor f = Step_Factor_Of(unit.step);
  w.entry("s2@stp", "movlw " + std::to_string(f.m & 255));
  w.ins("movwf " + w.reg("PP3"));
  w.ins("movlw " + std::to_string(f.m >> 8));
  w.ins("movwf " + w.reg("PP3H"));
  w.ins("call m@py");
  for (int i = f.shift; i < 16; ++i) {
    w.ins("bcf " + status + ",C");
    for (const char* r : {"PP2H", "PP0", "PP0H"}) w.ins("rlcf " + w.reg(r) + ",f");
  }
  for (int i = 16; i < f.shift; ++i) {
    w.ins("bcf " + status + ",C");
    w.ins("rrcf " + w.reg("PP0H") + ",f");
    w.ins("rrcf " + w.reg("PP0") + ",f");
  }
  w.ins("return");
}

// One step of a 16-bit linear-feedback shift register (x^16 + x^5 + x^3 +
// x^2 + 1), the sequence of the 12- and 14-bit libraries: the feedback
// V15 ^ V4 ^ V2 ^ V1 is gathered in bit 15, then the state shifts left with
// it entering bit 0. A zero state becomes 1 first. W = the new low byte.
void Write_rn_dm_18(Writer18& w) {
  w.entry("rn@dm", "movfw KVL@RNDH");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  w.ins("incf KVL@RND,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc KVL@RND," + std::to_string(bit));
    w.ins("xorwf KVL@RNDH,f");
  }
  w.ins("rlcf KVL@RNDH,w");
  w.ins("rlcf KVL@RND,f");
  w.ins("rlcf KVL@RNDH,f");
  w.ins("movfw KVL@RND");
  w.ins("goto i@nt");
}

}  // namespace kestra
