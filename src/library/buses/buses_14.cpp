// The serial bus blocks of the 14-bit library: I2C through the MSSP module
// and on two port pins in software, the one-wire bus, and the synchronous
// shift routines. The I2C routines keep the state of one transfer in bits
// of BPF: 2 raw read, 4 last byte, 5 read phase begun, 6 control byte held
// in GPR, 7 start and control byte sent for writing. Open-drain lines are
// driven by clearing the port latch and the direction bit, and released by
// setting the direction bit: the pull-up raises them.
#include <string>

#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/buses/buses_steps.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

std::string bit(Writer14& w, const char* reg, int n) { return w.reg(reg) + "," + std::to_string(n); }


// An MSSP pin of the device (port index * 8 + bit) as the operand of its
// direction bit with bank 1 selected (the MSSP's bank): the port's where
// its direction register is the port's bank-1 mirror.
std::string mssp_pin(Writer14& w, int32_t p) {
  return Bit_Operand(w.direction_of(std::string("PORT") + char('A' + p / 8)).reg, p % 8);
}

// The MSSP's registers are reached with bank 1 selected.
const Bus_Mssp kMssp{"SSPCON2", "SSPSTAT", "SSPBUF", true};

// ---- the software bus's line steps -----------------------------------------

// A line's port bit, its direction bit (by the direction register's
// address) and the bank that holds the direction register.
struct BusLine {
  std::string port, tris;
  int bank = 0;
};
struct BusPins {
  BusLine sda, scl;
};

BusPins bus_pins(Writer14& w) {
  const auto& s = w.ctx.settings;
  auto line = [&](const std::string& port, uint32_t b) {
    const uint32_t tris = w.direction_address(port);
    return BusLine{Bit_Operand(port, b), Bit_Operand(std::to_string(tris), b), w.bank_needed(tris)};
  };
  return {line(s.Sda_Port, s.Sda_Bit), line(s.Scl_Port, s.Scl_Bit)};
}

// The direction bit set or cleared, in its bank, from bank 0; b@rst
// brings bank 0 back.
void direction_14(Writer14& w, const char* op, const BusLine& l) {
  int bank = 0;
  w.select_bank(bank, l.bank);
  w.ins(std::string(op) + " " + l.tris);
}

void line_steps(Writer14& w) {
  const auto& s = w.ctx.settings;
  const BusPins p = bus_pins(w);
  const bool internal = s.Internal_Bus != 0, drive_scl = s.Bus_Scl != 0;
  if (internal) {
    w.entry("b@ckl", "goto $ + 1");
    w.ins("nop");
    w.ins("bcf " + p.scl.port);
    w.ins("return");
  } else {
    w.entry("b@ckl", "bcf " + p.scl.port);
    direction_14(w, "bcf", p.scl);
    w.ins("goto b@rst");
  }
  if (drive_scl) {
    w.entry("b@ckh", "bsf " + p.scl.port);
    direction_14(w, "bcf", p.scl);
    w.ins("goto b@rst");
  } else if (internal) {
    w.entry("b@ckh", "bsf " + p.scl.port);
    w.ins("return");
  } else {
    w.label_next("b@ckh");
    direction_14(w, "bsf", p.scl);
    w.ins("goto b@rst");
  }
  if (internal) {
    w.entry("b@dah", "bsf " + p.sda.port);
    w.ins("goto b@rst");
  } else {
    w.label_next("b@dah");
    direction_14(w, "bsf", p.sda);
    w.ins("goto b@rst");
  }
  w.entry("b@dal", "bcf " + p.sda.port);
  direction_14(w, "bcf", p.sda);
  w.label("b@slw");
  if (s.Slow_Bus) {
    w.label("b@rst");
    const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
    if (xtal > 12) w.ins("goto $ + 1");
    if (xtal > 16) w.ins("goto $ + 1");
    w.ins("goto i@nt");
  } else {
    w.entry("b@rst", "bcf " + w.reg("STATUS") + ",5");
    w.ins("return");
  }
}

}  // namespace

// ---- I2C through the MSSP ------------------------------------------------------

void Write_hbusinb(Writer14& w) {
  Bus_Raw_State(w, "hbusinb", true);
  w.ins("goto hbus@ina");
}

void Write_hbusin(Writer14& w) {
  w.Bpf_Used = true;
  Bus_Mssp_Read(w, kMssp);
}

void Write_hbusoutb(Writer14& w) {
  Bus_Raw_State(w, "hbusoutb", false);
  w.ins("goto hbusout");
}

void Write_hbusout(Writer14& w) {
  w.Bpf_Used = true;
  Bus_Mssp_Write(w, kMssp, false);
  Bus_Mssp_Ack_Wait(w, kMssp, "clrf", 0);
}

