// SOUND of the 12-bit library, with its clock-pin toggle s@tg.
#include <string>

#include "library/buses/buses_steps.h"
#include "library/frame/writer_12.h"
#include "library/sound/sound_timing.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

// The loop of the clock pulse with SHIFT_DELAYUS: PP1H rounds of PP1
// passes (0 counts 256), each pass `pad` fillers, a decrement and a jump.
// s@tg is the second call level, so the wait cannot call dl@us.
struct Pulse_Loop {
  uint32_t pad = 0, rounds = 1, passes = 1;
  // Cycles from the first toggle to the second: the loads, the loop and
  // the mask loaded again.
  uint64_t cycles() const {
    const uint64_t pass = pad + 3;
    return 4 + passes * pass + 1 + (rounds - 1) * (256 * pass + 2) + 2;
  }
};

// With the watchdog on, each pass clears it.
Pulse_Loop pulse_loop(uint32_t us, uint32_t xtal, bool watchdog) {
  const uint64_t want = (uint64_t(us) * xtal + 3) / 4;
  Pulse_Loop l;
  for (l.pad = watchdog ? 1 : 0; Pulse_Loop{l.pad, 256, 256}.cycles() < want; ++l.pad) {
  }
  const uint64_t pass = l.pad + 3;
  while (Pulse_Loop{l.pad, l.rounds, 256}.cycles() < want) ++l.rounds;
  const uint64_t base = Pulse_Loop{l.pad, l.rounds, 0}.cycles();
  l.passes = want > base ? uint32_t((want - base + pass - 1) / pass) : 1;
  return l;
}

}  // namespace

// The clock pin toggled and back: held longer on faster crystals, or for
// SHIFT_DELAYUS microseconds in a counted loop.
void Write_s_tg_12(Writer12& w) {
  const std::string indf = w.reg("INDF");
  const uint32_t delay = w.ctx.settings.Shift_Delayus & 0xFFFF;
  w.entry("s@tg", "movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("xorwf " + indf + ",f");
  if (delay > 0) {
    const bool watchdog = w.ctx.settings.Watchdog_Enabled != 0;
    const Pulse_Loop l = pulse_loop(delay, w.ctx.dev.Xtal_Mhz ? w.ctx.dev.Xtal_Mhz : 4, watchdog);
    const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
    w.ins("movlw " + std::to_string(l.rounds & 255));
    w.ins("movwf " + pp1h);
    w.ins("movlw " + std::to_string(l.passes & 255));
    w.ins("movwf " + pp1);
    int back = 1;
    uint32_t pad = l.pad;
    if (watchdog) {
      w.ins(w.fill());
      --pad;
      ++back;
    }
    for (; pad >= 2; pad -= 2, ++back) w.ins("goto $ + 1");
    if (pad) {
      w.ins(w.fill());
      ++back;
    }
    w.ins("decfsz " + pp1 + ",f");
    w.ins("goto $ - " + std::to_string(back));
    w.ins("decfsz " + pp1h + ",f");
    w.ins("goto $ - " + std::to_string(back + 2));
    w.ins("movfw " + w.reg("PP2H"));
  } else {
    w.ins(w.fill());
    for (uint32_t limit : {4u, 8u, 12u, 16u})
      if (w.ctx.dev.Xtal_Mhz > limit) w.ins("goto $ + 1");
  }
  w.ins("xorwf " + indf + ",f");
  w.ins("retlw 0");
}

// Cycles of a pass without its padding: rn@dm's 23 with its call, and
// the loop's own 23.
constexpr uint32_t kSoundPass12 = 46;

// W = duration in units of 240 passes, PP1 = note: 0 silence, 1-127 a tone
// of half period 128 - note passes, 128-255 noise. Every pass takes the
// same cycles, padded to 50 us from the crystal's instruction rate.
void Write_noise_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp0 = w.reg("PP0"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz ? w.ctx.dev.Xtal_Mhz : 4;
  w.entry("noise", "movwf " + pp1h);
  data_pin(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movf " + pp1h + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  const uint32_t reload = w.words();
  w.ins("movfw " + pp1);
  w.ins("iorlw 128");
  w.ins("movwf " + pp2);
  const uint32_t pass = w.words();
  w.ins("decfsz " + pp2h + ",f");
  w.ins("goto $ + 6");
  w.ins("movlw 240");
  w.ins("movwf " + pp2h);
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto $ + 4");
  w.ins("goto i@nt");
  w.ins("goto $ + 1");
  w.ins("goto $ + 1");
  // rn@dm's seed is PP0H:PP0: PP3 counts the padding.
  w.wait_cycles(Sound_Pass(xtal, kSoundPass12) - kSoundPass12, w.reg("PP3"));
  w.ins("call rn@dm");
  w.ins("movlw 0");
  w.ins("btfsc " + pp0 + ",0");
  w.ins("movfw " + genh);
  w.ins("btfss " + pp1 + ",7");
  w.ins("movfw " + genh);
  w.ins("movf " + pp1 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("movlw 0");
  w.ins("incfsz " + pp2 + ",f");
  w.ins("goto $ + 3");
  w.ins("xorwf " + w.reg("INDF") + ",f");
  w.ins("goto $ - " + std::to_string(w.words() - reload));
  w.ins("goto $ + 1");
  w.ins("nop");
  w.ins("goto $ - " + std::to_string(w.words() - pass));
}

}  // namespace kestra
