// The 16-bit library's LOOKUPL entry reader l@kl, the pin decoder c@pin
// with its bit-mask table, the pin descriptors, TOGGLE, the pin-state
// entries at the end of the order and the common exit i@nt. Each pin-number
// entry runs into the block after it; what each block requests is in the
// order.
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "target/pin_direction.h"

namespace kestra {

namespace {

// The pin descriptor of a pin number: the port's address and the mask.
void pin_descriptor_18(Writer18& w, const std::string& label, const std::string& gen) {
  w.entry(label, "rcall c@pin");
  w.ins("movwf " + w.reg(gen + "H"));
  w.ins("movff " + w.reg("FSR0H") + "," + gen + "L");
  w.ins("movff " + w.reg("FSR0L") + "," + w.reg(gen));
  w.ins("return");
}

// The direction register lies 18 above its port: bit 4 of FSR0L, one more
// and one more through the pre-incrementing access (or the part's step).
void to_direction_register(Writer18& w, const std::string& label, const std::string& op) {
  const std::vector<std::string> steps = Direction_Steps_18(w, "FSR0");
  w.entry(label, steps[0]);
  for (size_t i = 1; i < steps.size(); ++i) w.ins(steps[i]);
  w.ins(op + " " + w.reg("PREINC0") + ",f");
}

}  // namespace

std::string Direction_Guard_18(Writer18& w, const std::string& fsr) {
  const DirectionStep18 step = Direction_Step_18(w.ctx.dev);
  if (step.guard_bit < 0) return "";
  return std::string(step.guard_value ? "btfsc " : "btfss ") + w.reg(fsr + "H") + "," +
         std::to_string(step.guard_bit);
}

std::vector<std::string> Direction_Steps_18(Writer18& w, const std::string& fsr) {
  const std::string low = w.reg(fsr + "L"), guard = Direction_Guard_18(w, fsr);
  std::vector<std::string> lines;
  if (!guard.empty()) lines.push_back(guard);
  lines.push_back("bsf " + low + ",4");
  lines.push_back("incf " + low + ",f");
  return lines;
}

std::vector<std::string> Direction_Step_W_18(Writer18& w, const std::string& fsr) {
  std::vector<std::string> lines;
  if (const std::string guard = Direction_Guard_18(w, fsr); !guard.empty()) lines.push_back(guard);
  lines.push_back("iorlw 16");
  lines.push_back("addlw 2");
  return lines;
}

void Write_p_gen_18(Writer18& w) { pin_descriptor_18(w, "p@gen", "GEN"); }
void Write_p_gen2_18(Writer18& w) { pin_descriptor_18(w, "p@gen2", "GEN2"); }

void Write_t_gl_18(Writer18& w) {
  w.entry("t@gl", "rcall c@pin");
  w.ins("xorwf " + w.reg("INDF0") + ",f");
  w.ins("bra out@t");
}

// W = pin number in; FSR0 = its port, W = its mask out, PP4 = the number.
// Bit 3 picks the port. Runs into c@bt.
void Write_c_pin_18(Writer18& w) {
  const auto& dev = w.ctx.dev;
  const std::string pp4 = w.reg("PP4");
  w.entry("c@pin", "movwf " + pp4);
  if (dev.Lfsr_Needed != 0) {
    w.ins("lfsr 0," + dev.Pin_Port_Low);
    w.ins("btfsc " + pp4 + ",3");
    w.ins("lfsr 0," + dev.Pin_Port_High);
    return;
  }
  w.ins("movlw low " + dev.Pin_Port_Low);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movlw low " + dev.Pin_Port_High);
  w.ins("movwf " + w.reg("FSR0L"));
  w.ins("movlw high " + dev.Pin_Port_Low);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movlw high " + dev.Pin_Port_High);
  w.ins("movwf " + w.reg("FSR0H"));
}

// W := 1 << (PP4 & 7). The jump writes PCL with the latches loaded for the
// entry's full address, carries included, so the table may lie anywhere.
void Write_c_bt_18(Writer18& w) {
  const std::string pclath = w.reg("PCLATH"), pclatu = w.reg("PCLATU");
  w.entry("c@bt", "movlw upper c@tbl");
  w.ins("movwf " + pclatu);
  w.ins("movlw high c@tbl");
  w.ins("movwf " + pclath);
  w.ins("rlcf " + w.reg("PP4") + ",w");
  w.ins("andlw 14");
  w.ins("addlw low c@tbl");
  w.ins("skpnc");
  w.ins("incf " + pclath + ",f");
  w.ins("skpnc");
  w.ins("incf " + pclatu + ",f");
  w.ins("movwf " + w.reg("PCL"));
  w.entry("c@tbl", "retlw 1");
  for (int mask = 2; mask <= 128; mask <<= 1) w.ins("retlw " + std::to_string(mask));
}

void Write_high_n_18(Writer18& w) { w.entry("high@n", "rcall c@pin"); }

void Write_b_hi_18(Writer18& w) {
  w.entry("b@hi", "iorwf " + w.reg("INDF0") + ",f");
  w.ins("bra out@t");
}

void Write_low_n_18(Writer18& w) { w.entry("low@n", "rcall c@pin"); }

void Write_b_lo_18(Writer18& w) {
  w.entry("b@lo", "xorlw 255");
  w.ins("andwf " + w.reg("INDF0") + ",f");
  w.ins("bra o@bi");
}

void Write_input_18(Writer18& w) { w.entry("input", "rcall c@pin"); }

void Write_i_bi_18(Writer18& w) {
  to_direction_register(w, "i@bi", "iorwf");
  // The output entries, when written, stand between here and i@nt.
  if (w.need.Need_output || w.need.Need_out_t || w.need.Need_o_bi) w.ins("bra i@nt");
}

void Write_output_18(Writer18& w) { w.entry("output", "rcall c@pin"); }

void Write_out_t_18(Writer18& w) { w.entry("out@t", "xorlw 255"); }

void Write_o_bi_18(Writer18& w) {
  to_direction_register(w, "o@bi", "andwf");
}

// Bank 0 again; W and the flags stay as the routine left them.
void Write_i_nt_18(Writer18& w) {
  w.entry("i@nt", "movlb 0");
  w.entry("i@nt3", w.fill());
  w.entry("i@ntr", "return");
}

}  // namespace kestra
