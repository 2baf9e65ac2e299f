// Routines of the 14-bit library that turn a pin number into a pin
// descriptor (p@gen, p@gen2, through c@pin) and wait for a pin's edge
// (fl@st).
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/pulses_steps.h"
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
void Write_fl_st(Writer14& w) { Write_Edge_Wait(w, w.reg("INDF"), w.reg("GEN")); }

}  // namespace kestra
