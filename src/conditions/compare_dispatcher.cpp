// The compare dispatcher: every relation of a condition ends here. Negative
// constants are checked against the unsigned kinds and rewritten at their
// partner's width, comparisons of an unsigned kind below zero are warned
// about, and the relation and mode select one member.
#include <cstdlib>

#include "conditions/condition_parser.h"
#include "emit/byte_parts.h"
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

}  // namespace

std::string Relation_Name(Relation relation, Tag left, Tag right) {
  return std::string(Relation_Prefix(relation)) + std::string(Compare_Tag_Text(left)) +
         std::string(Compare_Tag_Text(right));
}

void Compare_Dispatcher(CompileContext& ctx, Compare_Mode mode, Relation relation,
                        const Cond_Operand& left, const Cond_Operand& right,
                        const std::string& label) {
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
