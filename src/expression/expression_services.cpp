// The calls of the expression compiler into other subsystems, each chosen by
// the kinds involved and made through one wrapper so that a test can watch
// them (ExpressionState::Services_Hook).
#include "expression/expression_services.h"

#include <utility>

#include "driver/context.h"
#include "driver/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/diagnostics.h"
#include "emit/typed_moves.h"
#include "expression/expression_internal.h"
#include "expression/operator_dispatch.h"
#include "expression/unary_operators.h"
#include "statements/core/statements.h"

namespace kestra {

namespace {

std::string arg_text(const std::string& s) { return s; }
std::string arg_text(int v) { return std::to_string(v); }

template <typename Fn, typename... Args>
void call(CompileContext& ctx, const char* name, Fn fn, Args&&... args) {
  if (ctx.expr.Services_Hook) {
    ctx.expr.Services_Hook(ctx, Service_Call{name, {arg_text(args)...}});
    return;
  }
  fn(ctx, std::forward<Args>(args)...);
}
#define KESTRA_SERVICE(fn, ...) call(ctx, #fn, &fn, __VA_ARGS__)
#define KESTRA_SERVICE0(fn) call(ctx, #fn, &fn)

bool is_float_text(const std::string& text) { return text.find('.') != std::string::npos; }

// Bits a destination kind holds; 0 for kinds without a width.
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

// An integer constant's text cut to the destination's width: the low byte's
// text for byte-sized destinations, the signed 32-bit text otherwise.
std::string constant_text_for(const Operand_Descriptor& src, int32_t dest_kind) {
  std::string text = src.Name;
  if (src.Kind == kind::NEGATED_CONSTANT || src.Kind == kind::COMPLEMENTED_CONSTANT) {
    const Tag sign = src.Kind == kind::NEGATED_CONSTANT ? Tag::SN : Tag::NN;
    const Tag w = width_tag(dest_kind);
    text = Fold_Signed_Constant(sign, src.Name, w, w);
  }
  if (kind_width(dest_kind) == 8) return std::to_string(Decimal_Text_Value(text) & 255);
  return text;
}

void load_constant(CompileContext& ctx, const Operand_Descriptor& src, int32_t dest_kind,
                   const std::string& dest, int32_t dest_bit) {
  if (src.Kind == kind::FLOAT_CONSTANT || is_float_text(src.Name)) {
    const std::string& t = src.Name;
    switch (dest_kind) {
      case kind::BYTE: return KESTRA_SERVICE(Load_Truncated_Const_To_Byte, t, dest);
      case kind::WORD: return KESTRA_SERVICE(Load_Truncated_Const_To_Word, t, dest);
      case kind::DWORD: return KESTRA_SERVICE(Load_Truncated_Const_To_Dword, t, dest);
      case kind::BIT: return KESTRA_SERVICE(Load_Truncated_Const_To_Bit, t, dest, int(dest_bit));
      case kind::WREG: return KESTRA_SERVICE(Load_Truncated_Const_To_W, t);
      case kind::FLOAT: return KESTRA_SERVICE(Load_Real_Const_To_Float, t, dest);
      default: break;
    }
    // An array element takes the value cut toward zero.
    const std::string cut =
        std::to_string(int32_t(Float_To_Int32_Bits(Number_Text_Value(ctx, t))));
    return load_constant(ctx, {cut, kind::CONSTANT, 0}, dest_kind, dest, dest_bit);
  }
  const std::string t = constant_text_for(src, dest_kind);
  switch (dest_kind) {
    case kind::BYTE: return KESTRA_SERVICE(Load_Const_To_Byte, t, dest);
    case kind::WORD: return KESTRA_SERVICE(Load_Const_To_Word, t, dest);
    case kind::DWORD: return KESTRA_SERVICE(Load_Const_To_Dword, t, dest);
    case kind::BIT: return KESTRA_SERVICE(Load_Const_To_Bit, t, dest, int(dest_bit));
    case kind::WREG: return KESTRA_SERVICE(Load_Const_To_W, t);
    case kind::BYTE_ARRAY:
      return KESTRA_SERVICE(Write_Byte_Array_Element, int(kind::CONSTANT), t, 0);
    case kind::WORD_ARRAY:
      return KESTRA_SERVICE(Write_Word_Array_Element, int(kind::CONSTANT), t, 0);
    case kind::FLOAT: return KESTRA_SERVICE(Load_Const_To_Float, t, dest);
    default: return;  // no load for other kinds
  }
}

}  // namespace

std::string Service_Call::Text() const {
  std::string t = Name + "(";
  for (size_t i = 0; i < Args.size(); ++i) t += (i ? ", " : "") + Args[i];
  return t + ")";
}

void Move_Operand_To(CompileContext& ctx, const Operand_Descriptor& src, int32_t dest_kind,
                     const std::string& dest, int32_t dest_bit) {
  const std::string& s = src.Name;
  const int sb = int(src.Bit), db = int(dest_bit);
  switch (src.Kind) {
    case kind::CONSTANT:
    case kind::FLOAT_CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT: return load_constant(ctx, src, dest_kind, dest, dest_bit);
    default: break;
  }
  // An array element destination takes the value by its own kind.
  if (dest_kind == kind::BYTE_ARRAY)
    return KESTRA_SERVICE(Write_Byte_Array_Element, int(src.Kind), s, sb);
  if (dest_kind == kind::WORD_ARRAY)
    return KESTRA_SERVICE(Write_Word_Array_Element, int(src.Kind), s, sb);

  switch (src.Kind) {
    case kind::BIT:
      switch (dest_kind) {
        case kind::WREG: return KESTRA_SERVICE(Move_Bit_To_W, s, sb);
        case kind::BYTE: return KESTRA_SERVICE(Move_Bit_To_Byte, s, sb, dest);
        case kind::BIT: return KESTRA_SERVICE(Move_Bit_To_Bit, s, sb, dest, db);
        case kind::WORD: return KESTRA_SERVICE(Move_Bit_To_Word, s, sb, dest);
        case kind::DWORD: return KESTRA_SERVICE(Move_Bit_To_Dword, s, sb, dest);
        case kind::FLOAT: return KESTRA_SERVICE(Move_Bit_To_Float, s, sb, dest);
      }
      return;
    case kind::BYTE:
    case kind::BYTE_ARRAY:
      switch (dest_kind) {
        case kind::WREG: return KESTRA_SERVICE(Move_Byte_To_W, s);
        case kind::BYTE: return KESTRA_SERVICE(Move_Byte_To_Byte, s, dest);
        case kind::BIT: return KESTRA_SERVICE(Move_Byte_To_Bit, s, dest, db);
        case kind::WORD: return KESTRA_SERVICE(Move_Byte_To_Word, s, dest);
        case kind::DWORD: return KESTRA_SERVICE(Move_Byte_To_Dword, s, dest);
        case kind::FLOAT: return KESTRA_SERVICE(Move_Byte_To_Float, s, dest);
      }
      return;
    case kind::WORD:
    case kind::WORD_ARRAY:
      switch (dest_kind) {
        case kind::WREG: return KESTRA_SERVICE(Move_Word_To_W, s);
        case kind::BYTE: return KESTRA_SERVICE(Move_Word_To_Byte, s, dest);
        case kind::BIT: return KESTRA_SERVICE(Move_Word_To_Bit, s, dest, db);
        case kind::WORD: return KESTRA_SERVICE(Move_Word_To_Word, s, dest);
        case kind::DWORD: return KESTRA_SERVICE(Move_Word_To_Dword, s, dest);
        case kind::FLOAT: return KESTRA_SERVICE(Move_Word_To_Float, s, dest);
      }
      return;
    case kind::DWORD:
      switch (dest_kind) {
        case kind::WREG: return KESTRA_SERVICE(Move_Dword_To_W, s);
        case kind::BYTE: return KESTRA_SERVICE(Move_Dword_To_Byte, s, dest);
        case kind::BIT: return KESTRA_SERVICE(Move_Dword_To_Bit, s, dest, db);
        case kind::WORD: return KESTRA_SERVICE(Move_Dword_To_Word, s, dest);
        case kind::DWORD: return KESTRA_SERVICE(Move_Dword_To_Dword, s, dest);
        case kind::FLOAT: return KESTRA_SERVICE(Move_Dword_To_Float, s, dest);
      }
      return;
    case kind::FLOAT:
      switch (dest_kind) {
        case kind::WREG: return KESTRA_SERVICE(Move_Float_To_W, s);
        case kind::BYTE: return KESTRA_SERVICE(Move_Float_To_Byte, s, dest);
        case kind::BIT: return KESTRA_SERVICE(Move_Float_To_Bit, s, dest, db);
        case kind::WORD: return KESTRA_SERVICE(Move_Float_To_Word, s, dest);
        case kind::DWORD: return KESTRA_SERVICE(Move_Float_To_Dword, s, dest);
        case kind::FLOAT: return KESTRA_SERVICE(Move_Float_To_Float, s, dest);
      }
      return;
    default:
      return;  // nothing to move (an error was reported where the operand was read)
  }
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
  if (ctx.expr.Services_Hook) {
    ctx.expr.Services_Hook(
        ctx, Service_Call{std::string(fn.Handler_Name),
                          {std::to_string(dest_kind), dest, std::to_string(dest_bit)}});
    return;
  }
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
