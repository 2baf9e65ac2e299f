// The graphic LCD routines of the 16-bit library: a 128 x 64 display of two
// controllers (KS0108 commands), each 64 columns by 8 pages, selected by
// CS1 (columns 0 to 63) and CS2 (64 to 127). The busy flag paces every
// command; characters are 6 x 8 cells from a font in an I2C EEPROM or in
// the program's FONT table. Ports are written by name, a direction
// register as its port + 18.
#include <string>

#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/writer_18.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

struct Pin {
  std::string port;
  uint32_t bit;
  std::string at() const { return port + "," + dec(bit); }
  std::string direction() const { return port + " + 18," + dec(bit); }
};

struct Pins {
  Pin en, rs, rw, cs1, cs2;
  std::string dt;
  std::string dt_direction() const { return dt + " + 18"; }
};

Pins pins(const Writer18& w) {
  const auto& s = w.ctx.settings;
  return {{s.Lcd_En_Port, s.Lcd_En_Bit},   {s.Lcd_Rs_Port, s.Lcd_Rs_Bit},
          {s.Lcd_Rw_Port, s.Lcd_Rw_Bit},   {s.Lcd_Cs1_Port, s.Lcd_Cs1_Bit},
          {s.Lcd_Cs2_Port, s.Lcd_Cs2_Bit}, s.Lcd_Dt_Port};
}

const char* kSkipNext = "bra $ + 2";  // two cycles that do nothing

bool same_cs_port(Writer18& w) {
  const auto& s = w.ctx.settings;
  return w.address_of(s.Lcd_Cs1_Port) == w.address_of(s.Lcd_Cs2_Port);
}
std::string cs_pause(const Writer18& w) { return w.ctx.dev.Xtal_Mhz == 4 ? "nop" : kSkipNext; }

// CS1 and CS2 driven to the levels that select (true) or not: active low,
// or high with GLCD_CS_INVERT. `pause`: a settling line between two writes
// of one port.
enum class Pause : uint8_t { None, Between, BetweenAndAfter };
void chip_selects(Writer18& w, bool cs1, bool cs2, Pause pause, const std::string& label = "") {
  const Pins p = pins(w);
  const bool inverted = w.ctx.settings.Glcd_Cs_Invert != 0;
  auto level = [&](bool selected, const Pin& pin) {
    return std::string(selected != inverted ? "bcf " : "bsf ") + pin.at();
  };
  const bool settle = pause != Pause::None && same_cs_port(w);
  if (label.empty()) w.ins(level(cs1, p.cs1));
  else w.entry(label, level(cs1, p.cs1));
  if (settle) w.ins(cs_pause(w));
  w.ins(level(cs2, p.cs2));
  if (settle && pause == Pause::BetweenAndAfter) w.ins(cs_pause(w));
}

// A wait of `us` microseconds: none (one two-cycle line), dl@us, or dlus@w
// with the high byte in PP0H.
void delay(Writer18& w, uint32_t us) {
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

// The command in W after the busy wait.
void command(Writer18& w) {
  w.ins("rcall read@status");
  w.ins("rcall tg@l");
}
void command(Writer18& w, const std::string& value) {
  w.ins("movlw " + value);
  command(w);
}
void command_or(Writer18& w, const std::string& value, const std::string& reg) {
  w.ins("movlw " + value);
  w.ins("iorwf " + reg + ",w");
  command(w);
}

const char* kSetPage = "10111000b";
const char* kSetColumn = "01000000b";

// The glyph byte in PP2 changed by the effects the program uses; `far`:
// the display read is a two-word call.
void effects(Writer18& w, bool far) {
  const auto& lib = w.ctx.lib;
  if (!lib.Glcd_Effects_Used) return;
  const std::string pp2 = w.reg("PP2");
  const std::string read = far ? "call readbyte@xpos" : "rcall readbyte@xpos";
  const std::string skip = far ? "bra $ + 8" : "bra $ + 6";
  if (lib.Glcd_Inverse_Used) {
    w.ins("btfsc GLCD_FLAG,0");
    w.ins("comf " + pp2 + ",f");
  }
  if (lib.Glcd_Xor_Used) {
    w.ins("btfss GLCD_FLAG,1");
    w.ins(skip);
    w.ins(read);
    w.ins("xorwf " + pp2 + ",f");
  }
  if (lib.Glcd_Or_Used) {
    w.ins("btfss GLCD_FLAG,2");
    w.ins(skip);
    w.ins(read);
    w.ins("iorwf " + pp2 + ",f");
  }
}

}  // namespace

