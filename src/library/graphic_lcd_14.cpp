// The graphic LCD routines of the 14-bit library: a 128 x 64 display of two
// controllers (KS0108 commands), each driving 64 columns by 8 pages,
// selected by CS1 (columns 0 to 63) and CS2 (64 to 127). The controllers'
// busy flag paces every command; characters are 6 x 8 cells drawn from a
// font in an I2C EEPROM or in the program's FONT table.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

struct Pins {
  std::string en, rs, rw, cs1, cs2, dt;
};

Pins pins(const Writer14& w) {
  const auto& s = w.ctx.settings;
  auto pin = [](const std::string& port, uint32_t bit) { return port + "," + dec(bit); };
  return {pin(s.Lcd_En_Port, s.Lcd_En_Bit),   pin(s.Lcd_Rs_Port, s.Lcd_Rs_Bit),
          pin(s.Lcd_Rw_Port, s.Lcd_Rw_Bit),   pin(s.Lcd_Cs1_Port, s.Lcd_Cs1_Bit),
          pin(s.Lcd_Cs2_Port, s.Lcd_Cs2_Bit), s.Lcd_Dt_Port};
}

// One instruction of two cycles that does nothing.
const char* kSkipNext = "goto $ + 1";

// The two chip selects written one after the other: when both lie on one
// port, the second write waits for the first to settle.
bool same_cs_port(Writer14& w) {
  const auto& s = w.ctx.settings;
  return w.address_of(s.Lcd_Cs1_Port) == w.address_of(s.Lcd_Cs2_Port);
}
std::string cs_pause(const Writer14& w) { return w.ctx.dev.Xtal_Mhz == 4 ? "nop" : kSkipNext; }

// CS1 and CS2 driven to the levels that select (true) or not: active low,
// or high with GLCD_CS_INVERT.
void chip_selects(Writer14& w, bool cs1, bool cs2, bool pause, const std::string& label = "") {
  const Pins p = pins(w);
  const bool inverted = w.ctx.settings.Glcd_Cs_Invert != 0;
  auto level = [&](bool selected, const std::string& pin) {
    return std::string(selected != inverted ? "bcf " : "bsf ") + pin;
  };
  if (label.empty()) w.ins(level(cs1, p.cs1));
  else w.entry(label, level(cs1, p.cs1));
  if (pause && same_cs_port(w)) w.ins(cs_pause(w));
  w.ins(level(cs2, p.cs2));
}

// A wait of `us` microseconds: none (one two-cycle line), dl@us, or dlus@w
// with the high byte in PP0H.
void delay(Writer14& w, uint32_t us) {
  if (us == 0) {
    w.ins(w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : kSkipNext);
    return;
  }
  w.need.Need_DELAYUS = 1;
  if (us < 256) {
    w.ins("movlw " + dec(us));
    w.ins("call dl@us");
    return;
  }
  w.ins("movlw " + dec(us >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(us & 255));
  w.ins("call dlus@w");
}

// A command in W (RS low) after the busy wait.
void command(Writer14& w) {
  w.ins("call read@status");
  w.ins("call tg@l");
}
void command(Writer14& w, uint32_t value) {
  w.ins("movlw " + dec(value));
  command(w);
}
// 184 (set page) or 64 (set column) OR a register.
void command_or(Writer14& w, uint32_t value, const std::string& reg) {
  w.ins("movlw " + dec(value));
  w.ins("iorwf " + reg + ",w");
  command(w);
}

void bank1(Writer14& w, bool on) { w.ins((on ? "bsf " : "bcf ") + w.reg("STATUS") + ",5"); }
void bank2(Writer14& w, bool on) { w.ins((on ? "bsf " : "bcf ") + w.reg("STATUS") + ",6"); }

// The glyph byte in PP2 changed by the effects the program uses: inverse,
// then XOR and OR with the byte on the display.
void effects(Writer14& w) {
  const auto& lib = w.ctx.lib;
  if (!lib.Glcd_Effects_Used) return;
  const std::string pp2 = w.reg("PP2");
  if (lib.Glcd_Inverse_Used) {
    w.ins("btfsc GLCD_FLAG,0");
    w.ins("comf " + pp2 + ",f");
  }
  if (lib.Glcd_Xor_Used) {
    w.ins("btfss GLCD_FLAG,1");
    w.ins("goto $ + 3");
    w.ins("call readbyte@xpos");
    w.ins("xorwf " + pp2 + ",f");
  }
  if (lib.Glcd_Or_Used) {
    w.ins("btfss GLCD_FLAG,2");
    w.ins("goto $ + 3");
    w.ins("call readbyte@xpos");
    w.ins("iorwf " + pp2 + ",f");
  }
}

}  // namespace

