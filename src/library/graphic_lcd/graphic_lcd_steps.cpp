#include "library/graphic_lcd/graphic_lcd_steps.h"

#include "library/frame/library_frame.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

bool sixteen_bit(const RoutineWriter& w) { return w.core.branches(); }

// A port's direction register with its bank selected from `bank`.
std::string direction(RoutineWriter& w, int& bank, const std::string& port) {
  const RoutineWriter::Direction d = w.direction_of(port);
  w.select_bank(bank, d.bank);
  return d.reg;
}

bool same_cs_port(RoutineWriter& w) {
  const auto& s = w.ctx.settings;
  return w.address_of(s.Lcd_Cs1_Port) == w.address_of(s.Lcd_Cs2_Port);
}

// Two cycles that do nothing.
std::string skip_next(const RoutineWriter& w) { return w.jump_text(w.relative(1)); }

std::string cs_pause(const RoutineWriter& w) {
  return w.ctx.dev.Xtal_Mhz == 4 ? "nop" : skip_next(w);
}

}  // namespace

Glcd_Pins Glcd_Pins_Of(const RoutineWriter& w) {
  const auto& s = w.ctx.settings;
  return {{s.Lcd_En_Port, s.Lcd_En_Bit},   {s.Lcd_Rs_Port, s.Lcd_Rs_Bit},
          {s.Lcd_Rw_Port, s.Lcd_Rw_Bit},   {s.Lcd_Cs1_Port, s.Lcd_Cs1_Bit},
          {s.Lcd_Cs2_Port, s.Lcd_Cs2_Bit}, s.Lcd_Dt_Port};
}

std::string Glcd_Code(const RoutineWriter& w, Glcd_Command_Code c) {
  static const char* const binary[] = {"00111111b", "01000000b", "10111000b", "11000000b"};
  static const uint32_t decimal[] = {63, 64, 184, 192};
  return sixteen_bit(w) ? binary[int(c)] : dec(decimal[int(c)]);
}

void Glcd_Chip_Selects(RoutineWriter& w, bool cs1, bool cs2, Glcd_Pause pause,
                       const std::string& label) {
  const Glcd_Pins p = Glcd_Pins_Of(w);
  const bool inverted = w.ctx.settings.Glcd_Cs_Invert != 0;
  auto level = [&](bool selected, const Glcd_Pin& pin) {
    return std::string(selected != inverted ? "bcf " : "bsf ") + pin.at();
  };
  const bool settle = pause != Glcd_Pause::None && same_cs_port(w);
  if (label.empty()) w.ins(level(cs1, p.cs1));
  else w.entry(label, level(cs1, p.cs1));
  if (settle) w.ins(cs_pause(w));
  w.ins(level(cs2, p.cs2));
  if (settle && pause == Glcd_Pause::BetweenAndAfter) w.ins(cs_pause(w));
}

