// The software I2C master of the 12-bit library on the SDA_PIN and SCL_PIN
// lines. A line is released by making it an input (the pull-up raises it)
// and pulled low by a cleared latch and an output, unless the bus is the
// internal one, whose latches drive it. BPF bits carry a transfer across
// calls: 2 control byte held, 3 read phase, 4 write phase, 5 last byte,
// 6 no acknowledge clock. C set after a call: a byte was not acknowledged
// and the transfer was closed.
#include <string>

#include "library/writer_12.h"
#include "state/context.h"
#include "state/settings.h"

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
