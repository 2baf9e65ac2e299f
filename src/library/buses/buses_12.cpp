// The software I2C master, SHIN and SHOUT, and the 1-wire routines of the
// 12-bit library. The I2C master drives the SDA_PIN and SCL_PIN lines. A
// line is released by making it an input (the pull-up raises it) and
// pulled low by a cleared latch and an output, unless the bus is the
// internal one, whose latches drive it. BPF bits carry a transfer across
// calls: 2 control byte held, 3 read phase, 4 write phase, 5 last byte,
// 6 no acknowledge clock. C set after a call: a byte was not acknowledged
// and the transfer was closed.
#include <string>
#include <vector>

#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/settings.h"
#include "library/buses/buses_steps.h"
#include "state/device.h"
#include "library/serial/serial_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

class Lines {
 public:
  explicit Lines(Writer12& w)
      : w_(w),
        s_(w.ctx.settings),
        internal_(s_.Internal_Bus != 0),
        sda_(Writer12::pin(s_.Sda_Port, s_.Sda_Bit)),
        scl_(Writer12::pin(s_.Scl_Port, s_.Scl_Bit)) {}

  void sda_low(const std::string& label = "") {
    first("bcf " + sda_, label);
    if (!internal_) w_.tris_num_bit("", 0, s_.Sda_Port, s_.Sda_Bit);
  }
  void sda_release(const std::string& label = "") {
    if (internal_) first("bsf " + sda_, label);
    else w_.tris_num_bit(label, 1, s_.Sda_Port, s_.Sda_Bit);
  }
  void scl_high() {
    if (s_.Bus_Scl != 0) {
      w_.ins("bsf " + scl_);
      w_.tris_num_bit("", 0, s_.Scl_Port, s_.Scl_Bit);
    } else if (internal_) {
      w_.ins("bsf " + scl_);
    } else {
      w_.tris_num_bit("", 1, s_.Scl_Port, s_.Scl_Bit);
    }
  }
  void scl_low() {
    if (internal_) {
      w_.ins("goto $ + 1");
      w_.ins(w_.fill());
      w_.ins("bcf " + scl_);
    } else {
      w_.ins("bcf " + scl_);
      w_.tris_num_bit("", 0, s_.Scl_Port, s_.Scl_Bit);
    }
  }
  void clock_pulse() {
    scl_high();
    w_.ins(w_.fill());
    scl_low();
  }
  // SDA falling while SCL is high.
  void start_condition(const std::string& label = "") {
    sda_release(label);
    scl_high();
    sda_low();
    w_.ins(w_.fill());
    scl_low();
  }
  const std::string& sda() const { return sda_; }
  bool internal() const { return internal_; }

 private:
  void first(const std::string& text, const std::string& label) {
    if (label.empty()) w_.ins(text);
    else w_.entry(label, text);
  }

  Writer12& w_;
  const SettingsState& s_;
  bool internal_;
  std::string sda_, scl_;
};

}  // namespace

void Write_businb_12(Writer12& w) {
  const std::string bpf = w.reg("BPF");
  w.entry("businb", "bcf " + bpf + ",5");
  for (int bit : {3, 2, 4, 6}) w.ins("bsf " + bpf + "," + std::to_string(bit));
  w.ins("goto bus@ina");
}

