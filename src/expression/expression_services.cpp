// The calls of the expression compiler into other subsystems, each chosen by
// the kinds involved and made through one wrapper so that a test can watch
// them (ExpressionState::Services_Hook).
#include "expression/expression_services.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "state/context.h"
#include "expression/expression.h"
#include "state/operand.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/typed_moves.h"
#include "expression/expression_internal.h"
#include "expression/operator_dispatch.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"

namespace kestra {

namespace {

// How a log names a call's operands: the move family's words for a typed
// move, kind, name and bit for the others; W and a WR destination are not
// named, a bit follows a BI operand's name.
std::vector<std::string> move_args(const Operand& from, const Operand& to) {
  return {Move_Operand_Text(from), Move_Operand_Text(to)};
}
std::vector<std::string> kind_name_bit(const Operand& o) {
  return {std::to_string(int(o.kind)), o.name, std::to_string(o.bit)};
}
void add_unary_operand(std::vector<std::string>& args, const Operand& o) {
  if (o.kind == kind::WREG) return;
  args.push_back(o.name);
  if (o.kind == kind::BIT) args.push_back(std::to_string(o.bit));
}

// True when the test hook takes the call (the service does not run).
bool hooked(CompileContext& ctx, std::string name, std::vector<std::string> args) {
  return ctx.expr.Services_Hook &&
         ctx.expr.Services_Hook(ctx, ServiceCall{std::move(name), std::move(args)});
}

void typed_move(CompileContext& ctx, const Operand& from, const Operand& to) {
  if (!hooked(ctx, "Typed_Move", move_args(from, to))) Typed_Move(ctx, from, to);
}

void unary(CompileContext& ctx, UnaryOp op, const Operand& src, const Operand& dest) {
  const auto key = Unary_Key_Of(op, src, dest);
  if (!key) return;
  std::vector<std::string> args;
  add_unary_operand(args, src);
  add_unary_operand(args, dest);
  if (!hooked(ctx, Unary_Member_Name(*key), std::move(args))) Unary_Operation(ctx, op, src, dest);
}

bool is_float_text(const std::string& text) { return text.find('.') != std::string::npos; }

// Bits a destination kind holds.
unsigned kind_width(Kind k) {
  const int bytes = Kind_Width(k);
  return bytes == 1 || bytes == 2 ? unsigned(bytes) * 8 : 32;
}

Tag width_tag(Kind dest_kind) {
  switch (kind_width(dest_kind)) {
    case 8: return Tag::BT;
    case 16: return Tag::WD;
    default: return dest_kind == kind::FLOAT ? Tag::FL : Tag::DW;
  }
}

// The source as the move family sees it: an integer constant cut to the
// destination's width (byte-sized destinations take the low byte's text,
// SN and NN fold at the width), a floating text as a floating constant.
// Empty when there is nothing to move.
std::optional<Operand> move_source(CompileContext& ctx, const Operand& src, Kind dest_kind) {
  Operand m = src;
  if (src.kind == kind::FLOAT_CONSTANT || (src.kind == kind::CONSTANT && is_float_text(src.name))) {
    m.kind = kind::FLOAT_CONSTANT;
    // An array element takes the value cut toward zero.
    if (dest_kind == kind::BYTE_ARRAY || dest_kind == kind::WORD_ARRAY) {
      m.kind = kind::CONSTANT;
      m.name = std::to_string(int32_t(Float_To_Int32_Bits(Number_Text_Value(ctx, src.name))));
    }
  } else if (Move_Operand_Text(src).empty() || src.kind == kind::WREG) {
    return std::nullopt;
  }
  if (!m.is_constant()) return m;
  if (src.kind == kind::NEGATED_CONSTANT || src.kind == kind::COMPLEMENTED_CONSTANT) {
    const Tag sign = src.kind == kind::NEGATED_CONSTANT ? Tag::SN : Tag::NN;
    const Tag w = width_tag(dest_kind);
    m.name = Fold_Signed_Constant(sign, src.name, w, w);
  }
  m.kind = kind::CONSTANT;
  if (kind_width(dest_kind) == 8) m.name = std::to_string(Decimal_Text_Value(m.name) & 255);
  return m;
}

}  // namespace

std::string ServiceCall::Text() const {
  std::string t = Name + "(";
  for (size_t i = 0; i < Args.size(); ++i) t += (i ? ", " : "") + Args[i];
  return t + ")";
}

void Move_Operand_To(CompileContext& ctx, const Operand& src, const Operand& dest) {
  const auto from = move_source(ctx, src, dest.kind);
  if (!from) return;  // an operand refused when it was read
  // An array element takes the value; the caller has read the element.
  if (dest.kind == kind::BYTE_ARRAY) {
    if (!hooked(ctx, "Write_Byte_Array_Element", kind_name_bit(*from)))
      Write_Byte_Array_Element(ctx, *from);
    return;
  }
  if (dest.kind == kind::WORD_ARRAY) {
    if (!hooked(ctx, "Write_Word_Array_Element", kind_name_bit(*from)))
      Write_Word_Array_Element(ctx, *from);
    return;
  }
  if (Move_Operand_Text(dest).empty() || dest.is_constant()) return;
  Operand to = dest;
  if (to.kind == kind::WREG) to.name.clear();
  typed_move(ctx, *from, to);
}

std::string New_Temp_Variable(CompileContext& ctx, Kind kind) {
  const std::string name = "KVL@VAR" + std::to_string(ctx.sym.Temp_Variable_Depth);
  const Kind type = kind == kind::WORD || kind == kind::DWORD || kind == kind::FLOAT ? kind
                                                                                     : kind::BYTE;
  // A name first declared with another kind keeps its record; only the
  // parts it lacks are added.
  Declare_Typed_System_Variable(ctx, type, name);
  const int parts = Kind_Width(type) - 1;
  for (int i = 1; i <= parts; ++i) Declare_System_Variable(ctx, Byte_Part(name, i));
  return name;
}

bool Prescan_Found(const ExpressionState& ex, Kind kind) {
  return std::ranges::find(ex.Prescan_Operand_Kinds, kind) != ex.Prescan_Operand_Kinds.end();
}

bool Refuse_Float_Without_Support(CompileContext& ctx) {
  if (Core_Target(ctx).dword_and_float) return false;
  Report_Error(ctx, Error_Code::Not_On_12_Bit, "FLOATS");
  ctx.scan.Line_Pos = ctx.expr.Expr_End_Pos;
  return true;
}

void Load_Real_Constant_To(CompileContext& ctx, const std::string& text, const std::string& dest) {
  if (!hooked(ctx, "Load_Real_Const_To_Float", {text, dest}))
    Load_Real_Const_To_Float(ctx, text, dest);
}

void Sign_Variable_Into(CompileContext& ctx, char sign, const Operand& src, const Operand& dest) {
  switch (src.kind) {
    case kind::BYTE:
    case kind::BYTE_ARRAY:
    case kind::WORD:
    case kind::WORD_ARRAY:
    case kind::DWORD:
      return unary(ctx, sign == '-' ? UnaryOp::Negate : UnaryOp::Not, src, dest);
    case kind::FLOAT:
      if (sign == '-') return unary(ctx, UnaryOp::Negate, src, dest);
      return Report_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
    default:
      return;
  }
}

void Sign_Target_In_Place(CompileContext& ctx, char sign) {
  const Operand& t = ctx.expr.Expr_Target;
  switch (t.kind) {
    case kind::WREG:
      return unary(ctx, sign == '-' ? UnaryOp::Negate : UnaryOp::Not, t, t);
    case kind::BIT:
      // Negation keeps bit 0.
      if (sign == '~') unary(ctx, UnaryOp::Not, t, t);
      return;
    default:
      return Sign_Variable_Into(ctx, sign, t, t);
  }
}

void Call_Value_Function(CompileContext& ctx, const BuiltinFunction& fn, Operand& dest) {
  if (!hooked(ctx, std::string(fn.Handler_Name), kind_name_bit(dest))) fn.Handler(ctx, dest);
}

void Read_Array_Element_Into(CompileContext& ctx, Kind array_kind, const Operand& dest) {
  // The element's own bit: none.
  Operand into = dest;
  into.bit = 0;
  if (array_kind == kind::BYTE_ARRAY) {
    if (!hooked(ctx, "Read_Byte_Array_Element", kind_name_bit(into)))
      Read_Byte_Array_Element(ctx, into);
  } else if (!hooked(ctx, "Read_Word_Array_Element", kind_name_bit(into))) {
    Read_Word_Array_Element(ctx, into);
  }
}

bool Value_Command_Into(CompileContext& ctx, const std::string& word, const Operand& dest) {
  std::vector<std::string> args = kind_name_bit(dest);
  args.insert(args.begin(), word);
  if (hooked(ctx, "Value_Function_Dispatch", std::move(args))) return true;
  return Value_Function_Dispatch(ctx, word, dest);
}

void Macro_Result_Into(CompileContext& ctx, const std::string& macro, const Operand& dest) {
  std::vector<std::string> args = kind_name_bit(dest);
  args.insert(args.begin(), macro);
  if (!hooked(ctx, "Macro_Call", std::move(args)))
    Macro_Call(ctx, MacroForm::Function, macro, dest.kind, dest.name, dest.bit);
}

}  // namespace kestra
