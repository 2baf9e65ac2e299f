// Quoted text, STR, CSTR, REP, raw values and the AT item's constant form.
#include <optional>
#include <string>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "statements/operand_forms.h"
#include "statements/tables/table_reads.h"
#include "statements/text_io/output_items.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// The Movlw operand of a character: 'c', an apostrophe escaped.
std::string quoted_char(char c) {
  return c == '\'' ? std::string("'\\''") : std::string("'") + c + "'";
}

// Display address of column 1 of lines 1 to 4.
constexpr uint32_t kLineAddress[] = {128, 192, 148, 212};

bool is_integer_constant(const std::optional<Operand>& o) { return o && o->is_constant(); }

// The parse is done in 64 bits and then cut to 32, so text such as "-1" is accepted and wraps to
// 4294967295; masked with 255 by the callers it gives 255. The name must hold a number, since
// std::stoll throws on anything else, so check is_constant() first.
uint32_t constant_of(const Operand& o) { return uint32_t(std::stoll(o.name)); }

}  // namespace

// Expects the scan on the opening quote and leaves it on the closing one, which the caller still
// has to step over. Text with no closing quote ends at Line_Length without a report from here.
void String_Literal_Item(CompileContext& ctx, const std::string& byte_routine) {
  auto& s = ctx.scan;
  Step_Over(ctx);
  // The byte routines return with the character still in W.
  const bool reload_every = !Core_Target(ctx).results_in_w;
  while (s.Line_Pos < s.Line_Length) {
    const char c = Raw_Char_At(ctx, s.Line_Pos);
    if (c == '"') break;
    // A repeat of the character before needs no new load where W survives the call: "AAB" becomes
    // load A, call, call, load B, call. The first character is loaded in either case, because the
    // character before it is the opening quote and a quote never gets this far.
    if (reload_every || c != Raw_Char_At(ctx, s.Line_Pos - 1)) Emit_Movlw(ctx, quoted_char(c));
    Emit_Call(ctx, byte_routine);
    ++s.Line_Pos;
  }
}

// Unlike String_Literal_Item, this loads W for every character, repeats included, as a time-out
// test stands between one call and the next. "AA" gives load, call, test, twice over. The scan
// again ends on the closing quote.
void Serout_String_Literal_Item(CompileContext& ctx, const TimeoutTest& test,
                                const std::string& byte_routine) {
  auto& s = ctx.scan;
  Step_Over(ctx);
  while (s.Line_Pos < s.Line_Length) {
    const char c = Raw_Char_At(ctx, s.Line_Pos);
    if (c == '"') break;
    Emit_Movlw(ctx, quoted_char(c));
    Emit_Call(ctx, byte_routine);
    Emit_Timeout_Test(ctx, test);
    ++s.Line_Pos;
  }
}

// Emits one call that sends count bytes of the array. An array within one bank uses sb@strout for
// both kinds of caller; otherwise SEROUT takes somb@st and the other statements mb@strout. The
// register list, the request flag and the called name are each chosen from the same two
// conditions, so a change to one needs the same change in the others.
void Str_Send_Call(CompileContext& ctx, const std::string& array, uint32_t count,
                   StrRoutines routines) {
  const uint32_t address = Variable_Address(ctx, array);
  const std::string high = std::to_string(address >> 8), low = std::to_string(address & 255);
  // The one-bank routine walks the pointer on from the array's address.
  const bool direct = Array_Fits_One_Bank(ctx, array);
  const bool serout = routines == StrRoutines::Serout;
  // The registers of the routine called (somb@st also those of get@array).
  std::vector<const char*> names;
  if (direct)
    names = serout ? std::vector<const char*>{"GEN4", "GEN4H", "PP2", "PP2H", "PP6", "PP6H"}
                   : std::vector<const char*>{"GEN3H", "GEN4", "PP2", "PP2H", "PP3", "PP3H",
                                              "PP6", "PP6H"};
  else
    names = serout ? std::vector<const char*>{"GEN3H", "GEN4", "GEN4H", "PP2", "PP2H", "PP4H",
                                              "PP6", "PP6H"}
                   : std::vector<const char*>{"GEN3H", "GEN4", "GEN4H", "PP2", "PP2H", "PP3",
                                              "PP3H", "PP6", "PP6H"};
  for (const char* n : names) Declare_System_Variable(ctx, n);
  if (direct) {
    ctx.requests.Need_sb_strout = 1;
  } else if (serout) {
    ctx.requests.Need_somb_st = 1;
    ctx.requests.Need_get_array = 1;
  } else {
    ctx.requests.Need_mb_strout = 1;
  }
  Emit_Movlw(ctx, std::to_string(count));
  Store_W_To_Byte(ctx, "GEN4");
  // The routines take the upper half of RAM from PP2H.
  Load_Const_To_Byte(ctx, high, "PP2H");
  // The low address byte is loaded last because the call takes it in W, which the count has just
  // passed through on its way to GEN4. An array at address 291 gives PP2H = 1 and W = 35.
  Load_Const_To_W(ctx, low);
  Emit_Call(ctx, direct ? "sb@strout" : serout ? "somb@st" : "mb@strout");
}

