// The pin lookup c@pin with the bit-mask table behind it, TOGGLE's t@gl,
// the routines at the end of the 14-bit order (the pin-state entries and
// the common exit i@nt), and the routines that turn a pin number into a
// pin descriptor (p@gen, p@gen2, through c@pin) and wait for a pin's edge
// (fl@st). Each pin-number entry runs into the block after it; what each
// block requests is in the order.
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/frame/writer_14.h"
#include "library/pulses/pulses_steps.h"
#include "target/pin_direction.h"

namespace kestra {

std::string Direction_Step(Writer14& w, bool to_tris) {
  const std::string fsr = w.reg("FSR");
  if (Direction_Step_14(w.ctx.dev).offset == 1) return (to_tris ? "incf " : "decf ") + fsr + ",f";
  return (to_tris ? "bsf " : "bcf ") + fsr + ",7";
}

std::string Direction_Step_Back_Either(Writer14& w) {
  if (Direction_Step_14(w.ctx.dev).offset == 1) return "";
  return Direction_Step(w, false);
}

void Write_Table_Jump(Writer14& w, const std::string& table) {
  // addwf PCL would only add to the low byte of the program counter: a
  // table that crosses a 256-word boundary needs the carry in PCLATH.
  w.ins("addlw low " + table);
  w.ins("skpnc");
  w.ins("incf " + w.reg("PCLATH") + ",f");
  w.ins("movwf " + w.reg("PCL"));
}

// W = pin number in; FSR = its port, W = its mask out, PP4 = the number.
// Bit 3 of the number picks the port; the port names are left to the
// device include. Runs into c@bt.
void Write_c_pin(Writer14& w) {
  w.entry("c@pin", "movwf " + w.reg("PP4"));
  w.ins("movlw " + w.ctx.dev.Pin_Port_Low);
  w.ins("btfsc " + w.reg("PP4") + ",3");
  w.ins("movlw " + w.ctx.dev.Pin_Port_High);
  w.ins("movwf " + w.reg("FSR"));
}

// Inverts the pin's output latch, then makes the pin an output.
void Write_t_gl(Writer14& w) {
  w.entry("t@gl", "call c@pin");
  w.ins("xorwf " + w.reg("INDF") + ",f");
  w.ins("goto out@t");
}

// W := 1 << (PP4 & 7).
void Write_c_bt(Writer14& w) {
  w.entry("c@bt", "movlw high c@tbl");
  w.ins("movwf " + w.reg("PCLATH"));
  w.ins("movfw " + w.reg("PP4"));
  w.ins("andlw 7");
  Write_Table_Jump(w, "c@tbl");
  w.entry("c@tbl", "retlw 1");
  for (int mask = 2; mask <= 128; mask <<= 1) w.ins("retlw " + std::to_string(mask));
}

void Write_high_n(Writer14& w) { w.entry("high@n", "call c@pin"); }

void Write_b_hi(Writer14& w) {
  w.entry("b@hi", "iorwf " + w.reg("INDF") + ",f");
  w.ins("goto out@t");
}

void Write_low_n(Writer14& w) { w.entry("low@n", "call c@pin"); }

void Write_b_lo(Writer14& w) {
  w.entry("b@lo", "xorlw 255");
  w.ins("andwf " + w.reg("INDF") + ",f");
  w.ins("goto o@bi");
}

void Write_input(Writer14& w) { w.entry("input", "call c@pin"); }

// FSR to the port's TRIS register: 128 above it (bit 7), or the part's
// other step.
void Write_i_bi(Writer14& w) {
  w.entry("i@bi", Direction_Step(w, true));
  w.ins("iorwf " + w.reg("INDF") + ",f");
  w.ins("goto i@nt");
}

void Write_output(Writer14& w) { w.entry("output", "call c@pin"); }

void Write_out_t(Writer14& w) { w.entry("out@t", "xorlw 255"); }

void Write_o_bi(Writer14& w) {
  w.entry("o@bi", Direction_Step(w, true));
  w.ins("andwf " + w.reg("INDF") + ",f");
}

// Bank 0 again; W and the flags stay as the routine left them.
void Write_i_nt(Writer14& w) {
  w.entry("i@nt", "bcf " + w.reg("STATUS") + ",7");
  w.ins("bcf " + w.reg("STATUS") + ",5");
  w.ins("bcf " + w.reg("STATUS") + ",6");
  w.ins(Fill_14(w));
  w.ins("return");
}

}  // namespace kestra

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