// None (one two-cycle line), dl@us, or dlus@w with the high byte in PP0H.
void Glcd_Delay(RoutineWriter& w, uint32_t us) {
  if (us == 0) {
    w.ins(w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : skip_next(w));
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

void Glcd_Command(RoutineWriter& w) {
  w.near_call("read@status");
  w.near_call("tg@l");
}
void Glcd_Command(RoutineWriter& w, Glcd_Command_Code c) {
  w.ins("movlw " + Glcd_Code(w, c));
  Glcd_Command(w);
}
void Glcd_Command_Or(RoutineWriter& w, Glcd_Command_Code c, const std::string& reg) {
  w.ins("movlw " + Glcd_Code(w, c));
  w.ins("iorwf " + reg + ",w");
  Glcd_Command(w);
}

void Glcd_Data_Input(RoutineWriter& w) {
  int bank = 0;
  const std::string dt = direction(w, bank, w.ctx.settings.Lcd_Dt_Port);
  if (sixteen_bit(w)) {
    w.ins("setf " + dt);
  } else {
    w.ins("clrf " + dt);
    w.ins("decf " + dt + ",f");
  }
  w.select_bank(bank, 0);
}

void Glcd_Data_Output(RoutineWriter& w) {
  int bank = 0;
  w.ins("clrf " + direction(w, bank, w.ctx.settings.Lcd_Dt_Port));
  w.select_bank(bank, 0);
}

void Glcd_Effects(RoutineWriter& w, bool far) {
  const auto& lib = w.ctx.lib;
  if (!lib.Glcd_Effects_Used) return;
  const std::string pp2 = w.reg("PP2");
  const std::string read = far ? "call readbyte@xpos" : w.call_text("readbyte@xpos");
  // Over the read and the operation.
  const std::string skip = w.jump_text(w.relative(int(w.instruction_words(read)) + 2));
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

void Glcd_Print_Equates(RoutineWriter& w) {
  const auto& s = w.ctx.settings;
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
  w.text(std::string(kLcdCsInverted) + " = " + dec(s.Glcd_Cs_Invert != 0 ? 1 : 0));
}

void Glcd_Font_Offset(RoutineWriter& w, const std::string& high) {
  const std::string pp0 = w.reg("PP0");
  w.ins("movfw GLCD_FONT");
  w.ins("movwf " + pp0);
  w.jump_if_zero(w.relative(5));
  w.ins("movlw 3");
  w.ins("addwf " + high + ",f");
  w.ins("decfsz " + pp0 + ",f");
  w.jump(w.relative(-3));
}

// One random read of the EEPROM: control byte, address, six bytes.
void Glcd_Eeprom_Glyph(RoutineWriter& w, const std::string& high, const std::string& low) {
  const auto& s = w.ctx.settings;
  const std::string pp2 = w.reg("PP2"), pp6 = w.reg("PP6");
  const bool hardware = Glcd_Font_On_Hardware_Bus(w.ctx);
  const std::string out = hardware ? "hbusout" : "busout", in = hardware ? "hbusin" : "busin";
  w.ins("movlw " + dec(161 + 2 * s.Font_Addr));
  w.ins("call " + out);
  w.ins("movfw " + high);
  w.ins("call " + out);
  w.ins("movfw " + low);
  w.ins("call " + out);
  w.ins("movlw 5");
  w.ins("movwf " + pp6);
  w.entry("glcd@l1", "call " + in);
  w.ins("movwf " + pp2);
  Glcd_Effects(w, false);
  w.near_call("lcdwrite");
  w.ins("decfsz " + pp6 + ",f");
  w.jump("glcd@l1");
  w.ins("call " + in + "2");
  w.ins("movwf " + pp2);
  Glcd_Effects(w, false);
  w.near_call("lcdwrite");
}

// Wrapping at 128 within the page.
void Glcd_Lcdwrite_Start(RoutineWriter& w) {
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.entry("lcdwrite", "movfw " + w.reg("PP2"));
  w.ins("bcf " + p.rs.at());
  w.near_call("read@status");
  w.ins("bsf " + p.rs.at());
  w.near_call("tg@l");
  w.ins("incf GLCD_XPOS,f");
  w.ins("movlw 128");
  w.ins("subwf GLCD_XPOS,w");
  w.ins("skpnc");
  w.ins("clrf GLCD_XPOS");
  w.ins("movfw GLCD_XPOS");
  w.near_call("check@page");
  w.ins("bcf " + p.rs.at());
}

// GEN = pixel row, W = pixel column; BPF bit 2 tells PLOT from UNPLOT.
void Glcd_Plot(RoutineWriter& w) {
  const std::string bpf = w.reg("BPF"), gen = w.reg("GEN"), pp4h = w.reg("PP4H"),
                    pp5 = w.reg("PP5");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.entry("lcd@plot", "bsf " + bpf + ",2");
  w.jump(w.relative(2));
  w.entry("lcd@unplot", "bcf " + bpf + ",2");
  w.near_call("setup@lcd");
  w.near_call("getbit@pos");
  // The mask: 1 rotated left by the row within the page.
  w.ins("clrf " + pp4h);
  w.ins("incf " + gen + ",f");
  w.ins("setc");
  w.ins(w.rotate_left() + " " + pp4h + ",f");
  w.ins("decfsz " + gen + ",f");
  w.jump(w.relative(-2));
  w.ins("movfw " + pp4h);
  w.ins("btfss " + bpf + ",2");
  w.jump(w.relative(3));
  w.ins("iorwf " + pp5 + ",w");
  w.jump(w.relative(3));
  w.ins("xorlw 255");
  w.ins("andwf " + pp5 + ",w");
  w.ins("bcf " + p.rs.at());
  w.near_call("read@status");
  w.ins("bsf " + p.rs.at());
  w.near_call("tg@l");
  w.ins("goto i@nt");
}

// W = PP7 = the pixel at row GEN, column W: 1 set, 0 clear.
void Glcd_Pixel(RoutineWriter& w) {
  const std::string gen = w.reg("GEN"), pp5 = w.reg("PP5");
  w.entry("p@xl", w.call_text("setup@lcd"));
  w.near_call("getbit@pos");
  w.ins("incf " + gen + ",f");
  w.ins("clrc");
  w.ins(w.rotate_right() + " " + pp5 + ",f");
  w.ins("decfsz " + gen + ",f");
  w.jump(w.relative(-3));
  if (sixteen_bit(w)) w.ins("skpc");
  w.ins("clrw");
  w.ins("skpnc");
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// W = PP5 = the display byte holding the pixel at row GEN, column W; GEN
// left as the row within the page, PP4 the page, PP3H the column.
void Glcd_Getbit_Pos(RoutineWriter& w, const std::string& read_byte) {
  const std::string gen = w.reg("GEN"), pp3h = w.reg("PP3H"), pp4 = w.reg("PP4");
  w.entry("getbit@pos", "movwf " + pp3h);
  w.near_call("check@page");
  w.ins("clrc");
  w.ins(w.rotate_right() + " " + gen + ",w");
  w.ins("movwf " + pp4);
  for (int i = 0; i < 2; ++i) {
    w.ins("clrc");
    w.ins(w.rotate_right() + " " + pp4 + ",f");
  }
  w.ins("movlw 7");
  w.ins("andwf " + gen + ",f");
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Page, pp4);
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Column, pp3h);
  w.ins("movfw " + pp3h);
  w.jump(read_byte);
}

// GEN = page, W = column: W = PP7 = the display byte there.
void Glcd_Get(RoutineWriter& w, const std::string& read_byte) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("glcd@g", w.call_text("setup@lcd"));
  w.ins("movwf " + pp3h);
  w.near_call("check@page");
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Page, w.reg("GEN"));
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Column, pp3h);
  w.ins("movfw " + pp3h);
  w.near_call(read_byte);
  w.ins("movwf " + w.reg("PP7"));
  w.ins("goto i@nt");
}