bool Str_Modifier(CompileContext& ctx) {
  const auto list = Read_Str_List(ctx);
  if (!list) return false;
  Str_Send_Call(ctx, list->array.name, list->count, StrRoutines::Statements);
  return true;
}

// The time-out is tested once, after the whole array has been sent, not after each byte as with
// quoted text.
bool Serout_Str_Item(CompileContext& ctx, const TimeoutTest& test) {
  const auto list = Read_Str_List(ctx);
  if (!list) return false;
  Str_Send_Call(ctx, list->array.name, list->count, StrRoutines::Serout);
  Emit_Timeout_Test(ctx, test);
  return true;
}

bool Cstr_Modifier(CompileContext& ctx, const TimeoutTest& test) {
  if (ctx.dev.Flash_Capable == 0) {
    Report_Error(ctx, Message::Device_Not_Compatible_Displaying_Cdata_Strings);
    return false;
  }
  for (const char* n : {"CSTR@CT", "GEN4", "GEN4H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_CSTR = 1;
  // Two words are read and only the second is kept, as the label of the string.
  Read_Word(ctx);
  Read_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  Find_Label(ctx, true, label);
  // The string's address goes over as GEN4H and W. The high half comes first, since it passes
  // through W, and the low half must still be in W at the call.
  Emit_Movlw(ctx, "high " + label);
  Store_W_To_Byte(ctx, "GEN4H");
  Emit_Movlw(ctx, "low " + label);
  // c@strout reads up to the string's zero byte.
  uint32_t last = 0;
  // A label without an entry leaves last at 0, so the reach check covers 1; an end of 9 makes it
  // 10.
  for (const auto& [table, end] : ctx.sym.Cdata_String_Ends)
    if (table == label) last = end;
  Check_Label_Reach(ctx, "CSTR", label, int(last) + 1, "string");
  Emit_Call(ctx, "c@strout");
  Emit_Timeout_Test(ctx, test);
  return true;
}

// Handles character\count. The source names the character first, but the code for the count is
// emitted first: it goes to GEN4H and may overwrite W, where Rep expects the character. The
// character is therefore only noted in form and character, or as a scan position, and loaded after
// the count.
bool Rep_Modifier(CompileContext& ctx, const TimeoutTest& test) {
  auto& s = ctx.scan;
  for (const char* n : {"GEN4", "GEN4H"}) Declare_System_Variable(ctx, n);
  ctx.requests.Need_rep = 1;
  Read_Word(ctx);

  // The character: an expression (compiled after the count, which uses W),
  // a quoted character, a constant or a variable.
  enum class CharForm { Expression, Constant, Variable } form;
  uint32_t expression_start = 0;
  std::string character;
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    form = CharForm::Expression;
    // Nothing is compiled yet: the start is remembered and the scan moves past the expression to
    // look for the backslash.
    expression_start = s.Line_Pos;
    Step_Over(ctx);
    Count_Sub_Expression(ctx);
    --s.Line_Pos;
  } else if (Current_Char(ctx) == '"') {
    form = CharForm::Constant;
    // With the scan on the opening quote, the character is one place on and the closing quote two.
    // The cast to uint8_t keeps codes above 127 positive where char is signed, so code 233 is not
    // written as -23.
    character = std::to_string(uint8_t(Raw_Char_At(ctx, s.Line_Pos + 1)));
    Step_Over(ctx, 2);
    if (Peek_Nonblank_Char(ctx) != '"') {
      Report_Error(ctx, Message::Missing_Quote);
      return false;
    }
    Step_Over(ctx);
  } else {
    Read_Operand_Word(ctx);
    const auto o = Lookup_Operand(ctx, true, s.Current_Word);
    if (is_integer_constant(o)) {
      form = CharForm::Constant;
      // Only the low byte is kept: 300 becomes 44.
      character = std::to_string(constant_of(*o) & 255);
    } else {
      form = CharForm::Variable;
      character = o ? o->name : s.Current_Word;
    }
  }

  if (Peek_Nonblank_Char(ctx) != '\\') {
    Report_Error(ctx, Message::Invalid_Rep_Modifier);
    return false;
  }
  Step_Over(ctx);
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, Operand{Kind::BYTE, "GEN4H"});
  } else {
    Read_Operand_Word(ctx);
    const std::string word = s.Current_Word;
    if (word.empty()) {
      Report_Error_Code(ctx, Error_Code::Value_Missing);
      return false;
    }
    const auto n = Lookup_Operand(ctx, true, word);
    // Only a whole array is refused by name here; a count built from several operands has already
    // gone to Compile_Expression.
    if (n && (n->kind == Kind::BYTE_ARRAY || n->kind == Kind::WORD_ARRAY)) {
      Report_Error(ctx, Message::Array_Variables_Not_Supported_Rep);
      return false;
    }
    if (n) {
      if (n->is_constant()) Load_Const_To_Byte(ctx, std::to_string(constant_of(*n) & 255), "GEN4H");
      else Typed_Move(ctx, *n, Operand{Kind::BYTE, "GEN4H"});
    }
  }
  // Compiling a character expression moves the scan back to the front of the item, so the place
  // after the count is kept and restored for the caller.
  const uint32_t after_count = s.Line_Pos;
  switch (form) {
    case CharForm::Constant: Load_Const_To_W(ctx, character); break;
    case CharForm::Expression:
      s.Line_Pos = expression_start;
      Compile_Expression(ctx, Operand{Kind::WREG, "NONE"});
      s.Line_Pos = after_count;
      break;
    case CharForm::Variable: Move_Byte_To_W(ctx, character); break;
  }
  Emit_Call(ctx, "Rep");
  Emit_Timeout_Test(ctx, test);
  return true;
}

