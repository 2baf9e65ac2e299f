// The integer constant evaluator: the value of a constant expression at
// compile time, with the parser's grammar, on unsigned 32-bit values that
// wrap modulo 2^32; each value keeps its sign.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/expression_state.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/operand.h"
#include "state/symbol_tables.h"
#include "state/device.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression_internal.h"

namespace kestra {

namespace {

// A value of the evaluator: the number it stands for, from -2^31 up to
// 2^32 - 1, so that its sign follows from the value (3000000000 is
// positive, 0 - 5 negative); the 32 bits it loads are its low bits.
using Value = int64_t;

// A result out of that range keeps its low 32 bits, read as unsigned when
// the result was positive.
Value in_range(__int128 v) {
  if (v >= -2147483648LL && v <= 0xFFFFFFFFLL) return Value(v);
  const uint32_t bits = uint32_t(uint64_t(v));
  return v > 0 ? Value(bits) : Value(int32_t(bits));
}
uint32_t bits(Value v) { return uint32_t(uint64_t(v)); }

// How tightly the assembler binds an operator, higher tighter (as C
// does); 0 for BASIC's own (MIN, */ ...), kAtom for an operand with no
// operator outside brackets.
constexpr int kAtom = 100;
constexpr int kUnary = 12;
// The assembler's comparisons, read only in its own text.
namespace relation {
inline constexpr uint32_t LESS = 100, LESS_EQUAL = 101, GREATER = 102, GREATER_EQUAL = 103,
                          EQUAL = 104, NOT_EQUAL = 105;
}
int assembler_precedence(uint32_t code) {
  switch (code) {
    case op::MULTIPLY: case op::DIVIDE: case op::MODULUS: return 10;
    case op::ADD: case op::SUBTRACT: return 9;
    case op::SHIFT_LEFT: case op::SHIFT_RIGHT: return 8;
    case relation::LESS: case relation::LESS_EQUAL:
    case relation::GREATER: case relation::GREATER_EQUAL: return 7;
    case relation::EQUAL: case relation::NOT_EQUAL: return 6;
    case op::AND: return 5;
    case op::XOR: return 4;
    case op::OR: return 3;
    default: return 0;
  }
}

// A literal operand of an in-line mnemonic as the assembler reads it: the
// value, where the compiler knows it, or the assembler text that computes
// it from a label's address. `part` and `whole` keep a HIGH or LOW of a
// known value as written ("HIGH 1000").
struct Literal {
  Value value = 0;
  std::string text;      // empty: the value is known
  bool atom = true;      // the text needs no parentheses as an operand
  std::string part;
  Value whole = 0;
  // A variable's address or a label's takes part: no constant of the
  // program's.
  bool address = false;
  // The assembler's precedence of its outermost operator outside brackets.
  int top = kAtom;
  // A #define's name: the assembler puts its text where the name stands,
  // so its operators bind to those around it.
  std::string substituted;
  // Reading the program's assembler text: the assembler groups it
  // otherwise than the compiler reads it, lacks an operator of it, or
  // works out a value the compiler does not know.
  bool misread = false;
  // It names a word that nothing defines.
  bool undefined = false;
  // The assembler groups its operators otherwise than the compiler reads
  // them.
  bool regrouped = false;
  Literal() = default;
  Literal(Value v) : value(v) {}  // NOLINT: a known value
  Literal(std::string t, bool a) : text(std::move(t)), atom(a) {}
  static Literal Address(Literal l) {
    l.address = true;
    return l;
  }
};
template <class V> constexpr bool kLiteral = std::is_same_v<V, Literal>;

template <class V> V Const_Shift(CompileContext& ctx, std::optional<V> first = std::nullopt);

Value constant_value(CompileContext& ctx, const Operand& o) {
  if (o.kind != kind::FLOAT_CONSTANT) {
    // A named constant's text carries its sign.
    const uint32_t v = Decimal_Text_Value(o.name);
    return o.name.find('-') != std::string::npos ? Value(int32_t(v)) : Value(v);
  }
  const double v = Number_Text_Value(ctx, o.name);
  if (v != std::trunc(v)) ctx.expr.Const_Fraction_Cut = true;
  const uint32_t b = Float_To_Int32_Bits(v);
  return v < 0 ? Value(int32_t(b)) : Value(b);
}

// The assembler's decimal form ".42" at Parse_Char, or empty.
std::optional<Value> assembler_decimal(CompileContext& ctx) {
  if (ctx.expr.Parse_Char != '.' || Peek_Char(ctx) < '0' || Peek_Char(ctx) > '9') return {};
  Expr_Next_Char(ctx);
  const std::string digits = Collect_Number_Text(ctx);
  Skip_Blanks(ctx);
  if (digits.find_first_not_of("0123456789") != std::string::npos)
    Report_Error(ctx, Message::Not_Valid_Decimal_Number);
  return Value(Decimal_Text_Value(digits));
}

// The assembler's radix forms at Parse_Char: H'3F', D'63', B'111111',
// O'77' and 3Fh (a digit first); none where the text is not one.
std::optional<Value> assembler_radix_number(CompileContext& ctx) {
  const char c = ctx.expr.Parse_Char;
  const uint32_t at = ctx.scan.Line_Pos;  // the character after Parse_Char
  auto digits_value = [](std::string_view digits, uint32_t base) -> std::optional<Value> {
    if (digits.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char d : digits) {
      const uint32_t n = d >= '0' && d <= '9' ? uint32_t(d - '0') : d >= 'A' && d <= 'F' ? uint32_t(d - 'A' + 10) : base;
      if (n >= base) return std::nullopt;
      v = (v * base + n) & 0xFFFFFFFFu;
    }
    return Value(v);
  };
  auto skip_to = [&](uint32_t end) {
    while (ctx.scan.Line_Pos < end) Expr_Next_Char(ctx);
    Expr_Next_Char(ctx);
    Skip_Blanks(ctx);
  };
  std::string_view line(ctx.scan.Line_Text);
  line = line.substr(0, std::min<size_t>(line.size(), ctx.scan.Line_Length));
  if (Char_At(ctx, at) == '\'') {
    const uint32_t base = c == 'H' ? 16 : c == 'D' ? 10 : c == 'B' ? 2 : c == 'O' ? 8 : 0;
    const size_t close = line.find('\'', at + 1);
    if (base == 0 || close == std::string_view::npos) return std::nullopt;
    const auto v = digits_value(line.substr(at + 1, close - at - 1), base);
    if (v) skip_to(uint32_t(close) + 1);
    return v;
  }
  if (c < '0' || c > '9') return std::nullopt;
  size_t end = at;
  while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
  if (end >= line.size() || line[end] != 'H' || (end + 1 < line.size() && Is_Word_Char(line[end + 1])))
    return std::nullopt;
  const auto v = digits_value(line.substr(at - 1, end - at + 1), 16);
  if (v) skip_to(uint32_t(end) + 1);
  return v;
}

// Assembler text read by the literal reader: its value where the compiler
// knows the assembler's, the precedence of its outermost operator, and
// whether it names a word nothing defines (or is empty).
struct TextReading {
  std::optional<Value> value;
  int top = kAtom;
  bool undefined = false;
};

TextReading read_assembler_text(CompileContext& ctx, std::string_view text, SymbolUse use);

bool reading_assembler_text(const CompileContext& ctx) { return !ctx.sym.Symbol_Uses.empty(); }

// A symbol of the program's assembler text read where the reader stands:
// the text of the definition that surely holds there, a #define's where
// its name stands, another's at its own line. None where no definition
// surely holds or its text names the symbol itself.
std::optional<TextReading> symbol_reading(CompileContext& ctx, const std::string& name) {
  auto& uses = ctx.sym.Symbol_Uses;
  const SymbolUse use = uses.empty() ? Symbol_Use_Here(ctx) : uses.back();
  const SymbolDefinition* d = Program_Symbol_Definition(ctx, name, use);
  auto& reading = ctx.expr.Symbols_Being_Read;
  if (!d || std::ranges::find(reading, name) != reading.end()) return {};
  const bool text = d->form == SymbolForm::Text;
  // A #define of no text stands for nothing; the assembler works out
  // another's from what it held.
  if (d->value.empty()) return text ? std::optional<TextReading>(TextReading{{}, kAtom, true}) : std::nullopt;
  reading.push_back(name);
  TextReading r = read_assembler_text(ctx, d->value, text ? use : SymbolUse{d->line, d->branch, true});
  reading.pop_back();
  // Another's value is a number where the name stands.
  if (!text) r.top = kAtom;
  return r;
}

// A name the compiler writes for a register (one of the device's header,
// a variable's as its record names it) that the program's own assembler
// text defines: the assembler takes the program's, as it does in BASIC's
// code.
bool register_name_redefined(CompileContext& ctx, const std::string& name) {
  if (!Is_Program_Symbol(ctx, name)) return false;
  return std::ranges::any_of(ctx.sym.Var_Records, [&](const Var_Record& r) { return r.Var_Name == name; });
}

// A name only the assembler text knows, BASIC's names and the labels
// first (but a register name the program's text defines again): a symbol
// of the program's own assembler text, by its value where the reader knows
// it, or a name of the device's header beside its registers (a bit name),
// as written. A #define whose text names nothing is no name.
std::optional<Literal> assembler_name(CompileContext& ctx, const std::string& name) {
  std::string probe = name;
  if (Find_Label(ctx, false, name) == 1) return {};
  const bool variable = Search_Variable_Table(ctx, probe).has_value();
  // In the program's own text a variable's name the compiler writes
  // otherwise (a one-letter C as _C) is the assembler's C, not BASIC's.
  const bool written_otherwise = variable && probe != name && reading_assembler_text(ctx);
  if (variable && !written_otherwise && !register_name_redefined(ctx, name)) return {};
  if (written_otherwise && !Is_Program_Symbol(ctx, name) && !ctx.dev.Defines_Assembler_Name(name)) {
    Literal l(name, true);
    l.undefined = true;
    return l;
  }
  if (Is_Program_Symbol(ctx, name)) {
    const auto r = symbol_reading(ctx, name);
    if (r && r->undefined) return {};
    Literal l = r && r->value ? Literal(*r->value) : Literal(name, true);
    if (r) l.top = r->top;
    if (r && r->top != kAtom) l.substituted = name;
    return l;
  }
  if (!ctx.dev.Defines_Assembler_Name(name)) return {};
  return Literal(name, true);
}

// The assembler's character constant 'c' (A'c' too) at Parse_Char, in
// its own text: the character's code; none where the text is not one.
std::optional<Value> assembler_character(CompileContext& ctx) {
  const uint32_t at = ctx.scan.Line_Pos;  // the character after Parse_Char
  const char c = ctx.expr.Parse_Char;
  const uint32_t open = c == '\'' ? at - 1 : c == 'A' && Char_At(ctx, at) == '\'' ? at : UINT32_MAX;
  if (open == UINT32_MAX || Char_At(ctx, open + 2) != '\'' || Char_At(ctx, open + 1) == '\\') return {};
  const Value v = static_cast<unsigned char>(Raw_Char_At(ctx, open + 1));
  while (ctx.scan.Line_Pos <= open + 2) Expr_Next_Char(ctx);
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  return v;
}

template <class V> V Const_Operand(CompileContext& ctx) {
  if constexpr (kLiteral<V>) {
    if (const auto v = assembler_radix_number(ctx)) return Literal(*v);
    if (reading_assembler_text(ctx))
      if (const auto v = assembler_character(ctx)) return Literal(*v);
  }
  if (Is_Name_Start(ctx.expr.Parse_Char)) {
    if (!Parse_Name(ctx)) return V{};
    const std::string word = ctx.scan.Current_Word;
    if constexpr (kLiteral<V>)
      if (auto l = assembler_name(ctx, word)) return *l;
    const auto o = Lookup_Operand(ctx, true, word);
    if (o && (o->kind == kind::CONSTANT || o->kind == kind::FLOAT_CONSTANT))
      return V{constant_value(ctx, *o)};
    // A label's address is the assembler's to know.
    if constexpr (kLiteral<V>)
      if (o && o->kind == kind::LABEL) return Literal::Address(Literal(o->name, true));
    // A variable's name stands for its address.
    if constexpr (kLiteral<V>) {
      Literal l = Literal::Address(Literal(Value(Variable_Address(ctx, word))));
      l.undefined = !o;
      return l;
    } else {
      return V{Variable_Address(ctx, word)};
    }
  }
  if constexpr (kLiteral<V>)
    if (const auto v = assembler_decimal(ctx)) return Literal(*v);
  // The sign is applied once, by Const_Unary.
  const auto value = Parse_Value(ctx, ' ');
  return V{value ? constant_value(ctx, *value) : 0};
}

template <class V> V Const_Factor(CompileContext& ctx) {
  if (ctx.expr.Parse_Char != '(') return Const_Operand<V>(ctx);
  const Nesting_Level level(ctx, ctx.expr.Expression_Depth, kMaxExpressionNesting,
                            Error_Code::Expression_Nested_Too_Deep);
  if (!level.entered()) return V{};
  Expect_Char(ctx, '(');
  V v = Const_Shift<V>(ctx);
  Expect_Char(ctx, ')');
  if constexpr (kLiteral<V>) {
    v.top = kAtom;
    v.substituted.clear();
  }
  return v;
}

// Division and the middle and high products work on the unsigned bits.
Value divide(CompileContext& ctx, Value a, Value b, bool remainder) {
  if (bits(b) == 0) {
    Report_Error(ctx, Message::Division_Zero_Error);
    return 0;
  }
  return remainder ? bits(a) % bits(b) : bits(a) / bits(b);
}

Value fold(CompileContext& ctx, uint32_t code, Value v, Value r) {
  switch (code) {
    case op::AND: return in_range(__int128(v & r));
    case op::MULTIPLY: return in_range(__int128(v) * r);
    case op::MUL_MIDDLE: return uint32_t(bits(v) * bits(r)) >> 8;
    case op::MUL_HIGH: return uint32_t(bits(v) * bits(r)) >> 16;
    case op::DIVIDE: return divide(ctx, v, r, false);
    case op::MODULUS: return divide(ctx, v, r, true);
    case op::ADD: return in_range(__int128(v) + r);
    case op::SUBTRACT: return in_range(__int128(v) - r);
    case op::XOR: return in_range(__int128(v ^ r));
    case op::OR: return in_range(__int128(v | r));
    // Compared as unsigned 32-bit values.
    case op::MAX: return bits(v) >= bits(r) ? v : r;
    case op::MIN: return bits(v) <= bits(r) ? v : r;
    // A count of 32 or more shifts every bit out, as at run time.
    case op::SHIFT_LEFT: return bits(r) >= 32 ? 0 : in_range(__int128(v) << bits(r));
    case op::SHIFT_RIGHT: return bits(r) >= 32 ? 0 : bits(v) >> bits(r);
    case op::DIG: Report_Error(ctx, Message::Unnecessary_Dig_Expression_Two_Constant_Values); return 0;
    default: Report_Error(ctx, Message::Unnecessary_Rev_Expression_Two_Constant_Values); return 0;
  }
}

// The assembler's spelling of an operator; empty for those it lacks.
std::string_view assembler_operator(uint32_t code) {
  switch (code) {
    case op::AND: return "&";
    case op::MULTIPLY: return "*";
    case op::DIVIDE: return "/";
    case op::MODULUS: return "%";
    case op::ADD: return "+";
    case op::SUBTRACT: return "-";
    case op::XOR: return "^";
    case op::OR: return "|";
    case op::SHIFT_LEFT: return "<<";
    case op::SHIFT_RIGHT: return ">>";
    default: return {};
  }
}

// An operand of an operator in the assembler text; grouped as the
// compiler reads it, whatever the assembler's precedence.
std::string operand_text(const Literal& l) {
  const std::string t = l.text.empty() ? std::to_string(int32_t(bits(l.value))) : l.text;
  return l.atom && (!l.text.empty() || l.value >= 0) ? t : "(" + t + ")";
}

Value combine(CompileContext& ctx, uint32_t code, Value v, Value r) { return fold(ctx, code, v, r); }

// The assembler's own arithmetic, on signed 32-bit values: division and
// remainder truncate toward zero, a right shift copies the sign. None
// where the compiler does not know what it gives: a count outside 0 to
// 31, the lowest value divided by -1 (which stops the assembler).
std::optional<Value> assembler_fold(CompileContext& ctx, uint32_t code, Value v, Value r) {
  const int32_t a = int32_t(bits(v)), b = int32_t(bits(r));
  switch (code) {
    case op::DIVIDE:
    case op::MODULUS:
      if (b == 0) return fold(ctx, code, v, r);
      if (a == INT32_MIN && b == -1) return std::nullopt;
      return code == op::DIVIDE ? a / b : a % b;
    case op::SHIFT_LEFT:
    case op::SHIFT_RIGHT:
      if (b < 0 || b > 31) return std::nullopt;
      return code == op::SHIFT_RIGHT ? Value(a >> b) : Value(int32_t(uint32_t(a) << b));
    default: return Value(int32_t(bits(fold(ctx, code, v, r))));
  }
}

// A #define's name where the assembler binds its text's operators to
// those around it otherwise than the compiler reads its value: the name,
// for the assembler to put its text there.
Literal substituted_name(const Literal& l) {
  if (l.substituted.empty()) return l;
  Literal out(l.substituted, true);
  out.address = l.address;
  return out;
}

// An operator applied to an operand whose outermost operator the
// assembler binds looser (`loose`), or one the assembler lacks: the
// assembler groups the text otherwise. A #define's name is then written
// for the assembler; in the program's own text the value is misread.
void group_as_assembler(CompileContext& ctx, Literal& l, bool loose, bool lacking = false) {
  if (!loose && !lacking) return;
  if (loose) {
    l = substituted_name(l);
    l.regrouped = true;
  }
  if (reading_assembler_text(ctx)) l.misread = true;
}

Literal combine(CompileContext& ctx, uint32_t code, Literal v, Literal r) {
  const int p = assembler_precedence(code);
  // Left to right: one of equal precedence on the left groups first.
  group_as_assembler(ctx, v, v.top < p, p == 0);
  group_as_assembler(ctx, r, r.top <= p);
  const bool misread = v.misread || r.misread, undefined = v.undefined || r.undefined;
  const bool regrouped = v.regrouped || r.regrouped;
  Literal out;
  if (v.text.empty() && r.text.empty() && reading_assembler_text(ctx)) {
    const auto folded = assembler_fold(ctx, code, v.value, r.value);
    out = folded.value_or(0);
    out.misread = !folded;
  } else if (v.text.empty() && r.text.empty()) {
    out = fold(ctx, code, v.value, r.value);
  } else {
    const std::string_view op = assembler_operator(code);
    if (op.empty()) {
      Report_Error(ctx, Message::Unknown_Operator);
      return {};
    }
    out = Literal(operand_text(v) + " " + std::string(op) + " " + operand_text(r), false);
  }
  out.address = v.address || r.address;
  out.top = p;
  out.misread = out.misread || misread;
  out.undefined = undefined;
  out.regrouped = regrouped;
  return out;
}

// The assembler's comparisons, in its own text: 1 or 0, compared as its
// signed values.
Literal compare(CompileContext& ctx, uint32_t code, Literal v, Literal r) {
  const int p = assembler_precedence(code);
  group_as_assembler(ctx, v, v.top < p);
  group_as_assembler(ctx, r, r.top <= p);
  const int32_t a = int32_t(bits(v.value)), b = int32_t(bits(r.value));
  bool holds = false;
  switch (code) {
    case relation::LESS: holds = a < b; break;
    case relation::LESS_EQUAL: holds = a <= b; break;
    case relation::GREATER: holds = a > b; break;
    case relation::GREATER_EQUAL: holds = a >= b; break;
    case relation::EQUAL: holds = a == b; break;
    default: holds = a != b; break;
  }
  Literal out(holds ? 1 : 0);
  // What the compiler does not know stays unknown.
  if (!v.text.empty() || !r.text.empty()) out = Literal(operand_text(v) + " ? " + operand_text(r), false);
  out.top = p;
  out.misread = v.misread || r.misread;
  out.undefined = v.undefined || r.undefined;
  out.regrouped = v.regrouped || r.regrouped;
  return out;
}

Value with_sign(char sign, Value v) {
  if (sign == '-') return in_range(-__int128(v));
  if (sign == '~') return in_range(~__int128(v));
  return v;
}
Literal with_sign(CompileContext& ctx, char sign, Literal l) {
  if (sign == ' ') return l;
  group_as_assembler(ctx, l, l.top < kUnary);
  Literal out = l.text.empty() ? Literal(with_sign(sign, l.value))
                               : Literal(std::string(1, sign) + operand_text(l), false);
  out.address = l.address;
  out.top = kUnary;
  out.misread = l.misread;
  out.undefined = l.undefined;
  out.regrouped = l.regrouped;
  return out;
}
Value with_sign(CompileContext&, char sign, Value v) { return with_sign(sign, v); }

// HIGH, LOW or UPPER at Parse_Char, read: the assembler's byte operators.
std::string read_byte_operator(CompileContext& ctx) {
  for (const std::string_view word : {"HIGH", "LOW", "UPPER"}) {
    if (ctx.expr.Parse_Char != word[0]) continue;
    const uint32_t at = ctx.scan.Line_Pos;
    bool match = !Is_Word_Char(Char_At(ctx, at + uint32_t(word.size()) - 1));
    for (size_t i = 1; match && i < word.size(); ++i) match = Char_At(ctx, at + uint32_t(i) - 1) == word[i];
    if (!match) continue;
    for (size_t i = 0; i < word.size(); ++i) Expr_Next_Char(ctx);
    Skip_Blanks(ctx);
    return std::string(word) + " ";
  }
  return {};
}

Literal byte_of(CompileContext& ctx, const std::string& part, Literal l) {
  group_as_assembler(ctx, l, l.top < kUnary);
  Literal out = Literal(part + operand_text(l), false);
  if (l.text.empty()) {
    const uint32_t shift = part == "UPPER " ? 16 : part == "HIGH " ? 8 : 0;
    out = Literal((bits(l.value) >> shift) & 0xFF);
    out.part = part;
    out.whole = l.value;
  }
  out.address = l.address;
  out.top = kUnary;
  out.misread = l.misread;
  out.undefined = l.undefined;
  out.regrouped = l.regrouped;
  return out;
}

template <class V> V Const_Unary(CompileContext& ctx) {
  const char sign = Read_Leading_Sign(ctx);
  if constexpr (kLiteral<V>) {
    // HIGH and LOW bind to the operand after them, as in the assembler.
    if (const std::string part = read_byte_operator(ctx); !part.empty()) {
      const Nesting_Level level(ctx, ctx.expr.Expression_Depth, kMaxExpressionNesting,
                                Error_Code::Expression_Nested_Too_Deep);
      if (!level.entered()) return V{};
      return with_sign(ctx, sign, byte_of(ctx, part, Const_Unary<V>(ctx)));
    }
  }
  return with_sign(ctx, sign, Const_Factor<V>(ctx));
}

// `first`: the left operand, read already.
template <class V> V Const_Term(CompileContext& ctx, std::optional<V> first = std::nullopt) {
  V v = first ? std::move(*first) : Const_Unary<V>(ctx);
  for (;;) {
    uint32_t code;
    if (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
      code = Read_Term_Operator(ctx);
    } else if (kLiteral<V> && ctx.expr.Parse_Char == '%' && reading_assembler_text(ctx)) {
      // The assembler's remainder.
      Expr_Next_Char(ctx);
      Skip_Blanks(ctx);
      code = op::MODULUS;
    } else {
      break;
    }
    v = combine(ctx, code, v, Const_Unary<V>(ctx));
  }
  return v;
}

template <class V> V Const_Sum(CompileContext& ctx, std::optional<V> first = std::nullopt) {
  V v = Const_Term<V>(ctx, std::move(first));
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Sum_Operator(ctx);
    v = combine(ctx, code, v, Const_Term<V>(ctx));
  }
  return v;
}

template <class V> V Const_Shift(CompileContext& ctx, std::optional<V> first) {
  V v = Const_Sum<V>(ctx, std::move(first));
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    // In the assembler's text a comparison follows.
    if constexpr (kLiteral<V>)
      if (reading_assembler_text(ctx) && Peek_Char(ctx) != ctx.expr.Parse_Char) break;
    const auto code = Read_Shift_Operator(ctx);
    if (!code) break;
    v = combine(ctx, *code, v, Const_Sum<V>(ctx));
  }
  return v;
}

