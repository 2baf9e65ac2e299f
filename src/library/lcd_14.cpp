// The alphanumeric LCD routines of the 14-bit library, for an HD44780
// controller on EN, RS and four or eight data lines, without a read line:
// the display is paced by fixed waits. The small blocks send their bytes
// through ch@snd, so serial LCDs get the same command sequences.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

std::string pin(const std::string& port, uint32_t bit) { return port + "," + dec(bit); }

// A wait of hi * 256 + lo microseconds.
void wait_us(Writer14& w, uint32_t hi, uint32_t lo) {
  if (hi) {
    w.ins("movlw " + dec(hi));
    w.ins("movwf " + w.reg("PP0H"));
  } else {
    w.ins("clrf " + w.reg("PP0H"));
  }
  w.ins("movlw " + dec(lo));
  w.ins("call dlus@w");
}

// BPFH := 128 in two instructions.
void select_lcd(Writer14& w, const std::string& label) {
  w.entry(label, "clrf " + w.reg("BPFH"));
  w.ins("bsf " + w.reg("BPFH") + ",7");
}

}  // namespace

void Write_lcd_cls(Writer14& w) {
  w.entry("lcd@cls", "movlw 128");
  w.ins("movwf " + w.reg("BPFH"));
  w.entry("cls", "movlw 254");
  w.ins("call ch@snd");
  w.ins("movlw 1");
  w.ins("call ch@snd");
  w.ins("movlw 117");
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw 48");
  w.ins("goto dlus@w");
}

// GEN = line, W = column; column 0 counts as column 1.
void Write_lcd_cur(Writer14& w) {
  const std::string gen = w.reg("GEN"), pp5 = w.reg("PP5");
  select_lcd(w, "lcd@cur");
  w.entry("cursor", "movwf " + pp5);
  w.ins("movf " + pp5 + ",f");
  w.ins("skpz");
  w.ins("decf " + pp5 + ",f");
  if (w.ctx.settings.Lcd_Lines > 2) {
    w.ins("movlw 254");
    w.ins("call ch@snd");
    // Line starts 128, 192, 148, 212 from the bits of the line number.
    w.ins("movlw 128");
    w.ins("btfsc " + gen + ",1");
    w.ins("movlw 192");
    w.ins("btfsc " + gen + ",1");
    w.ins("btfss " + gen + ",0");
    w.ins("goto $ + 2");
    w.ins("movlw 148");
    w.ins("btfsc " + gen + ",2");
    w.ins("movlw 212");
    w.ins("movwf " + gen);
    w.ins("addwf " + pp5 + ",w");
    w.ins("goto ch@snd");
    return;
  }
  // Lines 1 and 2: bit 1 of the line rotated into bit 7, plus 64.
  w.ins("clrc");
  for (int i = 0; i < 3; ++i) w.ins("rrf " + gen + ",f");
  w.ins("movfw " + gen);
  w.ins("andlw 192");
  w.ins("addlw 64");
  w.ins("addwf " + pp5 + ",f");
  w.ins("movlw 254");
  w.ins("call ch@snd");
  w.ins("movfw " + pp5);
  w.ins("goto ch@snd");
}

void Write_lcd_crs(Writer14& w) {
  const std::string pp5 = w.reg("PP5");
  select_lcd(w, "lcd@crs");
  w.entry("curs@", "movwf " + pp5);
  w.ins("movlw 254");
  w.ins("call ch@snd");
  w.ins("movfw " + pp5);
  w.ins("goto ch@snd");
}

