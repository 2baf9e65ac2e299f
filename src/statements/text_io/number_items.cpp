// DEC, HEX and BIN items, signed or not: the value and the digit count go
// where the library's number routine expects them (W, PP2:PP2H or
// PP7..PP7HHH, GEN4H), then one call. A byte value takes the byte entry;
// a 16-bit value always the 16-bit routine, which applies a digit count to
// the whole value; a 32-bit value the 32-bit routine.
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "state/keyword_table.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/text_io/output_items.h"
#include "statements/text_io/text_io.h"

namespace kestra {

namespace {

using Flag = uint8_t LibraryRequestFlags::*;
using F = LibraryRequestFlags;

// Per base and sign: the word shown in messages, the count range, the
// threshold of the byte entries, and the flags of the byte, 16-bit and
// 32-bit routines.
struct NumberFamily {
  // Besides naming the item in messages, its length tells read_count how far past the start of the
  // word the count digits begin.
  const char* word;
  // The digits a full 32-bit value can need in this base: 4294967295 has 10 decimal digits, 8 in
  // hexadecimal and 32 in binary.
  uint32_t max_count;
  // The stem of the entry names. call_routine appends "b" or "c" for a byte and "32" for 32 bits,
  // and uses the stem unchanged for 16 bits.
  const char* routine;  // "out@dec"
  // Pointers to members of LibraryRequestFlags, so one piece of code can raise the right flag for
  // any family through ctx.requests.
  Flag byte_flag, word_flag, dword_flag;
};

// Looks the row up by sign, then base. The column order has to follow the NumberBase enumerators
// Dec, Hex, Bin, and the first row is the unsigned one. The table is static, so the returned
// reference stays valid for as long as a NumberItem holds it.
const NumberFamily& family(NumberBase base, bool is_signed) {
  static const NumberFamily kFamilies[2][3] = {
      {{"DEC", 10, "out@dec", &F::Need_out_decb, &F::Need_OUTDEC, &F::Need_OUTDEC32},
       {"HEX", 8, "out@hex", &F::Need_out_hexb, &F::Need_OUTHEX, &F::Need_OUTHEX32},
       {"BIN", 32, "out@bin", &F::Need_out_binb, &F::Need_OUTBIN, &F::Need_OUTBIN32}},
      {{"SDEC", 10, "out@sdec", &F::Need_out_sdecb, &F::Need_out_sdec, &F::Need_out_sdec32},
       {"SHEX", 8, "out@shex", &F::Need_out_shexb, &F::Need_out_shex, &F::Need_out_shex32},
       {"SBIN", 32, "out@sbin", &F::Need_out_sbinb, &F::Need_out_sbin, &F::Need_out_sbin32}}};
  return kFamilies[is_signed][int(base)];
}

// Marks an item without a digit count. The largest count accepted is 32, so 255 cannot collide
// with a real one.
constexpr uint8_t kNoCount = 255;

// Everything known about one item before its value is read. It is built once per item and handed
// by const reference through the generators below, which choose the operand width and the entry
// from it.
struct NumberItem {
  NumberBase base;
  bool is_signed;
  const NumberFamily& fam;
  TimeoutTest test;
  OutputSink sink;
  // Either kNoCount or a count from 1 to fam.max_count, as read_count has checked it.
  uint8_t count;