// W = character: its six glyph bytes at the cursor, which moves on.
void Write_glcd_print_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const Pins p = pins(w);
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3h = w.reg("PP3H"),
                    pp6 = w.reg("PP6"), gen3 = w.reg("GEN3"), gen3h = w.reg("GEN3H");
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
  w.entry("glcd@flp", "movfw GLCD_XPOS");
  w.ins("call check@page");
  w.ins("movff " + pp2 + "," + gen3);
  w.ins("movff " + pp2h + "," + gen3h);
  // The glyph's offset: 6 x the character, 768 more for each font.
  w.ins("movlw 6");
  w.ins("mulwf " + pp3h);
  if (w.ctx.lib.Glcd_Font_Used) {
    const std::string pp0 = w.reg("PP0");
    w.ins("movfw GLCD_FONT");
    w.ins("movwf " + pp0);
    w.ins("bz $ + 10");
    w.ins("movlw 3");
    w.ins("addwf PRODH,f");
    w.ins("decfsz " + pp0 + ",f");
    w.ins("bra $ - 6");
  }
  if (s.Internal_Font == 1) {
    w.ins("movlw low FONT");
    w.ins("addwf PRODL,w");
    w.ins("movwf TBLPTRL");
    w.ins("movlw high FONT");
    w.ins("skpnc");
    w.ins("addlw 1");
    w.ins("addwf PRODH,w");
    w.ins("movwf TBLPTRH");
    w.ins("movlw 6");
    w.ins("movwf " + pp6);
    w.entry("glcd_l2", "call c@read");
    w.ins("movwf " + pp2);
    effects(w, true);
    w.entry("mr@sk1", "call lcdwrite");
    w.ins("decfsz " + pp6 + ",f");
    w.ins("bra glcd_l2");
  } else {
    // One random read of the EEPROM: control byte, address, six bytes.
    const bool hardware = Glcd_Font_On_Hardware_Bus(w.ctx);
    const std::string out = hardware ? "hbusout" : "busout", in = hardware ? "hbusin" : "busin";
    w.ins("movlw " + dec(161 + 2 * s.Font_Addr));
    w.ins("call " + out);
    w.ins("movfw PRODH");
    w.ins("call " + out);
    w.ins("movfw PRODL");
    w.ins("call " + out);
    w.ins("movlw 5");
    w.ins("movwf " + pp6);
    w.entry("glcd@l1", "call " + in);
    w.ins("movwf " + pp2);
    effects(w, false);
    w.ins("rcall lcdwrite");
    w.ins("decfsz " + pp6 + ",f");
    w.ins("bra glcd@l1");
    w.ins("call " + in + "2");
    w.ins("movwf " + pp2);
    effects(w, false);
    w.ins("rcall lcdwrite");
  }
  chip_selects(w, false, false, Pause::BetweenAndAfter);
  w.ins("movff " + gen3 + "," + pp2);
  w.ins("movff " + gen3h + "," + pp2h);
  w.entry("lcd_done", "movfw " + pp3h);
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");

  // PP2 at the cursor's column, then the column one on, wrapping at 128
  // within the page.
  w.entry("lcdwrite", "movfw " + pp2);
  w.ins("bcf " + p.rs.at());
  w.ins("rcall read@status");
  w.ins("bsf " + p.rs.at());
  w.ins("rcall tg@l");
  w.ins("incf GLCD_XPOS,f");
  w.ins("movlw 128");
  w.ins("subwf GLCD_XPOS,w");
  w.ins("skpnc");
  w.ins("clrf GLCD_XPOS");
  w.ins("movfw GLCD_XPOS");
  w.ins("rcall check@page");
  w.ins("bcf " + p.rs.at());
  w.ins("movfw GLCD_XPOS");
  w.ins("iorlw " + std::string(kSetColumn));
  w.ins("rcall read@status");
  w.ins("bra tg@l");
}

// GEN = pixel row, W = pixel column; BPF bit 2 tells PLOT from UNPLOT.
void Write_lcd_plot_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), gen = w.reg("GEN"), pp4h = w.reg("PP4H"),
                    pp5 = w.reg("PP5");
  const Pins p = pins(w);
  w.entry("lcd@plot", "bsf " + bpf + ",2");
  w.ins("bra $ + 4");
  w.entry("lcd@unplot", "bcf " + bpf + ",2");
  w.ins("rcall setup@lcd");
  w.ins("rcall getbit@pos");
  // The mask: 1 rotated left by the row within the page.
  w.ins("clrf " + pp4h);
  w.ins("incf " + gen + ",f");
  w.ins("setc");
  w.ins("rlcf " + pp4h + ",f");
  w.ins("decfsz " + gen + ",f");
  w.ins("bra $ - 4");
  w.ins("movfw " + pp4h);
  w.ins("btfss " + bpf + ",2");
  w.ins("bra $ + 6");
  w.ins("iorwf " + pp5 + ",w");
  w.ins("bra $ + 6");
  w.ins("xorlw 255");
  w.ins("andwf " + pp5 + ",w");
  w.ins("bcf " + p.rs.at());
  w.ins("rcall read@status");
  w.ins("bsf " + p.rs.at());
  w.ins("rcall tg@l");
  w.ins("goto i@nt");
}