// A comparison of the assembler's at Parse_Char, read; none where there is
// none.
std::optional<uint32_t> read_relation(CompileContext& ctx) {
  const char c = ctx.expr.Parse_Char, next = Peek_Char(ctx);
  uint32_t code;
  bool two = next == '=';
  if (c == '<') code = two ? relation::LESS_EQUAL : relation::LESS;
  else if (c == '>') code = two ? relation::GREATER_EQUAL : relation::GREATER;
  else if (c == '=' && two) code = relation::EQUAL;
  else if (c == '!' && two) code = relation::NOT_EQUAL;
  else return std::nullopt;
  Expr_Next_Char(ctx);
  if (two) Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  return code;
}

// The assembler's own text: its comparisons below the shifts, equality
// below the others, by precedence climbing.
Literal Const_Relation(CompileContext& ctx, int lowest = 6) {
  Literal v = Const_Shift<Literal>(ctx);
  for (;;) {
    const uint32_t line_pos = ctx.scan.Line_Pos;
    const char parse_char = ctx.expr.Parse_Char;
    const auto code = read_relation(ctx);
    if (!code) break;
    const int p = assembler_precedence(*code);
    if (p < lowest) {
      ctx.scan.Line_Pos = line_pos;
      ctx.expr.Parse_Char = parse_char;
      break;
    }
    v = compare(ctx, *code, v, Const_Relation(ctx, p + 1));
  }
  return v;
}

}  // namespace