  bool has_count() const { return count != kNoCount; }
};

const Operand kPP2{Kind::WORD, "PP2"};
const Operand kPP7{Kind::DWORD, "PP7"};
// The same register as kPP7 under another kind, so that expressions, moves and unary operations
// produce a floating point value there.
const Operand kPP7Float{Kind::FLOAT, "PP7"};

// For the 16-bit and 32-bit routines, which have a single entry with or without a count. GEN4H is
// therefore written each time, with 0 for no count; otherwise a plain HEX after a HEX4 would meet
// the 4 left behind.
void load_count_or_clear(CompileContext& ctx, const NumberItem& item) {
  if (item.has_count())
    Load_Const_To_Byte(ctx, std::to_string(item.count), "GEN4H");
  else
    Emit_Clrf(ctx, "GEN4H");
}

// For the byte routines, where the entry name itself says whether a count was given. Without one,
// GEN4H is left alone and no code is spent on it.
void load_count_if_given(CompileContext& ctx, const NumberItem& item) {
  if (item.has_count()) Load_Const_To_Byte(ctx, std::to_string(item.count), "GEN4H");
}

// Declares the four bytes of the 32-bit value. The callers run it ahead of the code that fills
// PP7.
void declare_dword_forms(CompileContext& ctx, const NumberItem& item) {
  for (const char* n : {"PP7", "PP7H", "PP7HH", "PP7HHH"}) Declare_System_Variable(ctx, n);
  // The decimal routine divides through l@div, whose work registers
  // (PP3 among them) every 32-bit decimal item needs.
  if (item.base == NumberBase::Dec) Require_LONG_DIVIDE(ctx);
}

// The call of the routine for the width, its flags, and the time-out test.
void call_routine(CompileContext& ctx, const NumberItem& item, Kind width) {
  auto& need = ctx.requests;
  std::string routine = item.fam.routine;
  switch (width) {
    case kind::BYTE:
      // DEC3 of a byte calls "out@decc", which has its count in GEN4H, and plain DEC calls
      // "out@decb". This choice must agree with load_count_if_given, which tests the same
      // has_count().
      routine += item.has_count() ? "c" : "b";
      // A byte item requests the 16-bit routine along with its own entry, while the two wider
      // cases raise one flag each.
      need.*item.fam.byte_flag = 1;
      need.*item.fam.word_flag = 1;
      break;
    case kind::WORD: need.*item.fam.word_flag = 1; break;
    case kind::DWORD:
      routine += "32";
      need.*item.fam.dword_flag = 1;
      break;
    default: break;
  }
  Emit_Call(ctx, routine);
  // Must come directly after the call: the time-out jump tests the carry that the routine returns,
  // and code in between could change it.
  Emit_Timeout_Test(ctx, item.test);
}

// The unary sign of a single operand, applied at the width of its routine.
void apply_sign(CompileContext& ctx, char sign, const Operand& src, const Operand& dest) {
  // Any sign other than '-' is taken as a complement, so callers first make sure that there is a
  // '-' or '~'.
  Unary_Operation(ctx, sign == '-' ? UnaryOp::Negate : UnaryOp::Not, src, dest);
}

// Parses through a 64-bit type, so that 4294967295 is accepted and a negative text wraps to its
// two's complement: "-1" becomes 4294967295. An empty name counts as 0.
uint32_t constant_value(const Operand& o) {
  return uint32_t(std::stoll(o.name.empty() ? "0" : o.name));
}

// Only the decimal bases can print a FLOAT. For HEX and BIN this reports the error and returns
// true, and the caller passes the failure on by returning false.
bool float_refused(CompileContext& ctx, const NumberItem& item, bool expression) {
  if (item.base == NumberBase::Dec) return false;
  const std::string what = item.base == NumberBase::Hex ? "HEX" : "BINARY";
  Report_Error(ctx, Message::Cannot_Display_Floating_Point, {what, (expression ? "equation" : "value")});
  return true;
}

// FLOAT values print through out@float with the fraction digits in W.
bool float_form(CompileContext& ctx, const NumberItem& item) {
  for (const char* n : {"PP3", "PP3H", "PP6", "PP7", "PP7H", "PP7HH", "PP7HHH", "PP0", "PP0H",
                        "PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH",
                        "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG", "_AEXP", "_BEXP"})
    Declare_System_Variable(ctx, n);
  // A second, tighter limit than the one in read_count, which lets decimal counts up to 10
  // through: DEC9 and DEC10 are valid for integers but are refused here. For a FLOAT the count
  // means digits after the point.
  if (item.has_count() && item.count > 8) {
    Report_Error(ctx, Message::Cannot_Display_More_8_Remainder_Digits);
    return false;
  }
  // Three fraction digits when no count was given. W is loaded last, right before the call, so
  // that nothing emitted in between can overwrite it.
  Load_Const_To_W(ctx, item.has_count() ? std::to_string(item.count) : "3");
  ctx.requests.Need_out_float = 1;
  Emit_Call(ctx, "out@float");
  Emit_Timeout_Test(ctx, item.test);
  return true;
}

// Chooses the width from the operand flags in ctx.expr, which have to describe this expression
// already. Float is tested first, so an expression mixing FLOAT and DWORD prints as a float. There
// is no byte form: an expression of bytes is still computed and printed at 16 bits.
bool expression_form(CompileContext& ctx, const NumberItem& item) {
  if (ctx.expr.Expr_Has_Float) {
    if (float_refused(ctx, item, true)) return false;
    Compile_Expression(ctx, kPP7Float);
    return float_form(ctx, item);
  }
  if (ctx.expr.Expr_Has_Dword) {
    declare_dword_forms(ctx, item);
    load_count_or_clear(ctx, item);
    Compile_Expression(ctx, kPP7);
    call_routine(ctx, item, kind::DWORD);
    return true;
  }
  load_count_or_clear(ctx, item);
  Compile_Expression(ctx, kPP2);
  call_routine(ctx, item, kind::WORD);
  return true;
}

// A constant's sign is worked out here at compile time, so no negate or complement is emitted for
// it.
bool constant_form(CompileContext& ctx, const NumberItem& item, const Operand& o, char sign) {
  uint32_t v = constant_value(o);
  // The width follows from the number as written, before the sign is applied: 200 takes the byte
  // form, 300 the 16-bit one and 70000 the 32-bit one.
  const Kind width = v < 256 ? kind::BYTE : v <= 65535 ? kind::WORD : kind::DWORD;
  // Wraps modulo 2^32, and the cases below cut the result to the chosen width. For -5 the width is
  // a byte, v becomes 4294967291 and W gets 251, which is -5 read as a signed byte.
  if (sign == '-') v = 0u - v;
  if (sign == '~') v = ~v;
  switch (width) {
    case kind::BYTE:
      load_count_if_given(ctx, item);
      Load_Const_To_W(ctx, std::to_string(v & 255));
      break;
    case kind::WORD:
      load_count_or_clear(ctx, item);
      // -300 arrives here as 4294966996 and is loaded as 65236, its 16-bit two's complement.
      Load_Const_To_Word(ctx, std::to_string(v & 65535), "PP2");
      break;
    case kind::DWORD:
      declare_dword_forms(ctx, item);
      load_count_or_clear(ctx, item);
      // The cast turns the wrapped value back into signed text, so -70000 is passed on as "-70000"
      // and not as 4294897296.
      Load_Const_To_Dword(ctx, std::to_string(int32_t(v)), "PP7");
      break;
    default: break;
  }
  call_routine(ctx, item, width);
  return true;
}

// Handles a single operand by kind. Each case puts the count in place, brings the value into W,
// PP2 or PP7 with the sign applied, and ends in call_routine with the matching width. The FLOAT
// cases end in float_form instead, which takes the count in W.
bool operand_form(CompileContext& ctx, const NumberItem& item, char sign) {
  Read_Operand_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const auto found = Lookup_Operand(ctx, true, word);
  if (!found) return true;
  const Operand& o = *found;
  const bool signed_value = sign == '-' || sign == '~';
  const bool element = Current_Char(ctx) == '[';
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: return constant_form(ctx, item, o, sign);
    case Kind::FLOAT_CONSTANT:
      if (float_refused(ctx, item, false)) return false;
      if (sign == '~') {
        Report_Error(ctx, Message::Cannot_Complement_Floating_Point_Value);
        return false;
      }
      // The minus sign is joined to the literal's text, so 1.5 is loaded as "-1.5" and needs no
      // run-time negation.
      Load_Const_To_Float(ctx, sign == '-' ? "-" + o.name : o.name, "PP7");
      return float_form(ctx, item);
    case Kind::FLOAT:
      if (float_refused(ctx, item, false)) return false;
      if (sign == '~') {
        Report_Error(ctx, Message::Cannot_Complement_Floating_Point_Variable);
        return false;
      }
      if (sign == '-') apply_sign(ctx, sign, o, kPP7Float);
      else Move_Float_To_Float(ctx, o.name, "PP7");
      return float_form(ctx, item);
    case Kind::BYTE_ARRAY:
      if (!element) return true;
      // The count goes in before the value, here and in the other byte cases, because the value
      // travels in W and must be the last thing loaded before the call.
      load_count_if_given(ctx, item);
      // The lookup has gone over the scanner's current word, so the array name is put back for the
      // element reader.
      ctx.scan.Current_Word = word;
      Read_Byte_Array_Element(ctx, kWreg);
      if (signed_value) apply_sign(ctx, sign, kWreg, kWreg);
      call_routine(ctx, item, kind::BYTE);
      return true;
    case Kind::WORD_ARRAY:
      if (!element) return true;
      load_count_or_clear(ctx, item);
      ctx.scan.Current_Word = word;
      Read_Word_Array_Element(ctx, kPP2);
      if (signed_value) apply_sign(ctx, sign, kPP2, kPP2);
      call_routine(ctx, item, kind::WORD);
      return true;
    case Kind::BYTE:
    case Kind::BIT:
      load_count_if_given(ctx, item);
      // With a sign, the operation reads the variable and leaves its result in W, so no separate
      // move is needed and the variable keeps its value.
      if (signed_value) apply_sign(ctx, sign, o, kWreg);
      else if (o.kind == Kind::BYTE) Move_Byte_To_W(ctx, o.name);
      else Move_Bit_To_W(ctx, o.name, o.bit);
      call_routine(ctx, item, kind::BYTE);
      return true;
    case Kind::WORD:
      load_count_or_clear(ctx, item);
      if (signed_value) apply_sign(ctx, sign, o, kPP2);
      else Move_Word_To_Word(ctx, o.name, "PP2");
      call_routine(ctx, item, kind::WORD);
      return true;
    case Kind::LABEL:
      load_count_or_clear(ctx, item);
      // A label prints as its address, a 16-bit number, and a sign is then applied to that address
      // in PP2.
      Load_Address_Word(ctx, o.name, "PP2");
      if (signed_value) apply_sign(ctx, sign, kPP2, kPP2);
      call_routine(ctx, item, kind::WORD);
      return true;
    case Kind::DWORD:
      declare_dword_forms(ctx, item);
      load_count_or_clear(ctx, item);
      if (signed_value) apply_sign(ctx, sign, o, kPP7);
      else Move_Dword_To_Dword(ctx, o.name, "PP7");
      call_routine(ctx, item, kind::DWORD);
      return true;
    default: return true;
  }
}

// Tries the forms in a fixed order: reserved word, value function, macro in braces, expression,
// single operand. The first word is only peeked at, so the later forms can still read the item
// from its start.
bool number_output_item(CompileContext& ctx, const NumberItem& item) {
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (Is_Reserved_Word(word)) {
    Report_Error(ctx, Error_Code::Protected_Keyword, word);
    return false;
  }
  if (!word.empty() && Keyword_Token(ctx, word) != Token::None) {
    // A value of one byte (EREAD's) takes the byte form.
    if (Value_Function_Is_Byte(ctx, word)) {
      load_count_if_given(ctx, item);
      Value_Function_Dispatch(ctx, word, kWreg);
      call_routine(ctx, item, kind::BYTE);
      return true;
    }
    load_count_or_clear(ctx, item);
    Value_Function_Dispatch(ctx, word, kPP2);
    call_routine(ctx, item, kind::WORD);
    return true;
  }
  if (Peek_Nonblank_Char(ctx) == '{') {
    ctx.requests.*item.fam.word_flag = 1;
    Step_Over(ctx);
    Peek_Word(ctx);
    const std::string name = ctx.scan.Current_Word;
    if (Find_Macro(ctx, false, name)) {
      Read_Word(ctx);
      Macro_Call(ctx, MacroForm::Function, name, Kind::WORD, "PP2", 0);
      Step_Over(ctx);
      // The macro's code may have sent to another sink.
      Load_Const_To_Byte(ctx, std::to_string(item.sink.mask), "BPFH");
      // Set after the macro call, unlike in the other forms, because the macro's own code may
      // print numbers and leave another count in GEN4H.
      load_count_or_clear(ctx, item);
      call_routine(ctx, item, kind::WORD);
      return true;
    }
  }
  const char sign = Skip_Unary_Sign(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    // Steps back onto the sign, so that it is compiled as part of the expression. A single operand
    // leaves it skipped and receives it as an argument.
    if (sign == '-' || sign == '~') --ctx.scan.Line_Pos;
    return expression_form(ctx, item);
  }
  return operand_form(ctx, item, sign);
}

// Digits right after the word: one place for HEX, two for the others.
bool read_count(CompileContext& ctx, const NumberFamily& fam, uint8_t& count) {
  const std::string word = fam.word;
  count = kNoCount;
  const uint32_t places = (word == "HEX" || word == "SHEX") ? 1 : 2;
  const auto n = Read_Digit_Count(ctx, uint32_t(word.size()), places);
  // No digits is a valid item: count keeps kNoCount and the caller carries on.
  if (!n) return true;
  // Refuses a count of 0 and one above the family's limit, such as DEC11, HEX9 or BIN33.
  if (*n == 0 || *n > fam.max_count) {
    Report_Error(ctx, Message::Invalid_Modifier, {word});
    return false;
  }
  count = uint8_t(*n);
  return true;
}

void declare_parser_variables(CompileContext& ctx, NumberBase base) {
  for (const char* n : {"BPF", "GEN4", "GEN4H"}) Declare_System_Variable(ctx, n);
  if (base == NumberBase::Dec)
    for (const char* n : {"PP1", "PP1H"}) Declare_System_Variable(ctx, n);
  for (const char* n : {"PP2", "PP2H"}) Declare_System_Variable(ctx, n);
}

}  // namespace

