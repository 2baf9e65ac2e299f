// The integer constant evaluator: the value of a constant expression at
// compile time, with the parser's grammar, on unsigned 32-bit values that
// wrap modulo 2^32.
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

uint32_t Const_Shift(CompileContext& ctx);

uint32_t constant_value(CompileContext& ctx, const Operand& o) {
  if (o.kind != kind::FLOAT_CONSTANT) return Decimal_Text_Value(o.name);
  const double v = Number_Text_Value(ctx, o.name);
  if (v != std::trunc(v)) ctx.expr.Const_Fraction_Cut = true;
  return Float_To_Int32_Bits(v);
}

uint32_t Const_Operand(CompileContext& ctx) {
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

uint32_t Const_Factor(CompileContext& ctx) {
  if (ctx.expr.Parse_Char != '(') return Const_Operand(ctx);
  const Nesting_Level level(ctx, ctx.expr.Expression_Depth, kMaxExpressionNesting,
                            Error_Code::Expression_Nested_Too_Deep);
  if (!level.entered()) return 0;
  Expect_Char(ctx, '(');
  const uint32_t v = Const_Shift(ctx);
  Expect_Char(ctx, ')');
  return v;
}

uint32_t Const_Unary(CompileContext& ctx) {
  const char sign = Read_Leading_Sign(ctx);
  const uint32_t v = Const_Factor(ctx);
  if (sign == '-') return 0u - v;
  if (sign == '~') return ~v;
  return v;
}

uint32_t divide(CompileContext& ctx, uint32_t a, uint32_t b, bool remainder) {
  if (b == 0) {
    Report_Error(ctx, Message::Division_Zero_Error);
    return 0;
  }
  return remainder ? a % b : a / b;
}

uint32_t Const_Term(CompileContext& ctx) {
  uint32_t v = Const_Unary(ctx);
  while (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Term_Operator(ctx);
    const uint32_t r = Const_Unary(ctx);
    switch (code) {
      case op::AND: v &= r; break;
      case op::MULTIPLY: v *= r; break;
      case op::MUL_MIDDLE: v = (v * r) >> 8; break;
      case op::MUL_HIGH: v = (v * r) >> 16; break;
      case op::DIVIDE: v = divide(ctx, v, r, false); break;
      default: v = divide(ctx, v, r, true); break;
    }
  }
  return v;
}

uint32_t Const_Sum(CompileContext& ctx) {
  uint32_t v = Const_Term(ctx);
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Sum_Operator(ctx);
    const uint32_t r = Const_Term(ctx);
    switch (code) {
      case op::ADD: v += r; break;
      case op::SUBTRACT: v -= r; break;
      case op::XOR: v ^= r; break;
      case op::OR: v |= r; break;
      case op::MAX: v = std::max(v, r); break;
      case op::MIN: v = std::min(v, r); break;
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

uint32_t Const_Shift(CompileContext& ctx) {
  uint32_t v = Const_Sum(ctx);
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    const auto code = Read_Shift_Operator(ctx);
    if (!code) break;
    // A count of 32 or more shifts every bit out, as at run time.
    const uint32_t count = Const_Sum(ctx);
    v = count >= 32 ? 0 : *code == op::SHIFT_LEFT ? v << count : v >> count;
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

uint32_t Evaluate_Constant_Expression(CompileContext& ctx) {
  ctx.expr.Const_Fraction_Cut = false;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  return Const_Shift(ctx);
}

}  // namespace kestra