// Tries four readings in turn: a value function, a macro in braces, an expression of several
// operands, a single operand. Whichever fits leaves its byte in W for the sink's routine, and
// placed keeps the later ones from running. An operand that is not found, or an array without an
// index, returns true with no call emitted.
bool Value_Output_Item(CompileContext& ctx, const TimeoutTest& test, const OutputSink& sink) {
  auto& s = ctx.scan;
  for (const char* n : {"PP2", "PP2H", "BPFH"}) Declare_System_Variable(ctx, n);
  Peek_Word(ctx);
  const std::string word = s.Current_Word;
  bool placed = false;
  if (!word.empty() && Keyword_Token(ctx, word) != Token::None)
    placed = Value_Function_Dispatch(ctx, word, kWreg);
  if (!placed && Peek_Nonblank_Char(ctx) == '{') {
    Step_Over(ctx);
    Peek_Word(ctx);
    const std::string name = s.Current_Word;
    if (Find_Macro(ctx, false, name)) {
      Read_Word(ctx);
      Macro_Call(ctx, MacroForm::Function, name, Kind::BYTE, "PP2", 0);
      Step_Over(ctx);
      // The sink's mask is loaded again after the macro's code and before the byte is fetched from
      // PP2, so that W holds the byte, not the mask, at the call.
      Load_Const_To_Byte(ctx, std::to_string(sink.mask), "BPFH");
      Move_Byte_To_W(ctx, "PP2");
      placed = true;
    }
  }
  if (!placed && Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, Operand{Kind::BYTE, "PP2"});
    Move_Byte_To_W(ctx, "PP2");
    placed = true;
  }
  if (!placed) {
    Read_Operand_Word(ctx);
    const std::string text = s.Current_Word;
    const auto o = Lookup_Operand(ctx, true, text);
    if (!o) return true;
    switch (o->kind) {
      case Kind::FLOAT_CONSTANT:
        Load_Const_To_W(ctx, std::to_string(uint32_t(Parse_Float_Constant(ctx, o->name)) & 255));
        break;
      case Kind::CONSTANT:
      case Kind::NEGATED_CONSTANT:
      case Kind::COMPLEMENTED_CONSTANT:
        Load_Const_To_W(ctx, std::to_string(constant_of(*o) & 255));
        break;
      case Kind::BYTE_ARRAY:
      case Kind::WORD_ARRAY:
        if (Current_Char(ctx) != '[') return true;
        // The element readers get no name as an argument, so the array's name is put back in
        // Current_Word after the lookup and the look at the bracket.
        s.Current_Word = text;
        if (o->kind == Kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, kWreg);
        else Read_Word_Array_Element(ctx, kWreg);
        break;
      case Kind::BYTE:
      case Kind::WORD:
      case Kind::DWORD:
      case Kind::FLOAT:
      case Kind::BIT: Typed_Move(ctx, *o, kWreg); break;
      default: return true;
    }
  }
  Emit_Call(ctx, sink.byte_routine);
  Emit_Timeout_Test(ctx, test);
  return true;
}

