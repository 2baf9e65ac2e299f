// PRINT/LCDOUT, CLS and CURSOR for an alphanumeric LCD, and the serial
// output statements RSOUT/DEBUG, HRSOUT, HSEROUT and SEROUT.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "statements/operand_forms.h"
#include "statements/text_io/output_items.h"
#include "statements/text_io/text_io.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// Returns true after reporting that the device has no USART, so the statement can simply return.
bool usart_refused(CompileContext& ctx) {
  if (ctx.dev.Onboard_Uart != 0) return false;
  Report_Error_Code(ctx, Error_Code::No_Usart);
  return true;
}

// Starts from the PRINT defaults and changes what differs for a serial line: the sink, the cursor
// routine, no refusal of LCD words, and PP3 declared for decimal items. Fields not set here, such
// as bracketed, keep their defaults and may be changed by the caller.
OutputStatement serial_statement(const char* word, uint8_t mask, const std::string& byte_routine) {
  OutputStatement s;
  s.word = word;
  s.sink = {mask, byte_routine};
  s.cursor_routine = "curs@";
  s.lcd_refusals = false;
  s.pp3_for_dec = true;
  return s;
}

}  // namespace

// Returns true when the LCD cannot be used, after checking first that the pins exist and then that
// their ports can be reached. Print, Cls and Cursor here and the 12-bit PRINT all call it before
// emitting LCD code.
bool Lcd_Pins_Refused(CompileContext& ctx) {
  const SettingsState& s = ctx.settings;
  // Four data bits from bit 0 or bit 4, or the whole port in 8-bit mode.
  const bool four = s.Lcd_Interface != 8;
  // In 4-bit mode a data bit of 0 gives bits 0 to 3, and any other value gives bits 4 to 7. In
  // 8-bit mode the bit setting is ignored and bits 0 to 7 are tested.
  const uint32_t first = four && s.Lcd_Dt_Bit != 0 ? 4 : 0, last = four ? first + 3 : 7;
  bool on_device = ctx.dev.Has_Pin(s.Lcd_Rs_Port, s.Lcd_Rs_Bit) &&
                   ctx.dev.Has_Pin(s.Lcd_En_Port, s.Lcd_En_Bit);
  for (uint32_t bit = first; bit <= last; ++bit)
    on_device = on_device && ctx.dev.Has_Pin(s.Lcd_Dt_Port, bit);
  if (!on_device) {
    Report_Error(ctx, Message::Lcd_Pins_Not_On_Device);
    return true;
  }
  return !Named_Ports_Reached(ctx, {s.Lcd_Dt_Port, s.Lcd_Rs_Port, s.Lcd_En_Port});
}

void Print_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Device_Port_Count < 2) {
    Report_Error(ctx, Message::Not_Enough_Pins_Lcd_Device);
    return;
  }
  if (ctx.settings.Lcd_Type == 1) return Print_Graphic_Lcd(ctx);
  if (Lcd_Pins_Refused(ctx)) return;
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "PP3", "PP3H", "PP4"});
  ctx.requests.Need_PRINT = 1;
  // The default OutputStatement is the one for PRINT: mask 128, routine "Print" and the LCD
  // refusals on.
  Output_Item_Loop(ctx, OutputStatement{});
}

// Cores whose library lacks the LCD commands get the clear sequence written out inline; the others
// call one routine for it.
void Cls_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.settings.Lcd_Type == 1) return Glcd_Cls_Statement(ctx);
  if (Lcd_Pins_Refused(ctx)) return;
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "PP3", "PP3H"});
  ctx.requests.Need_PRINT = 1;
  if (Core_Target(ctx).lacks(LibraryPart::LcdCommands)) {
    // Command prefix, clear, then 117 * 256 + 48 = 30000 microseconds.
    ctx.requests.Need_DELAYUS = 1;
    Load_Const_To_W(ctx, "254");
    Emit_Call(ctx, "Print");
    Load_Const_To_W(ctx, "1");
    Emit_Call(ctx, "Print");
    Load_Const_To_Byte(ctx, "117", "PP0H");
    // W carries the low byte of the delay into Dlus@w, so it is loaded after PP0H.
    Load_Const_To_W(ctx, "48");
    Emit_Call(ctx, "Dlus@w");
  } else {
    ctx.requests.Need_LCD_CLS = 1;
    Emit_Call(ctx, "Lcd@Cls");
  }
  Check_Statement_End(ctx);
}

