// The alphanumeric LCD routines of the 14-bit library, for an HD44780
// controller on EN, RS and four or eight data lines, without a read line:
// the display is paced by fixed waits. The small blocks send their bytes
// through ch@snd, so serial LCDs get the same command sequences.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/lcd/lcd_steps.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {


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
  Lcd_Wait_Us(w, 30000, "goto");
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
  const std::string bpf = w.reg("BPF"), pp3 = w.reg("PP3"), pp3h = w.reg("PP3H");
  const std::string en = Bit_Operand(s.Lcd_En_Port, s.Lcd_En_Bit), rs = Bit_Operand(s.Lcd_Rs_Port, s.Lcd_Rs_Bit);
  const std::string dt = s.Lcd_Dt_Port;
  w.Bpf_Used = true;

  Lcd_Settings_Text(w, four ? 4 : 8, true);

  // The pins are made outputs on every call.
  w.entry("print", "movwf " + pp3h);
  w.ins("bcf " + en);
  w.ins("bcf " + rs);
  // Each direction register in its bank (bank 1 for them all on most parts).
  int bank = 0;
  auto direction = [&](const std::string& port) {
    const RoutineWriter::Direction d = w.direction_of(port);
    w.select_bank(bank, d.bank);
    return d.reg;
  };
  w.ins("bcf " + Bit_Operand(direction(s.Lcd_En_Port), s.Lcd_En_Bit));
  w.ins("bcf " + Bit_Operand(direction(s.Lcd_Rs_Port), s.Lcd_Rs_Bit));
  const std::string dt_direction = direction(dt);
  if (four) {
    w.ins(low_nibble ? "movlw 240" : "movlw 15");
    w.ins("andwf " + dt_direction + ",f");
  } else {
    w.ins("clrf " + dt_direction);
  }
  w.select_bank(bank, 0);
  w.ins("movfw " + pp3h);
  w.ins("btfsc " + bpf + ",1");
  w.ins("goto prt@1");

  // Power-on reset sequence: three 0x33 steps, then 4-bit mode when asked;
  // each step is one nibble (one byte at 8 bits) sent at pr@lp.
  Lcd_Power_On(w, {"pr@lp", "prt@c", "prt@1", 16000, true});

  w.entry("prt@c", "bsf " + bpf + ",0");
  w.entry("prt@1", "movwf " + pp3);
  w.ins("btfss " + bpf + ",0");
  w.ins("goto $ + 12");
  // A command: clear and home (3 or less) need a longer wait.
  Lcd_Command(w, rs, "prt@s", 1500);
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
    Lcd_Nibble_Strobe(w, "pr@lp", en, dt, low_nibble, [] {});
  } else {
    w.label("prt@s");
    Lcd_Byte_Strobe(w, "pr@lp", en, dt, [&] {
      if (w.ctx.dev.Xtal_Mhz > 12) w.ins(Fill_14(w));
    });
  }
  Lcd_Wait_Us(w, 50);
  w.entry("pr@ex", "movfw " + pp3h);
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
}

}  // namespace kestra