// Both lines made inputs for the module, then START.
void Write_hbus_strt(Writer14& w) {
  const auto& d = w.ctx.dev;
  Bus_Mssp_Start(w, kMssp, mssp_pin(w, d.Mssp_Scl_Pin), mssp_pin(w, d.Mssp_Sda_Pin));
}

void Write_hbus_restrt(Writer14& w) { Bus_Mssp_Restart(w, kMssp); }

// ---- I2C on two port pins ------------------------------------------------------

void Write_businb(Writer14& w) {
  Bus_Raw_State(w, "businb", true);
  w.ins("goto bus@ina");
}

void Write_busin(Writer14& w) {
  w.Bpf_Used = true;
  Bus_Soft_Read(w);
}

void Write_busoutb(Writer14& w) {
  Bus_Raw_State(w, "busoutb", false);
  w.ins("goto busout");
}

void Write_busout(Writer14& w) {
  w.Bpf_Used = true;
  Bus_Soft_Write(w, false, w.ctx.settings.Internal_Bus != 0);
  line_steps(w);
}

// ---- one-wire --------------------------------------------------------------------

namespace {

void fsr_to_port(Writer14& w) {
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
}

}  // namespace

void Write_ow_out(Writer14& w) {
  const std::string indf = w.reg("INDF");
  w.entry("ow@out", "movwf " + w.reg("PP1"));
  Bus_Bit_Count(w);
  w.entry("ow@otlp", "rrf " + w.reg("PP1") + ",f");
  fsr_to_port(w);
  w.ins("movfw " + w.reg("GENH"));
  if (w.ctx.dev.Xtal_Mhz > 4) {
    w.ins("goto $ + 1");
    w.ins("goto $ + 1");
  }
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins(Direction_Step(w, true));
  w.ins("andwf " + indf + ",f");
  w.ins("movfw " + w.reg("GENH"));
  w.ins("btfsc " + bit(w, "STATUS", 0));
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 60");
  w.ins("call dl@us");
  w.ins("movfw " + w.reg("GENH"));
  w.ins("iorwf " + indf + ",f");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("goto ow@otlp");
  w.ins("setc");
  w.ins("goto i@nt");
}

void Write_ow_in(Writer14& w) {
  const std::string indf = w.reg("INDF"), pp1 = w.reg("PP1");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  w.entry("ow@in", "movlw 8");
  w.ins("btfsc " + bit(w, "GPR", 2));
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("clrf " + pp1);
  fsr_to_port(w);
  w.entry("ow@inlp", "movfw " + w.reg("GENH"));
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins(Direction_Step(w, true));
  w.ins("andwf " + indf + ",f");
  w.ins("movfw " + w.reg("GENH"));
  w.ins("iorwf " + indf + ",f");
  if (xtal == 8) {
    w.ins("call i@nt");
    w.ins("goto $ + 1");
  } else if (xtal > 8) {
    w.ins("movlw " + std::to_string(12 - 52 / xtal));
    w.ins("call dl@us");
    w.ins("movfw " + w.reg("GENH"));
  }
  w.ins(Direction_Step(w, false));
  w.ins("andwf " + indf + ",w");
  w.ins("addlw 255");
  w.ins("btfss " + bit(w, "GPR", 2));
  w.ins("rrf " + pp1 + ",f");
  w.ins("btfsc " + bit(w, "GPR", 2));
  w.ins("rlf " + pp1 + ",f");
  w.ins("movlw 50");
  w.ins("call dl@us");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("goto ow@inlp");
  w.ins("movfw " + pp1);
  w.ins("setc");
  w.ins("goto i@nt");
}

void Write_ow_rst1(Writer14& w) { Bus_Ow_Rst1(w); }

void Write_ow_rst2(Writer14& w) { Bus_Ow_Rst2(w); }

// 500 us low, released; then 500 us more, or with the presence check the
// line read 100 us after the release: carry clear when nothing pulled it
// low.
void Write_ow_rst(Writer14& w) {
  const std::string fsr = w.reg("FSR"), indf = w.reg("INDF");
  w.entry("ow@rst", "movfw " + w.reg("GEN"));
  w.ins("movwf " + fsr);
  w.ins("movfw " + w.reg("GENH"));
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins(Direction_Step(w, true));
  w.ins("andwf " + indf + ",f");
  if (!Bus_Ow_Reset_Pulse(w, indf)) return;
  w.ins(Direction_Step(w, false));
  Bus_Ow_Presence(w, indf);
}

// ---- shift in and out ------------------------------------------------------------

