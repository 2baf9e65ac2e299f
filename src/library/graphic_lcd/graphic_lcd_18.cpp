// The graphic LCD routines of the 16-bit library: a 128 x 64 display of two
// controllers (KS0108 commands), each 64 columns by 8 pages, selected by
// CS1 (columns 0 to 63) and CS2 (64 to 127). The busy flag paces every
// command; characters are 6 x 8 cells from a font in an I2C EEPROM or in
// the program's FONT table. Ports are written by name, a direction
// register as RoutineWriter::direction_of gives it. The steps both cores
// share are in
// graphic_lcd_steps.
#include <string>

#include "library/graphic_lcd/graphic_lcd_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "library/frame/writer_18.h"

namespace kestra {

namespace {

using Code = Glcd_Command_Code;

}  // namespace

// W = character: its six glyph bytes at the cursor, which moves on.
void Write_glcd_print_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3h = w.reg("PP3H"),
                    pp6 = w.reg("PP6"), gen3 = w.reg("GEN3"), gen3h = w.reg("GEN3H");
  Graphic_Print_Requests(w.ctx, w.need);
  Glcd_Print_Equates(w);

  w.entry("print", "movwf " + pp3h);
  w.ins("call setup@lcd");
  w.entry("glcd@flp", "movfw GLCD_XPOS");
  w.ins("call check@page");
  w.ins("movff " + pp2 + "," + gen3);
  w.ins("movff " + pp2h + "," + gen3h);
  // The glyph's offset: 6 x the character, 768 more for each font.
  w.ins("movlw 6");
  w.ins("mulwf " + pp3h);
  if (w.ctx.lib.Glcd_Font_Used) Glcd_Font_Offset(w, "PRODH");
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
    Glcd_Effects(w, true);
    w.entry("mr@sk1", "call lcdwrite");
    w.ins("decfsz " + pp6 + ",f");
    w.ins("bra glcd_l2");
  } else {
    Glcd_Eeprom_Glyph(w, "PRODH", "PRODL");
  }
  Glcd_Chip_Selects(w, false, false, Glcd_Pause::BetweenAndAfter);
  w.ins("movff " + gen3 + "," + pp2);
  w.ins("movff " + gen3h + "," + pp2h);
  Glcd_Print_Done(w);
  w.ins("movfw GLCD_XPOS");
  w.ins("iorlw " + Glcd_Code(w, Code::Set_Column));
  w.ins("rcall read@status");
  w.ins("bra tg@l");
}

void Write_lcd_plot_18(Writer18& w) { Glcd_Plot(w); }

void Write_p_xl_18(Writer18& w) { Glcd_Pixel(w); }

void Write_getbit_pos_18(Writer18& w) { Glcd_Getbit_Pos(w, "read@byte"); }

void Write_glcd_g_18(Writer18& w) { Glcd_Get(w, "read@byte"); }

void Write_glcd_p_18(Writer18& w) { Glcd_Put(w); }

void Write_read_byte_18(Writer18& w) { Glcd_Read_Byte(w, "readByte@xpos"); }

void Write_setup_lcd_18(Writer18& w) { Glcd_Setup(w); }

void Write_check_page_18(Writer18& w) { Glcd_Check_Page(w); }

void Write_tg_l_18(Writer18& w) { Glcd_Toggle(w); }

void Write_read_status_18(Writer18& w) { Glcd_Read_Status(w, w.ctx.dev.Xtal_Mhz > 10); }

// GEN = text line (page), W = text column of 6 pixels.
void Write_glcd_cur_18(Writer18& w) {
  w.entry("glcd_cur", "rcall setup@lcd");
  w.ins("movwf GLCD_XPOS");
  Glcd_Chip_Selects(w, true, true, Glcd_Pause::None);
  w.ins("bsf " + w.reg("BPF") + ",1");
  w.ins("movlw " + Glcd_Code(w, Code::Display_On));
  w.ins("rcall tg@l");
  Glcd_Command_Or(w, Code::Set_Page, w.reg("GEN"));
  w.ins("movfw GLCD_XPOS");
  w.ins("mullw 6");
  w.ins("movfw PRODL");
  w.ins("rcall check@page");
  w.ins("movfw PRODL");
  w.ins("andlw 127");
  w.ins("movwf GLCD_XPOS");
  w.ins("iorlw " + Glcd_Code(w, Code::Set_Column));
  Glcd_Command(w);
  w.ins("goto i@nt");
}

void Write_glcd_cls_18(Writer18& w) {
  const std::string bpf = w.reg("BPF"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.entry("glcd@cls", "bcf " + bpf + ",1");
  w.ins("call setup@lcd");
  Glcd_Chip_Selects(w, true, true, Glcd_Pause::None);
  w.ins("movlw B'00111110'");
  w.ins("rcall tg@l");
  w.ins("clrf " + pp6);
  w.entry("gld@l1", "bcf " + p.rs.at());
  w.ins("movfw " + pp6);
  w.ins("iorlw B'10111000'");
  Glcd_Command(w);
  w.ins("clrf " + pp6h);
  w.entry("glcd@l2", "bcf " + p.rs.at());
  w.ins("movfw " + pp6h);
  w.ins("iorlw B'01000000'");
  Glcd_Command(w);
  w.ins("clrw");
  w.ins("bcf " + p.rs.at());
  Glcd_Clear_Byte_And_Loop(w);
}

}  // namespace kestra
