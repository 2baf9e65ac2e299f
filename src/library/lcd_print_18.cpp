// PRINT of the 16-bit library on an alphanumeric LCD: the byte in W to the
// display, which the first call initialises (BPF bit 1 set after). The byte
// 254 makes the next byte a command (BPF bit 0). The display is never read:
// fixed delays stand for its busy time.
#include <cctype>
#include <string>

#include "library/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

struct LcdPins {
  std::string dt, rs, en;  // decimal port addresses
  uint32_t rs_bit, en_bit;
  bool four_bit, low_nibble;
  std::string rs_pin() const { return rs + "," + dec(rs_bit); }
  std::string en_pin() const { return en + "," + dec(en_bit); }
};

// The direction register, 18 above its port; a port the variable table does
// not hold is left to the assembler by name.
std::string direction_register(const std::string& port) {
  if (!port.empty() && std::isdigit(static_cast<unsigned char>(port[0])))
    return dec(std::stoul(port) + 18);
  return port + " + 18";
}
std::string direction(const std::string& port, uint32_t bit) {
  return direction_register(port) + "," + dec(bit);
}

// Wait PP0H:W microseconds.
void wait_us(Writer18& w, uint32_t us) {
  w.ins("movlw " + dec(us >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(us & 255));
  w.ins("call dlus@w");
}

// The enable pulse stretched only as far as the crystal needs.
void strobe_width(Writer18& w, bool four_bit) {
  const uint32_t x = w.ctx.dev.Xtal_Mhz;
  if (!four_bit && x > 16) w.ins("nop");
  if (four_bit && x > 20) w.ins("nop");
  if (!four_bit && x > 20) w.ins("bra $ + 2");
  if (x > 25) w.ins("bra $ + 2");
  if (x > 33) w.ins("nop");
}

}  // namespace

void Write_print_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  LcdPins p{w.address_of(s.Lcd_Dt_Port), w.address_of(s.Lcd_Rs_Port),
            w.address_of(s.Lcd_En_Port),  s.Lcd_Rs_Bit,
            s.Lcd_En_Bit,                 s.Lcd_Interface != 8,
            s.Lcd_Dt_Bit == 0};
  const std::string bpf = w.reg("BPF"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H");
  w.text("LCD_DTPORT = " + s.Lcd_Dt_Port);
  w.text("LCD_DTPIN = " + dec(s.Lcd_Dt_Bit));
  w.text("LCD_RSPORT = " + s.Lcd_Rs_Port);
  w.text("LCD_RSPIN = " + dec(s.Lcd_Rs_Bit));
  w.text("LCD_ENPORT = " + s.Lcd_En_Port);
  w.text("LCD_ENPIN = " + dec(s.Lcd_En_Bit));
  w.text("LCD_INTERFACE = " + dec(s.Lcd_Interface));
  w.text("LCD_LINES = " + dec(s.Lcd_Lines));
  w.text("LCD_TYPE = 0");
  // The mask that keeps the port's other four bits, and the data's.
  const uint32_t keep = p.low_nibble ? 240 : 15, data = p.low_nibble ? 15 : 240;

  w.entry("print", "movwf " + pp3h);
  w.ins("bcf " + p.en_pin());
  w.ins("bcf " + p.rs_pin());
  w.ins("bcf " + direction(p.en, p.en_bit));
  w.ins("bcf " + direction(p.rs, p.rs_bit));
  const std::string dt_dir = direction_register(p.dt);
  if (p.four_bit) {
    w.ins("movlw " + dec(keep));
    w.ins("andwf " + dt_dir + ",f");
    w.ins("movfw " + pp3h);
  } else {
    w.ins("clrf " + dt_dir);
  }
  w.ins("btfsc " + bpf + ",1");
  w.ins("goto prt@1");
  // Initialisation: 15 ms, three strobes of 0x33 (5 ms, 100 us and 100 us
  // apart), on a 4-bit bus the nibble 2, then function set, display on and
  // entry mode.
  wait_us(w, 15000);
  w.ins("movlw 51");
  w.ins("movwf " + pp3);
  w.ins("rcall pr@lp");
  wait_us(w, 5000);
  w.ins("rcall pr@lp");
  w.ins("movlw 100");
  w.ins("call dl@us");
  w.ins("rcall pr@lp");
  w.ins("movlw 100");
  w.ins("call dl@us");
  if (p.four_bit) {
    w.ins("movlw 34");
    w.ins("movwf " + pp3);
    w.ins("rcall pr@lp");
  }
  const uint32_t function = (p.four_bit ? 32 : 48) + (s.Lcd_Lines == 1 ? 0 : 8);
  for (uint32_t command : {function, 12u, 6u}) {
    w.ins("movlw " + dec(command));
    w.ins("rcall pr@cm");
  }
  w.ins("bsf " + bpf + ",1");
  w.ins("movfw " + pp3h);
  w.ins("bra prt@1");

  w.entry("pr@cm", "bsf " + bpf + ",0");
  w.entry("prt@1", "movwf " + pp3);
  w.ins("btfss " + bpf + ",0");
  w.ins("bra pr@cc");
  // A command: 0 to 3 (clear, home) take 2 ms more.
  w.ins("bcf " + p.rs_pin());
  w.ins("sublw 3");
  w.ins("bnc pr@sd");
  w.ins("rcall pr@sd");
  wait_us(w, 2000);
  w.ins("setc");
  w.ins("return");
  w.entry("pr@cc", "bsf " + bpf + ",0");
  w.ins("sublw 254");
  w.ins("skpnz");
  w.ins("goto pr@ex");
  w.ins("bsf " + p.rs_pin());

  // The send: entered at pr@sd with BPF bit 0 set a whole byte, at pr@lp
  // (bit 0 clear) one strobe.
  if (p.four_bit) {
    if (p.low_nibble) w.entry("pr@sd", "swapf " + pp3 + ",f");
    else w.label("pr@sd");
    w.ins("btfss " + bpf + ",0");
    w.entry("pr@lp", "bcf " + bpf + ",0");
    w.ins("bsf " + p.en_pin());
    w.ins("movlw " + dec(keep));
    w.ins("andwf " + p.dt + ",f");
    w.ins("movfw " + pp3);
    w.ins("andlw " + dec(data));
    w.ins("iorwf " + p.dt + ",f");
    strobe_width(w, true);
    w.ins("bcf " + p.en_pin());
    w.ins("swapf " + pp3 + ",f");
    strobe_width(w, true);
    w.ins("btfsc " + bpf + ",0");
    w.ins("bra pr@lp");
  } else {
    w.label("pr@sd");
    w.entry("pr@lp", "bsf " + p.en_pin());
    w.ins("movfw " + pp3);
    w.ins("movwf " + p.dt);
    strobe_width(w, false);
    w.ins("bcf " + bpf + ",0");
    w.ins("bcf " + p.en_pin());
  }
  w.ins("movlw 50");
  w.ins("call dl@us");
  w.ins("setc");
  w.entry("pr@ex", "movfw " + pp3h);
  w.ins("goto i@nt");
}

}  // namespace kestra
