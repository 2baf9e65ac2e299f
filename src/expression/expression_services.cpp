// The calls of the expression compiler into other subsystems, each chosen by
// the kinds involved and made through one wrapper so that a test can watch
// them (ExpressionState::Services_Hook).
#include "expression/expression_services.h"

#include <utility>

#include "state/context.h"
#include "expression/expression.h"
#include "state/operand.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/typed_moves.h"
#include "expression/expression_internal.h"
#include "expression/operator_dispatch.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"

namespace kestra {

namespace {

std::string arg_text(const std::string& s) { return s; }
std::string arg_text(int v) { return std::to_string(v); }
std::string arg_text(const Move_Operand& m) {
  static const char* const kNames[] = {"W", "Const", "Float_Const", "Bit",
                                       "Byte", "Word", "Dword", "Float"};
  std::string t = kNames[size_t(m.kind)];
  if (m.kind != Move_Kind::W) t += " " + m.name;
  if (m.kind == Move_Kind::Bit) t += "." + std::to_string(m.bit);
  return t;
}

// Calls fn unless the test hook takes the call.
template <typename Fn, typename... Args>
void call(CompileContext& ctx, const char* name, Fn fn, Args&&... args) {
  if (ctx.expr.Services_Hook &&
      ctx.expr.Services_Hook(ctx, Service_Call{name, {arg_text(args)...}}))
    return;
  fn(ctx, std::forward<Args>(args)...);
}
#define KESTRA_SERVICE(fn, ...) call(ctx, #fn, &fn, __VA_ARGS__)
#define KESTRA_SERVICE0(fn) call(ctx, #fn, &fn)

bool is_float_text(const std::string& text) { return text.find('.') != std::string::npos; }

// Bits a destination kind holds.
unsigned kind_width(int32_t k) {
  switch (k) {
    case kind::BYTE:
    case kind::BYTE_ARRAY:
    case kind::BIT:
    case kind::WREG: return 8;
    case kind::WORD:
    case kind::WORD_ARRAY: return 16;
    default: return 32;
  }
}

Tag width_tag(int32_t dest_kind) {
  switch (kind_width(dest_kind)) {
    case 8: return Tag::BT;
    case 16: return Tag::WD;
    default: return dest_kind == kind::FLOAT ? Tag::FL : Tag::DW;
  }
}

// The source as the move family sees it: an integer constant cut to the
// destination's width (byte-sized destinations take the low byte's text,
// SN and NN fold at the width), a floating text as a floating constant.
Move_Operand move_source(CompileContext& ctx, const Operand_Descriptor& src, int32_t dest_kind) {
  Move_Operand m{Move_Kind::W, src.Name, int(src.Bit)};
  if (src.Kind == kind::FLOAT_CONSTANT || (src.Kind == kind::CONSTANT && is_float_text(src.Name))) {
    m.kind = Move_Kind::Float_Const;
    // An array element takes the value cut toward zero.
    if (dest_kind == kind::BYTE_ARRAY || dest_kind == kind::WORD_ARRAY) {
      m.kind = Move_Kind::Const;
      m.name = std::to_string(int32_t(Float_To_Int32_Bits(Number_Text_Value(ctx, src.Name))));
    }
  } else if (!Move_Kind_Of(src.Kind, &m.kind)) {
    return {Move_Kind::W, {}};  // nothing to move
  }
  if (m.kind != Move_Kind::Const) return m;
  if (src.Kind == kind::NEGATED_CONSTANT || src.Kind == kind::COMPLEMENTED_CONSTANT) {
    const Tag sign = src.Kind == kind::NEGATED_CONSTANT ? Tag::SN : Tag::NN;
    const Tag w = width_tag(dest_kind);
    m.name = Fold_Signed_Constant(sign, src.Name, w, w);
  }
  if (kind_width(dest_kind) == 8) m.name = std::to_string(Decimal_Text_Value(m.name) & 255);
  return m;
}

}  // namespace

std::string Service_Call::Text() const {
  std::string t = Name + "(";
  for (size_t i = 0; i < Args.size(); ++i) t += (i ? ", " : "") + Args[i];
  return t + ")";
}

void Move_Operand_To(CompileContext& ctx, const Operand_Descriptor& src, int32_t dest_kind,
                     const std::string& dest, int32_t dest_bit) {
  const Move_Operand from = move_source(ctx, src, dest_kind);
  if (from.kind == Move_Kind::W) return;  // an operand refused when it was read
  // An array element takes the value by its kind; the caller has read the element.
  const int value_kind = from.kind == Move_Kind::Const ? kind::CONSTANT : int(src.Kind);
  if (dest_kind == kind::BYTE_ARRAY)
    return KESTRA_SERVICE(Write_Byte_Array_Element, value_kind, from.name, from.bit);
  if (dest_kind == kind::WORD_ARRAY)
    return KESTRA_SERVICE(Write_Word_Array_Element, value_kind, from.name, from.bit);
  Move_Operand to{Move_Kind::W, dest, int(dest_bit)};
  if (!Move_Kind_Of(dest_kind, &to.kind) || to.kind == Move_Kind::Const) return;
  if (to.kind == Move_Kind::W) to.name.clear();
  KESTRA_SERVICE(Typed_Move, from, to);
}

void Load_Real_Constant_To(CompileContext& ctx, const std::string& text, const std::string& dest) {
  KESTRA_SERVICE(Load_Real_Const_To_Float, text, dest);
}

void Sign_Variable_Into(CompileContext& ctx, char sign, int32_t k, const std::string& src,
                        const std::string& dest) {
  const bool negate = sign == '-';
  switch (k) {
    case kind::BYTE:
    case kind::BYTE_ARRAY:
      return negate ? KESTRA_SERVICE(Negate_BT_To_BT, src, dest)
                    : KESTRA_SERVICE(Not_BT_To_BT, src, dest);
    case kind::WORD:
    case kind::WORD_ARRAY:
      return negate ? KESTRA_SERVICE(Negate_WD_To_WD, src, dest)
                    : KESTRA_SERVICE(Not_WD_To_WD, src, dest);
    case kind::DWORD:
      return negate ? KESTRA_SERVICE(Negate_DW_To_DW, src, dest)
                    : KESTRA_SERVICE(Not_DW_To_DW, src, dest);
    case kind::FLOAT:
      if (negate) return KESTRA_SERVICE(Negate_FL_To_FL, src, dest);
      return Report_Error(ctx, 1, "Cannot complement a FLOAT type variable");
    default:
      return;
  }
}

void Sign_Target_In_Place(CompileContext& ctx, char sign) {
  const auto& ex = ctx.expr;
  const std::string& t = ex.Expr_Target;
  const int bit = int(ex.Result_Operand_Bit);
  switch (ex.Expr_Target_Type) {
    case kind::WREG:
      return sign == '-' ? KESTRA_SERVICE0(Negate_WR) : KESTRA_SERVICE0(Not_WR);
    case kind::BIT:
      // Negation keeps bit 0.
      if (sign == '~') KESTRA_SERVICE(Not_BI_To_BI, t, bit, t, bit);
      return;
    default:
      return Sign_Variable_Into(ctx, sign, ex.Expr_Target_Type, t, t);
  }
}

void Call_Value_Function(CompileContext& ctx, const Builtin_Function& fn, int32_t dest_kind,
                         std::string& dest, int32_t dest_bit) {
  if (ctx.expr.Services_Hook &&
      ctx.expr.Services_Hook(
          ctx, Service_Call{std::string(fn.Handler_Name),
                            {std::to_string(dest_kind), dest, std::to_string(dest_bit)}}))
    return;
  fn.Handler(ctx, int(dest_kind), dest, int(dest_bit));
}

void Read_Array_Element_Into(CompileContext& ctx, int32_t array_kind, int32_t dest_kind,
                             const std::string& dest) {
  if (array_kind == kind::BYTE_ARRAY)
    KESTRA_SERVICE(Read_Byte_Array_Element, int(dest_kind), dest, 0);
  else
    KESTRA_SERVICE(Read_Word_Array_Element, int(dest_kind), dest, 0);
}

}  // namespace kestra