uint32_t Float_To_Int32_Bits(double value) {
  if (std::isnan(value)) return 0;
  const double cut = std::trunc(value);
  if (cut < -2147483648.0) return 0x80000000u;
  if (cut >= 4294967296.0) return 0xFFFFFFFFu;
  if (cut < 0) return uint32_t(int32_t(cut));
  return uint32_t(cut);
}

int64_t Evaluate_Constant_Value(CompileContext& ctx) {
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  return Const_Shift<Value>(ctx);
}

std::string Evaluate_Assembler_Literal(CompileContext& ctx) {
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  const Literal l = Const_Shift<Literal>(ctx);
  if (!l.text.empty()) return l.text;
  // The assembler takes no sign after HIGH or LOW.
  if (!l.part.empty() && int32_t(bits(l.whole)) >= 0) return l.part + std::to_string(bits(l.whole));
  return std::to_string(int32_t(bits(l.value)));
}

namespace {

// Read as the assembler reads it where `use` stands; reports nothing.
TextReading read_assembler_text(CompileContext& ctx, std::string_view text, SymbolUse use) {
  const ScannerState scan = ctx.scan;
  const ExpressionState expr = ctx.expr;
  const Diagnostics diag = ctx.diag;
  const uint32_t recorded = ctx.drv.Error_Count;
  const size_t memo = ctx.buf.ErrorMemo.size();
  ctx.sym.Symbol_Uses.push_back(std::move(use));
  std::string_view raw = text;
  while (!raw.empty() && Is_Blank(raw.front())) raw.remove_prefix(1);
  while (!raw.empty() && Is_Blank(raw.back())) raw.remove_suffix(1);
  ctx.scan.Line_Text = Upper_Trimmed(raw);
  ctx.scan.Source_Line_Raw = std::string(raw);
  ctx.scan.Line_Pos = 0;
  ctx.scan.Line_Length = uint32_t(ctx.scan.Line_Text.size());
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  const Literal l = Const_Relation(ctx);
  const bool whole = ctx.expr.Parse_Char == '\0' && ctx.diag.Errors_Raised == diag.Errors_Raised;
  ctx.sym.Symbol_Uses.pop_back();
  ctx.scan = scan;
  ctx.expr = expr;
  ctx.diag = diag;
  ctx.drv.Error_Count = recorded;
  ctx.buf.ErrorMemo.resize(memo);
  TextReading out;
  out.top = l.top;
  out.undefined = l.undefined || raw.empty();
  if (whole && l.text.empty() && !l.misread) out.value = l.value;
  return out;
}

}  // namespace

