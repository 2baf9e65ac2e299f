// DELAYMS, DELAYUS, SNOOZE, timed SLEEP and their sleep instruction of the
// 12-bit library. DELAYMS and DELAYUS are counted in instruction cycles:
// every line of dl@us and of the dl@ms loop is part of the timing the delay
// tests measure in the simulator. On this core the watchdog ends a sleep
// with a reset: the start-up code sees the wake-up, restores OPTION and the
// directions and returns into the routine that slept, after its call of
// e@sleep. OPTION cannot be read back: OPTION_REG is its RAM copy.
#include <string>
#include <vector>

#include "library/delays/delays_steps.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

// The lines after "dlus@w movwf PP0", per crystal. L and H stand for PP0
// and PP0H, C for the carry bit, "nop" for the filler. The fixed cost is
// taken off the low byte first; the inner loop takes `step` microseconds a
// pass; the complemented high byte counts the 256 us rounds; the tail trims
// the low bits.
struct MicrosecondBody12 {
  uint32_t xtal;
  std::vector<const char*> lines;
};

const MicrosecondBody12 kBodies12[] = {
    {4, {"movlw 231",  "addwf L,f",  "comf H,f",   "movlw 252",  "btfss C",
         "goto $ + 5", "addwf L,f",  "btfsc C",    "goto $ - 2", "addwf L,f",
         "nop",        "incfsz H,f", "goto $ - 6", "btfsc L,0",  "goto $ + 1",
         "btfss L,1",  "goto $ + 3", "nop",        "goto $ + 1", "retlw 0"}},
    {8,
     {"movlw 244", "addwf L,f", "comf H,f", "movlw 254", "btfss C", "goto $ + 5", "addwf L,f",
      "btfsc C", "goto $ - 2", "addwf L,f", "nop", "incfsz H,f", "goto $ - 6", "btfsc L,0",
      "goto $ + 1", "btfsc L,0", "goto $ + 1", "retlw 0"}},
    {10,
     {"movlw 246", "addwf L,f", "comf H,f", "btfss C", "goto $ + 7", "movlw 254", "nop",
      "addwf L,f", "btfsc C", "goto $ - 3", "addwf L,f", "nop", "incfsz H,f", "goto $ - 8",
      "btfsc L,0", "goto $ + 1", "btfsc L,0", "goto $ + 1", "retlw 0"}},
    {12, {"movlw 247", "addwf L,f",  "comf H,f",   "btfss C",    "goto $ + 7",
          "movlw 254", "goto $ + 1", "addwf L,f",  "btfsc C",    "goto $ - 3",
          "addwf L,f", "nop",        "incfsz H,f", "goto $ - 8", "goto $ + 1",
          "btfss L,0", "goto $ + 3", "goto $ + 1", "goto $ + 1", "retlw 0"}},
    {16,
     {"movlw 251", "addwf L,f", "comf H,f", "movlw 255", "btfss C", "goto $ + 5", "addwf L,f",
      "btfsc C", "goto $ - 2", "addwf L,f", "nop", "incfsz H,f", "goto $ - 6", "retlw 0"}},
    {20,
     {"movlw 252", "addwf L,f", "comf H,f", "btfss C", "goto $ + 7", "movlw 255", "nop",
      "addwf L,f", "btfsc C", "goto $ - 3", "addwf L,f", "nop", "incfsz H,f", "goto $ - 8",
      "retlw 0"}},
};

const MicrosecondBody12* body_for_12(uint32_t xtal) {
  for (const auto& b : kBodies12)
    if (b.xtal == xtal) return &b;
  return nullptr;
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

void Write_dl_ms_12(Writer12& w) { Write_Millisecond_Delay(w, w.Ms_Delay, ""); }

void Write_dl_us_12(Writer12& w) {
  const MicrosecondBody12* b = body_for_12(w.ctx.dev.Xtal_Mhz);
  if (!b) return Report_Unsupported_Crystal(w);
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  const std::string carry = w.reg("STATUS") + ",0";
  w.entry("dl@us", "clrf " + pp0h);
  w.entry("dlus@w", "movwf " + pp0);
  for (const char* text : b->lines) {
    std::string l = text;
    if (l == "nop") l = w.fill();
    replace_all(l, " L,", " " + pp0 + ",");
    replace_all(l, " H,", " " + pp0h + ",");
    if (l.ends_with(" C")) l = l.substr(0, l.size() - 1) + carry;
    w.ins(l);
  }
}

}  // namespace kestra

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
  Seconds_To_Sleeps(w);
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
