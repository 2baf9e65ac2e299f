// The integer constant evaluator: the value of a constant expression at
// compile time, with the parser's grammar, on unsigned 32-bit values that
// wrap modulo 2^32; each value keeps its sign.
#include <algorithm>
#include <cctype>
#include <cmath>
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
  Literal() = default;
  Literal(Value v) : value(v) {}  // NOLINT: a known value
  Literal(std::string t, bool a) : text(std::move(t)), atom(a) {}
  static Literal Address(Literal l) {
    l.address = true;
    return l;
  }
};
template <class V> constexpr bool kLiteral = std::is_same_v<V, Literal>;

template <class V> V Const_Shift(CompileContext& ctx);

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

std::optional<Value> assembler_text_number(CompileContext& ctx, std::string_view text);

// The value of a symbol of the program's assembler text, where every
// definition gives the same, read whole by the literal reader.
std::optional<Value> symbol_value(CompileContext& ctx, const std::string& name) {
  const auto text = Program_Symbol_Text(ctx, name);
  auto& reading = ctx.expr.Symbols_Being_Read;
  if (!text || text->empty() || std::ranges::find(reading, name) != reading.end()) return {};
  reading.push_back(name);
  const auto v = assembler_text_number(ctx, *text);
  reading.pop_back();
  return v;
}

// A name only the assembler text knows, BASIC's names and the labels
// first: a symbol of the program's own assembler text, by its value where
// the reader knows it, or a name of the device's header beside its
// registers (a bit name), as written.
std::optional<Literal> assembler_name(CompileContext& ctx, const std::string& name) {
  std::string probe = name;
  if (Search_Variable_Table(ctx, probe) || Find_Label(ctx, false, name) == 1) return {};
  const bool symbol = Is_Program_Symbol(ctx, name);
  if (!symbol && !ctx.dev.Defines_Assembler_Name(name)) return {};
  if (symbol)
    if (const auto v = symbol_value(ctx, name)) return Literal(*v);
  return Literal(name, true);
}

template <class V> V Const_Operand(CompileContext& ctx) {
  if constexpr (kLiteral<V>)
    if (const auto v = assembler_radix_number(ctx)) return Literal(*v);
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
    if constexpr (kLiteral<V>) return Literal::Address(Literal(Value(Variable_Address(ctx, word))));
    else return V{Variable_Address(ctx, word)};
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
  const V v = Const_Shift<V>(ctx);
  Expect_Char(ctx, ')');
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
Literal combine(CompileContext& ctx, uint32_t code, const Literal& v, const Literal& r) {
  Literal out;
  if (v.text.empty() && r.text.empty()) {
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
  return out;
}

Value with_sign(char sign, Value v) {
  if (sign == '-') return in_range(-__int128(v));
  if (sign == '~') return in_range(~__int128(v));
  return v;
}
Literal with_sign(char sign, const Literal& l) {
  if (sign == ' ') return l;
  Literal out = l.text.empty() ? Literal(with_sign(sign, l.value))
                               : Literal(std::string(1, sign) + operand_text(l), false);
  out.address = l.address;
  return out;
}

// HIGH or LOW at Parse_Char, read: the assembler's byte operators.
std::string read_byte_operator(CompileContext& ctx) {
  for (const std::string_view word : {"HIGH", "LOW"}) {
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

Literal byte_of(const std::string& part, const Literal& l) {
  Literal out = Literal(part + operand_text(l), false);
  if (l.text.empty()) {
    out = Literal((part == "HIGH " ? bits(l.value) >> 8 : bits(l.value)) & 0xFF);
    out.part = part;
    out.whole = l.value;
  }
  out.address = l.address;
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
      return with_sign(sign, byte_of(part, Const_Unary<V>(ctx)));
    }
  }
  return with_sign(sign, Const_Factor<V>(ctx));
}

template <class V> V Const_Term(CompileContext& ctx) {
  V v = Const_Unary<V>(ctx);
  while (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Term_Operator(ctx);
    v = combine(ctx, code, v, Const_Unary<V>(ctx));
  }
  return v;
}

template <class V> V Const_Sum(CompileContext& ctx) {
  V v = Const_Term<V>(ctx);
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Sum_Operator(ctx);
    v = combine(ctx, code, v, Const_Term<V>(ctx));
  }
  return v;
}

template <class V> V Const_Shift(CompileContext& ctx) {
  V v = Const_Sum<V>(ctx);
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    const auto code = Read_Shift_Operator(ctx);
    if (!code) break;
    v = combine(ctx, *code, v, Const_Sum<V>(ctx));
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

std::optional<Value> assembler_text_number(CompileContext& ctx, std::string_view text) {
  const ScannerState scan = ctx.scan;
  const ExpressionState expr = ctx.expr;
  const Diagnostics diag = ctx.diag;
  const uint32_t recorded = ctx.drv.Error_Count;
  const size_t memo = ctx.buf.ErrorMemo.size();
  ctx.scan.Line_Text = Upper_Trimmed(text);
  ctx.scan.Source_Line_Raw = ctx.scan.Line_Text;
  ctx.scan.Line_Pos = 0;
  ctx.scan.Line_Length = uint32_t(ctx.scan.Line_Text.size());
  const std::string value = Evaluate_Assembler_Literal(ctx);
  const bool whole = ctx.expr.Parse_Char == '\0' && ctx.diag.Errors_Raised == diag.Errors_Raised;
  ctx.scan = scan;
  ctx.expr = expr;
  ctx.diag = diag;
  ctx.drv.Error_Count = recorded;
  ctx.buf.ErrorMemo.resize(memo);
  const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos &&
                      value.find('-', 1) == std::string::npos;
  if (!whole || !number) return std::nullopt;
  return Value(std::stoll(value));
}

}  // namespace

std::optional<uint32_t> Assembler_Text_Value(CompileContext& ctx, std::string_view text) {
  const auto v = assembler_text_number(ctx, text);
  if (!v) return std::nullopt;
  return bits(*v);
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
