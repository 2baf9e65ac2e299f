// The graphic LCD statements and value functions: PLOT, UNPLOT, LCDWRITE,
// PIXEL, LCDREAD, and the graphic forms of PRINT, CLS and CURSOR. Each
// loads the row (or page) into GEN and the column into W (LCDWRITE: GENH,
// with each data byte in W) and calls one library routine.
#include <optional>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "statements/core/settings_statements.h"
#include "target/core_target.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/value_function_steps.h"
#include "statements/operand_forms.h"
#include "statements/text_io/item_list.h"
#include "statements/text_io/output_items.h"
#include "statements/text_io/text_io.h"

namespace kestra {

namespace {

// The row or page waits in GEN while the next operand is compiled, which may use W.
const Operand kGen{Kind::BYTE, "GEN"};
// A destination that leaves the value in W; its kind is what counts, the name is only a filler.
const Operand kWNone{Kind::WREG, "NONE"};

// Graphic statements need a graphic LCD, a core whose library has its
// routines (CLS hands over here on every core) and a device with the pins
// for it.
bool refused(CompileContext& ctx) {
  // True means an error has been reported and the caller must emit nothing more. The core is
  // tested first, then the declared LCD type, then the ports, so the message names the most basic
  // obstacle.
  if (!Core_Target(ctx).graphic_lcd) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, ctx.Statement_Word);
    return true;
  }
  if (ctx.settings.Lcd_Type != 1) {
    Report_Error(ctx, Message::Graphic_Lcd_Not_Declared);
    return true;
  }
  if (ctx.dev.Device_Port_Count < 2) {
    Report_Error(ctx, Message::Not_Enough_Pins_Lcd_Device);
    return true;
  }
  // The default pins too may lie on a port the device lacks.
  const auto& s = ctx.settings;
  for (const std::string* port : {&s.Lcd_Dt_Port, &s.Lcd_Rs_Port, &s.Lcd_En_Port, &s.Lcd_Rw_Port,
                                  &s.Lcd_Cs1_Port, &s.Lcd_Cs2_Port})
    if (!Check_Port_Name(ctx, *port)) return true;
  // A font in an I2C memory comes over the bus's pins.
  if (s.Internal_Font != 1 && !Named_Ports_Reached(ctx, {s.Sda_Port, s.Scl_Port})) return true;
  // Named_Ports_Reached answers true when the ports can be used, so its result is turned round for
  // this function.
  return !Named_Ports_Reached(ctx, {s.Lcd_Dt_Port, s.Lcd_Rs_Port, s.Lcd_En_Port, s.Lcd_Rw_Port,
                                    s.Lcd_Cs1_Port, s.Lcd_Cs2_Port});
}

// Row into GEN, a comma, column into W. False after an error.
bool row_and_column(CompileContext& ctx) {
  // The order matters: compiling the row may use W, so the column comes last and the library call
  // must follow directly. The chain stops at the first operand that fails.
  return Load_Value(ctx, kGen) && Expect_Comma(ctx) && Load_Value(ctx, kWNone);
}

// PIXEL and LCDREAD: the routine's byte from W into the destination.
void read_function(CompileContext& ctx, const Operand& dest, uint8_t LibraryRequestFlags::*flag,
                   const char* routine, const char* word) {
  // Tested here ahead of refused, which would name the statement word in its message instead of
  // the function the program wrote.
  if (!Core_Target(ctx).graphic_lcd) return Report_Error(ctx, Error_Code::Not_On_12_Bit, word);
  if (refused(ctx)) return;
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"BPF", "GEN", "GPR", "PP0", "PP0H", "PP3H", "PP4", "PP5", "PP5H", "PP7", "PP7H",
                "GLCD_XPOS"});
  // The request flag comes in as a member pointer, so that PIXEL and LCDREAD share this body and
  // differ only in flag, routine and name.
  ctx.requests.*flag = 1;
  if (!row_and_column(ctx)) return;
  Emit_Call(ctx, routine);
  Store_Byte_Result(ctx, "PP7", dest);
}

