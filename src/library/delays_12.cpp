// DELAYMS and DELAYUS of the 12-bit library. Both are counted in
// instruction cycles: every line of dl@us and of the dl@ms loop is part of
// the timing the delay tests measure in the simulator.
#include <string>
#include <vector>

#include "library/delay_steps.h"
#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

// The lines after "dlus@w movwf PP0", per crystal. L and H stand for PP0
// and PP0H, C for the carry bit, "nop" for the filler. The fixed cost is
// taken off the low byte first; the inner loop takes `step` microseconds a
// pass; the complemented high byte counts the 256 us rounds; the tail trims
// the low bits.
struct MicrosecondBody {
  uint32_t xtal;
  std::vector<const char*> lines;
};

const MicrosecondBody kBodies[] = {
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

const MicrosecondBody* body_for(uint32_t xtal) {
  for (const auto& b : kBodies)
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
  const MicrosecondBody* b = body_for(w.ctx.dev.Xtal_Mhz);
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