// W = PP7 = the pixel at row GEN, column W: 1 set, 0 clear.
void Write_p_xl_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), pp5 = w.reg("PP5");
  w.entry("p@xl", "rcall setup@lcd");
  w.ins("rcall getbit@pos");
  w.ins("incf " + gen + ",f");
  w.ins("clrc");
  w.ins("rrcf " + pp5 + ",f");
  w.ins("decfsz " + gen + ",f");
  w.ins("bra $ - 6");
  w.ins("skpc");
  w.ins("clrw");
  w.ins("skpnc");
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// W = PP5 = the display byte holding the pixel at row GEN, column W; GEN
// left as the row within the page, PP4 the page.
void Write_getbit_pos_18(Writer18& w) {
  const std::string gen = w.reg("GEN"), pp3h = w.reg("PP3H"), pp4 = w.reg("PP4");
  w.entry("getbit@pos", "movwf " + pp3h);
  w.ins("rcall check@page");
  w.ins("clrc");
  w.ins("rrcf " + gen + ",w");
  w.ins("movwf " + pp4);
  for (int i = 0; i < 2; ++i) {
    w.ins("clrc");
    w.ins("rrcf " + pp4 + ",f");
  }
  w.ins("movlw 7");
  w.ins("andwf " + gen + ",f");
  command_or(w, kSetPage, pp4);
  command_or(w, kSetColumn, pp3h);
  w.ins("movfw " + pp3h);
  w.ins("bra read@byte");
}

// GEN = page, W = column: W = PP7 = the display byte there.
void Write_glcd_g_18(Writer18& w) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("glcd@g", "rcall setup@lcd");
  w.ins("movwf " + pp3h);
  w.ins("rcall check@page");
  command_or(w, kSetPage, w.reg("GEN"));
  command_or(w, kSetColumn, pp3h);
  w.ins("movfw " + pp3h);
  w.ins("rcall read@byte");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// GEN = page, GENH = column, W = byte: written there, GENH one on.
void Write_glcd_p_18(Writer18& w) {
  const std::string genh = w.reg("GENH"), pp4 = w.reg("PP4");
  const Pins p = pins(w);
  w.entry("glcd@p", "rcall setup@lcd");
  w.ins("movwf " + pp4);
  w.ins("movfw " + genh);
  w.ins("rcall check@page");
  command(w, "00111111b");
  command_or(w, kSetPage, w.reg("GEN"));
  command_or(w, kSetColumn, genh);
  w.ins("movfw " + pp4);
  w.ins("rcall read@status");
  w.ins("bsf " + p.rs.at());
  w.ins("rcall tg@l");
  w.ins("incf " + genh + ",f");
  w.ins("goto i@nt");
}

// W = column on the selected page and controller: W = PP5 = the byte
// there, the column set back to it. The first read after an address is a
// dummy.
void Write_read_byte_18(Writer18& w) {
  const std::string pp5 = w.reg("PP5"), pp5h = w.reg("PP5H");
  const Pins p = pins(w);
  if (w.ctx.lib.Glcd_Effects_Used) w.entry("readByte@xpos", "movfw GLCD_XPOS");
  w.entry("read@Byte", "movwf " + pp5h);
  w.ins("rcall read@it");
  command_or(w, kSetColumn, pp5h);
  w.ins("rcall read@it");
  command_or(w, kSetColumn, pp5h);
  w.ins("bsf " + p.rs.at());
  w.ins("movfw " + pp5);
  w.ins("return");

  w.entry("read@it", "rcall read@status");
  w.ins("bsf " + p.rs.at());
  w.ins("bsf " + p.rw.at());
  w.ins("setf " + p.dt_direction());
  w.ins("bsf " + p.en.at());
  delay(w, w.ctx.settings.Glcd_Read_Delay);
  w.ins("movfw " + p.dt);
  w.ins("movwf " + pp5);
  w.ins("bcf " + p.en.at());
  w.ins("clrf " + p.dt_direction());
  w.ins("bcf " + p.rw.at());
  w.ins("bcf " + p.rs.at());
  w.ins("return");
}

