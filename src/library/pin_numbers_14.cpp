// Routines of the 14-bit library that turn a pin number into a pin
// descriptor (p@gen, p@gen2, through c@pin) and wait for a pin's edge
// (fl@st).
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// The pin descriptor of a pin number: GEN := the port, GENH := the mask.
void pin_descriptor(Writer14& w, const std::string& label, const std::string& port) {
  w.entry(label, "call c@pin");
  w.ins("movwf " + w.reg(port + "H"));
  w.ins("movfw " + w.reg("FSR"));
  w.ins("movwf " + w.reg(port));
  w.ins("return");
}

}  // namespace

void Write_p_gen(Writer14& w) { pin_descriptor(w, "p@gen", "GEN"); }
void Write_p_gen2(Writer14& w) { pin_descriptor(w, "p@gen2", "GEN2"); }

// FSR = the port, GEN = the pin's mask, PP1 = the level last waited on.
// Counts passes of 10 cycles in PP0:PP0H until the pin leaves the other
// level: Z clear and the passes + 1 then; Z set and 0 on time-out, after
// 65535 passes, or PULSIN_MAXIMUM - 1 (one at least).
void Write_fl_st(Writer14& w) {
  const std::string gen = w.reg("GEN"), pp1 = w.reg("PP1");
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  const Pulse_Limit limit = Pulse_Limit_Of(w.ctx.settings.Pulsin_Maximum);
  w.entry("fl@st", "movfw " + gen);
  w.ins("xorwf " + pp1 + ",f");
  if (!limit.limited) {
    w.ins("movlw 1");
    w.ins("movwf " + pp0);
    w.ins("clrf " + pp0h);
  } else {
    // Counting up from 65536 - T wraps after T passes.
    w.ins("movlw " + std::to_string(limit.start & 255));
    w.ins("movwf " + pp0);
    w.ins("movlw " + std::to_string(limit.start >> 8));
    w.ins("movwf " + pp0h);
  }
  w.ins("movfw " + w.reg("INDF"));
  w.ins("andwf " + gen + ",w");
  w.ins("xorwf " + pp1 + ",w");
  w.ins("skpz");
  w.ins(limit.limited ? "goto fl@stext" : "return");
  w.ins("incf " + pp0 + ",f");
  w.ins("skpnz");
  w.ins("incfsz " + pp0h + ",f");
  w.ins("goto $ - 8");
  w.ins("return");
  if (!limit.limited) return;
  // T + 1 added back: the count of passes + 1.
  w.entry("fl@stext", "movlw " + std::to_string(limit.add_back & 255));
  w.ins("addwf " + pp0 + ",f");
  w.ins("movlw " + std::to_string(limit.add_back >> 8));
  w.ins("skpnc");
  w.ins("addlw 1");
  w.ins("addwf " + pp0h + ",f");
  w.ins("clrz");
  w.ins("return");
}

}  // namespace kestra