// The line may be an expression, a constant or a variable. Whichever form it takes, the general
// path must reach Lcd@Cur with the line in GEN and the column in W, so the line is always compiled
// first.
void Cursor_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.settings.Lcd_Type == 1) return Glcd_Cursor_Statement(ctx);
  if (Lcd_Pins_Refused(ctx)) return;
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "GEN", "PP5", "PP3", "PP3H"});
  if (ctx.settings.Lcd_Lines <= 2) Declare_System_Variables(ctx, {"PP1", "PP1H", "PP2", "PP2H", "PP6H"});
  Peek_Nonblank_Char(ctx);
  bool constants = false;
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, Operand{Kind::BYTE, "GEN"});
  } else if (Emit_Cursor_Position(ctx, "LCD@crs") == CursorResult::Done) {
    constants = true;
  } else if (!Load_Cursor_Line(ctx)) {
    return;
  }
  if (!constants) {
    // Reached with just the line consumed, so the comma and the column are still to come. This is
    // skipped for two constants, whose position has already been sent.
    if (!Expect_Comma(ctx) || !Load_Cursor_Column(ctx)) return;
    ctx.requests.Need_LCD_CURSOR = 1;
    ctx.requests.Need_PRINT = 1;
    Emit_Call(ctx, "Lcd@Cur");
  }
  // The LCD channel stays off: later text goes where its statement says.
  Emit_Clrf(ctx, "BPFH");
  Check_Statement_End(ctx);
}

// Sends through bit 6 of BPFH (mask 64). PP3 is declared for IDEC and ISDEC as well as for DEC.
void Rsout_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (!Check_Delay_Crystal(ctx, "RSOUT") || !Named_Ports_Reached(ctx, {ctx.settings.Rsout_Port}))
    return;
  Declare_System_Variables(ctx, {"GPR", "BPF", "BPFH", "PP0", "PP0H", "PP1", "PP1H"});
  ctx.requests.Need_RSOUT = 1;
  OutputStatement s = serial_statement("RSOUT", 64, "Rsout");
  s.pp3_for_idec = true;
  Output_Item_Loop(ctx, s);
}

void Hrsout_Statement(CompileContext& ctx) {
  // Tested ahead of the line marker, so a device without a USART gets no code for the statement.
  if (usart_refused(ctx)) return;
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "PP3H", "PP4"});
  ctx.requests.Need_HRSOUT = 1;
  // HRSOUT and HSEROUT share bit 2 of BPFH (mask 4) and the byte routine HRsout. They differ in
  // their message word and in the brackets.
  Output_Item_Loop(ctx, serial_statement("HRSOUT", 4, "HRsout"));
}

void Hserout_Statement(CompileContext& ctx) {
  if (usart_refused(ctx)) return;
  Emit_Line_Marker(ctx);
  Declare_System_Variables(ctx, {"BPF", "BPFH", "PP0", "PP0H", "PP4"});
  ctx.requests.Need_HRSOUT = 1;
  if (!Expect_Open_Bracket(ctx)) return;
  OutputStatement s = serial_statement("HSEROUT", 4, "HRsout");
  // Makes the item loop end at the "]" that matches the bracket consumed above, instead of at the
  // end of the statement.
  s.bracketed = true;
  Output_Item_Loop(ctx, s);
}

}  // namespace kestra
