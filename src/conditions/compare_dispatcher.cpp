// The compare dispatcher: every relation of a condition ends here. Negative
// constants are checked against the unsigned kinds and rewritten at their
// partner's width, comparisons of an unsigned kind below zero are warned
// about, a floating constant facing an integer kind is compared by value,
// and the relation and mode select one member.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "conditions/condition_parser.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "state/diagnostics.h"

namespace kestra {

namespace {

constexpr const char* kSignError = "SIGN comparison on an unsigned variable";
constexpr const char* kSignWarning =
    "SIGN comparison on an unsigned variable. Two's compliment values will be operated on";

bool is_unsigned(Tag t) {
  return t == Tag::BT || t == Tag::BI || t == Tag::WD;
}

bool is_ordering(Relation r) { return r != Relation::Equal && r != Relation::Not_Equal; }

bool is_zero(const Cond_Operand& o) {
  if (o.Kind_Tag != Tag::NM || o.Negative) return false;
  if (o.Value.kind == kind::FLOAT_CONSTANT) return std::strtod(o.Value.name.c_str(), nullptr) == 0;
  return Decimal_Text_Value(o.Value.name) == 0;
}

// A negative constant k (its text the magnitude) against an unsigned
// partner: refused in an ordering, else compared as its two's complement
// at the partner's width (256 - k, 65536 - k); against any other partner
// the signed text -k. False when refused.
bool adjust_negative(CompileContext& ctx, bool ordering, Tag partner, Operand& constant) {
  uint32_t top = 4294967295u;
  if (is_unsigned(partner)) {
    if (ordering) {
      Report_Condition_Error(ctx, kSignError);
      return false;
    }
    Report_Warning(ctx, Warning_Kind::Text, kSignWarning);
    top = partner == Tag::WD ? 65535u : 255u;
  }
  const uint32_t v = top - Decimal_Text_Value(constant.name) + 1u;
  constant.name = std::to_string(int32_t(v));
  constant.value = v;
  return true;
}

Compare_Family family_for(Compare_Mode mode, Relation relation) {
  switch (mode) {
    case Compare_Mode::Value: return {Member_Form::Value, relation};
    case Compare_Mode::Jump_If_False: return {Member_Form::Jump, Opposite(relation)};
    case Compare_Mode::Jump_If_True: break;
  }
  return {Member_Form::Jump, relation};
}

bool is_integer(Tag t) { return is_unsigned(t) || t == Tag::DW; }

bool is_floating_constant(const Cond_Operand& o) {
  return o.Kind_Tag == Tag::NM && o.Value.kind == kind::FLOAT_CONSTANT;
}

// A relation after a floating constant facing an integer kind has been
// taken by value: an integer relation, or a truth fixed at compile time.
struct By_Value {
  Relation relation;
  Cond_Operand left, right;
  std::optional<bool> fixed;
};

// The constant (on the right) as an integer constant operand.
Cond_Operand integer_constant(const std::string& written, double v) {
  const uint32_t magnitude = uint32_t(v < 0 ? -v : v);
  Operand value{Kind::CONSTANT, std::to_string(magnitude)};
  value.value = magnitude;
  return Cond_Operand{written, Tag::NM, value, v < 0 && magnitude != 0};
}

// x >= 2.5 and x > 2.5 hold as x >= 3, x <= 2.5 and x < 2.5 as x <= 2;
// x = 2.5 never holds and x <> 2.5 always does. A whole constant (2.0)
// stays its relation; one beyond every 32-bit value fixes the truth.
By_Value by_value(Relation relation, const Cond_Operand& left, const Cond_Operand& right) {
  // 2.5 < x as x > 2.5.
  if (is_floating_constant(left)) return by_value(Mirrored(relation), right, left);
  const double c = std::strtod(right.Value.name.c_str(), nullptr);
  constexpr double kReach = 4294967295.0;
  By_Value out{relation, left, right, std::nullopt};
  double k = c;
  if (c != std::floor(c)) {
    switch (relation) {
      case Relation::Equal: out.fixed = false; return out;
      case Relation::Not_Equal: out.fixed = true; return out;
      case Relation::Greater:
      case Relation::Greater_Or_Equal:
        out.relation = Relation::Greater_Or_Equal;
        k = std::ceil(c);
        break;
      case Relation::Less:
      case Relation::Less_Or_Equal:
        out.relation = Relation::Less_Or_Equal;
        k = std::floor(c);
        break;
    }
  }
  if (std::fabs(k) > kReach) {
    const bool above = k > 0;
    switch (out.relation) {
      case Relation::Equal: out.fixed = false; break;
      case Relation::Not_Equal: out.fixed = true; break;
      case Relation::Greater:
      case Relation::Greater_Or_Equal: out.fixed = !above; break;
      case Relation::Less:
      case Relation::Less_Or_Equal: out.fixed = above; break;
    }
    return out;
  }
  out.right = integer_constant(right.Name, k);
  return out;
}

// A truth known at compile time: W = 1 or 0, or the jump taken always or never.
void fixed_truth(CompileContext& ctx, Compare_Mode mode, bool truth, const std::string& label) {
  if (mode == Compare_Mode::Value) return Emit_Movlw(ctx, truth ? "1" : "0");
  if (truth == (mode == Compare_Mode::Jump_If_True)) Emit_Jump(ctx, label);
}

}  // namespace

std::string Relation_Name(Relation relation, Tag left, Tag right) {
  return std::string(Relation_Prefix(relation)) + std::string(Compare_Tag_Text(left)) +
         std::string(Compare_Tag_Text(right));
}

void Compare_Dispatcher(CompileContext& ctx, Compare_Mode mode, Relation relation,
                        const Cond_Operand& left, const Cond_Operand& right,
                        const std::string& label) {
  const bool integer_left = is_integer(*left.Kind_Tag), integer_right = is_integer(*right.Kind_Tag);
  if ((integer_left && is_floating_constant(right)) ||
      (integer_right && is_floating_constant(left))) {
    const By_Value v = by_value(relation, left, right);
    if (v.fixed) return fixed_truth(ctx, mode, *v.fixed, label);
    return Compare_Dispatcher(ctx, mode, v.relation, v.left, v.right, label);
  }
  const Tag lt = *left.Kind_Tag, rt = *right.Kind_Tag;
  const bool ordering = is_ordering(relation);
  // Below zero, as an unsigned kind reads it, is its two's complement.
  const bool below = relation == Relation::Less || relation == Relation::Less_Or_Equal;
  if (below && ((is_zero(left) && is_unsigned(rt)) || (is_zero(right) && is_unsigned(lt))))
    Report_Warning(ctx, Warning_Kind::Text, kSignWarning);

  Operand l = left.Value, r = right.Value;
  if (left.Negative && !adjust_negative(ctx, ordering, rt, l)) return;
  if (right.Negative && !adjust_negative(ctx, ordering, lt, r)) return;
  static const std::string kNoLabel;
  Call_Compare_Member(ctx, Compare_Key{family_for(mode, relation), lt, rt}, l, r,
                      mode == Compare_Mode::Value ? kNoLabel : label);
}

}  // namespace kestra
