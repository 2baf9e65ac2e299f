// The serial bus blocks of the 16-bit library: the one-wire bus, I2C
// through the MSSP module and on two port pins in software, and the
// synchronous shift routines. The I2C state bits in BPF are those of the
// 14-bit library: 2 raw read, 4 last byte, 5 read phase begun, 6 control
// byte held in GPR, 7 start and control byte sent for writing.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/buses/buses_steps.h"
#include "library/frame/writer_18.h"

namespace kestra {

namespace {

std::string bit_18(Writer18& w, const char* reg, int n) { return w.reg(reg) + "," + std::to_string(n); }

// The MSSP's registers by their addresses, in the access bank.
Bus_Mssp mssp(Writer18& w) {
  return {w.address_of("SSPCON2"), w.address_of("SSPSTAT"), w.address_of("SSPBUF"), false};
}

// movff changes neither W nor STATUS, so a pointer can be reloaded while W holds a mask and the
// carry a data bit.
void movff_18(Writer18& w, const std::string& from, const std::string& to) {
  w.ins("movff " + from + "," + to);
}

std::string tris_18(Writer18& w, const std::string& port, uint32_t b) {
  return Bit_Operand(w.direction_of(port).reg, b);
}

// An MSSP pin of the device (port index * 8 + bit) as its direction bit.
std::string mssp_tris(int32_t p) {
  // Pin 19 is port index 2, bit 3, and gives TRISC,3.
  return std::string("TRIS") + char('A' + p / 8) + "," + std::to_string(p % 8);
}

}  // namespace

// ---- one-wire --------------------------------------------------------------------

void Write_ow_in_18(Writer18& w) {
  // Each slot pulls the line low, releases it, pauses, samples it and rotates the sample into PP1.
  // PP1H counts eight slots, or one when GPR bit 2 is set.
  const std::string pp1 = w.reg("PP1"), genh = w.reg("GENH"), indf = w.reg("INDF0");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  w.entry("ow@in", "movlw 8");
  w.ins("btfsc " + bit_18(w, "GPR", 2));
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP1H"));
  w.ins("clrf " + pp1);
  movff_18(w, "GENL", w.reg("FSR0H"));
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.entry("or@lp", "movf " + genh + ",w");
  w.ins("call b@lo");
  w.ins("movf " + genh + ",w");
  w.ins("iorwf " + indf + ",f");
  if (xtal == 8) {
    w.ins("call i@nt");
    w.ins("call i@nt");
  } else if (xtal > 8) {
    // The division is an integer one: 20 MHz gives 12 - 2 = 10, 40 MHz gives 12 - 1 = 11. The
    // count travels in W, so the mask is loaded again after the call.
    w.ins("movlw " + std::to_string(12 - 48 / xtal));
    w.ins("call dl@us");
    w.ins("movf " + genh + ",w");
  }
  // The sample must come from the port, and FSR0L is not relied on after b@lo.
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.ins("andwf " + indf + ",w");
  // Adding 255 moves the masked bit into the carry: 0 gives 255 and no carry, a mask of 4 gives
  // 259 and sets it.
  w.ins("addlw 255");
  // Exactly one rotate runs. Eight bits enter at the top, so the first ends in bit 0; a single bit
  // enters the cleared PP1 from below and yields 0 or 1.
  w.ins("btfss " + bit_18(w, "GPR", 2));
  w.ins("rrcf " + pp1 + ",f");
  w.ins("btfsc " + bit_18(w, "GPR", 2));
  w.ins("rlcf " + pp1 + ",f");
  w.ins("movlw 60");
  w.ins("call dl@us");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("bra or@lp");
  w.ins("movf " + pp1 + ",w");
  w.ins("bsf " + bit_18(w, "STATUS", 0));
  w.ins("goto i@nt");
}

void Write_ow_out_18(Writer18& w) {
  const std::string pp1 = w.reg("PP1"), genh = w.reg("GENH"), indf = w.reg("INDF0");
  // The byte arrives in W and must be stored before Bus_Bit_Count overwrites W.
  w.entry("ow@out", "movwf " + pp1);
  Bus_Bit_Count(w);
  movff_18(w, "GENL", w.reg("FSR0H"));
  w.entry("ow@lp", "movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movf " + genh + ",w");
  w.ins("call b@lo");
  if (w.ctx.dev.Xtal_Mhz > 33) w.ins("nop");
  w.ins("movf " + genh + ",w");
  // A 1 is released at once: the line rises long before the slave samples.
  w.ins("rrcf " + pp1 + ",f");
  // A 0 keeps the line low through the wait; the release after the wait then ends either kind of
  // slot.
  w.ins("btfsc " + bit_18(w, "STATUS", 0));
  w.ins("iorwf " + indf + ",f");
  w.ins("movlw 60");
  w.ins("call dl@us");
  w.ins("movf " + genh + ",w");
  w.ins("iorwf " + indf + ",f");
  w.ins("decfsz " + w.reg("PP1H") + ",f");
  w.ins("bra ow@lp");
  w.ins("bsf " + bit_18(w, "STATUS", 0));
  w.ins("goto i@nt");
}

void Write_ow_rst1_18(Writer18& w) { Bus_Ow_Rst1(w); }

void Write_ow_rst2_18(Writer18& w) { Bus_Ow_Rst2(w); }

void Write_ow_rst_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), indf = w.reg("INDF0");
  w.entry("ow@rst", "movff GENL," + w.reg("FSR0H"));
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.ins("movf " + genh + ",w");
  w.ins("call b@lo");
  // False means the text already ended in a jump, so nothing may be added after it.
  if (!Bus_Ow_Reset_Pulse(w, indf)) return;
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  Bus_Ow_Presence(w, indf);
}