namespace {

// FSR := the clock's port, W := its mask.
void clock_port(Writer14& w) {
  w.ins("movfw " + w.reg("GEN2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GEN2H"));
}

void data_port(Writer14& w) {
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
}

}  // namespace

void Write_sh_in(Writer14& w) {
  const std::string indf = w.reg("INDF");
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.entry("sh@in8", "movlw 8");
  w.entry("sh@in", "movwf " + w.reg("PP3"));
  w.ins("movwf " + w.reg("PP3H"));
  // The clock an output at its idle level.
  clock_port(w);
  w.ins("btfsc " + bit(w, "GPR", 2));
  w.ins("iorwf " + indf + ",f");
  w.ins("xorlw 255");
  w.ins("btfss " + bit(w, "GPR", 2));
  w.ins("andwf " + indf + ",f");
  w.ins(Direction_Step(w, true));
  w.ins("andwf " + indf + ",f");
  // The data pin an input.
  data_port(w);
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + w.reg("GENH"));
  w.ins("iorwf " + indf + ",f");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  Bus_Zero_Count_Exit(w);
  w.entry("sh@inlp", "btfsc " + bit(w, "GPR", 1));
  w.ins("call b@sht");
  data_port(w);
  w.ins("movfw " + w.reg("GENH"));
  w.ins("andwf " + indf + ",w");
  w.ins("addlw 255");
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + pp0h + ",f");
  w.ins("btfss " + bit(w, "GPR", 1));
  w.ins("call b@sht");
  w.ins("decfsz " + w.reg("PP3") + ",f");
  w.ins("goto sh@inlp");
  w.ins("movfw " + w.reg("PP3H"));
  w.ins("btfsc " + bit(w, "GPR", 0));
  w.ins("goto r@bs");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Write_sh_ot(Writer14& w) {
  const std::string indf = w.reg("INDF"), fsr = w.reg("FSR");
  w.entry("sh@ot8", "movlw 8");
  w.entry("sh@ot", "movwf " + w.reg("PP3"));
  // Most significant bit first: the value's low W bits reversed.
  w.ins("btfsc " + bit(w, "GPR", 0));
  w.ins("call r@bs");
  clock_port(w);
  w.ins("btfsc " + bit(w, "GPR", 2));
  w.ins("call b@hi");
  clock_port(w);
  w.ins("btfss " + bit(w, "GPR", 2));
  w.ins("call b@lo");
  data_port(w);
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + w.reg("GENH"));
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  Bus_Zero_Count_Exit(w);
  w.entry("sh@otlp", "movfw " + w.reg("GEN"));
  w.ins("movwf " + fsr);
  w.ins("rrf " + w.reg("PP0H") + ",f");
  w.ins("rrf " + w.reg("PP0") + ",f");
  w.ins("movfw " + w.reg("GENH"));
  w.ins("btfsc " + bit(w, "STATUS", 0));
  w.ins("iorwf " + indf + ",f");
  w.ins("xorlw 255");
  w.ins("btfss " + bit(w, "STATUS", 0));
  w.ins("andwf " + indf + ",f");
  w.ins("call b@sht");
  w.ins("decfsz " + w.reg("PP3") + ",f");
  w.ins("goto sh@otlp");
  w.ins("goto i@nt");
}

// One clock pulse: the clock toggled to its active level and back.
void Write_b_sht(Writer14& w) {
  const std::string indf = w.reg("INDF");
  const uint32_t delay = w.ctx.settings.Shift_Delayus;
  w.entry("b@sht", "movfw " + w.reg("GEN2"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GEN2H"));
  w.ins("xorwf " + indf + ",f");
  if (delay > 0) {
    w.request("DELAYUS");
    w.ins("movfw " + w.reg("PP0"));
    w.ins("movwf " + w.reg("PP1"));
    w.ins("movfw " + w.reg("PP0H"));
    w.ins("movwf " + w.reg("PP1H"));
    Bus_Load_Pp0h_W(w, int(delay >> 8 & 255), int(delay & 255));
    w.ins("call dlus@w");
    w.ins("movfw " + w.reg("PP1"));
    w.ins("movwf " + w.reg("PP0"));
    w.ins("movfw " + w.reg("PP1H"));
    w.ins("movwf " + w.reg("PP0H"));
    w.ins("movfw " + w.reg("GEN2H"));
  } else {
    w.ins(Fill_14(w));
    const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
    for (uint32_t step : {4u, 8u, 12u, 16u})
      if (xtal > step) w.ins("goto $ + 1");
  }
  w.ins("xorwf " + indf + ",f");
  w.ins("return");
}

}  // namespace kestra