// A value read for the graphic PRINT's AT: a floating-point constant is
// taken by its integer part, without the truncation warning.
bool at_value(CompileContext& ctx, const Operand& reg) {
  auto& s = ctx.scan;
  Peek_Nonblank_Char(ctx);
  // The position is kept because the operand is read here only to learn its kind. Anything but a
  // floating-point constant is read again from the start by Load_Value.
  const uint32_t start = s.Line_Pos;
  if (Count_Expression_Operands(ctx) == 1) {
    Read_Operand_Word(ctx);
    const std::string text = s.Current_Word;
    if (!text.empty()) {
      const auto o = Lookup_Operand(ctx, false, text);
      if (o && o->kind == Kind::FLOAT_CONSTANT) {
        // The cast drops the fraction and the mask keeps one byte: 12.7 gives 12, and 300.5 gives
        // 300 and then 44.
        const std::string v = std::to_string(uint32_t(Parse_Float_Constant(ctx, o->name)) & 255);
        if (reg.kind == Kind::WREG) Load_Const_To_W(ctx, v);
        else Load_Const_To_Byte(ctx, v, reg.name);
        return true;
      }
    }
    // Without this step back, Load_Value would start after the operand just read.
    s.Line_Pos = start;
  }
  return Load_Value(ctx, reg);
}

// INVERSE, XOR, OR: the value's bit 0 into one bit of GLCD_FLAG.
bool effect_item(CompileContext& ctx, int bit) {
  auto& s = ctx.scan;
  auto& lib = ctx.lib;
  // The keyword was only peeked at by Graphic_Lcd_Item, so it is consumed here before its value is
  // read.
  Read_Word(ctx);
  Declare_System_Variables(ctx, {"GLCD_FLAG", "PP7"});
  // Besides the general mark, the effect's own mark is set, so the library inputs record which of
  // the three the program uses.
  lib.Glcd_Effects_Used = true;
  (bit == 0 ? lib.Glcd_Inverse_Used : bit == 1 ? lib.Glcd_Xor_Used : lib.Glcd_Or_Used) = true;
  // The flag bit itself is the destination for each kind of value below; the other bits of
  // GLCD_FLAG belong to the other effects and are left to them.
  const Operand flag{Kind::BIT, "GLCD_FLAG", bit};
  Peek_Nonblank_Char(ctx);
  // An expression is compiled straight into the bit; the single operands below are sorted by kind.
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, flag);
    return true;
  }
  Read_Operand_Word(ctx);
  const std::string text = s.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o) return false;
  switch (o->kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT:
      // A negative constant wraps into a byte first: -1 becomes 255, whose bit 0 is 1, so the
      // effect is switched on.
      Load_Const_To_Bit(ctx, std::to_string(uint32_t(std::stoll(o->name)) & 255), flag.name, bit);
      return true;
    case Kind::FLOAT_CONSTANT:
      Load_Const_To_Bit(ctx, std::to_string(uint32_t(Parse_Float_Constant(ctx, o->name)) & 255),
                        flag.name, bit);
      return true;
    case Kind::BYTE_ARRAY:
      // The array's name is put back into Current_Word, which the lookup in between may have
      // changed, before the element is read.
      s.Current_Word = text;
      Read_Byte_Array_Element(ctx, flag);
      return true;
    case Kind::WORD_ARRAY:
      s.Current_Word = text;
      Read_Word_Array_Element(ctx, flag);
      return true;
    case Kind::WORD:
    // Bit 0 lies in the low byte, so the variable is moved as a BYTE of the same name and its
    // upper bytes are not touched.
    case Kind::DWORD: Typed_Move(ctx, Operand{Kind::BYTE, o->name}, flag); return true;
    case Kind::BYTE:
    case Kind::FLOAT:
    case Kind::BIT: Typed_Move(ctx, *o, flag); return true;
    default:  // a label loads nothing
      Report_Error(ctx, Error_Code::Unsupported_Type, text);
      return false;
  }
}

}  // namespace

void Plot_Statement(CompileContext& ctx, PlotMode mode) {
  if (refused(ctx)) return;
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"GPR", "GEN", "BPF", "PP0", "PP0H", "PP3H", "PP4", "PP4H", "PP5", "PP5H", "PP7H",
                "GLCD_XPOS"});
  // One request covers both routines, LCD@Plot and LCD@UnPlot; the mode only chooses which is
  // called.
  ctx.requests.Need_LCD_PLOT = 1;
  if (!row_and_column(ctx)) return;
  Emit_Call(ctx, mode == PlotMode::Plot ? "LCD@Plot" : "LCD@UnPlot");
  Check_Statement_End(ctx);
}

void Pixel_Function(CompileContext& ctx, const Operand& dest) {
  read_function(ctx, dest, &LibraryRequestFlags::Need_LCD_PIXEL_REQ, "P@xl", "PIXEL");
}

void Lcdread_Function(CompileContext& ctx, const Operand& dest) {
  read_function(ctx, dest, &LibraryRequestFlags::Need_LCD_GETBYTE, "Glcd@g", "LCDREAD");
}