// On the first call the pins and the display are set up; W is kept and
// RS left low.
void Write_setup_lcd_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), pp5h = w.reg("PP5H");
  const Pins p = pins(w);
  if (w.ctx.settings.Watchdog_Enabled != 0) {
    w.entry("setup@lcd", "clrwdt");
    w.ins("movwf " + pp5h);
  } else {
    w.entry("setup@lcd", "movwf " + pp5h);
  }
  w.ins("btfsc " + bpf + ",1");
  w.ins("bra skp@gcsin");
  for (const Pin* pin : {&p.en, &p.rs, &p.rw, &p.cs1, &p.cs2}) w.ins("bcf " + pin->direction());
  w.ins("clrf " + p.dt_direction());
  w.ins("bsf " + bpf + ",1");
  w.ins("bcf " + p.en.at());
  w.ins("bcf " + p.rw.at());
  w.ins("bcf " + p.rs.at());
  w.ins("clrf GLCD_XPOS");
  for (const char* c : {kSetPage, kSetColumn, "11000000b", "00111111b"}) command(w, c);
  w.entry("skp@gcsin", "bcf " + p.rs.at());
  w.ins("movfw " + pp5h);
  w.ins("return");
}

// W = pixel column: its controller selected, GPR = the column.
void Write_check_page_18(Writer18& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("check@page", "movwf " + gpr);
  w.ins("movlw 64");
  w.ins("subwf " + gpr + ",w");
  w.ins("bc skp@gchk");
  chip_selects(w, true, false, Pause::Between);
  w.ins("return");
  chip_selects(w, false, true, Pause::Between, "skp@gchk");
  w.ins("return");
}

// W onto the data port with one enable pulse.
void Write_tg_l_18(Writer18& w) {
  const Pins p = pins(w);
  w.entry("tg@l", "bsf " + p.en.at());
  w.ins("movwf " + p.dt);
  delay(w, w.ctx.settings.Glcd_Strobe_Delay);
  w.ins("bcf " + p.en.at());
  w.ins("return");
}

// Polls the selected controller's busy flag (data bit 7, read with RW
// high) at most 256 times; W is kept, the data port left an output with
// its latch cleared.
void Write_read_status_18(Writer18& w) {
  const Pins p = pins(w);
  const std::string pp0 = w.reg("PP0");
  w.entry("read@status", "bsf " + p.rw.at());
  w.ins("setf " + p.dt_direction());
  w.ins("clrf " + pp0);
  w.entry("r@slp1", "bsf " + p.en.at());
  w.ins(w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : kSkipNext);
  w.ins("bcf " + p.en.at());
  if (w.ctx.dev.Xtal_Mhz > 10) w.ins(kSkipNext);
  w.ins("btfss " + p.dt + ",7");
  w.ins("bra $ + 6");
  w.ins("incfsz " + pp0 + ",f");
  w.ins("bra r@slp1");
  w.ins("clrf " + p.dt_direction());
  w.ins("clrf " + p.dt);
  w.ins("bcf " + p.rw.at());
  w.ins("return");
}

// GEN = text line (page), W = text column of 6 pixels.
void Write_glcd_cur_18(Writer18& w) {
  w.entry("glcd_cur", "rcall setup@lcd");
  w.ins("movwf GLCD_XPOS");
  chip_selects(w, true, true, Pause::None);
  w.ins("bsf " + w.reg("BPF") + ",1");
  w.ins("movlw 00111111b");
  w.ins("rcall tg@l");
  command_or(w, kSetPage, w.reg("GEN"));
  w.ins("movfw GLCD_XPOS");
  w.ins("mullw 6");
  w.ins("movfw PRODL");
  w.ins("rcall check@page");
  w.ins("movfw PRODL");
  w.ins("andlw 127");
  w.ins("movwf GLCD_XPOS");
  w.ins("iorlw " + std::string(kSetColumn));
  command(w);
  w.ins("goto i@nt");
}

void Write_glcd_cls_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  const Pins p = pins(w);
  w.entry("glcd@cls", "bcf " + bpf + ",1");
  w.ins("call setup@lcd");
  chip_selects(w, true, true, Pause::None);
  w.ins("movlw B'00111110'");
  w.ins("rcall tg@l");
  w.ins("clrf " + pp6);
  w.entry("gld@l1", "bcf " + p.rs.at());
  w.ins("movfw " + pp6);
  w.ins("iorlw B'10111000'");
  command(w);
  w.ins("clrf " + pp6h);
  w.entry("glcd@l2", "bcf " + p.rs.at());
  w.ins("movfw " + pp6h);
  w.ins("iorlw B'01000000'");
  command(w);
  w.ins("clrw");
  w.ins("bcf " + p.rs.at());
  w.ins("rcall read@status");
  w.ins("bsf " + p.rs.at());
  w.ins("rcall tg@l");
  w.ins("incf " + pp6h + ",f");
  w.ins("btfss " + pp6h + ",6");
  w.ins("bra glcd@l2");
  w.ins("incf " + pp6 + ",f");
  w.ins("btfss " + pp6 + ",3");
  w.ins("bra gld@l1");
  w.ins("bcf " + p.rs.at());
  w.ins("bcf " + bpf + ",1");
  w.ins("rcall setup@lcd");
  w.ins("goto i@nt");
}

}  // namespace kestra
