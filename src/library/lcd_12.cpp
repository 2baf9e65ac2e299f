// PRINT's back end on the 12-bit core: an alphanumeric LCD in 8-bit or
// 4-bit mode, initialised on the first character after reset. A 254 makes
// the next byte a command. BPF bit 0 marks a command (and, in 4-bit mode, a
// nibble still to come); bit 1 an initialised display.
#include <string>

#include "library/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

void delay_us(Writer12& w, uint32_t us, const char* how) {
  w.ins("movlw " + dec(us >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(us & 255));
  w.ins(std::string(how) + " dlus@w");
}

}  // namespace

void Write_print_12(Writer12& w) {
  w.Clear_Bpf_At_Start = true;
  const auto& s = w.ctx.settings;
  const bool eight = s.Lcd_Interface == 8;
  const bool low_nibble = s.Lcd_Dt_Bit == 0;  // 4-bit data on bits 0-3
  const bool with_dec = w.need.Need_pr_dec != 0;
  const std::string pp3 = w.reg("PP3"), pp3h = w.reg("PP3H"), bpf = w.reg("BPF"),
                    gpr = w.reg("GPR");
  const std::string rs = Writer12::pin(s.Lcd_Rs_Port, s.Lcd_Rs_Bit),
                    en = Writer12::pin(s.Lcd_En_Port, s.Lcd_En_Bit), dt = s.Lcd_Dt_Port;
  w.text("LCD_DTPORT = " + s.Lcd_Dt_Port);
  w.text("LCD_DTPIN = " + dec(s.Lcd_Dt_Bit));
  w.text("LCD_RSPORT = " + s.Lcd_Rs_Port);
  w.text("LCD_RSPIN = " + dec(s.Lcd_Rs_Bit));
  w.text("LCD_ENPORT = " + s.Lcd_En_Port);
  w.text("LCD_ENPIN = " + dec(s.Lcd_En_Bit));
  w.text("LCD_INTERFACE = " + dec(s.Lcd_Interface));
  w.text("LCD_LINES = " + dec(s.Lcd_Lines));

  if (with_dec) {
    w.entry("print", "bcf " + gpr + ",5");
    w.entry("printd", "movwf " + pp3h);
  } else {
    w.entry("print", "movwf " + pp3h);
  }
  // Every character sets the pin directions again.
  w.entry("printb", "bcf " + en);
  w.ins("bcf " + rs);
  w.tris_num_bit("", 0, s.Lcd_En_Port, s.Lcd_En_Bit);
  w.tris_num_bit("", 0, s.Lcd_Rs_Port, s.Lcd_Rs_Bit);
  if (eight) {
    w.tris_num_byte(0, dt);
  } else {
    w.tris_byte_wreg(dt);
    w.ins(low_nibble ? "andlw 240" : "andlw 15");
    w.tris_wreg_byte(dt);
  }
  w.ins("movfw " + pp3h);
  w.ins("btfsc " + bpf + ",1");
  w.ins("goto lcd@1");

  // The initialisation, as commands.
  delay_us(w, 15000, "call");
  w.ins("movlw 51");
  w.ins("movwf " + pp3);
  w.ins("call lcd@l");
  delay_us(w, 5000, "call");
  w.ins("call lcd@l");
  w.ins("movlw 100");
  w.ins("call dl@us");
  w.ins("call lcd@l");
  w.ins("movlw 100");
  w.ins("call dl@us");
  if (!eight) {
    w.ins("movlw 34");
    w.ins("movwf " + pp3);
    w.ins("call lcd@l");
  }
  const uint32_t function_set = (eight ? 48u : 32u) + (s.Lcd_Lines == 1 ? 0u : 8u);
  w.ins("movlw " + dec(function_set));
  w.ins("call lcd@cm");
  w.ins("movlw 12");
  w.ins("call lcd@cm");
  w.ins("movlw 6");
  w.ins("call lcd@cm");
  w.ins("bsf " + bpf + ",1");
  w.ins("movfw " + pp3h);
  w.ins("goto lcd@1");

  w.entry("lcd@cm", "bsf " + bpf + ",0");
  w.entry("lcd@1", "movwf " + pp3);
  w.ins("bcf " + rs);
  w.ins("btfsc " + bpf + ",0");
  w.ins("goto $ + 7");
  w.entry("lcd@ch", "bsf " + bpf + ",0");
  w.ins("movlw 254");
  w.ins("xorwf " + pp3 + ",w");
  w.ins("btfsc " + w.zero());
  w.ins("goto i@nt");
  w.ins("bsf " + rs);

  // The write strobe.
  if (eight) {
    w.entry("lcd@l", "bsf " + en);
    w.ins("movfw " + pp3);
    w.ins("movwf " + dt);
    if (w.ctx.dev.Xtal_Mhz > 16) w.ins("nop");
    w.ins("bcf " + bpf + ",0");
    w.ins("bcf " + en);
  } else {
    if (low_nibble) w.ins("swapf " + pp3 + ",f");
    w.ins("btfss " + bpf + ",0");
    w.entry("lcd@l", "bcf " + bpf + ",0");
    w.ins("bsf " + en);
    w.ins(low_nibble ? "movlw 240" : "movlw 15");
    w.ins("andwf " + dt + ",f");
    w.ins("movfw " + pp3);
    w.ins(low_nibble ? "andlw 15" : "andlw 240");
    w.ins("iorwf " + dt + ",f");
    w.ins("bcf " + en);
    w.ins("swapf " + pp3 + ",f");
    w.ins("btfsc " + bpf + ",0");
    w.ins("goto lcd@l");
  }

  // The delay after the write: 2000 us after a command, 50 after data.
  w.ins("btfss " + rs);
  w.ins(with_dec ? "goto $ + 6" : "goto $ + 3");
  w.ins("movlw 50");
  if (with_dec) {
    w.ins("btfss " + gpr + ",5");
    w.ins("goto dl@us");
    w.ins("call dl@us");
    w.ins("goto pr@g");
  } else {
    w.ins("goto dl@us");
  }
  delay_us(w, 2000, "goto");
}

}  // namespace kestra
