// PRINT/LCDOUT and RSOUT/DEBUG on the 12-bit core: a character routine, a
// byte routine and two decimal routines per device, no output sink. Quoted
// text, plain values, DEC and DEC3 (or a value after "@" or "#"), CLS, and
// for PRINT also CSTR; every other item is refused. The two statements are
// one generator over the table of what each device calls.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "statements/operand_forms.h"
#include "statements/text_io/output_items.h"
#include "statements/text_io/text_io.h"

namespace kestra {

namespace {

using Flag = uint8_t LibraryRequestFlags::*;
using F = LibraryRequestFlags;

// One row per device. The generators below take the row as a parameter and never test which
// statement they serve, apart from the lcd switch.
struct Device12 {
  const char* text_routine;   // quoted text and CLS: "Print"
  const char* value_routine;  // a value in W: "print"
  const char* byte_routine;   // a value in byte_register: "printb"
  const char* byte_register;  // "PP3H"
  const char* word_decimal;   // PP2H:PP2: "pr@dec"
  const char* byte_decimal;   // PP2: "pr@dec2b"
  // statement requests the device's own routines; the other two go with word_decimal and
  // byte_decimal and are raised in call_decimal.
  Flag statement, word_flag, byte_flag;
  bool lcd;  // CSTR, and INVERSE, FONT, XOR, OR refused
};

// printb takes its character from PP3H, the register print fills.
constexpr Device12 kLcd{"Print", "print", "printb", "PP3H", "pr@dec", "pr@dec2b",
                        &F::Need_PRINT, &F::Need_pr_dec, &F::Need_pr_dec2b, true};
// The serial device takes its byte in PP1, which Rsout_Statement_12 declares, as
// Print_Statement_12 declares PP3H for the display.
constexpr Device12 kSerial{"Rsout", "rsout", "rsoutb", "PP1", "r@dec", "r@dec2b",
                           &F::Need_RSOUT, &F::Need_r_dec, &F::Need_r_dec2b, false};

// Matched against the item's letters without digits, so HEX2 is refused just as HEX is. REP is in
// the list but is skipped by the loop that walks it and tested separately after DEC.
const char* const kRefusedWords[] = {"STR",  "SDEC",  "SBIN", "SHEX",  "IBIN", "ISBIN", "IHEX",
                                     "ISHEX", "IDEC", "ISDEC", "HEX", "BIN",  "REP"};

// Returns false in every case, so that an item generator can report and end the statement in a
// single return.
bool report_refused(CompileContext& ctx, const std::string& text) {
  Report_Error(ctx, Error_Code::Not_On_12_Bit, text);
  return false;
}

bool unsupported(CompileContext& ctx, const std::string& text) {
  Report_Error(ctx, Error_Code::Unsupported_Type, text);
  return false;
}

// Maps everything except '-' to a complement, so it is meaningful only after has_sign has returned
// true.
UnaryOp op_of(char sign) { return sign == '-' ? UnaryOp::Negate : UnaryOp::Not; }
bool has_sign(char sign) { return sign == '-' || sign == '~'; }

// `src` into `dest`, through the sign's member when there is one.
void move_signed(CompileContext& ctx, char sign, const Operand& src, const Operand& dest) {
  if (has_sign(sign)) Unary_Operation(ctx, op_of(sign), src, dest);
  else Typed_Move(ctx, src, dest);
}

// Raises the flag and emits the call from the same choice, so the routine called is the routine
// requested. The caller must have filled PP2 for a byte, or PP2 and PP2H for a word.
void call_decimal(CompileContext& ctx, const Device12& d, bool word) {
  ctx.requests.*(word ? d.word_flag : d.byte_flag) = 1;
  Emit_Call(ctx, word ? d.word_decimal : d.byte_decimal);
}

// A keyword value function or a "{macro}" into `dest`; false when the
// item is neither. `macro_kind` is the macro's return type.
bool function_or_macro(CompileContext& ctx, const Operand& dest, Kind* macro_kind = nullptr) {
  auto& s = ctx.scan;
  Peek_Word(ctx);
  const std::string word = s.Current_Word;
  // A keyword counts as handled only if the dispatcher accepts it. Otherwise control goes on to
  // the brace test, and then back to the caller's operand forms.
  if (!word.empty() && Keyword_Token(ctx, word) != Token::None &&
      Value_Function_Dispatch(ctx, word, dest))
    return true;
  if (Peek_Nonblank_Char(ctx) != '{') return false;
  // Remembers the place of the "{", so that a name that is no macro leaves the scan as the caller
  // had it.
  const uint32_t start = s.Line_Pos;
  Step_Over(ctx);
  Peek_Word(ctx);
  const std::string name = s.Current_Word;
  if (!Find_Macro(ctx, false, name)) {
    s.Line_Pos = start;
    return false;
  }
  // Copied straight after the lookup, while it still belongs to this macro and before the call is
  // compiled.
  const Kind returns = ctx.sym.Current_Macro_Return_Type;
  Read_Word(ctx);
  Operand to = dest;
  if (macro_kind) {
    *macro_kind = returns;
    // A WORD destination is narrowed to BYTE, under the same register name, unless the macro
    // returns a WORD. The caller learns the return type through macro_kind and can pick the
    // matching routine. Callers that pass no pointer get the destination's own kind.
    if (dest.kind == Kind::WORD) to.kind = returns == Kind::WORD ? Kind::WORD : Kind::BYTE;
  }
  Macro_Call(ctx, MacroForm::Function, name, to.kind, to.name, 0);
  if (Peek_Nonblank_Char(ctx) == '}') Step_Over(ctx);
  return true;
}

// DEC, DEC3, "@" and "#": the value into PP2 (PP2H) and a decimal routine.
bool decimal_item(CompileContext& ctx, const Device12& d, bool dec3) {
  for (const char* n : {"PP2", "PP2H", "PP3"}) Declare_System_Variable(ctx, n);
  const Operand pp2_byte{Kind::BYTE, "PP2"}, pp2_word{Kind::WORD, "PP2"};
  // Stays WORD when a keyword function supplies the value, since only the macro branch writes it.
  // Such a value therefore prints through the word routine.
  Kind macro_kind = Kind::WORD;
  // DEC3 passes no macro_kind, so a macro's result is asked for as a BYTE and the byte routine is
  // called.
  if (function_or_macro(ctx, dec3 ? pp2_byte : pp2_word, dec3 ? nullptr : &macro_kind)) {
    call_decimal(ctx, d, !dec3 && macro_kind == Kind::WORD);
    return true;
  }
  const char sign = Skip_Unary_Sign(ctx);
  if (!Constant_Argument_Fits(ctx)) return false;
  if (Count_Expression_Operands(ctx) > 1) {
    const Operand& to = dec3 ? pp2_byte : pp2_word;
    Compile_Expression(ctx, to);
    if (has_sign(sign)) Unary_Operation(ctx, op_of(sign), to, to);
    call_decimal(ctx, d, !dec3);
    return true;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  const auto found = Lookup_Operand(ctx, true, text);
  if (!found) return true;
  const Operand& o = *found;
  const bool element = Current_Char(ctx) == '[';
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: {
      const uint32_t v = uint32_t(std::stoll(o.name.empty() ? "0" : o.name));
      // 300 after DEC goes to the word routine whole; after DEC3 it is cut to 300 & 255 = 44 and
      // goes to the byte routine. The size is judged before the sign is applied.
      const bool word = v > 255 && !dec3;
      const std::string value = std::to_string(word ? v : v & 255);
      move_signed(ctx, sign, Operand{Kind::CONSTANT, value}, word ? pp2_word : pp2_byte);
      call_decimal(ctx, d, word);
      return true;
    }
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY: {
      // An array name prints only with an index; without "[" the item is refused.
      if (!element) return unsupported(ctx, text);
      const bool word = o.kind == Kind::WORD_ARRAY;
      const Operand& to = word ? pp2_word : pp2_byte;
      // The element reader works from the scanner's current word, which the lookup has moved past,
      // so the name is set again.
      ctx.scan.Current_Word = text;
      if (word) Read_Word_Array_Element(ctx, to);
      else Read_Byte_Array_Element(ctx, to);
      if (has_sign(sign)) Unary_Operation(ctx, op_of(sign), to, to);
      call_decimal(ctx, d, word);
      return true;
    }
    case Kind::BYTE:
    case Kind::BIT: move_signed(ctx, sign, o, pp2_byte); call_decimal(ctx, d, false); return true;
    case Kind::WORD:
      // Naming the WORD variable as a BYTE makes DEC3 move its low byte alone: a variable holding
      // 300 prints as 44.
      if (dec3) move_signed(ctx, sign, Operand{Kind::BYTE, o.name}, pp2_byte);
      else move_signed(ctx, sign, o, pp2_word);
      call_decimal(ctx, d, !dec3);
      return true;
    case Kind::LABEL:
      // A label stands for its address. DEC3 takes the low byte of it, the other forms both bytes.
      if (dec3) Load_Low_Address_Byte(ctx, o.name, "PP2");
      else Load_Address_Word(ctx, o.name, "PP2");
      call_decimal(ctx, d, !dec3);
      return true;
    default: return unsupported(ctx, text);  // DWORD, FLOAT: no decimal routine here
  }
}

// Any other value: one character, from W through the value routine or from
// the byte register through the byte routine.
bool plain_value(CompileContext& ctx, const Device12& d) {
  const Operand reg{Kind::BYTE, d.byte_register};
  const Operand w{Kind::WREG, "WREG"};
  auto through_register = [&] { Emit_Call(ctx, d.byte_routine); };
  // The destination is a BYTE and no macro_kind is passed, so a macro's result is received as one
  // character.
  if (function_or_macro(ctx, reg)) {
    through_register();
    return true;
  }
  const char sign = Skip_Unary_Sign(ctx);
  if (!Constant_Argument_Fits(ctx)) return false;
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, reg);
    if (has_sign(sign)) Unary_Operation(ctx, op_of(sign), reg, reg);
    through_register();
    return true;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  const auto found = Lookup_Operand(ctx, true, text);
  if (!found) return true;
  const Operand& o = *found;
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: {
      // A character is eight bits, so a larger constant keeps its low byte: 321 is sent as 65, the
      // letter A.
      const uint32_t v = uint32_t(std::stoll(o.name.empty() ? "0" : o.name)) & 255;
      move_signed(ctx, sign, Operand{Kind::CONSTANT, std::to_string(v)}, w);
      break;
    }
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY: {
      if (Current_Char(ctx) != '[') return unsupported(ctx, text);
      ctx.scan.Current_Word = text;
      const Operand pp0{Kind::BYTE, "PP0"};
      // A signed element is first read into PP0 and then negated or complemented into W. Without a
      // sign it is read into W directly, and PP0 need not be declared for it.
      const Operand& to = has_sign(sign) ? pp0 : w;
      if (has_sign(sign)) Declare_System_Variable(ctx, "PP0");
      if (o.kind == Kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, to);
      else Read_Word_Array_Element(ctx, to);
      if (has_sign(sign)) Unary_Operation(ctx, op_of(sign), pp0, w);
      break;
    }
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::BIT: move_signed(ctx, sign, o, w); break;
    default: return unsupported(ctx, text);  // a label, DWORD or FLOAT is no character
  }
  // Shared end of the single operand cases, all of which leave the character in W.
  Emit_Call(ctx, d.value_routine);
  return true;
}

