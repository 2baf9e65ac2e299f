// How the operations of one expression are wired together. The prescan's
// operand count picks the scheme:
//   two operands:   the one operation writes the target;
//   three operands: the first operation writes PP7, the second the target
//                   (A + B * C: B * C into PP7, then A + PP7);
//   more:           every pending left operand is moved into a temporary
//                   PP7, PP8, ... and operated on in place; the last
//                   operation writes the target.
// A nested expression (a function's argument) starts its temporaries above
// those its enclosing expression still holds.
#include <algorithm>

#include "state/context.h"
#include "expression/expression.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "expression/expression_internal.h"
#include "expression/expression_services.h"

namespace kestra {

namespace {

void too_complex(CompileContext& ctx) { Report_Error(ctx, Message::Expression_Too_Complex); }

bool is_last_operation(const ExpressionState& ex) {
  return ex.Expr_Operand_Index + 1 >= ex.Expr_Operand_Count;
}

void set_target_result(CompileContext& ctx) { ctx.expr.Ops.Result = ctx.expr.Expr_Target; }

// The current operand as the right operand.
void fill_operands(CompileContext& ctx) { ctx.expr.Ops.Right = ctx.expr.Ops.Current; }

void after_operation(CompileContext& ctx, bool into_target, const Operand& result) {
  auto& ex = ctx.expr;
  ex.Result_In_Target = into_target;
  ex.Ops.Current = result;
  ++ex.Expr_Operand_Index;
}

// Kind of the temporaries of a many-operand expression: the target's width
// (a W, BIT or array element target works in WORDs), BYTE under byte math.
std::optional<Kind> multi_temp_kind(const CompileContext& ctx) {
  if (Byte_Math_Active(ctx)) return kind::BYTE;
  switch (ctx.expr.Expr_Target.kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::BIT:
    case kind::WREG:
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return kind::WORD;
    case kind::DWORD: return kind::DWORD;
    case kind::FLOAT: return kind::FLOAT;
    default: return std::nullopt;
  }
}

// A FLOAT operand or a floating constant: the operations are done in FLOAT.
bool computes_in_float(const ExpressionState& ex) {
  return ex.Expr_Has_Float || ex.Expr_Has_Float_Constant;
}

// Kind of PP7 in a three-operand expression: FLOAT when an operand is FLOAT
// or a floating constant, DWORD when one is DWORD; DWORD also for a DWORD or
// FLOAT target, so no bit the target can hold is lost; BYTE under byte math;
// WORD otherwise.
Kind three_temp_kind(const CompileContext& ctx) {
  const auto& ex = ctx.expr;
  if (computes_in_float(ex)) return kind::FLOAT;
  const Kind target = ex.Expr_Target.kind;
  if (ex.Expr_Has_Dword || target == kind::DWORD || target == kind::FLOAT) return kind::DWORD;
  if (Byte_Math_Active(ctx)) return kind::BYTE;
  return kind::WORD;
}

Operand& stack_slot(CompileContext& ctx, uint32_t depth) {
  auto& stack = ctx.expr.Operand_Stack;
  if (stack.size() < kOperandStackSize) stack.resize(kOperandStackSize);
  return stack[std::min<uint32_t>(depth, kOperandStackSize - 1)];
}

// A free operand-stack slot at the depth; false (reported) when the stack is full.
bool slot_free(CompileContext& ctx) {
  if (ctx.expr.Expr_Temp_Depth < kOperandStackSize) return true;
  too_complex(ctx);
  return false;
}

void raise_depth(CompileContext& ctx) {
  auto& ex = ctx.expr;
  ++ex.Expr_Temp_Depth;
  ex.Expr_Temp_High = std::max(ex.Expr_Temp_High, ex.Expr_Temp_Depth);
}

void push_two(CompileContext& ctx) { ctx.expr.Ops.Left = ctx.expr.Ops.Current; }

void push_three(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (!slot_free(ctx)) return;
  stack_slot(ctx, ex.Expr_Temp_Depth) = ex.Ops.Current;
  raise_depth(ctx);
}

void push_many(CompileContext& ctx) {
  auto& ex = ctx.expr;
  const auto k = multi_temp_kind(ctx);
  if (!k) {
    Report_Error(ctx, Message::Unknown_Illegal_Assignment_Variable_Type);
    return;
  }
  if (!slot_free(ctx)) return;
  const Operand temp = Declare_Expression_Temp(ctx, ex.Expr_Temp_Depth, *k);
  ex.Ops.Left = Checked_Operand(ctx, temp.kind, temp.name);
  Move_Operand_To(ctx, ex.Ops.Current, temp);
  stack_slot(ctx, ex.Expr_Temp_Depth) = temp;
  raise_depth(ctx);
}

void emit_two(CompileContext& ctx) {
  fill_operands(ctx);
  set_target_result(ctx);
  Dispatch_Operation(ctx);
  after_operation(ctx, true, ctx.expr.Expr_Target);
}

void emit_three(CompileContext& ctx) {
  auto& ex = ctx.expr;
  fill_operands(ctx);
  if (is_last_operation(ex)) {
    set_target_result(ctx);
    Dispatch_Operation(ctx);
    return after_operation(ctx, true, ex.Expr_Target);
  }
  const Operand temp = Declare_Expression_Temp(ctx, ex.Expr_Temp_Base, three_temp_kind(ctx));
  ex.Expr_Temp_High = std::max(ex.Expr_Temp_High, ex.Expr_Temp_Base + 1);
  ex.Ops.Result = temp;
  Dispatch_Operation(ctx);
  // The result as the operation left it described.
  after_operation(ctx, false, ex.Ops.Result);
}

void emit_many(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Expr_Has_Dword) {
    Report_Error(ctx, Message::Dword_Type_Variables_Not_Supported_Multi);
    return;
  }
  if (computes_in_float(ex)) {
    Report_Error(ctx, Message::Float_Type_Variables_Not_Supported_Multi);
    return;
  }
  fill_operands(ctx);
  if (is_last_operation(ex)) {
    set_target_result(ctx);
    Dispatch_Operation(ctx);
    return after_operation(ctx, true, ex.Expr_Target);
  }
  // The left temporary holds the result, at the temporaries' width.
  const Operand left = ex.Ops.Left;
  ex.Ops.Result = left;
  Dispatch_Operation(ctx);
  after_operation(ctx, false, ex.Ops.Result);
}

}  // namespace

