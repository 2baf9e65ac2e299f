// ADIN's conversion routine rd@ad of the 16-bit library.
#include <string>

#include "library/adin/adin_steps.h"
#include "library/frame/writer_18.h"
#include "library/memory/memory_steps.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

// W = channel; PP7 = W = the result's low byte, PP7H its high byte. The
// settings give the conversion clock, the acquisition wait in µs and the
// result width.
void Write_rd_ad_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  w.text("ADIN_STIME=" + std::to_string(s.Adin_Stime));
  w.text("ADIN_TAD=" + std::to_string(s.Adin_Tad));
  w.text("ADIN_RES=" + std::to_string(s.Adin_Res));
  const std::string adcon0 = address(w, "ADCON0");
  if (has(w, "ADCON2")) {
    const std::string adcon2 = address(w, "ADCON2");
    w.entry("rd@ad", "rlcf\tWREG,f");
    w.ins("rlcf\tWREG,f");
    w.ins("andlw 60");
    w.ins("iorlw 1");
    w.ins("movwf " + adcon0);
    w.ins("movfw " + adcon2);
    w.ins("andlw 128");
    w.ins("iorlw " + std::to_string(s.Adin_Tad));
    w.ins("movwf " + adcon2);
  } else {
    w.entry("rd@ad", "rlcf\tWREG,f");
    w.ins("rlcf\tWREG,f");
    w.ins("rlcf\tWREG,f");
    w.ins("andlw 56");
    w.ins("iorlw " + std::to_string((s.Adin_Tad * 64 + 1) & 255));
    w.ins("movwf " + adcon0);
  }
  Adin_Sample_And_Convert(w, adcon0);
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
