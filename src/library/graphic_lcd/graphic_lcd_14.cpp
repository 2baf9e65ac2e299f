// The graphic LCD routines of the 14-bit library: a 128 x 64 display of two
// controllers (KS0108 commands), each driving 64 columns by 8 pages,
// selected by CS1 (columns 0 to 63) and CS2 (64 to 127). The controllers'
// busy flag paces every command; characters are 6 x 8 cells drawn from a
// font in an I2C EEPROM or in the program's FONT table. The steps both
// cores share are in graphic_lcd_steps.
#include <string>

#include "library/graphic_lcd/graphic_lcd_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

using Code = Glcd_Command_Code;

void bank2(Writer14& w, bool on) { w.ins((on ? "bsf " : "bcf ") + w.reg("STATUS") + ",6"); }

}  // namespace

void Write_glcd_cls(Writer14& w) {
  const std::string bpf = w.reg("BPF"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.Bpf_Used = true;
  w.entry("glcd@cls", "bcf " + bpf + ",1");
  w.ins("call setup@lcd");
  Glcd_Chip_Selects(w, true, true, Glcd_Pause::None);
  w.ins("movlw 62");
  Glcd_Command(w);
  w.ins("clrf " + pp6);
  w.entry("gld@l1", "bcf " + p.rs.at());
  Glcd_Command_Or(w, Code::Set_Page, pp6);
  w.ins("clrf " + pp6h);
  w.entry("glcd@l2", "bcf " + p.rs.at());
  Glcd_Command_Or(w, Code::Set_Column, pp6h);
  w.ins("clrw");
  Glcd_Clear_Byte_And_Loop(w);
}

// GEN = text line (page), W = text column of 6 pixels.
void Write_glcd_cur(Writer14& w) {
  const std::string pp6 = w.reg("PP6");
  w.Bpf_Used = true;
  w.entry("glcd_cur", "call setup@lcd");
  w.ins("movwf GLCD_XPOS");
  Glcd_Chip_Selects(w, true, true, Glcd_Pause::Between);
  w.ins("bsf " + w.reg("BPF") + ",1");
  w.ins("movlw 63");
  w.ins("call tg@l");
  Glcd_Command_Or(w, Code::Set_Page, w.reg("GEN"));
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
  Glcd_Command(w);
  w.ins("goto i@nt");
}

// W = character: its six glyph bytes at the cursor, which moves on.
void Write_glcd_print(Writer14& w) {
  const auto& s = w.ctx.settings;
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3h = w.reg("PP3H"),
                    pp6 = w.reg("PP6"), pp6h = w.reg("PP6H"), gen3 = w.reg("GEN3"),
                    gen3h = w.reg("GEN3H");
  w.Bpf_Used = true;
  Graphic_Print_Requests(w.ctx, w.need);
  Glcd_Print_Equates(w);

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
  if (w.ctx.lib.Glcd_Font_Used) Glcd_Font_Offset(w, pp6h);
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
    Glcd_Effects(w, false);
    w.ins("call lcdwrite");
    bank2(w, true);
    w.ins("incf " + eeadr + ",f");
    w.ins("skpnz");
    w.ins("incf " + eeadrh + ",f");
    bank2(w, false);
    w.ins("decfsz " + pp6 + ",f");
    w.ins("goto glcd_l2");
  } else {
    Glcd_Eeprom_Glyph(w, pp6h, pp6);
  }
  Glcd_Chip_Selects(w, false, false, Glcd_Pause::Between);
  w.ins("movfw " + gen3);
  w.ins("movwf " + pp2);
  w.ins("movfw " + gen3h);
  w.ins("movwf " + pp2h);
  Glcd_Print_Done(w);
  w.ins("movlw 64");
  w.ins("iorwf GLCD_XPOS,w");
  w.ins("call read@status");
  w.ins("goto tg@l");
}

void Write_lcd_plot(Writer14& w) {
  w.Bpf_Used = true;
  Glcd_Plot(w);
}

void Write_p_xl(Writer14& w) { Glcd_Pixel(w); }

void Write_getbit_pos(Writer14& w) { Glcd_Getbit_Pos(w, "read@Byte"); }

void Write_glcd_g(Writer14& w) { Glcd_Get(w, "read@Byte"); }

void Write_glcd_p(Writer14& w) { Glcd_Put(w); }

void Write_read_byte(Writer14& w) { Glcd_Read_Byte(w, "readByte@Xpos"); }

// BPF bit 1 tells the first call, so the start-up code clears BPF whichever
// routine brought set-up in (PIXEL, LCDREAD and LCDWRITE too).
void Write_setup_lcd(Writer14& w) {
  w.Bpf_Used = true;
  Glcd_Setup(w);
}

void Write_check_page(Writer14& w) { Glcd_Check_Page(w); }

void Write_tg_l(Writer14& w) { Glcd_Toggle(w); }

void Write_read_status(Writer14& w) { Glcd_Read_Status(w, w.ctx.dev.Xtal_Mhz >= 10); }

}  // namespace kestra