void Lcdwrite_Statement(CompileContext& ctx) {
  if (refused(ctx)) return;
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"BPF", "GEN", "GENH", "GPR", "PP0", "PP0H", "PP3H", "PP4", "PP5", "PP5H", "PP7",
                "PP7H", "GLCD_XPOS"});
  ctx.requests.Need_LCD_PUTBYTE = 1;
  // GEN and GENH are loaded once, ahead of the list. The first operand or separator that fails
  // ends the statement before any data byte is sent.
  if (!Load_Value(ctx, kGen) || !Expect_Comma(ctx) ||
      !Load_Value(ctx, Operand{Kind::BYTE, "GENH"}) || !Expect_Comma(ctx) ||
      !Expect_Open_Bracket(ctx))
    return;
  // Each item puts one byte in W and calls the routine at once, as the next item's code needs W
  // again. Returning false ends the list after an error.
  Run_Item_List(ctx, true, [&](char) {
    if (!Load_Value(ctx, kWNone)) return false;
    Emit_Call(ctx, "Glcd@p");
    return true;
  });
}

void Glcd_Cursor_Statement(CompileContext& ctx) {
  if (refused(ctx)) return;
  Declare_System_Variables(ctx, {"BPF", "BPFH", "GPR", "GEN", "PP0", "PP0H", "PP6", "PP6H", "PP7H", "GLCD_XPOS"});
  if (!row_and_column(ctx)) return;
  // Requested only once both operands have compiled, so a faulty statement does not ask for the
  // routine.
  ctx.requests.Need_GLCD_CURSOR = 1;
  Emit_Call(ctx, "glcd_cur");
  Check_Statement_End(ctx);
}

void Glcd_Cls_Statement(CompileContext& ctx) {
  if (refused(ctx)) return;
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "PP6", "PP6H", "PP7H", "GLCD_XPOS"});
  ctx.requests.Need_glcd_cls = 1;
  Emit_Call(ctx, "GLcd@Cls");
  Check_Statement_End(ctx);
}

void Print_Graphic_Lcd(CompileContext& ctx) {
  if (refused(ctx)) return;
  Declare_System_Variables(ctx, {"GPR", "BPF", "BPFH", "GEN3", "GEN3H", "PP0", "PP0H", "PP2", "PP2H", "PP3", "PP3H",
                "PP4", "PP5", "PP5H", "PP6", "PP6H", "PP7H", "GLCD_XPOS"});
  ctx.requests.Need_PRINT = 1;
  // With the internal font the characters come from a table in the program, which must carry the
  // label FONT; a negative result means there is none. With any other setting the label is not
  // needed.
  if (ctx.settings.Internal_Font == 1 && Find_Label(ctx, false, "FONT") < 0) {
    Report_Error(ctx, Message::Glcd_Font_Table_Not_Defined);
    return;
  }
  OutputStatement s;
  // Tells the shared item loop that this PRINT goes to the graphic LCD.
  s.graphic = true;
  Output_Item_Loop(ctx, s);
}

// An empty result means the item is none of the graphic ones; nothing has been consumed by then,
// so the caller can still read it as an ordinary item. Otherwise true means the item is done and
// false that it failed.
std::optional<bool> Graphic_Lcd_Item(CompileContext& ctx, char c, const std::string& word,
                                     const std::string& alpha) {
  if (c == 'C' && word == "CLS") {
    Read_Word(ctx);
    ctx.requests.Need_glcd_cls = 1;
    Emit_Call(ctx, "GLCD@CLS");
    return true;
  }
  if (c == 'I' && word == "INVERSE") return effect_item(ctx, 0);
  if (c == 'X' && word == "XOR") return effect_item(ctx, 1);
  if (c == 'O' && word == "OR") return effect_item(ctx, 2);
  if (c == 'A' && alpha == "AT") {
    Declare_System_Variable(ctx, "GEN");
    Read_Word(ctx);
    // As in row_and_column, the row goes to GEN first and the column stays in W for the call that
    // follows.
    if (!at_value(ctx, kGen) || !Expect_Comma(ctx) || !at_value(ctx, kWNone)) return false;
    ctx.requests.Need_GLCD_CURSOR = 1;
    Emit_Call(ctx, "GLCD_Cur");
    return true;
  }
  if (c == 'F' && alpha == "FONT") {
    Declare_System_Variable(ctx, "GLCD_FONT");
    ctx.lib.Glcd_Font_Used = true;
    Read_Word(ctx);
    // No routine is called here: the number just stays in GLCD_FONT for what is printed later.
    return Load_Value(ctx, Operand{Kind::BYTE, "GLCD_FONT"});
  }
  return std::nullopt;
}

}  // namespace kestra
