// PRINT of the 16-bit library on an alphanumeric LCD, and the LCD clear and
// cursor sequences: the byte in W to the display, which the first call
// initialises (BPF bit 1 set after). The byte 254 makes the next byte a
// command (BPF bit 0). The display is never read: fixed delays stand for
// its busy time.
#include <string>

#include "library/lcd/lcd_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"

namespace kestra {

namespace {

struct LcdPins {
  std::string dt, rs, en;  // decimal port addresses
  uint32_t rs_bit, en_bit;
  bool four_bit, low_nibble;
  std::string rs_pin() const { return rs + "," + dec(rs_bit); }
  std::string en_pin() const { return en + "," + dec(en_bit); }
};

// A port's direction register (the port as its decimal address, or by
// name where the variable table does not hold it).
std::string direction_register(Writer18& w, const std::string& port) {
  return w.direction_of(port).reg;
}
std::string lcd_direction_bit(Writer18& w, const std::string& port, uint32_t bit) {
  return direction_register(w, port) + "," + dec(bit);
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
  Lcd_Settings_Text(w, s.Lcd_Interface, true);
  // The mask that keeps the port's other four bits.
  const uint32_t keep = p.low_nibble ? 240 : 15;

  w.entry("print", "movwf " + pp3h);
  w.ins("bcf " + p.en_pin());
  w.ins("bcf " + p.rs_pin());
  w.ins("bcf " + lcd_direction_bit(w, p.en, p.en_bit));
  w.ins("bcf " + lcd_direction_bit(w, p.rs, p.rs_bit));
  const std::string dt_dir = direction_register(w, p.dt);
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
  Lcd_Power_On(w, {"pr@lp", "pr@cm", "prt@1", 15000, false});

  w.entry("pr@cm", "bsf " + bpf + ",0");
  w.entry("prt@1", "movwf " + pp3);
  w.ins("btfss " + bpf + ",0");
  w.ins("bra pr@cc");
  // A command: 0 to 3 (clear, home) take 2 ms more.
  Lcd_Command(w, p.rs_pin(), "pr@sd", 2000);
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
    Lcd_Nibble_Strobe(w, "pr@lp", p.en_pin(), p.dt, p.low_nibble,
                      [&] { strobe_width(w, true); });
  } else {
    w.label("pr@sd");
    Lcd_Byte_Strobe(w, "pr@lp", p.en_pin(), p.dt, [&] { strobe_width(w, false); });
  }
  w.ins("movlw 50");
  w.ins("call dl@us");
  w.ins("setc");
  w.entry("pr@ex", "movfw " + pp3h);
  w.ins("goto i@nt");
}

}  // namespace kestra

namespace kestra {

namespace {

void send_18(Writer18& w, const std::string& value) {
  w.ins("movlw " + value);
  w.ins("call ch@snd");
}

// BPFH = 128: the LCD sink of ch@snd.
void select_lcd_18(Writer18& w, const std::string& label) {
  w.entry(label, "clrf " + w.reg("BPFH"));
  w.ins("bsf " + w.reg("BPFH") + ",7");
}

}  // namespace

// 254, 1, then 30000 microseconds (117 * 256 + 48).
void Write_lcd_cls_18(Writer18& w) {
  w.entry("lcd@cls", "movlw 128");
  w.ins("movwf " + w.reg("BPFH"));
  w.entry("cls", "movlw 254");
  w.ins("call ch@snd");
  send_18(w, "1");
  w.ins("movlw 117");
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw 48");
  w.ins("goto dlus@w");
}

// GEN = line, W = column (both from 1; 0 counts as 1). Two lines: 128 +
// 64 * (line - 1) + column - 1; four lines: the line's base from a table
// of compares, line 0 taking line 1's.
void Write_lcd_cur_18(Writer18& w) {
  const std::string pp5 = w.reg("PP5"), gen = w.reg("GEN");
  select_lcd_18(w, "lcd@cur");
  w.entry("cursor", "movwf " + pp5);
  w.ins("movf " + pp5 + ",f");
  w.ins("skpz");
  w.ins("decf " + pp5 + ",f");
  if (w.ctx.settings.Lcd_Lines <= 2) {
    w.ins("movlw 64");
    w.ins("mulwf " + gen);
    w.ins("movfw " + w.reg("PRODL"));
    w.ins("addlw 64");
    w.ins("addwf " + pp5 + ",f");
    send_18(w, "254");
    w.ins("movfw " + pp5);
    w.ins("goto ch@snd");
    return;
  }
  send_18(w, "254");
  for (auto [line, base] : {std::pair{2, 192}, std::pair{3, 148}, std::pair{4, 212}}) {
    w.ins("movfw " + gen);
    w.ins("xorlw " + std::to_string(line));
    w.ins("movlw " + std::to_string(base));
    w.ins("bz ld@gen");
  }
  w.ins("movlw 128");
  w.entry("ld@gen", "movwf " + gen);
  w.ins("movfw " + pp5);
  w.ins("addwf " + gen + ",w");
  w.ins("goto ch@snd");
}

void Write_lcd_crs_18(Writer18& w) {
  const std::string pp5 = w.reg("PP5");
  select_lcd_18(w, "lcd@crs");
  w.entry("curs@", "movwf " + pp5);
  send_18(w, "254");
  w.ins("movfw " + pp5);
  w.ins("goto ch@snd");
}

}  // namespace kestra