std::optional<uint32_t> Assembler_Text_Value(CompileContext& ctx, std::string_view text) {
  const auto v = read_assembler_text(ctx, text, Symbol_Use_Here(ctx, true)).value;
  if (!v) return std::nullopt;
  return bits(*v);
}

bool Names_Program_Symbol(CompileContext& ctx, const std::string& name) {
  if (!Is_Program_Symbol(ctx, name)) return false;
  const auto r = symbol_reading(ctx, name);
  return !r || !r->undefined;
}

bool Program_Symbol_Wins(CompileContext& ctx, const std::string& name) {
  std::string probe = name;
  return Names_Program_Symbol(ctx, name) &&
         (!Search_Variable_Table(ctx, probe) || register_name_redefined(ctx, name));
}

AssemblerConstant Evaluate_Assembler_Constant(CompileContext& ctx, AssemblerRead read) {
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  const Literal l =
      read == AssemblerRead::Number ? Const_Operand<Literal>(ctx) : Const_Shift<Literal>(ctx);
  AssemblerConstant c{std::nullopt, l.text, l.address};
  if (l.text.empty()) c.value = l.value;
  return c;
}

AssemblerConstant Evaluate_Assembler_After(CompileContext& ctx, int64_t left) {
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  const Literal l = Const_Shift<Literal>(ctx, Literal(Value(left)));
  AssemblerConstant c{std::nullopt, l.text, l.address, l.regrouped};
  if (l.text.empty()) c.value = l.value;
  return c;
}

std::optional<int64_t> Evaluate_Assembler_Value(CompileContext& ctx, AssemblerRead read,
                                                Message refusal) {
  const uint32_t errors = ctx.diag.Errors_Raised;
  const AssemblerConstant c = Evaluate_Assembler_Constant(ctx, read);
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  if (c.value && !c.address) return c.value;
  Report_Error(ctx, refusal);
  return std::nullopt;
}

uint32_t Evaluate_Constant_Expression(CompileContext& ctx) {
  return bits(Evaluate_Constant_Value(ctx));
}

}  // namespace kestra
