// SOUND of the 12-bit library, with its clock-pin toggle s@tg.
#include <string>

#include "library/buses/buses_steps.h"
#include "library/frame/writer_12.h"
#include "library/sound/sound_steps.h"
#include "library/sound/sound_timing.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// The clock pin toggled and back, held longer on faster crystals.
void Write_s_tg_12(Writer12& w) {
  const std::string indf = w.reg("INDF");
  w.entry("s@tg", "movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("xorwf " + indf + ",f");
  w.ins(w.fill());
  for (uint32_t limit : {4u, 8u, 12u, 16u})
    if (w.ctx.dev.Xtal_Mhz > limit) w.ins("goto $ + 1");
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
  Sound_Delay_Cycles(w, Sound_Pass(xtal, kSoundPass12) - kSoundPass12, w.reg("PP3"));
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