// GEN = page, GENH = column, W = byte: written there, GENH one on.
void Glcd_Put(RoutineWriter& w) {
  const std::string genh = w.reg("GENH"), pp4 = w.reg("PP4");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.entry("glcd@p", w.call_text("setup@lcd"));
  w.ins("movwf " + pp4);
  w.ins("movfw " + genh);
  w.near_call("check@page");
  Glcd_Command(w, Glcd_Command_Code::Display_On);
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Page, w.reg("GEN"));
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Column, genh);
  w.ins("movfw " + pp4);
  w.near_call("read@status");
  w.ins("bsf " + p.rs.at());
  w.near_call("tg@l");
  w.ins("incf " + genh + ",f");
  w.ins("goto i@nt");
}

// W = column on the selected page and half: W = PP5 = the byte there, the
// column set back to it. The first read after an address is a dummy.
void Glcd_Read_Byte(RoutineWriter& w, const std::string& effects_entry) {
  const std::string pp5 = w.reg("PP5"), pp5h = w.reg("PP5H");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  if (w.ctx.lib.Glcd_Effects_Used) w.entry(effects_entry, "movfw GLCD_XPOS");
  w.entry("read@Byte", "movwf " + pp5h);
  w.near_call("read@it");
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Column, pp5h);
  w.near_call("read@it");
  Glcd_Command_Or(w, Glcd_Command_Code::Set_Column, pp5h);
  w.ins("bsf " + p.rs.at());
  w.ins("movfw " + pp5);
  w.ins("return");

  w.entry("read@it", w.call_text("read@status"));
  w.ins("bsf " + p.rs.at());
  w.ins("bsf " + p.rw.at());
  Glcd_Data_Input(w);
  w.ins("bsf " + p.en.at());
  Glcd_Delay(w, w.ctx.settings.Glcd_Read_Delay);
  w.ins("movfw " + p.dt);
  w.ins("movwf " + pp5);
  w.ins("bcf " + p.en.at());
  Glcd_Data_Output(w);
  w.ins("bcf " + p.rw.at());
  w.ins("bcf " + p.rs.at());
  w.ins("return");
}

