// The integer constant evaluator: the value of a constant expression at
// compile time, with the parser's grammar, on unsigned 32-bit values that
// wrap modulo 2^32; each value keeps its sign.
#include <algorithm>
#include <cmath>

#include "state/context.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/operand.h"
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

Value Const_Shift(CompileContext& ctx);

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

Value Const_Operand(CompileContext& ctx) {
  if (Is_Name_Start(ctx.expr.Parse_Char)) {
    if (!Parse_Name(ctx)) return 0;
    const std::string word = ctx.scan.Current_Word;
    const auto o = Lookup_Operand(ctx, true, word);
    if (o && (o->kind == kind::CONSTANT || o->kind == kind::FLOAT_CONSTANT))
      return constant_value(ctx, *o);
    // A variable's name stands for its address.
    return Variable_Address(ctx, word);
  }
  // The sign is applied once, by Const_Unary.
  const auto value = Parse_Value(ctx, ' ');
  return value ? constant_value(ctx, *value) : 0;
}

Value Const_Factor(CompileContext& ctx) {
  if (ctx.expr.Parse_Char != '(') return Const_Operand(ctx);
  const Nesting_Level level(ctx, ctx.expr.Expression_Depth, kMaxExpressionNesting,
                            Error_Code::Expression_Nested_Too_Deep);
  if (!level.entered()) return 0;
  Expect_Char(ctx, '(');
  const Value v = Const_Shift(ctx);
  Expect_Char(ctx, ')');
  return v;
}

Value Const_Unary(CompileContext& ctx) {
  const char sign = Read_Leading_Sign(ctx);
  const Value v = Const_Factor(ctx);
  if (sign == '-') return in_range(-__int128(v));
  if (sign == '~') return in_range(~__int128(v));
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

Value Const_Term(CompileContext& ctx) {
  Value v = Const_Unary(ctx);
  while (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Term_Operator(ctx);
    const Value r = Const_Unary(ctx);
    switch (code) {
      case op::AND: v = in_range(__int128(v & r)); break;
      case op::MULTIPLY: v = in_range(__int128(v) * r); break;
      case op::MUL_MIDDLE: v = uint32_t(bits(v) * bits(r)) >> 8; break;
      case op::MUL_HIGH: v = uint32_t(bits(v) * bits(r)) >> 16; break;
      case op::DIVIDE: v = divide(ctx, v, r, false); break;
      default: v = divide(ctx, v, r, true); break;
    }
  }
  return v;
}

Value Const_Sum(CompileContext& ctx) {
  Value v = Const_Term(ctx);
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Sum_Operator(ctx);
    const Value r = Const_Term(ctx);
    switch (code) {
      case op::ADD: v = in_range(__int128(v) + r); break;
      case op::SUBTRACT: v = in_range(__int128(v) - r); break;
      case op::XOR: v = in_range(__int128(v ^ r)); break;
      case op::OR: v = in_range(__int128(v | r)); break;
      // Compared as unsigned 32-bit values.
      case op::MAX: v = bits(v) >= bits(r) ? v : r; break;
      case op::MIN: v = bits(v) <= bits(r) ? v : r; break;
      case op::DIG:
        Report_Error(ctx, Message::Unnecessary_Dig_Expression_Two_Constant_Values);
        v = 0;
        break;
      default:
        Report_Error(ctx, Message::Unnecessary_Rev_Expression_Two_Constant_Values);
        v = 0;
        break;
    }
  }
  return v;
}

Value Const_Shift(CompileContext& ctx) {
  Value v = Const_Sum(ctx);
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    const auto code = Read_Shift_Operator(ctx);
    if (!code) break;
    // A count of 32 or more shifts every bit out, as at run time.
    const uint32_t count = bits(Const_Sum(ctx));
    if (count >= 32) v = 0;
    else if (*code == op::SHIFT_LEFT) v = in_range(__int128(v) << count);
    else v = bits(v) >> count;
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
  return Const_Shift(ctx);
}

uint32_t Evaluate_Constant_Expression(CompileContext& ctx) {
  return bits(Evaluate_Constant_Value(ctx));
}

}  // namespace kestra