std::string OutputSink::bit_text() const {
  // Finds the position of the one set bit, so a mask of 64 gives "6". A mask that is not a single
  // bit falls through to "0".
  for (int bit = 0; bit < 8; ++bit)
    if (mask == (1u << bit)) return std::to_string(bit);
  return "0";
}

// The digits are read while the scan still stands on the word, since their place is measured from
// its start. Read_Word then moves past the word to the value.
bool Number_Modifier(CompileContext& ctx, NumberBase base, bool is_signed, const TimeoutTest& test,
                     const OutputSink& sink) {
  declare_parser_variables(ctx, base);
  const NumberFamily& fam = family(base, is_signed);
  uint8_t count = kNoCount;
  if (!read_count(ctx, fam, count)) return false;
  Read_Word(ctx);
  return number_output_item(ctx, {base, is_signed, fam, test, sink, count});
}

bool Chr_Number_Item(CompileContext& ctx, char base, bool is_signed, uint8_t channel_mask) {
  // The number path uses just the mask of a sink, to restore BPFH after a macro, so no byte
  // routine has to be named.
  const OutputSink memory{channel_mask, ""};
  // Any letter other than 'H' and 'B' means decimal.
  const NumberBase b = base == 'H' ? NumberBase::Hex : base == 'B' ? NumberBase::Bin : NumberBase::Dec;
  return Number_Modifier(ctx, b, is_signed, {}, memory);
}

// There is no keyword here that could carry a digit count, so this goes straight to the value, as
// unsigned decimal with kNoCount.
bool Plain_Dec_Modifier(CompileContext& ctx, const TimeoutTest& test, const OutputSink& sink) {
  declare_parser_variables(ctx, NumberBase::Dec);
  return number_output_item(ctx, {NumberBase::Dec, false, family(NumberBase::Dec, false), test,
                                  sink, kNoCount});
}

}  // namespace kestra
