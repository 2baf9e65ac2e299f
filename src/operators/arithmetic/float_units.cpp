// The float units. A member loads its operands into the float accumulators
// A and B (an integer converted on the way, a constant as a float), calls
// the unit's library routine and stores A: a float as it is, any other
// destination through INT@3232. Two integers are the integer member of the
// same operator into A's integer bytes and one conversion; two constants
// fold in single precision. "+" and "*" put an integer operand into A.
#include "operators/arithmetic/float_units.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "emit/calls_jumps_labels.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"

namespace kestra {

namespace {

struct FloatUnit {
  OperatorUnit id;
  OperatorUnit integer_unit;  // the same operator on integers
  const char* routine;        // "FPA@32"
  void (*require)(CompileContext& ctx);
  bool commutative;
  float (*fold)(float left, float right);
};

bool is_integer_tag(Tag t) { return t == Tag::BT || t == Tag::BI || t == Tag::WD || t == Tag::DW; }

float float_sum(float l, float r) { return l + r; }
float float_difference(float l, float r) { return l - r; }
float float_product(float l, float r) { return l * r; }
// A zero divisor folds as 1: the dividend.
float float_quotient(float l, float r) { return l / (r == 0.0f ? 1.0f : r); }

const FloatUnit kAddition{OperatorUnit::Float_addition, OperatorUnit::Integer_addition,
                          "FPA@32", Require_FP_ADD, true, float_sum};
const FloatUnit kSubtraction{OperatorUnit::Float_subtraction, OperatorUnit::Integer_subtraction,
                             "FPS@32", Require_FP_SUB, false, float_difference};
const FloatUnit kFloatMultiply{OperatorUnit::Float_multiply, OperatorUnit::Integer_multiply,
                          "FPM@32", Require_FP_MULTIPLY, true, float_product};
const FloatUnit kFloatDivide{OperatorUnit::Float_divide, OperatorUnit::Integer_divide, "FPD@32",
                        Require_FP_DIVIDE, false, float_quotient};

// ---- integer results into A ----------------------------------------------------

// The conversion of an integer result in A's bytes by its width: a 32-bit
// sum or product of unsigned operands (BYTE, WORD, BIT, a temporary that
// holds such a sum or product) is unsigned; one with a DWORD variable, or
// a difference, signed.
void convert_integer_result(CompileContext& ctx, Tag width, bool is_unsigned) {
  switch (width) {
    case Tag::BT:
      ctx.requests.Need_BYTE_TO_FLOAT = 1;
      return Emit_Call(ctx, "FLO@0832U");
    case Tag::WD:
      ctx.requests.Need_WORD_TO_FLOAT = 1;
      return Emit_Call(ctx, "FLO@1632U");
    default:
      ctx.requests.Need_DWORD_TO_FLOAT = 1;
      return Emit_Call(ctx, is_unsigned ? "FLO@3232U" : "FLO@3232S");
  }
}

// The integer member of `unit` for the operands into A's bytes at `width`,
// converted, and A into the FLOAT destination.
void integer_into_float(CompileContext& ctx, OperatorUnit unit, const OperatorCall& call,
                        Tag width, bool is_unsigned = false) {
  Declare_Float_Work_Vars(ctx);
  const OperatorCall integer{{call.Key.left, call.Key.right, width},
                             call.Left,
                             call.Right,
                             Operand_For(width, "KVL_AARG")};
  Run_Registered_Member(ctx, unit, integer);
  convert_integer_result(ctx, width, is_unsigned);
  Store_Aarg_To_Float(ctx, call.Dest.name);
}

// The width of the integer result of two integer operands into a FLOAT:
// what the sum or product needs for "+" and "*"; for "-" and "/" the
// narrower forms the operators have always had (a WORD difference stays a
// WORD, BIT - DWORD a BYTE).
Tag integer_tag_of(const FloatUnit& u, Tag l, Tag r) {
  if (l == Tag::DW || (r == Tag::DW && (u.commutative || l == Tag::BT))) return Tag::DW;
  if (r == Tag::DW) return l == Tag::BI ? Tag::BT : Tag::WD;
  if (l == Tag::BI && r == Tag::BI) return Tag::BT;
  if (!u.commutative && l == Tag::BI && r == Tag::BT) return Tag::BT;
  if (u.commutative && (l == Tag::WD || r == Tag::WD) && (l == Tag::BT || r == Tag::BT))
    return Tag::DW;
  if (l == Tag::WD && r == Tag::WD) return u.commutative ? Tag::DW : Tag::WD;
  if (!u.commutative && l == Tag::BT && r == Tag::WD) return Tag::DW;
  return Tag::WD;
}

// ---- routine form ---------------------------------------------------------------

void load(CompileContext& ctx, const Operand& o, Tag tag, bool into_a) {
  switch (tag) {
    case Tag::FL:
      return into_a ? Load_Float_To_Aarg(ctx, o.name) : Load_Float_To_Barg(ctx, o.name);
    case Tag::NM:
      return into_a ? Load_Float_Const_To_Aarg(ctx, o.name)
                    : Load_Float_Const_To_Barg(ctx, o.name);
    case Tag::BT:
      return into_a ? Convert_Byte_To_Aarg(ctx, o.name) : Convert_Byte_To_Barg(ctx, o.name);
    case Tag::BI:
      return into_a ? Convert_Bit_To_Aarg(ctx, o.name, o.bit)
                    : Convert_Bit_To_Barg(ctx, o.name, o.bit);
    case Tag::WD:
      return into_a ? Convert_Word_To_Aarg(ctx, o.name) : Convert_Word_To_Barg(ctx, o.name);
    default:
      return into_a ? Convert_Dword_To_Aarg(ctx, o.name, o.unsigned_dword)
                    : Convert_Dword_To_Barg(ctx, o.name, o.unsigned_dword);
  }
}

void store_float_result(CompileContext& ctx, const OperatorCall& call) {
  const Operand& d = call.Dest;
  if (call.Key.result == Tag::FL) return Store_Aarg_To_Float(ctx, d.name);
  Emit_Call(ctx, "INT@3232");
  switch (call.Key.result) {
    case Tag::WR: return Move_Byte_To_W(ctx, "KVL_AARG");
    case Tag::BT: return Store_Aarg_To_Byte(ctx, d.name);
    case Tag::BI: return Store_Aarg_To_Bit(ctx, d.name, d.bit);
    case Tag::WD: return Store_Aarg_To_Word(ctx, d.name);
    default: return Store_Aarg_To_Dword(ctx, d.name);
  }
}

void routine_form(CompileContext& ctx, const FloatUnit& u, const OperatorCall& call) {
  const Tag l = call.Key.left, r = call.Key.right;
  if (call.Key.result != Tag::FL) ctx.requests.Need_FLOAT_TO_DWORD = 1;
  u.require(ctx);
  // A conversion into B goes through A, so it comes before A is loaded.
  if (u.commutative) {
    if (is_integer_tag(r) && !is_integer_tag(l)) {
      load(ctx, call.Right, r, true);
      load(ctx, call.Left, l, false);
    } else {
      load(ctx, call.Left, l, true);
      load(ctx, call.Right, r, false);
    }
  } else if (r != Tag::FL && (l == Tag::FL || l == Tag::NM)) {
    load(ctx, call.Right, r, false);
    load(ctx, call.Left, l, true);
  } else {
    load(ctx, call.Left, l, true);
    load(ctx, call.Right, r, false);
  }
  Emit_Call(ctx, u.routine);
  store_float_result(ctx, call);
}

void fold_constants(CompileContext& ctx, const FloatUnit& u, const OperatorCall& call) {
  const float l = std::strtof(call.Left.name.c_str(), nullptr);
  const float r = std::strtof(call.Right.name.c_str(), nullptr);
  Load_Real_Const_To_Float(ctx, Float_Constant_Text(double(u.fold(l, r))), call.Dest.name);
}

// The key whose member a swap wrapper of "+" and "*" runs, with the
// operands exchanged: a FLOAT left of anything else, and the pairs the
// units have always turned round.
std::optional<Operation_Key> swapped(const FloatUnit& u, const Operation_Key& k) {
  if (!u.commutative) return std::nullopt;
  const bool turn = (k.left == Tag::FL && k.right != Tag::FL) ||
                    (k.result == Tag::FL &&
                     ((k.left == Tag::NM && k.right == Tag::BT) ||
                      (k.right == Tag::NM && (k.left == Tag::BI || k.left == Tag::WD ||
                                              k.left == Tag::DW)) ||
                      (k.right == Tag::BT && (k.left == Tag::BI || k.left == Tag::WD)) ||
                      (k.left == Tag::WD && k.right == Tag::BI)));
  if (!turn) return std::nullopt;
  return Operation_Key{k.right, k.left, k.result};
}

void run_float_unit(CompileContext& ctx, const FloatUnit& u, const OperatorCall& call) {
  const Operation_Key& k = call.Key;
  if (const auto target = swapped(u, k))
    return run_float_unit(ctx, u, {*target, call.Right, call.Left, call.Dest});
  if (k.left == Tag::NM && k.right == Tag::NM) return fold_constants(ctx, u, call);
  if (is_integer_tag(k.left) && is_integer_tag(k.right)) {
    const auto is_unsigned = [](Tag t, const Operand& o) { return t != Tag::DW || o.unsigned_dword; };
    return integer_into_float(ctx, u.integer_unit, call, integer_tag_of(u, k.left, k.right),
                              u.commutative && is_unsigned(k.left, call.Left) &&
                                  is_unsigned(k.right, call.Right));
  }
  routine_form(ctx, u, call);
}

// "//" into a FLOAT: the remainder's width by the operands' tags.
Tag remainder_width(Tag l, Tag r) {
  if (l == Tag::DW || (l == Tag::NM && r == Tag::NM) || (r == Tag::DW && l != Tag::BT))
    return Tag::DW;
  return Tag::WD;
}

}  // namespace

void Float_addition_Member(CompileContext& ctx, const OperatorCall& call) {
  run_float_unit(ctx, kAddition, call);
}
void Float_subtraction_Member(CompileContext& ctx, const OperatorCall& call) {
  run_float_unit(ctx, kSubtraction, call);
}
void Float_multiply_Member(CompileContext& ctx, const OperatorCall& call) {
  run_float_unit(ctx, kFloatMultiply, call);
}
void Float_divide_Member(CompileContext& ctx, const OperatorCall& call) {
  run_float_unit(ctx, kFloatDivide, call);
}

void Float_modulus_Member(CompileContext& ctx, const OperatorCall& call) {
  const Operation_Key& k = call.Key;
  if (k.left == Tag::BI) {
    Report_Error(ctx, Error_Code::Expression_Not_Supported, "MODULUS");
    return;
  }
  integer_into_float(ctx, OperatorUnit::Integer_modulus, call, remainder_width(k.left, k.right));
}

}  // namespace kestra
