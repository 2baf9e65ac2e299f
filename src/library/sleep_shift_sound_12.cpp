// SNOOZE, timed SLEEP and their sleep instruction, SHIN and SHOUT with their
// clock pulse, and SOUND, of the 12-bit library. On this core the watchdog
// ends a sleep with a reset: the start-up code sees the wake-up, restores
// OPTION and the directions and returns into the routine that slept, after
// its call of e@sleep. OPTION cannot be read back: OPTION_REG is its RAM
// copy.
#include <string>

#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

// W = prescaler 0-7: one watchdog period at that rate.
void Write_sn_ze_12(Writer12& w) {
  const std::string option = w.Option_Shadow;
  w.Sleep_Code_Written = true;
  w.entry("sn@ze", "iorlw 8");
  w.ins("andlw 15");
  w.ins("xorwf " + option + ",w");
  w.ins("andlw 15");
  w.ins("xorwf " + option + ",w");
  w.ins("option");
  w.ins("call e@sleep");
  w.ins("goto i@nt");
}

// Seconds * 28444 >> 16, plus one, periods of 1:128 (nominally 2.3 s).
void Write_dl_s_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0");
  w.Sleep_Code_Written = true;
  w.entry("dl@s", "clrf " + w.reg("PP3H"));
  w.entry("dl@sw", "movwf " + w.reg("PP3"));
  w.ins("movlw 28");
  w.ins("movwf " + w.reg("PP1"));
  w.ins("movlw 111");
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("call m@py");
  w.ins("movfw " + w.Option_Shadow);
  w.ins("iorlw 15");
  w.ins("option");
  w.ins("call e@sleep");
  w.ins("movlw 255");
  w.ins("addwf " + pp0 + ",f");
  w.ins("btfss " + w.carry());
  w.ins("addwf " + w.reg("PP0H") + ",f");
  w.ins("btfsc " + w.carry());
  w.ins("goto $ - 9");
  w.ins("goto i@nt");
}

void Write_e_sleep_12(Writer12& w) { w.entry("e@sleep", "sleep"); }

}  // namespace kestra
