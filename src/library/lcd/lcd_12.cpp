// PRINT's back end on the 12-bit core: an alphanumeric LCD in 8-bit or
// 4-bit mode, initialised on the first character after reset. A 254 makes
// the next byte a command. BPF bit 0 marks a command (and, in 4-bit mode, a
// nibble still to come); bit 1 an initialised display.
#include <string>

#include "library/lcd/lcd_steps.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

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
  Lcd_Settings_Text(w, s.Lcd_Interface, false);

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
  Lcd_Power_On(w, {"lcd@l", "lcd@cm", "lcd@1", 15000, false});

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
    Lcd_Byte_Strobe(w, "lcd@l", en, dt, [&] {
      if (w.ctx.dev.Xtal_Mhz > 16) w.ins("nop");
    });
  } else {
    if (low_nibble) w.ins("swapf " + pp3 + ",f");
    w.ins("btfss " + bpf + ",0");
    Lcd_Nibble_Strobe(w, "lcd@l", en, dt, low_nibble, [] {});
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
  Lcd_Wait_Us(w, 2000, "goto");
}

}  // namespace kestra