void Write_glcd_cls(Writer14& w) {
  const std::string bpf = w.reg("BPF"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  const Pins p = pins(w);
  w.Bpf_Used = true;
  w.entry("glcd@cls", "bcf " + bpf + ",1");
  w.ins("call setup@lcd");
  chip_selects(w, true, true, false);
  command(w, 62);
  w.ins("clrf " + pp6);
  w.entry("gld@l1", "bcf " + p.rs);
  command_or(w, 184, pp6);
  w.ins("clrf " + pp6h);
  w.entry("glcd@l2", "bcf " + p.rs);
  command_or(w, 64, pp6h);
  w.ins("clrw");
  w.ins("call read@status");
  w.ins("bsf " + p.rs);
  w.ins("call tg@l");
  w.ins("incf " + pp6h + ",f");
  w.ins("btfss " + pp6h + ",6");
  w.ins("goto glcd@l2");
  w.ins("incf " + pp6 + ",f");
  w.ins("btfss " + pp6 + ",3");
  w.ins("goto gld@l1");
  w.ins("bcf " + p.rs);
  w.ins("bcf " + bpf + ",1");
  w.ins("call setup@lcd");
  w.ins("goto i@nt");
}

// GEN = text line (page), W = text column of 6 pixels.
void Write_glcd_cur(Writer14& w) {
  const std::string pp6 = w.reg("PP6");
  w.Bpf_Used = true;
  w.entry("glcd_cur", "call setup@lcd");
  w.ins("movwf GLCD_XPOS");
  chip_selects(w, true, true, true);
  w.ins("bsf " + w.reg("BPF") + ",1");
  w.ins("movlw 63");
  w.ins("call tg@l");
  command_or(w, 184, w.reg("GEN"));
  w.ins("movlw 6");
  w.ins("movwf " + pp6);
  w.ins("movfw GLCD_XPOS");
  w.ins("call mul@8x8");
  w.ins("movfw " + pp6);
  w.ins("call check@page");
  w.ins("movlw 127");
  w.ins("andwf " + pp6 + ",w");
  w.ins("movwf GLCD_XPOS");
  w.ins("iorlw 64");
  command(w);
  w.ins("goto i@nt");
}

// W = character: its six glyph bytes at the cursor, which moves on.
void Write_glcd_print(Writer14& w) {
  const auto& s = w.ctx.settings;
  const Pins p = pins(w);
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3h = w.reg("PP3H"),
                    pp6 = w.reg("PP6"), pp6h = w.reg("PP6H"), gen3 = w.reg("GEN3"),
                    gen3h = w.reg("GEN3H");
  w.Bpf_Used = true;
  Graphic_Print_Requests(w.ctx, w.need);
  w.text("LCD_DTPORT = " + s.Lcd_Dt_Port);
  w.text("LCD_DTPIN = " + dec(s.Lcd_Dt_Bit));
  w.text("LCD_RSPORT = " + s.Lcd_Rs_Port);
  w.text("LCD_RSPIN = " + dec(s.Lcd_Rs_Bit));
  w.text("LCD_RWPORT = " + s.Lcd_Rw_Port);
  w.text("LCD_RWPIN = " + dec(s.Lcd_Rw_Bit));
  w.text("LCD_ENPORT = " + s.Lcd_En_Port);
  w.text("LCD_ENPIN = " + dec(s.Lcd_En_Bit));
  w.text("LCD_CS1PORT = " + s.Lcd_Cs1_Port);
  w.text("LCD_CS1PIN = " + dec(s.Lcd_Cs1_Bit));
  w.text("LCD_CS2PORT = " + s.Lcd_Cs2_Port);
  w.text("LCD_CS2PIN = " + dec(s.Lcd_Cs2_Bit));
  w.text("LCD_TYPE = 1");
  w.text("LCD_CS_INVERTED = " + dec(s.Glcd_Cs_Invert != 0 ? 1 : 0));

  w.entry("print", "movwf " + pp3h);
  w.ins("call setup@lcd");
  w.ins("movfw GLCD_XPOS");
  w.ins("call check@page");
  w.ins("movfw " + pp2);
  w.ins("movwf " + gen3);
  w.ins("movfw " + pp2h);
  w.ins("movwf " + gen3h);
  // The glyph's address: 6 x the character, 768 more for each font.
  w.ins("movfw " + pp3h);
  w.ins("movwf " + pp6);
  w.ins("movlw 6");
  w.ins("call mul@8x8");
  if (w.ctx.lib.Glcd_Font_Used) {
    const std::string pp0 = w.reg("PP0");
    w.ins("movfw GLCD_FONT");
    w.ins("movwf " + pp0);
    w.ins("skpnz");
    w.ins("goto $ + 5");
    w.ins("movlw 3");
    w.ins("addwf " + pp6h + ",f");
    w.ins("decfsz " + pp0 + ",f");
    w.ins("goto $ - 3");
  }
  if (s.Internal_Font == 1) {
    // The table's address plus the offset into EEADRH:EEADR (bank 2).
    const std::string eeadr = w.address_of("EEADR"), eeadrh = w.address_of("EEADRH");
    w.ins("movlw low FONT");
    w.ins("addwf " + pp6 + ",f");
    w.ins("movlw high FONT");
    w.ins("skpnc");
    w.ins("addlw 1");
    w.ins("addwf " + pp6h + ",w");
    bank2(w, true);
    w.ins("movwf " + eeadrh);
    bank2(w, false);
    w.ins("movfw " + pp6);
    bank2(w, true);
    w.ins("movwf " + eeadr);
    bank2(w, false);
    w.ins("movlw 6");
    w.ins("movwf " + pp6);
    w.entry("glcd_l2", "call c@read");
    w.ins("movwf " + pp2);
    effects(w);
    w.ins("call lcdwrite");
    bank2(w, true);
    w.ins("incf " + eeadr + ",f");
    w.ins("skpnz");
    w.ins("incf " + eeadrh + ",f");
    bank2(w, false);
    w.ins("decfsz " + pp6 + ",f");
    w.ins("goto glcd_l2");
  } else {
    // One random read of the EEPROM: control byte, address, six bytes.
    const bool hardware = Glcd_Font_On_Hardware_Bus(w.ctx);
    const std::string out = hardware ? "hbusout" : "busout", in = hardware ? "hbusin" : "busin";
    w.ins("movlw " + dec(161 + 2 * s.Font_Addr));
    w.ins("call " + out);
    w.ins("movfw " + pp6h);
    w.ins("call " + out);
    w.ins("movfw " + pp6);
    w.ins("call " + out);
    w.ins("movlw 5");
    w.ins("movwf " + pp6);
    w.entry("glcd@l1", "call " + in);
    w.ins("movwf " + pp2);
    effects(w);
    w.ins("call lcdwrite");
    w.ins("decfsz " + pp6 + ",f");
    w.ins("goto glcd@l1");
    w.ins("call " + in + "2");
    w.ins("movwf " + pp2);
    effects(w);
    w.ins("call lcdwrite");
  }
  chip_selects(w, false, false, true);
  w.ins("movfw " + gen3);
  w.ins("movwf " + pp2);
  w.ins("movfw " + gen3h);
  w.ins("movwf " + pp2h);
  w.entry("lcd_done", "movfw " + pp3h);
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");

  // PP2 at the cursor's column, then the column one on, wrapping at 128
  // within the page.
  w.entry("lcdwrite", "movfw " + pp2);
  w.ins("bcf " + p.rs);
  w.ins("call read@status");
  w.ins("bsf " + p.rs);
  w.ins("call tg@l");
  w.ins("incf GLCD_XPOS,f");
  w.ins("movlw 128");
  w.ins("subwf GLCD_XPOS,w");
  w.ins("skpnc");
  w.ins("clrf GLCD_XPOS");
  w.ins("movfw GLCD_XPOS");
  w.ins("call check@page");
  w.ins("bcf " + p.rs);
  w.ins("movlw 64");
  w.ins("iorwf GLCD_XPOS,w");
  w.ins("call read@status");
  w.ins("goto tg@l");
}

// GEN = pixel row, W = pixel column; BPF bit 2 tells PLOT from UNPLOT.
void Write_lcd_plot(Writer14& w) {
  const std::string bpf = w.reg("BPF"), gen = w.reg("GEN"), pp4h = w.reg("PP4H"),
                    pp5 = w.reg("PP5");
  const Pins p = pins(w);
  w.Bpf_Used = true;
  w.entry("lcd@plot", "bsf " + bpf + ",2");
  w.ins("goto $ + 2");
  w.entry("lcd@unplot", "bcf " + bpf + ",2");
  w.ins("call setup@lcd");
  w.ins("call getbit@pos");
  // The mask: 1 rotated left by the row within the page.
  w.ins("clrf " + pp4h);
  w.ins("incf " + gen + ",f");
  w.ins("setc");
  w.ins("rlf " + pp4h + ",f");
  w.ins("decfsz " + gen + ",f");
  w.ins("goto $ - 2");
  w.ins("movfw " + pp4h);
  w.ins("btfss " + bpf + ",2");
  w.ins("goto $ + 3");
  w.ins("iorwf " + pp5 + ",w");
  w.ins("goto $ + 3");
  w.ins("xorlw 255");
  w.ins("andwf " + pp5 + ",w");
  w.ins("bcf " + p.rs);
  w.ins("call read@status");
  w.ins("bsf " + p.rs);
  w.ins("call tg@l");
  w.ins("goto i@nt");
}

// W = PP7 = the pixel at row GEN, column W: 1 set, 0 clear.
void Write_p_xl(Writer14& w) {
  const std::string gen = w.reg("GEN"), pp5 = w.reg("PP5");
  w.entry("p@xl", "call setup@lcd");
  w.ins("call getbit@pos");
  w.ins("incf " + gen + ",f");
  w.ins("clrc");
  w.ins("rrf " + pp5 + ",f");
  w.ins("decfsz " + gen + ",f");
  w.ins("goto $ - 3");
  w.ins("clrw");
  w.ins("skpnc");
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// W = PP5 = the display byte holding the pixel at row GEN, column W; GEN
// left as the row within the page, PP4 the page, PP3H the column.
void Write_getbit_pos(Writer14& w) {
  const std::string gen = w.reg("GEN"), pp3h = w.reg("PP3H"), pp4 = w.reg("PP4");
  w.entry("getbit@pos", "movwf " + pp3h);
  w.ins("call check@page");
  w.ins("clrc");
  w.ins("rrf " + gen + ",w");
  w.ins("movwf " + pp4);
  for (int i = 0; i < 2; ++i) {
    w.ins("clrc");
    w.ins("rrf " + pp4 + ",f");
  }
  w.ins("movlw 7");
  w.ins("andwf " + gen + ",f");
  command_or(w, 184, pp4);
  command_or(w, 64, pp3h);
  w.ins("movfw " + pp3h);
  w.ins("goto read@Byte");
}

// GEN = page, W = column: W = PP7 = the display byte there.
void Write_glcd_g(Writer14& w) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("glcd@g", "call setup@lcd");
  w.ins("movwf " + pp3h);
  w.ins("call check@page");
  command_or(w, 184, w.reg("GEN"));
  command_or(w, 64, pp3h);
  w.ins("movfw " + pp3h);
  w.ins("call read@Byte");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// GEN = page, GENH = column, W = byte: written there, GENH one on.
void Write_glcd_p(Writer14& w) {
  const std::string genh = w.reg("GENH"), pp4 = w.reg("PP4");
  const Pins p = pins(w);
  w.entry("glcd@p", "call setup@lcd");
  w.ins("movwf " + pp4);
  w.ins("movfw " + genh);
  w.ins("call check@page");
  command(w, 63);
  command_or(w, 184, w.reg("GEN"));
  command_or(w, 64, genh);
  w.ins("movfw " + pp4);
  w.ins("call read@status");
  w.ins("bsf " + p.rs);
  w.ins("call tg@l");
  w.ins("incf " + genh + ",f");
  w.ins("goto i@nt");
}

// W = column on the selected page and half: W = PP5 = the byte there, the
// column set back to it. The first read after an address is a dummy.
void Write_read_byte(Writer14& w) {
  const std::string pp5 = w.reg("PP5"), pp5h = w.reg("PP5H"), dt = w.ctx.settings.Lcd_Dt_Port;
  const Pins p = pins(w);
  if (w.ctx.lib.Glcd_Effects_Used) w.entry("readByte@Xpos", "movfw GLCD_XPOS");
  w.entry("read@Byte", "movwf " + pp5h);
  w.ins("call read@it");
  command_or(w, 64, pp5h);
  w.ins("call read@it");
  command_or(w, 64, pp5h);
  w.ins("bsf " + p.rs);
  w.ins("movfw " + pp5);
  w.ins("return");

  w.entry("read@it", "call read@status");
  w.ins("bsf " + p.rs);
  w.ins("bsf " + p.rw);
  bank1(w, true);
  w.ins("clrf " + dt);
  w.ins("decf " + dt + ",f");
  bank1(w, false);
  w.ins("bsf " + p.en);
  delay(w, w.ctx.settings.Glcd_Read_Delay);
  w.ins("movfw " + dt);
  w.ins("movwf " + pp5);
  w.ins("bcf " + p.en);
  bank1(w, true);
  w.ins("clrf " + dt);
  bank1(w, false);
  w.ins("bcf " + p.rw);
  w.ins("bcf " + p.rs);
  w.ins("return");
}

// On the first call the pins and the display are set up; W is kept and
// RS left low. BPF bit 1 tells the first call, so the start-up code clears
// BPF whichever routine brought set-up in (PIXEL, LCDREAD and LCDWRITE too).
void Write_setup_lcd(Writer14& w) {
  const std::string bpf = w.reg("BPF"), pp5h = w.reg("PP5H");
  const Pins p = pins(w);
  w.Bpf_Used = true;
  if (w.ctx.settings.Watchdog_Enabled != 0) {
    w.entry("setup@lcd", "clrwdt");
    w.ins("movwf " + pp5h);
  } else {
    w.entry("setup@lcd", "movwf " + pp5h);
  }
  w.ins("btfsc " + bpf + ",1");
  w.ins("goto skp@gcsin");
  bank1(w, true);
  for (const std::string* pin : {&p.en, &p.rs, &p.rw, &p.cs1, &p.cs2}) w.ins("bcf " + *pin);
  w.ins("clrf " + p.dt);
  bank1(w, false);
  w.ins("bsf " + bpf + ",1");
  w.ins("bcf " + p.en);
  w.ins("bcf " + p.rw);
  w.ins("bcf " + p.rs);
  w.ins("clrf GLCD_XPOS");
  for (uint32_t c : {184u, 64u, 192u, 63u}) command(w, c);
  w.entry("skp@gcsin", "bcf " + p.rs);
  w.ins("movfw " + pp5h);
  w.ins("return");
}

// W = pixel column: its half selected, GPR = the column.
void Write_check_page(Writer14& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("check@page", "movwf " + gpr);
  w.ins("movlw 64");
  w.ins("subwf " + gpr + ",w");
  w.ins("skpnc");
  w.ins("goto skp@gchk");
  chip_selects(w, true, false, true);
  w.ins("return");
  chip_selects(w, false, true, true, "skp@gchk");
  w.ins("return");
}

// W onto the data port with one enable pulse.
void Write_tg_l(Writer14& w) {
  const Pins p = pins(w);
  w.entry("tg@l", "bsf " + p.en);
  w.ins("movwf " + p.dt);
  delay(w, w.ctx.settings.Glcd_Strobe_Delay);
  w.ins("bcf " + p.en);
  w.ins("return");
}

// Polls the selected controller's busy flag (data bit 7, read with RW
// high) at most 256 times; W is kept, the data port left an output with
// its latch cleared.
void Write_read_status(Writer14& w) {
  const Pins p = pins(w);
  const std::string pp0 = w.reg("PP0");
  w.entry("read@status", "bsf " + p.rw);
  bank1(w, true);
  w.ins("clrf " + p.dt);
  w.ins("decf " + p.dt + ",f");
  bank1(w, false);
  w.ins("clrf " + pp0);
  w.entry("r@slp1", "bsf " + p.en);
  w.ins(w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : kSkipNext);
  w.ins("bcf " + p.en);
  if (w.ctx.dev.Xtal_Mhz >= 10) w.ins(kSkipNext);
  w.ins("btfss " + p.dt + ",7");
  w.ins("goto $ + 3");
  w.ins("incfsz " + pp0 + ",f");
  w.ins("goto r@slp1");
  bank1(w, true);
  w.ins("clrf " + p.dt);
  bank1(w, false);
  w.ins("clrf " + p.dt);
  w.ins("bcf " + p.rw);
  w.ins("return");
}

}  // namespace kestra
