// The floating-point constant evaluator: the single-precision value of a
// constant expression that holds a floating constant. Only "+", "-", "*",
// "/", "//" and the signs apply to floating values; the other operators are
// refused, each with its own message.
#include <cmath>
#include <cstdio>
#include <limits>

#include "state/context.h"
#include "emit/number_literals.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/operand.h"
#include "state/diagnostics.h"
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "expression/expression_internal.h"

namespace kestra {

namespace {

// Declared ahead because the grammar is recursive: a bracket met in Float_Eval_Factor starts again
// at this loosest level, which reaches the factor through sum, term and unary.
float Float_Eval_Shift(CompileContext& ctx);

// Single precision of a double, infinite beyond the single range (a plain
// conversion is undefined there).
float to_single(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(value) > double(std::numeric_limits<float>::max()))
    return value < 0 ? -std::numeric_limits<float>::infinity()
                     : std::numeric_limits<float>::infinity();
  return float(value);
}

// The argument carries its own verb, so "'AND' is" reads "'AND' is not supported ...". It only
// reports; the caller decides the value and how scanning goes on.
void refuse(CompileContext& ctx, const char* what) {
  Report_Error(ctx, Error_Code::Text, std::string(what) + " not supported with Floating Point values");
}

// A number or character constant; its text is left in Number_Text.
float Float_Eval_Value(CompileContext& ctx) {
  auto& ex = ctx.expr;
  auto& num = ctx.num;
  const char c = ex.Parse_Char;
  if (!((c >= '0' && c <= '9') || c == '"' || c == '$' || c == '%' || c == '.')) {
    Report_Error(ctx, Error_Code::Text, "Integer Expected");
    return 0;
  }
  if (c == '"') {
    // Parse_Char holds the opening quote, so Line_Pos is already at the quoted character. The
    // three advances below pass the opening quote, the character and the closing quote: "A" gives
    // 65.
    const auto code = static_cast<unsigned char>(Raw_Char_At(ctx, ctx.scan.Line_Pos));
    Expr_Next_Char(ctx);
    Expr_Next_Char(ctx);
    Expr_Next_Char(ctx);
    Skip_Blanks(ctx);
    num.Number_Text = std::to_string(code);
    return float(code);
  }
  num.Number_Text = Collect_Number_Text(ctx);
  Skip_Blanks(ctx);
  return to_single(Number_Text_Value(ctx, num.Number_Text));
}

float Float_Eval_Operand(CompileContext& ctx) {
  if (!Is_Name_Start(ctx.expr.Parse_Char)) return Float_Eval_Value(ctx);
  if (!Parse_Name(ctx)) return 0;
  const auto o = Lookup_Operand(ctx, true, ctx.scan.Current_Word);
  // Only named constants have a value at compile time; a variable, a label or an unknown name is
  // refused and counts as 0.
  if (!o || (o->kind != kind::CONSTANT && o->kind != kind::FLOAT_CONSTANT)) {
    Report_Error(ctx, Error_Code::Text, "Expression Syntax error");
    return 0;
  }
  ctx.num.Number_Text = o->name;
  return to_single(Number_Text_Value(ctx, o->name));
}

float Float_Eval_Factor(CompileContext& ctx) {
  if (ctx.expr.Parse_Char != '(') return Float_Eval_Operand(ctx);
  const Nesting_Level level(ctx, ctx.expr.Expression_Depth, kMaxExpressionNesting,
                            Error_Code::Expression_Nested_Too_Deep);
  if (!level.entered()) return 0;
  Expect_Char(ctx, '(');
  const float v = Float_Eval_Shift(ctx);
  Expect_Char(ctx, ')');
  return v;
}

// The sign takes just the factor after it, before any operator: -2 * 3 is (-2) * 3, while -(2 + 3)
// negates the whole bracket.
float Float_Eval_Unary(CompileContext& ctx) {
  const char sign = Read_Leading_Sign(ctx);
  const float v = Float_Eval_Factor(ctx);
  if (sign == '-') return -v;
  if (sign == '~') return 4294967296.0f - v;
  return v;
}

float Float_Eval_Term(CompileContext& ctx) {
  auto& ex = ctx.expr;
  float v = Float_Eval_Unary(ctx);
  while (Is_Term_Operator_Start(ex.Parse_Char)) {
    if (ex.Parse_Char == '&') {
      Expect_Char(ctx, '&');
      refuse(ctx, "'AND' is");
      continue;
    }
    const uint32_t code = Read_Term_Operator(ctx);
    if (code == op::MUL_MIDDLE || code == op::MUL_HIGH) {
      refuse(ctx, code == op::MUL_MIDDLE ? "'*/' is" : "'**' is");
      v = 0;
      continue;
    }
    const float r = Float_Eval_Unary(ctx);
    // Operands combine left to right, so 12 / 4 * 2 is 6.
    if (code == op::MULTIPLY) {
      v = v * r;
    } else if (r == 0.0f) {
      // Tested before both "/" and "//". The divisor has been read by now, so evaluation goes on
      // from 0: 5 / 0 + 2 reports the error and yields 2.
      Report_Error(ctx, Error_Code::Text, "Floating Point Division by Zero error");
      v = 0;
    } else {
      // The remainder keeps the left operand's sign: -7.5 // 2 is -1.5.
      v = code == op::DIVIDE ? v / r : std::fmod(v, r);
    }
  }
  return v;
}

float Float_Eval_Sum(CompileContext& ctx) {
  auto& ex = ctx.expr;
  float v = Float_Eval_Term(ctx);
  while (Is_Sum_Operator_Start(ex.Parse_Char)) {
    const char c = ex.Parse_Char;
    if (c == '+' || c == '-') {
      Expect_Char(ctx, c);
      // A whole term is read first, so 1 - 2 * 3 is 1 - 6 = -5.
      const float r = Float_Eval_Term(ctx);
      v = c == '+' ? v + r : v - r;
      continue;
    }
    // Refused: the first character is read, and the evaluation ends with the
    // value so far.
    Expr_Next_Char(ctx);
    switch (c) {
      case '^': refuse(ctx, "'XOR' is"); break;
      case '|': refuse(ctx, "'OR' is"); break;
      case 'D': refuse(ctx, "'DIG' is"); break;
      case 'R': refuse(ctx, "'REV' is"); break;
      default: refuse(ctx, "'MIN/MAX' are"); break;
    }
    break;
  }
  return v;
}

float Float_Eval_Shift(CompileContext& ctx) {
  auto& ex = ctx.expr;
  float v = Float_Eval_Sum(ctx);
  while (ex.Parse_Char == '<' || ex.Parse_Char == '>') {
    const char c = ex.Parse_Char;
    // Without this exit, a character that forms no shift operator could keep the loop from ending.
    if (!Read_Shift_Operator(ctx)) break;
    refuse(ctx, c == '<' ? "'<<' is" : "'>>' is");
  }
  return v;
}

std::string general_text(double value, int digits) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  return buffer;
}

}  // namespace

float Evaluate_Float_Constant_Expression(CompileContext& ctx) {
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  float v = Float_Eval_Shift(ctx);
  // Overflow is not checked at each step; an infinity or NaN that survives to the result is caught
  // here. 1E38 * 10 passes the single range of about 3.4E38, so it is reported and becomes 0.
  if (!std::isfinite(v)) {
    Report_Error(ctx, Error_Code::Text, "Floating point value is out of range");
    v = 0;
  }
  return v;
}

// Seven digits hide the single's rounding: 0.1 prints as 0.1, where fifteen would show
// 0.100000001490116.
std::string Float_Short_Text(float value) { return general_text(value, 7); }

std::string Float_Constant_Text(double value) { return general_text(value, 15); }

}  // namespace kestra