// One character, or a command after a 254. The first call after reset
// initialises the display; BPF bit 1 remembers that it has been.
void Write_print(Writer14& w) {
  const auto& s = w.ctx.settings;
  const bool four = s.Lcd_Interface != 8;
  const bool low_nibble = s.Lcd_Dt_Bit == 0;  // 4-bit data on bits 0 to 3
  const std::string bpf = w.reg("BPF"), status = w.reg("STATUS"), pp3 = w.reg("PP3"),
                    pp3h = w.reg("PP3H");
  const std::string en = pin(s.Lcd_En_Port, s.Lcd_En_Bit), rs = pin(s.Lcd_Rs_Port, s.Lcd_Rs_Bit);
  const std::string dt = s.Lcd_Dt_Port;
  w.Bpf_Used = true;

  w.text("LCD_DTPORT = " + dt);
  w.text("LCD_DTPIN = " + dec(s.Lcd_Dt_Bit));
  w.text("LCD_RSPORT = " + s.Lcd_Rs_Port);
  w.text("LCD_RSPIN = " + dec(s.Lcd_Rs_Bit));
  w.text("LCD_ENPORT = " + s.Lcd_En_Port);
  w.text("LCD_ENPIN = " + dec(s.Lcd_En_Bit));
  w.text("LCD_INTERFACE = " + dec(four ? 4 : 8));
  w.text("LCD_LINES = " + dec(s.Lcd_Lines));
  w.text("LCD_TYPE = 0");

  // The pins are made outputs on every call.
  w.entry("print", "movwf " + pp3h);
  w.ins("bcf " + en);
  w.ins("bcf " + rs);
  w.ins("bsf " + status + ",5");
  w.ins("bcf " + en);
  w.ins("bcf " + rs);
  if (four) {
    w.ins(low_nibble ? "movlw 240" : "movlw 15");
    w.ins("andwf " + dt + ",f");
  } else {
    w.ins("clrf " + dt);
  }
  w.ins("bcf " + status + ",5");
  w.ins("movfw " + pp3h);
  w.ins("btfsc " + bpf + ",1");
  w.ins("goto prt@1");

  // Power-on reset sequence: three 0x33 steps, then 4-bit mode when asked;
  // each step is one nibble (one byte at 8 bits) sent at pr@lp.
  wait_us(w, 62, 128);
  w.ins("movlw 51");
  w.ins("movwf " + pp3);
  w.ins("call pr@lp");
  wait_us(w, 19, 136);
  w.ins("call pr@lp");
  wait_us(w, 0, 100);
  w.ins("call pr@lp");
  wait_us(w, 0, 100);
  if (four) {
    w.ins("movlw 34");
    w.ins("movwf " + pp3);
    w.ins("call pr@lp");
  }
  const uint32_t function_set = (four ? 32 : 48) + (s.Lcd_Lines == 1 ? 0 : 8);
  for (uint32_t command : {function_set, 12u, 6u}) {
    w.ins("movlw " + dec(command));
    w.ins("call prt@c");
  }
  w.ins("bsf " + bpf + ",1");
  w.ins("movfw " + pp3h);
  w.ins("goto prt@1");

  w.entry("prt@c", "bsf " + bpf + ",0");
  w.entry("prt@1", "movwf " + pp3);
  w.ins("btfss " + bpf + ",0");
  w.ins("goto $ + 12");
  // A command: clear and home (3 or less) need a longer wait.
  w.ins("bcf " + rs);
  w.ins("sublw 3");
  w.ins("skpc");
  w.ins("goto prt@s");
  w.ins("call prt@s");
  w.ins("movlw 5");
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw 220");
  w.ins("call dlus@w");
  w.ins("setc");
  w.ins("return");
  // Data; a 254 leaves BPF bit 0 set, so the next byte is a command.
  w.ins("bsf " + bpf + ",0");
  w.ins("xorlw 254");
  w.ins("skpnz");
  w.ins("goto pr@ex");
  w.ins("bsf " + rs);

  if (four) {
    // The high nibble goes first: bits 0 to 3 carry it after a swap. With
    // BPF bit 0 set the loop runs twice, entered at pr@lp once.
    if (low_nibble) w.entry("prt@s", "swapf " + pp3 + ",f"), w.ins("btfss " + bpf + ",0");
    else w.entry("prt@s", "btfss " + bpf + ",0");
    w.entry("pr@lp", "bcf " + bpf + ",0");
    w.ins("bsf " + en);
    w.ins(low_nibble ? "movlw 240" : "movlw 15");
    w.ins("andwf " + dt + ",f");
    w.ins("movfw " + pp3);
    w.ins(low_nibble ? "andlw 15" : "andlw 240");
    w.ins("iorwf " + dt + ",f");
    w.ins("bcf " + en);
    w.ins("swapf " + pp3 + ",f");
    w.ins("btfsc " + bpf + ",0");
    w.ins("goto pr@lp");
  } else {
    w.label("prt@s");
    w.entry("pr@lp", "bsf " + en);
    w.ins("movfw " + pp3);
    w.ins("movwf " + dt);
    if (w.ctx.dev.Xtal_Mhz > 12) w.ins(Fill_14(w));
    w.ins("bcf " + bpf + ",0");
    w.ins("bcf " + en);
  }
  wait_us(w, 0, 50);
  w.entry("pr@ex", "movfw " + pp3h);
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
}

}  // namespace kestra