Operand Checked_Operand(CompileContext& ctx, Kind k, const std::string& name, int bit) {
  if (name.size() > kMaxOperandTextLength) too_complex(ctx);
  return {k, name, bit};
}

Operand Declare_Expression_Temp(CompileContext& ctx, uint32_t n, Kind k) {
  const std::string name = "PP" + std::to_string(n);
  if (n > kLastExpressionTemp) {
    too_complex(ctx);
    return {k, name};
  }
  const Operand temp{k, name};
  for (int i = 0; i < std::max(temp.width(), 1); ++i) Declare_System_Variable(ctx, temp.byte(i));
  return temp;
}

void Push_Operand_To_Temp(CompileContext& ctx) {
  const uint32_t n = ctx.expr.Expr_Operand_Count;
  if (n <= 2) return push_two(ctx);
  if (n == 3) return push_three(ctx);
  push_many(ctx);
}

void Pop_Operand(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Expr_Operand_Count <= 2) return;
  if (ex.Expr_Temp_Depth > ex.Expr_Temp_Base) --ex.Expr_Temp_Depth;
  ex.Ops.Left = stack_slot(ctx, ex.Expr_Temp_Depth);
}

void Emit_Operation(CompileContext& ctx) {
  const uint32_t n = ctx.expr.Expr_Operand_Count;
  if (n <= 2) return emit_two(ctx);
  if (n == 3) return emit_three(ctx);
  emit_many(ctx);
}

void Save_Expression_Context(CompileContext& ctx) {
  auto& ex = ctx.expr;
  ex.Saved_Contexts.push_back({ex.Expr_Operand_Count, ex.Expr_Temp_Depth, ex.Expr_Operand_Index,
                               ex.Expr_Target, ex.Expr_Temp_Base, ex.Expr_Temp_High, ex.Ops.Left, ex.Ops.Current,
                               ex.Expr_Has_Dword, ex.Expr_Has_Float, ex.Expr_Has_Float_Constant,
                               ex.Result_In_Target});
}

void Restore_Expression_Context(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Saved_Contexts.empty()) return;
  const ExpressionContext s = std::move(ex.Saved_Contexts.back());
  ex.Saved_Contexts.pop_back();
  ex.Expr_Operand_Count = s.Expr_Operand_Count;
  ex.Expr_Temp_Depth = s.Expr_Temp_Depth;
  ex.Expr_Operand_Index = s.Expr_Operand_Index;
  ex.Expr_Target = s.Expr_Target;
  ex.Expr_Temp_Base = s.Expr_Temp_Base;
  ex.Expr_Temp_High = s.Expr_Temp_High;
  ex.Ops.Left = s.Left;
  ex.Ops.Current = s.Current;
  ex.Expr_Has_Dword = s.Expr_Has_Dword;
  ex.Expr_Has_Float = s.Expr_Has_Float;
  ex.Expr_Has_Float_Constant = s.Expr_Has_Float_Constant;
  ex.Result_In_Target = s.Result_In_Target;
}

void Store_Current_Operand(CompileContext& ctx) {
  const auto& ex = ctx.expr;
  Move_Operand_To(ctx, ex.Ops.Current, ex.Expr_Target);
}

}  // namespace kestra