// 254, 1: the display's clear command; then 117 * 256 + 48 = 30000 us.
void cls_item(CompileContext& ctx, const Device12& d) {
  // Consumes the word CLS, which the item loop has only peeked at.
  Read_Word(ctx);
  ctx.requests.*d.statement = 1;
  ctx.requests.Need_DELAYUS = 1;
  Load_Const_To_W(ctx, "254");
  Emit_Call(ctx, d.text_routine);
  Load_Const_To_W(ctx, "1");
  Emit_Call(ctx, d.text_routine);
  // PP0H holds the high byte of the delay and W the low byte. W is loaded second, so that storing
  // PP0H cannot disturb it.
  Load_Const_To_Byte(ctx, "117", "PP0H");
  Load_Const_To_W(ctx, "48");
  Emit_Call(ctx, "Dlus@w");
}

// The tests run from the most specific word to the plain value, which takes whatever is left. A
// branch returning false ends the statement, its error already reported.
void item_loop_12(CompileContext& ctx, const Device12& d) {
  auto& scan = ctx.scan;
  const TimeoutTest no_test;
  Run_Item_List(ctx, false, [&](char c) {
    // Both peeks leave their result in Current_Word, so the first is copied before the second
    // runs. For DEC3, word holds "DEC3" and alpha holds "DEC".
    Peek_Word(ctx);
    const std::string word = scan.Current_Word;
    Peek_Alpha_Word(ctx);
    const std::string alpha = scan.Current_Word;
    if (word == "CSTR") return d.lcd ? Cstr_Modifier(ctx, no_test) : report_refused(ctx, "CSTR");
    if (word == "CLS") {
      cls_item(ctx, d);
      return true;
    }
    if (d.lcd && (word == "INVERSE" || word == "FONT" || word == "XOR" || word == "OR")) {
      Report_Error(ctx, Message::Invalid_Lcd_Type_Modifier, {word});
      return false;
    }
    if (alpha == "AT") {
      Read_Word(ctx);
      return report_refused(ctx, "AT modifier");
    }
    if (c == '"') {
      String_Literal_Item(ctx, d.text_routine);
      // The literal generator stops on the closing quote. If the line ended without one, there is
      // nothing to step over.
      if (Current_Char(ctx) == '"') Step_Over(ctx);
      return true;
    }
    for (const char* r : kRefusedWords)
      if (alpha == r && r != std::string("REP")) return report_refused(ctx, alpha + " modifier");
    if (alpha == "DEC") {
      // Looks at the character just behind the three letters of DEC. The scan still stands on the
      // word because it was only peeked at. DEC5 is refused here, and DEC with no digit goes on as
      // the full form.
      const char after = Raw_Char_At(ctx, scan.Line_Pos + 3);
      if (Is_Number_Start(after) && after != '3') {
        Report_Error(ctx, Message::Only_Dec_Dec3_Modifier_12_Bit);
        return false;
      }
      Read_Word(ctx);
      return decimal_item(ctx, d, after == '3');
    }
    if (alpha == "REP") return report_refused(ctx, "REP modifier");
    if (c == '@' || c == '#') {
      Step_Over(ctx);
      return decimal_item(ctx, d, false);
    }
    return plain_value(ctx, d);
  });
}

}  // namespace

// The port count, the LCD type and the pins are checked before anything is declared or requested,
// so a refused statement adds no registers or library code.
void Print_Statement_12(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Device_Port_Count < 2) {
    Report_Error(ctx, Message::Not_Enough_Pins_Lcd_Device);
    return;
  }
  if (ctx.settings.Lcd_Type == 1) {
    Report_Error(ctx, Message::Graphic_Lcd_Not_Supported_12_Bit);
    return;
  }
  if (Lcd_Pins_Refused(ctx)) return;
  // PP3H is the display's byte register and PP0H the high byte of the CLS delay. PP2 and PP2H are
  // left to decimal_item, which declares them when a decimal value occurs.
  for (const char* n : {"GPR", "BPF", "PP0", "PP0H", "PP3", "PP3H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_PRINT = 1;
  item_loop_12(ctx, kLcd);
}

// Bit timing depends on the oscillator, so the crystal is checked before the serial routines are
// requested.
void Rsout_Statement_12(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (!Check_Delay_Crystal(ctx, "RSOUT")) return;
  for (const char* n : {"GPR", "PP0", "PP0H", "PP1", "PP1H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_RSOUT = 1;
  item_loop_12(ctx, kSerial);
}

}  // namespace kestra