// On the first call the pins and the display are set up; W is kept and
// RS left low. BPF bit 1 tells the first call.
void Glcd_Setup(RoutineWriter& w) {
  const std::string bpf = w.reg("BPF"), pp5h = w.reg("PP5H");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  if (w.ctx.settings.Watchdog_Enabled != 0) {
    w.entry("setup@lcd", "clrwdt");
    w.ins("movwf " + pp5h);
  } else {
    w.entry("setup@lcd", "movwf " + pp5h);
  }
  w.ins("btfsc " + bpf + ",1");
  w.jump("skp@gcsin");
  // Every pin an output.
  int bank = 0;
  for (const Glcd_Pin* pin : {&p.en, &p.rs, &p.rw, &p.cs1, &p.cs2})
    w.ins("bcf " + direction(w, bank, pin->port) + "," + dec(pin->bit));
  w.ins("clrf " + direction(w, bank, p.dt));
  w.select_bank(bank, 0);
  w.ins("bsf " + bpf + ",1");
  w.ins("bcf " + p.en.at());
  w.ins("bcf " + p.rw.at());
  w.ins("bcf " + p.rs.at());
  w.ins("clrf GLCD_XPOS");
  // Both halves take the set-up, whichever level selects them.
  Glcd_Chip_Selects(w, true, true, Glcd_Pause::Between);
  for (Glcd_Command_Code c : {Glcd_Command_Code::Set_Page, Glcd_Command_Code::Set_Column,
                              Glcd_Command_Code::Start_Line, Glcd_Command_Code::Display_On})
    Glcd_Command(w, c);
  w.entry("skp@gcsin", "bcf " + p.rs.at());
  w.ins("movfw " + pp5h);
  w.ins("return");
}

// W = pixel column: its half selected, GPR = the column.
void Glcd_Check_Page(RoutineWriter& w) {
  const std::string gpr = w.reg("GPR");
  w.entry("check@page", "movwf " + gpr);
  w.ins("movlw 64");
  w.ins("subwf " + gpr + ",w");
  w.jump_if_carry("skp@gchk");
  Glcd_Chip_Selects(w, true, false, Glcd_Pause::Between);
  w.ins("return");
  Glcd_Chip_Selects(w, false, true, Glcd_Pause::Between, "skp@gchk");
  w.ins("return");
}

// W onto the data port with one enable pulse.
void Glcd_Toggle(RoutineWriter& w) {
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.entry("tg@l", "bsf " + p.en.at());
  w.ins("movwf " + p.dt);
  Glcd_Delay(w, w.ctx.settings.Glcd_Strobe_Delay);
  w.ins("bcf " + p.en.at());
  w.ins("return");
}

// Polls the selected controller's busy flag (data bit 7, read with RS
// low and RW high) at most 256 times; W is kept, RS left low, the data
// port an output with its latch cleared. RS is lowered here, as a read
// with RS high would be a data read that moves the column on.
void Glcd_Read_Status(RoutineWriter& w, bool extra_wait) {
  const Glcd_Pins p = Glcd_Pins_Of(w);
  const std::string pp0 = w.reg("PP0");
  w.entry("read@status", "bcf " + p.rs.at());
  w.ins("bsf " + p.rw.at());
  Glcd_Data_Input(w);
  w.ins("clrf " + pp0);
  w.entry("r@slp1", "bsf " + p.en.at());
  w.ins(w.ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : skip_next(w));
  w.ins("bcf " + p.en.at());
  if (extra_wait) w.ins(skip_next(w));
  w.ins("btfss " + p.dt + ",7");
  w.jump(w.relative(3));
  w.ins("incfsz " + pp0 + ",f");
  w.jump("r@slp1");
  Glcd_Data_Output(w);
  w.ins("clrf " + p.dt);
  w.ins("bcf " + p.rw.at());
  w.ins("return");
}

void Glcd_Clear_Byte_And_Loop(RoutineWriter& w) {
  const std::string bpf = w.reg("BPF"), pp6 = w.reg("PP6"), pp6h = w.reg("PP6H");
  const Glcd_Pins p = Glcd_Pins_Of(w);
  w.near_call("read@status");
  w.ins("bsf " + p.rs.at());
  w.near_call("tg@l");
  w.ins("incf " + pp6h + ",f");
  w.ins("btfss " + pp6h + ",6");
  w.jump("glcd@l2");
  w.ins("incf " + pp6 + ",f");
  w.ins("btfss " + pp6 + ",3");
  w.jump("gld@l1");
  w.ins("bcf " + p.rs.at());
  w.ins("bcf " + bpf + ",1");
  w.near_call("setup@lcd");
  w.ins("goto i@nt");
}

void Glcd_Print_Done(RoutineWriter& w) {
  w.entry("lcd_done", "movfw " + w.reg("PP3H"));
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
  Glcd_Lcdwrite_Start(w);
}

}  // namespace kestra
