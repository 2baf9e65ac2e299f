/*
 * Emits the lines that wait out the sampling time, set the GO bit and poll until it reads 0; a
 * sampling time of 0 emits no wait.
 */
#include "library/adin/adin_steps.h"

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

void Adin_Sample_And_Convert(RoutineWriter& w, const std::string& adcon0) {
  const auto& s = w.ctx.settings;
  // Above 255 the time takes two bytes, PP0H first because both pass through W: 300 gives 1 in
  // PP0H and 44 in W.
  if (s.Adin_Stime > 255) {
    w.ins("movlw " + std::to_string(s.Adin_Stime >> 8));
    w.ins("movwf " + w.reg("PP0H"));
    w.ins("movlw " + std::to_string(s.Adin_Stime & 255));
    w.ins("call dlus@w");
  } else if (s.Adin_Stime > 0) {
    w.ins("movlw " + std::to_string(s.Adin_Stime));
    w.ins("call dl@us");
  }
  // The device's own name of the GO bit where it is GO_DONE, else its place.
  const std::string go = w.ctx.dev.Defines_Assembler_Name("GO_DONE")
                             ? std::string("GO_DONE")
                             : std::to_string(w.ctx.dev.Adc.go_bit);
  w.ins("bsf " + adcon0 + "," + go);
  const bool watchdog = s.Watchdog_Enabled != 0;
  if (watchdog) w.ins("clrwdt");
  w.ins("btfsc " + adcon0 + "," + go);
  w.jump(w.relative(watchdog ? -2 : -1));
}

}  // namespace kestra
