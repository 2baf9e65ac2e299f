// The expression compiler's entry: after the prescan an expression of
// integer constants folds into one constant load, one of constants with a
// floating constant folds in single precision, and anything else is parsed
// into one operator-generator call per binary operation; integer operands
// beside a floating constant are computed in FLOAT for an integer target.

#include "state/context.h"
#include "state/diagnostics.h"
#include "state/expression_state.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "expression/expression_internal.h"
#include "expression/expression_services.h"

namespace kestra {

namespace {

// A FLOAT takes the value with its sign; the others its 32 bits.
void load_folded_integer(CompileContext& ctx, int64_t v) {
  const auto& ex = ctx.expr;
  const std::string text = ex.Expr_Target.kind == kind::FLOAT
                               ? std::to_string(v)
                               : std::to_string(int32_t(uint32_t(uint64_t(v))));
  Warn_Constant_Overflow(ctx, v, ex.Expr_Target.kind);
  Move_Operand_To(ctx, {Kind::CONSTANT, text}, ex.Expr_Target);
}

void load_folded_float(CompileContext& ctx, float x) {
  const auto& ex = ctx.expr;
  if (ex.Expr_Target.kind == kind::FLOAT) {
    Load_Real_Constant_To(ctx, Float_Constant_Text(double(x)), ex.Expr_Target.name);
    return;
  }
  const uint32_t bits = Float_To_Int32_Bits(double(x));
  load_folded_integer(ctx, x < 0 ? int64_t(int32_t(bits)) : int64_t(bits));
}

// Integer operands beside a floating constant, for an integer target: the
// expression is computed by value in FLOAT.
bool floating_constant_among_integers(const ExpressionState& ex, const Operand& dest) {
  if (dest.kind == kind::FLOAT || ex.Expr_All_Int_Const || ex.Expr_All_Const_Float) return false;
  return Prescan_Found(ex, kind::FLOAT_CONSTANT) && !Prescan_Found(ex, kind::FLOAT);
}

// Into a FLOAT temporary, then moved (cut toward zero) into the target.
void compile_in_float(CompileContext& ctx, const Operand& dest) {
  if (Refuse_Float_Without_Support(ctx)) return;
  const Operand temp{kind::FLOAT, New_Temp_Variable(ctx, kind::FLOAT)};
  ++ctx.sym.Temp_Variable_Depth;
  Compile_Expression(ctx, temp);
  Move_Operand_To(ctx, temp, dest);
}

}  // namespace

void Warn_Constant_Overflow(CompileContext& ctx, int64_t value, Kind dest) {
  if (dest == kind::BYTE && value > 255)
    Report_Warning(ctx, Warning_Kind::Text, "Value will overflow a BYTE size variable");
  if (dest == kind::WORD && value > 65535)
    Report_Warning(ctx, Warning_Kind::Text, "Value will overflow a WORD size variable");
}

void Compile_Expression(CompileContext& ctx, const Operand& dest) {
  auto& ex = ctx.expr;
  const Nesting_Level level(ctx, ex.Expression_Depth, kMaxExpressionNesting,
                            Error_Code::Expression_Nested_Too_Deep);
  if (!level.entered()) return;
  const int32_t saved_temp_depth = ctx.sym.Temp_Variable_Depth;
  // A nested expression (a function's argument) starts above every
  // temporary its enclosing expression still holds.
  const uint32_t base = ex.Saved_Contexts.empty() ? kFirstExpressionTemp
                                                  : ex.Saved_Contexts.back().Expr_Temp_High;

  ex.Expr_Operand_Count = uint32_t(Count_Expression_Operands(ctx));
  if (floating_constant_among_integers(ex, dest)) {
    compile_in_float(ctx, dest);
    ctx.sym.Temp_Variable_Depth = saved_temp_depth;
    return;
  }
  ex.Expr_Temp_Base = ex.Expr_Temp_Depth = ex.Expr_Temp_High = base;
  ex.Expr_Operand_Index = 1;
  ex.Expr_Target = dest;
  ex.Result_In_Target = false;

  if (ex.Expr_All_Int_Const) {
    load_folded_integer(ctx, Evaluate_Constant_Value(ctx));
  } else if (ex.Expr_All_Const_Float) {
    load_folded_float(ctx, Evaluate_Float_Constant_Expression(ctx));
  } else {
    Expr_Next_Char(ctx);
    Skip_Blanks(ctx);
    Parse_Shift(ctx);
    // No operation: a lone operand (a function's value) still reaches the target.
    if (ex.Expr_Operand_Index == 1) Store_Current_Operand(ctx);
  }

  ctx.sym.Temp_Variable_Depth = saved_temp_depth;
  // The readers look one character ahead.
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
}

}  // namespace kestra