// ---- I2C through the MSSP ------------------------------------------------------

void Write_hbusinb_18(Writer18& w) {
  Bus_Raw_State(w, "hbusinb", true);
  // hbus@ina lies beyond the line that clears BPF bit 2, so the raw read keeps that bit.
  w.ins("bra hbus@ina");
}

void Write_hbusin_18(Writer18& w) { Bus_Mssp_Read(w, mssp(w)); }

void Write_hbusoutb_18(Writer18& w) {
  Bus_Raw_State(w, "hbusoutb", false);
  // hbusout finds bits 6 and 7 set and goes straight to the write, without a start or control
  // byte.
  w.ins("bra hbusout");
}

void Write_hbusout_18(Writer18& w) {
  const Bus_Mssp m = mssp(w);
  // The write's text runs on into the acknowledge wait, so these two calls must stay adjacent.
  // setf limits the wait to 255 polls.
  Bus_Mssp_Write(w, m, true);
  Bus_Mssp_Ack_Wait(w, m, "setf", 4);
}

void Write_hbus_strt_18(Writer18& w) {
  const auto& d = w.ctx.dev;
  Bus_Mssp_Start(w, mssp(w), mssp_tris(d.Mssp_Scl_Pin), mssp_tris(d.Mssp_Sda_Pin));
}

void Write_hbus_restrt_18(Writer18& w) { Bus_Mssp_Restart(w, mssp(w)); }

// ---- I2C on two port pins ------------------------------------------------------

void Write_businb_18(Writer18& w) {
  Bus_Raw_State(w, "businb", true);
  w.ins("bra bus@ina");
}

void Write_busin_18(Writer18& w) { Bus_Soft_Read(w); }

void Write_busoutb_18(Writer18& w) {
  Bus_Raw_State(w, "busoutb", false);
  w.ins("bra busout");
}

void Write_busout_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const std::string sda = Bit_Operand(s.Sda_Port, s.Sda_Bit), scl = Bit_Operand(s.Scl_Port, s.Scl_Bit);
  const std::string sda_tris = tris_18(w, s.Sda_Port, s.Sda_Bit),
                    scl_tris = tris_18(w, s.Scl_Port, s.Scl_Bit);
  // This text ends in bus@strt, which runs on into b@ckl to finish the start condition with the
  // clock low. b@ckl therefore has to come next.
  Bus_Soft_Write(w, true, false);
  // The latch is cleared before the pin becomes an output, so the pin does not drive a stale high.
  w.entry("b@ckl", "bcf " + scl);
  w.ins("bcf " + scl_tris);
  w.ins("bra b@rst");
  if (s.Bus_Scl) {
    w.entry("b@ckh", "bsf " + scl);
    w.ins("bcf " + scl_tris);
    w.ins("return");
  } else {
    w.entry("b@ckh", "bsf " + scl_tris);
    w.ins("bra b@rst");
  }
  w.entry("b@dah", "bsf " + sda_tris);
  w.ins("bra b@rst");
  w.entry("b@dal", "bcf " + sda);
  w.ins("bcf " + sda_tris);
  w.label("b@slw");
  if (s.Slow_Bus) {
    w.label("b@rst");
    const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
    // Each bra to the next instruction costs two cycles. 20 MHz exceeds 12 and 16 and so gets two
    // of them.
    for (uint32_t step : {12u, 16u, 20u, 30u})
      if (xtal > step) w.ins("bra $ + 2");
    w.ins("goto i@nt");
  } else {
    w.entry("b@rst", "goto i@nt");
  }
}

// ---- shift in and out ------------------------------------------------------------

