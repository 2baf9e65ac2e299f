// Pin numbers and port bits of the 12-bit library: the pin descriptors
// (p@gen, p@gen2), TOGGLE, the pin decoder c@pin with its bit-mask table,
// HIGH, LOW, INPUT and OUTPUT with a pin number and the routines that
// change a pin's direction through the TRIS shadows, and the common exit.
// Port addresses tell the shadows apart: PORTA 5, PORTB (GPIO) 6, PORTC 7.
#include <functional>
#include <string>

#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

const ShadowPort* shadow(const Writer12& w, const char* letter) {
  for (const auto& p : w.ports)
    if (p.letter == letter) return &p;
  return nullptr;
}

// The pin descriptor of a pin number: `port` := the port, `mask` := the
// mask. "retlw 0" is the core's only return (gpasm has no "return" for
// every 12-bit part).
void pin_descriptor_12(Writer12& w, const std::string& label, const std::string& port,
                    const std::string& mask) {
  w.entry(label, "call c@pin");
  w.ins("movwf " + w.reg(mask));
  w.ins("movfw " + w.reg("FSR"));
  w.ins("movwf " + w.reg(port));
  w.ins("retlw 0");
}

// One direction change of the port in FSR with W: `op` the shadow and
// W into W, then the shadow and the TRIS register loaded.
void direction_12(Writer12& w, const ShadowPort& p, const std::string& op) {
  w.ins(op + " " + p.shadow + ",w");
  w.ins("movwf " + p.shadow);
  w.ins("tris " + p.port);
}

}  // namespace

void Write_p_gen_12(Writer12& w) { pin_descriptor_12(w, "p@gen", "GEN", "GENH"); }
void Write_p_gen2_12(Writer12& w) { pin_descriptor_12(w, "p@gen2", "PP2", "PP2H"); }

void Write_t_gl_12(Writer12& w) {
  w.entry("t@gl", "call c@pin");
  w.ins("xorwf " + w.reg("INDF") + ",f");
  w.ins("goto out@t");
}

// W = pin number: FSR := the port of pins 0-7 or 8-15, PP4 := the number;
// runs on into c@bt for the mask.
void Write_c_pin_12(Writer12& w) {
  const std::string pp4 = w.reg("PP4");
  w.entry("c@pin", "movwf " + pp4);
  w.ins("movlw " + w.ctx.dev.Pin_Port_Low);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movlw " + w.ctx.dev.Pin_Port_High);
  w.ins("movwf " + w.reg("FSR"));
}

// W := 1 << (PP4 & 7). The page bits are cleared for the computed jump,
// which reaches the table only in the first 256 words.
void Write_c_bt_12(Writer12& w) {
  w.entry("c@bt", "clrf " + w.reg("STATUS"));
  w.ins("movfw " + w.reg("PP4"));
  w.ins("andlw 7");
  w.ins("addwf " + w.reg("PCL") + ",f");
  w.entry("c@tbl", "retlw 1");
  for (int v = 2; v <= 128; v *= 2) w.ins("retlw " + std::to_string(v));
}

void Write_high_n_12(Writer12& w) { w.entry("high@n", "call c@pin"); }

void Write_b_hi_12(Writer12& w) {
  w.entry("b@hi", "iorwf " + w.reg("INDF") + ",f");
  w.ins("goto out@t");
}

void Write_low_n_12(Writer12& w) { w.entry("low@n", "call c@pin"); }

void Write_b_lo_12(Writer12& w) {
  w.entry("b@lo", "xorlw 255");
  w.ins("andwf " + w.reg("INDF") + ",f");
  w.ins("goto o@bi");
}

void Write_input_12(Writer12& w) { w.entry("input", "call c@pin"); }

// W = the mask: the pin's shadow bit set.
void Write_i_bi_12(Writer12& w) {
  const std::string fsr = w.reg("FSR");
  const ShadowPort *a = shadow(w, "A"), *b = shadow(w, "B"), *c = shadow(w, "C");
  w.label("i@bi");
  if (a) {
    w.ins("btfss " + fsr + ",1");
    w.ins("goto in@a");
  }
  if (c) {
    w.ins("btfss " + fsr + ",0");
    w.ins("goto in@b");
    direction_12(w, *c, "iorwf");
    w.ins("goto i@nt");
  }
  w.entry("in@b", "iorwf " + b->shadow + ",w");
  w.ins("movwf " + b->shadow);
  w.ins("tris " + b->port);
  w.ins("goto i@nt");
  if (a) {
    w.entry("in@a", "iorwf " + a->shadow + ",w");
    w.ins("movwf " + a->shadow);
    w.ins("tris " + a->port);
    w.ins("goto i@nt");
  }
}

void Write_output_12(Writer12& w) { w.entry("output", "call c@pin"); }

void Write_out_t_12(Writer12& w) { w.entry("out@t", "xorlw 255"); }

// W = the inverted mask: the pin's shadow bit cleared. The last line runs
// on into i@nt.
void Write_o_bi_12(Writer12& w) {
  const std::string fsr = w.reg("FSR");
  const ShadowPort *a = shadow(w, "A"), *b = shadow(w, "B"), *c = shadow(w, "C");
  w.label("o@bi");
  if (a) {
    w.ins("btfss " + fsr + ",1");
    w.ins("goto out@a");
  }
  if (c) {
    w.ins("btfss " + fsr + ",0");
    w.ins("goto out@b");
    direction_12(w, *c, "andwf");
    w.ins("goto i@nt");
  }
  w.entry("out@b", "andwf " + b->shadow + ",w");
  w.ins("movwf " + b->shadow);
  w.ins("tris " + b->port);
  if (a) {
    w.ins("goto i@nt");
    w.entry("out@a", "andwf " + a->shadow + ",w");
    w.ins("movwf " + a->shadow);
    w.ins("tris " + a->port);
  }
}

void Pin_Port_Blocks(Writer12& w, const std::vector<ShadowPort>& ports, const std::string& port_reg,
                     const std::string& label,
                     const std::function<void(const ShadowPort&)>& block) {
  auto address = [](const ShadowPort& p) { return std::stoul(p.port); };
  const size_t n = ports.size();
  for (size_t i = 0; i < n; ++i) {
    const ShadowPort& p = ports[i];
    if (i > 0) w.label(label + p.letter);
    if (i + 1 < n) {
      // The address bit that tells this port from the later ones.
      for (int b : {0, 1}) {
        bool alone = true;
        for (size_t j = i + 1; j < n; ++j)
          if ((address(ports[j]) >> b & 1) == (address(p) >> b & 1)) alone = false;
        if (!alone) continue;
        w.ins(std::string(address(p) >> b & 1 ? "btfss " : "btfsc ") + port_reg + "," +
              std::to_string(b));
        w.ins("goto " + label + ports[i + 1].letter);
        break;
      }
    }
    block(p);
    if (i + 1 < n) w.ins("goto " + label + "d");
  }
  if (n > 1) w.label(label + "d");
}

// Bank 0 for indirect access again, W = 0, STATUS as the routine left it.
void Write_i_nt_12(Writer12& w) {
  const std::string fsr = w.reg("FSR");
  w.entry("i@nt", "bcf " + fsr + ",6");
  w.ins("bcf " + fsr + ",5");
  w.ins(w.fill());
  w.ins("retlw 0");
}

}  // namespace kestra