void Write_busin_12(Writer12& w) {
  w.Clear_Bpf_At_Start = true;
  Lines l(w);
  const std::string bpf = w.reg("BPF"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.entry("busin2", "bsf " + bpf + ",5");
  w.ins("goto $ + 2");
  w.entry("busin", "bcf " + bpf + ",5");
  // The read phase opens with a repeated start and the control byte.
  w.ins("btfsc " + bpf + ",3");
  w.ins("goto $ + 5");
  w.ins("bsf " + bpf + ",3");
  w.ins("call b@strt");
  w.ins("btfsc " + w.carry());
  w.ins("goto bus@stp");
  w.ins("bcf " + bpf + ",6");
  w.entry("bus@ina", "movlw 8");
  w.ins("movwf " + pp1h);
  w.ins("call b@gb");
  w.ins("rlf " + pp1 + ",f");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto $ - 3");
  w.ins("btfsc " + bpf + ",6");
  w.ins("goto bus@ska");
  w.ins("btfsc " + bpf + ",5");
  w.ins("goto b@il");
  l.sda_low("bus@ack");
  w.label("b@il");
  l.clock_pulse();
  w.ins("btfsc " + bpf + ",5");
  w.ins("call bus@stp");
  l.sda_release("bus@ska");
  w.ins("bcf " + w.carry());
  w.ins("goto i2c@fin");
}

void Write_busoutb_12(Writer12& w) {
  const std::string bpf = w.reg("BPF");
  w.entry("busoutb", "bsf " + bpf + ",3");
  w.ins("bsf " + bpf + ",2");
  w.ins("bsf " + bpf + ",4");
  w.ins("goto busout");
}

void Write_bus_strt_12(Writer12& w) {
  Lines l(w);
  l.start_condition("bus@strt");
  w.ins("retlw 0");
}

void Write_busout_12(Writer12& w) {
  w.Clear_Bpf_At_Start = true;
  Lines l(w);
  const auto& s = w.ctx.settings;
  const std::string bpf = w.reg("BPF"), gpr = w.reg("GPR"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp3 = w.reg("PP3"), pp4 = w.reg("PP4");
  w.text("SDA_PORT = " + s.Sda_Port);
  w.text("SDA_PIN = " + std::to_string(s.Sda_Bit));
  w.text("SCL_PORT = " + s.Scl_Port);
  w.text("SCL_PIN = " + std::to_string(s.Scl_Bit));
  w.entry("busout2", "bsf " + bpf + ",5");
  w.ins("goto $ + 2");
  w.entry("busout", "bcf " + bpf + ",5");
  // The first call of a transfer only keeps the control byte.
  w.ins("btfsc " + bpf + ",2");
  w.ins("goto $ + 6");
  w.ins("andlw 254");
  w.ins("movwf " + gpr);
  w.ins("bsf " + bpf + ",2");
  w.ins("bcf " + w.carry());
  w.ins("goto i2c@fin");
  // The next opens the write phase: start and control byte.
  w.ins("btfsc " + bpf + ",4");
  w.ins("goto $ + 7");
  w.ins("movwf " + pp3);
  w.ins("bsf " + bpf + ",4");
  w.ins("call b@strt");
  w.ins("btfsc " + w.carry());
  w.ins("goto $ + 7");
  w.ins("movfw " + pp3);
  w.ins("call b@cw");
  w.ins("btfsc " + w.carry());
  w.ins("goto $ + 3");
  w.ins("btfss " + bpf + ",5");
  w.ins("goto i@nt");
  // The stop condition: SDA rising while SCL is high.
  l.sda_low("bus@stp");
  l.scl_high();
  for (int bit : {2, 4, 3, 6}) w.ins("bcf " + bpf + "," + std::to_string(bit));
  l.sda_release();
  w.entry("i2c@fin", "bsf " + pp4 + ",0");
  w.ins("btfss " + w.carry());
  w.ins("bcf " + pp4 + ",0");
  w.ins("goto i@nt");
  // Start, then the control byte with the read bit in the read phase.
  l.start_condition("b@strt");
  w.ins("movfw " + gpr);
  w.ins("btfsc " + bpf + ",3");
  w.ins("iorlw 1");
  // W out, the highest bit first; C := the acknowledge slot.
  w.entry("b@cw", "movwf " + pp1);
  w.ins("movlw 8");
  w.ins("movwf " + pp1h);
  w.entry("b@cwl", "rlf " + pp1 + ",f");
  l.sda_release();
  w.ins("btfsc " + w.carry());
  w.ins("goto i2@cwl");
  l.sda_low();
  w.label("i2@cwl");
  l.clock_pulse();
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto b@cwl");
  l.sda_release();
  // One bit into C.
  w.label("b@gb");
  l.scl_high();
  w.ins("goto $ + 1");
  w.ins("bcf " + w.carry());
  w.ins("btfsc " + l.sda());
  w.ins("bsf " + w.carry());
  l.scl_low();
  if (l.internal()) w.ins("bsf " + l.sda());
  w.ins("retlw 0");
}

}  // namespace kestra

namespace kestra {

namespace {

// The clock pin (PP2, PP2H) to its idle level as an output: high with GPR
// bit 2, else low.
void clock_idle(Writer12& w) {
  const std::string gpr = w.reg("GPR");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("btfsc " + gpr + ",2");
  w.ins("call b@hi");
  w.ins("btfss " + gpr + ",2");
  w.ins("call b@lo");
}

}  // namespace

// W bits into PP0H:PP0 from the right, sampled before the clock pulse or,
// with GPR bit 1, after it; with GPR bit 0 the bits are reversed at the end.
void Write_sh_in_12(Writer12& w) {
  const std::string gpr = w.reg("GPR"), pp3 = w.reg("PP3"), pp0 = w.reg("PP0"),
                    pp0h = w.reg("PP0H");
  w.Shift_Clock_Needed = true;
  w.entry("sh@in8", "movlw 8");
  w.entry("sh@in", "movwf " + pp3);
  w.ins("movwf " + w.reg("PP3H"));
  clock_idle(w);
  data_pin(w);
  w.ins("movfw " + w.reg("GENH"));
  w.ins("call i@bi");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("movf " + pp3 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("btfsc " + gpr + ",1");
  w.ins("call s@tg");
  data_pin(w);
  w.ins("bcf " + w.carry());
  w.ins("movfw " + w.reg("GENH"));
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("btfss " + w.zero());
  w.ins("bsf " + w.carry());
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("btfss " + gpr + ",1");
  w.ins("call s@tg");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 14");
  w.ins("movfw " + w.reg("PP3H"));
  w.ins("btfsc " + gpr + ",0");
  w.ins("goto r@bs");
  w.ins("goto i@nt");
}

// W bits of PP0H:PP0, the lowest first, or with GPR bit 0 the highest
// first (the value reversed before it goes out).
void Write_sh_ot_12(Writer12& w) {
  const std::string genh = w.reg("GENH"), pp3 = w.reg("PP3"), indf = w.reg("INDF");
  w.Shift_Clock_Needed = true;
  w.entry("sh@ot8", "movlw 8");
  w.entry("sh@ot", "movwf " + pp3);
  clock_idle(w);
  data_pin(w);
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  w.ins("movfw " + pp3);
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("btfsc " + w.reg("GPR") + ",0");
  w.ins("call r@bs");
  data_pin(w);
  w.ins("rrf " + w.reg("PP0H") + ",f");
  w.ins("rrf " + w.reg("PP0") + ",f");
  w.ins("movfw " + genh);
  w.ins("iorwf " + indf + ",w");
  w.ins("btfss " + w.carry());
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf);
  w.ins("call s@tg");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 11");
  w.ins("goto i@nt");
}

}  // namespace kestra

namespace kestra {

namespace {

// The 1-wire pin low (b@lo) or released (i@bi), FSR holding its port.
void ow_pin(Writer12& w, const char* routine) {
  w.ins("movfw " + w.reg("GENH"));
  w.ins(std::string("call ") + routine);
}

// C := the 1-wire pin's level.
void ow_sample(Writer12& w) {
  w.ins("bcf " + w.carry());
  w.ins("movfw " + w.reg("GENH"));
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("btfss " + w.zero());
  w.ins("bsf " + w.carry());
}

// `cycles` more at crystals above 4 MHz, for every 4 MHz, W kept.
void ow_pad(Writer12& w, uint32_t cycles) {
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  const uint32_t n = xtal > 4 ? cycles * (xtal - 4) / 4 : 0;
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  // A counted wait loads W: it is kept in PP0H round it.
  if (n < 10) return w.wait_cycles(n, pp0);
  w.ins("movwf " + pp0h);
  w.wait_cycles(n - 2, pp0);
  w.ins("movfw " + pp0h);
}

// FSR := the pin's port.
void ow_port(Writer12& w) {
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
}

// Where a reset that the mode does not ask for goes.
const char* ow_skip(const Writer12& w) {
  return w.need.Ow_Presence_Check ? "goto ow@fin" : "goto i@nt";
}

}  // namespace

// A slot per bit, the lowest first, in ow@slt; after each the pin is
// released through i@bi, which keeps its shadow bit set.
void Write_ow_out_12(Writer12& w) {
  const std::string gpr = w.reg("GPR"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.entry("ow@out", "movwf " + pp1);
  w.ins("movlw 8");
  w.ins("btfsc " + gpr + ",2");
  w.ins("movlw 1");
  w.ins("movwf " + pp1h);
  ow_port(w);
  w.entry("ow@otlp", "rrf " + pp1 + ",f");
  w.ins("call ow@slt");
  w.ins("movlw 60");
  w.ins("call dl@us");
  ow_pin(w, "i@bi");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto ow@otlp");
  w.ins("goto i@nt");
}

// A read slot per bit in ow@slt; the pin left released through i@bi.
void Write_ow_in_12(Writer12& w) {
  const std::string gpr = w.reg("GPR"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.entry("ow@in", "movlw 8");
  w.ins("btfsc " + gpr + ",2");
  w.ins("movlw 1");
  w.ins("movwf " + pp1h);
  w.ins("clrf " + pp1);
  ow_port(w);
  w.entry("ow@inlp", "bsf " + w.carry());
  w.ins("call ow@slt");
  w.ins("btfss " + gpr + ",2");
  w.ins("rrf " + pp1 + ",f");
  w.ins("btfsc " + gpr + ",2");
  w.ins("rlf " + pp1 + ",f");
  w.ins("movlw 60");
  w.ins("call dl@us");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto ow@inlp");
  w.ins("movfw " + w.reg("GENH"));
  w.ins("goto i@bi");
}

// One time slot, FSR at the pin's port, C = the bit to write (1 for a
// read): the latch cleared, the pin made an output by a TRIS write in
// line (the shadow's value less the pin: the shadow itself is left) and,
// for a 1, an input again three cycles later; then C := the line, sampled
// well within the 15 us a device holds a 0. A call of the shadow routines
// would take too long at 4 MHz; above it the lows are stretched to about
// the same microseconds. Only the ports the program's one-wire pins lie
// in get a block.
void Write_ow_slt_12(Writer12& w) {
  const std::string genh = w.reg("GENH");
  std::vector<ShadowPort> ports;
  for (const ShadowPort& p : w.ports)
    if (One_Wire_Port_Used(w.need, uint32_t(std::stoul(p.port)))) ports.push_back(p);
  if (ports.empty()) ports = w.ports;
  w.entry("ow@slt", "comf " + genh + ",w");
  w.ins("andwf " + w.reg("INDF") + ",f");
  Pin_Port_Blocks(w, ports, w.reg("GEN"), "ow@s", [&](const ShadowPort& p) {
    w.ins("andwf " + p.shadow + ",w");
    w.ins("tris " + p.port);
    ow_pad(w, 3);
    w.ins("btfsc " + w.carry());
    w.ins("iorwf " + genh + ",w");
    w.ins("tris " + p.port);
  });
  ow_pad(w, 5);
  ow_sample(w);
  w.ins("retlw 0");
}

void Write_ow_rst1_12(Writer12& w) {
  w.entry("ow@rst1", "btfss " + w.reg("GPR") + ",1");
  w.ins(ow_skip(w));
  w.ins("goto ow@rst");
}

void Write_ow_rst2_12(Writer12& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("ow@rst2", "movwf " + gpr);
  w.ins("btfss " + gpr + ",0");
  w.ins(ow_skip(w));
}

// 500 us low, then 500 us of recovery; with a presence check the bus is
// sampled 100 us after the release: C set when a device pulled it low.
void Write_ow_rst_12(Writer12& w) {
  w.entry("ow@rst", "movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  ow_pin(w, "b@lo");
  delay_us(w, 500);
  ow_pin(w, "i@bi");
  if (!w.need.Ow_Presence_Check) {
    delay_us(w, 500, "goto");
    return;
  }
  w.ins("movlw 100");
  w.ins("call dl@us");
  w.ins("bcf " + w.carry());
  w.ins("movfw " + w.reg("GENH"));
  w.ins("andwf " + w.reg("INDF") + ",w");
  w.ins("btfss " + w.zero());
  w.ins("goto i@nt");
  delay_us(w, 400);
  w.entry("ow@fin", "bsf " + w.carry());
  w.ins("goto i@nt");
}

}  // namespace kestra