namespace {

// The clock an output at its idle level (high with GPR bit 2), FSR1 at its
// port for b@sht.
void clock_idle_18(Writer18& w) {
  // FSR1 keeps the clock's port while FSR0 moves to the data pin. The callers then load only
  // FSR0L, so the data port must share the high byte set here.
  movff_18(w, "GEN2L", w.reg("FSR0H"));
  movff_18(w, w.reg("GEN2"), w.reg("FSR0L"));
  w.ins("movf " + w.reg("GEN2H") + ",w");
  w.ins("btfsc " + bit_18(w, "GPR", 2));
  w.ins("call b@hi");
  w.ins("btfss " + bit_18(w, "GPR", 2));
  w.ins("call b@lo");
  movff_18(w, "GEN2L", w.reg("FSR1H"));
  movff_18(w, w.reg("GEN2"), w.reg("FSR1L"));
}

}  // namespace

void Write_sh_in_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.entry("sh@in8", "movlw 8");
  w.entry("sh@in", "movwf " + w.reg("PP3"));
  w.ins("movwf " + w.reg("PP3H"));
  clock_idle_18(w);
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.ins("movf " + w.reg("GENH") + ",w");
  w.ins("call i@bi");
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  Bus_Zero_Count_Exit(w);
  w.entry("shi@lp", "btfsc " + bit_18(w, "GPR", 1));
  w.ins("rcall b@sht");
  w.ins("movf " + w.reg("GENH") + ",w");
  w.ins("andwf " + w.reg("INDF0") + ",w");
  w.ins("addlw 255");
  // The first bit in ends highest: samples 1, 0, 1 leave 5. PP0 rotates first so that its top bit
  // passes through the carry into PP0H.
  w.ins("rlcf " + pp0 + ",f");
  w.ins("rlcf " + pp0h + ",f");
  w.ins("btfss " + bit_18(w, "GPR", 1));
  w.ins("rcall b@sht");
  w.ins("decfsz " + w.reg("PP3") + ",f");
  w.ins("bra shi@lp");
  w.ins("movf " + w.reg("PP3H") + ",w");
  w.ins("btfsc " + bit_18(w, "GPR", 0));
  w.ins("goto r@bs");
  w.ins("movf " + pp0 + ",w");
  w.ins("goto i@nt");
}

void Write_sh_ot_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), indf = w.reg("INDF0");
  w.entry("sh@ot8", "movlw 8");
  w.entry("sh@ot", "movwf " + w.reg("PP3"));
  clock_idle_18(w);
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.ins("comf " + genh + ",w");
  w.ins("call o@bi");
  Bus_Zero_Count_Exit(w);
  w.ins("movf " + w.reg("PP3") + ",w");
  w.ins("btfsc " + bit_18(w, "GPR", 0));
  w.ins("call r@bs");
  movff_18(w, w.reg("GEN"), w.reg("FSR0L"));
  w.entry("sho@lp", "rrcf " + w.reg("PP0H") + ",f");
  w.ins("rrcf " + w.reg("PP0") + ",f");
  // A single write puts the carry on the pin. With port 17 and mask 4 the OR gives 21; with the
  // carry clear the XOR brings back 17. None of these steps disturbs the carry left by the rotate.
  w.ins("movf " + indf + ",w");
  w.ins("iorwf " + genh + ",w");
  w.ins("btfss " + bit_18(w, "STATUS", 0));
  w.ins("xorwf " + genh + ",w");
  w.ins("movwf " + indf);
  w.ins("rcall b@sht");
  w.ins("decfsz " + w.reg("PP3") + ",f");
  w.ins("bra sho@lp");
  w.ins("goto i@nt");
}

void Write_b_sht_18(Writer18& w) {
  const std::string indf1 = w.reg("INDF1");
  const uint32_t delay = w.ctx.settings.Shift_Delayus;
  w.entry("b@sht", "movf " + w.reg("GEN2H") + ",w");
  // The first XOR takes the clock off its idle level and the second restores it, whichever level
  // that is. FSR1 must still point at the clock's port.
  w.ins("xorwf " + indf1 + ",f");
  if (delay > 0) {
    w.request("DELAYUS");
    // The delay is passed in PP0H and W, 300 as 1 and 44, so the shift data waits in PP1 and PP1H
    // meanwhile.
    movff_18(w, w.reg("PP0"), w.reg("PP1"));
    movff_18(w, w.reg("PP0H"), w.reg("PP1H"));
    Bus_Load_Pp0h_W(w, delay >> 8 & 255, delay & 255);
    w.ins("call dlus@w");
    movff_18(w, w.reg("PP1"), w.reg("PP0"));
    movff_18(w, w.reg("PP1H"), w.reg("PP0H"));
    w.ins("movf " + w.reg("GEN2H") + ",w");
  } else {
    w.ins(w.fill());
    const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
    // At 40 MHz this loop emits five jumps and the next one four, 18 cycles together.
    for (uint32_t step : {4u, 8u, 12u, 16u, 20u})
      if (xtal > step) w.ins("bra $ + 2");
    for (uint32_t step : {25u, 33u})
      if (xtal > step) {
        w.ins("bra $ + 2");
        w.ins("bra $ + 2");
      }
  }
  w.ins("xorwf " + indf1 + ",f");
  w.ins("return");
}

}  // namespace kestra
