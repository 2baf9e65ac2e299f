// ADIN's conversion routine rd@ad of the 16-bit library.
#include <string>

#include "library/adin/adin_steps.h"
#include "library/frame/writer_18.h"
#include "library/memory/memory_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// W = channel; PP7 = W = the result's low byte, PP7H its high byte. The
// settings give the conversion clock, the acquisition wait in µs and the
// result width; the device's converter layout (AdcLayout) where the channel
// and the clock go and which bits around them are kept. The acquisition
// time of a clock register that has one is cleared: the routine waits
// itself.
void Write_rd_ad_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const AdcLayout& a = w.ctx.dev.Adc;
  w.text("ADIN_STIME=" + std::to_string(s.Adin_Stime));
  w.text("ADIN_TAD=" + std::to_string(s.Adin_Tad));
  w.text("ADIN_RES=" + std::to_string(s.Adin_Res));
  const std::string control = std::to_string(a.control_address),
                    clock_reg = std::to_string(a.clock_address);
  const uint32_t channels = (1u << a.channel_width) - 1;
  const uint32_t clock = (s.Adin_Tad & ((1u << a.clock_width) - 1)) << a.clock_bit;
  const bool clock_in_control = a.clock_address == a.control_address;
  w.entry("rd@ad", "rlcf\tWREG,f");
  for (int k = 1; k < a.channel_bit; ++k) w.ins("rlcf\tWREG,f");
  w.ins("andlw " + std::to_string(channels << a.channel_bit));
  if (a.control_keep) {
    const std::string pp3 = w.reg("PP3");
    w.ins("movwf " + pp3);
    w.ins("movfw " + control);
    w.ins("andlw " + std::to_string(a.control_keep));
    w.ins("iorwf " + pp3 + ",w");
  }
  w.ins("iorlw " + std::to_string((clock_in_control ? clock : 0) | 1));
  w.ins("movwf " + control);
  if (!clock_in_control) {
    if (a.clock_keep) {
      w.ins("movfw " + clock_reg);
      w.ins("andlw " + std::to_string(a.clock_keep));
      w.ins("iorlw " + std::to_string(clock));
    } else {
      w.ins("movlw " + std::to_string(clock));
    }
    w.ins("movwf " + clock_reg);
  }
  Adin_Sample_And_Convert(w, control);
  const std::string pp7h = w.reg("PP7H");
  if (s.Adin_Res > 8) {
    w.ins("movff " + address(w, "ADRESH") + "," + pp7h);
    w.ins("movfw " + address(w, "ADRESL"));
  } else {
    w.ins("clrf " + pp7h);
    w.ins("movfw " + address(w, "ADRESH"));
  }
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

}  // namespace kestra