// Reads line and column and emits the position only if both are constants. NotConstant means that
// nothing was emitted and the scan is back at the line, so the caller can load both at run time.
// Done also covers the cases where an error was reported.
CursorResult Emit_Cursor_Position(CompileContext& ctx, const std::string& routine) {
  auto& s = ctx.scan;
  const uint32_t start = s.Line_Pos;
  // Two levels of optional: the outer is empty when the word is missing, which is reported here;
  // the inner is empty when the word names no operand, which later counts as not constant.
  auto read = [&]() -> std::optional<std::optional<Operand>> {
    Read_Operand_Word(ctx);
    if (s.Current_Word.empty()) {
      Report_Error_Code(ctx, Error_Code::Value_Missing);
      return std::nullopt;
    }
    return Lookup_Operand(ctx, true, s.Current_Word);
  };
  const auto line = read();
  if (!line) return CursorResult::Done;
  if (!Expect_Comma(ctx)) return CursorResult::Done;
  const auto column = read();
  if (!column) return CursorResult::Done;
  if (!is_integer_constant(*line) || !is_integer_constant(*column)) {
    s.Line_Pos = start;
    return CursorResult::NotConstant;
  }
  const uint32_t n = constant_of(**line);
  // The value is unsigned, so a negative line wraps to a large number and fails the upper bound;
  // the cast in the message turns it back into its signed form.
  if (n < 1 || n > 4) {
    Report_Error(ctx, Message::Invalid_Lcd_Line_1_4, {std::to_string(int32_t(n))});
    return CursorResult::Done;
  }
  const uint32_t address = kLineAddress[n - 1] + constant_of(**column) - 1;
  if (Core_Target(ctx).lacks(LibraryPart::LcdCommands)) {
    // Only HRSOUT and HSEROUT reach this on the 12-bit core.
    Declare_System_Variable(ctx, "PP4");
    Load_Const_To_W(ctx, "254");
    Emit_Call(ctx, "Rsout");
    Load_Const_To_W(ctx, std::to_string(address & 255));
    Emit_Call(ctx, "Rsout");
    return CursorResult::Done;
  }
  for (const char* v : {"GEN", "BPF", "BPFH", "PP5"}) Declare_System_Variable(ctx, v);
  ctx.requests.Need_lcd_crs = 1;
  Load_Const_To_W(ctx, std::to_string(address & 255));
  Emit_Call(ctx, routine);
  return CursorResult::Done;
}

// Load the line before the column: the column stays in W, which loading GEN can overwrite.
bool Load_Cursor_Line(CompileContext& ctx) {
  return Load_Value(ctx, Operand{Kind::BYTE, "GEN"});
}

// Nothing that changes W may be emitted between this and the call that uses the column.
bool Load_Cursor_Column(CompileContext& ctx) { return Load_Value(ctx, kWreg); }

}  // namespace kestra
