/*
 * Turns one parsed binary operation into a call of the operator-unit member that emits its code,
 * or into a reported error. Operator_Dispatcher folds signed constants first, builds the key from
 * the resulting tags, finds the operator's column and acts on the table cell that key and column
 * select. Member calls go through call_member, which builds fresh operands, and
 * Run_Registered_Member, which looks the member up in the registry in use. The records in
 * ctx.expr.Ops are shared state: folding rewrites constant texts there, and the key and the
 * result's unsigned mark are stored there before a member runs.
 */
#include "expression/operator_dispatch.h"

#include <algorithm>

#include "state/context.h"
#include "expression/expression.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "expression/expression_services.h"

namespace kestra {

namespace {

// Indexed by the OperatorUnit value, so the order must match the enum; a name left out would shift
// the later ones without a compile error.
constexpr std::array<std::string_view, kOperatorUnitCount> kUnitNames = {
    "Integer_addition",   "Integer_subtraction", "Integer_divide",     "Integer_modulus",
    "Integer_multiply",   "Integer_mulhigh",     "Integer_mulmiddle",  "Integer_and",
    "Integer_or",         "Integer_xor",         "Integer_shiftleft",  "Integer_shiftright",
    "Integer_maximum",    "Integer_minimum",     "Integer_reversebits", "Integer_dig",
    "Float_addition",     "Float_subtraction",   "Float_divide",       "Float_modulus",
    "Float_multiply",     "Float_and",           "Float_or",           "Float_xor",
    "Float_shiftleft",    "Float_shiftright",    "Float_max",          "Float_min",
    "Float_reverse",      "Float_dig"};

// Width in bits that a tag's operand or result holds; 0 for a constant,
// whose width is its own size.
unsigned tag_width(Tag t) {
  switch (t) {
    case Tag::BT:
    case Tag::BI:
    case Tag::WR: return 8;
    case Tag::WD: return 16;
    case Tag::DW:
    case Tag::FL: return 32;
    default: return 0;
  }
}

Kind kind_of(Tag t) {
  switch (t) {
    case Tag::BT: return kind::BYTE;
    case Tag::BI: return kind::BIT;
    case Tag::WD: return kind::WORD;
    case Tag::DW: return kind::DWORD;
    case Tag::FL: return kind::FLOAT;
    case Tag::WR: return kind::WREG;
    default: return kind::CONSTANT;
  }
}

// Smallest of the three sizes that holds v unsigned: 255 gives 8, 256 gives 16, 65536 gives 32.
unsigned own_width(uint32_t v) { return v <= 255 ? 8 : v <= 65535 ? 16 : 32; }

// The tags of an operation's left, right and result; empty where a kind has
// none.
struct OperationKeyTags {
  std::optional<Tag> left, right, result;
};

const OperatorRegistry& registry_of(const CompileContext& ctx) {
  return ctx.expr.Operator_Members ? *ctx.expr.Operator_Members : Default_Operator_Registry();
}

// The key is a parameter and not read from the records, because a DWORD multiply passes a WD
// result tag in place of the recorded one.
void call_member(CompileContext& ctx, OperatorUnit unit, const Operation_Key& key,
                 const Operand& dest) {
  const auto& r = ctx.expr.Ops;
  const auto bit_if = [](Tag t, int32_t bit) { return t == Tag::BI ? bit & 255 : 0; };
  const auto operand = [&](Tag t, const Operand& o) {
    Operand out = Operand_For(t, o.name, bit_if(t, o.bit));
    // Operand_For does not carry the unsigned mark, so it is copied here, and only for a DW
    // operand.
    out.unsigned_dword = t == Tag::DW && o.unsigned_dword;
    return out;
  };
  const OperatorCall call{
      key, operand(key.left, r.Left), operand(key.right, r.Right),
      Operand_For(key.result, key.result == Tag::WR ? std::string() : dest.name,
                  bit_if(key.result, dest.bit))};
  Run_Registered_Member(ctx, unit, call);
}

// Whether a variable operand has a byte in the upper word of a DWORD.
bool in_upper_word(CompileContext& ctx, const Operand& operand, const Operand& dword) {
  const int width = operand.width();
  if (width == 0 || operand.is_constant()) return false;
  const uint32_t a = Variable_Address(ctx, operand.name);
  const uint32_t upper = Variable_Address(ctx, dword.name) + 2;
  // Overlap test of two byte ranges. With the DWORD at 0x20 the upper word is 0x22 to 0x23: a WORD
  // at 0x21 reaches 0x22 and counts, a BYTE at 0x21 does not.
  return a < upper + 2 && upper < a + uint32_t(width);
}

// SN and NN operands are folded into NM constants, each from its own text;
// the records keep their kinds, the key gets NM.
OperationKeyTags fold_signed_constants(CompileContext& ctx) {
  // Both tags are taken before either fold, so each constant still sees its partner's original
  // tag. The names are overwritten while the kinds stay SN or NN, so dispatching the same records
  // twice would fold them twice.
  auto& r = ctx.expr.Ops;
  const auto left = Tag_Of(r.Left.kind), right = Tag_Of(r.Right.kind);
  const auto result = Tag_Of(r.Result.kind);
  const auto is_signed = [](std::optional<Tag> t) { return t == Tag::SN || t == Tag::NN; };
  // Without all three tags the key is refused, whatever the fold gives.
  const Tag result_tag = left && right ? result.value_or(Tag::NM) : Tag::NM;
  const std::string left_text = r.Left.name, right_text = r.Right.name;
  OperationKeyTags tags{left, right, result};
  if (is_signed(left)) {
    r.Left.name = Fold_Signed_Constant(*left, left_text, right.value_or(Tag::NM), result_tag);
    tags.left = Tag::NM;
  }
  if (is_signed(right)) {
    r.Right.name = Fold_Signed_Constant(*right, right_text, left.value_or(Tag::NM), result_tag);
    tags.right = Tag::NM;
  }
  return tags;
}

// Notes on the result whether it holds a 32-bit sum or product of
// unsigned operands, which a FLOAT takes as unsigned.
void note_unsigned_result(CompileContext& ctx, const Operation_Key& key) {
  // Must run after the folding, since a constant is judged by its final text: "-5" counts as
  // signed, 65531 as unsigned. The mark is assigned for every operation that reaches it, so an old
  // one never lingers.
  auto& r = ctx.expr.Ops;
  const auto is_unsigned = [](Tag t, const Operand& o) {
    switch (t) {
      case Tag::BT:
      case Tag::BI:
      case Tag::WD: return true;
      case Tag::NM: return o.name.find('-') == std::string::npos;
      case Tag::DW: return o.unsigned_dword;
      default: return false;
    }
  };
  const bool sum_or_product =
      r.Binary_Operator == op::ADD || r.Binary_Operator == op::MULTIPLY;
  r.Result.unsigned_dword = key.result == Tag::DW && sum_or_product &&
                            is_unsigned(key.left, r.Left) && is_unsigned(key.right, r.Right);
}

}  // namespace

void Run_Registered_Member(CompileContext& ctx, OperatorUnit unit, const OperatorCall& call) {
  const OperatorMember member = registry_of(ctx).Find(unit, call.Key);
  if (!member) return Report_Not_Supported_Yet(ctx, Member_Name(unit, call.Key));
  member(ctx, call);
}

std::string_view Unit_Name(OperatorUnit unit) { return kUnitNames[size_t(unit)]; }

Operand Operand_For(Tag tag, const std::string& name, int bit) {
  Operand o;
  o.kind = kind_of(tag);
  o.name = name;
  o.bit = bit;
  if (tag == Tag::NM) o.value = Decimal_Text_Value(name);
  return o;
}

std::string Member_Name(OperatorUnit unit, const Operation_Key& key) {
  return std::string(Unit_Name(unit)) + "_" + Key_Text(key);
}

bool OperatorRegistry::Register(OperatorUnit unit, std::string_view key, OperatorMember member) {
  const auto parsed = Parse_Operation_Key(key);
  if (!parsed) return false;
  // A later registration for the same unit and key replaces the earlier one.
  members_[size_t(unit)][Key_Index(*parsed)] = member;
  return true;
}

void OperatorRegistry::Register_Unit(OperatorUnit unit, OperatorMember member) {
  for (size_t k = 0; k < kOperationKeyCount; ++k)
    for (size_t c = 0; c < kOperatorColumnCount; ++c) {
      const DispatchCell& cell = Dispatch_Table_Cell(Key_At(k), c);
      // Only Member cells count. A Dword_Multiply cell is run under its WD-result key, so the
      // member it needs must be registered for that key.
      if (cell.Kind == CellKind::Member && cell.Unit == unit) members_[size_t(unit)][k] = member;
    }
}

OperatorMember OperatorRegistry::Find(OperatorUnit unit, const Operation_Key& key) const {
  return members_[size_t(unit)][Key_Index(key)];
}

std::string Fold_Signed_Constant(Tag sign, const std::string& text, Tag partner, Tag result) {
  // Example: SN "5" with a BT partner and a WD result takes the wider 16 bits and gives 65531;
  // with a BT result it gives 251, and with a DW result "-5". NN "5" with BT and BT gives 250.
  const uint32_t v = Decimal_Text_Value(text);
  // Beside a constant, a negated constant takes its own size and a
  // complemented one all 32 bits.
  const bool constant_partner = partner == Tag::NM || partner == Tag::SN || partner == Tag::NN;
  unsigned width = !constant_partner ? tag_width(partner) : sign == Tag::SN ? own_width(v) : 32;
  width = std::max(width, tag_width(result));
  if (width == 0) width = 32;
  const uint32_t folded = sign == Tag::SN ? 0u - v : ~v;
  // Full width is handled apart because shifting a 32-bit 1 by 32 is undefined, so the mask below
  // works only for narrower widths.
  if (width >= 32) return std::to_string(int32_t(folded));
  return std::to_string(folded & ((1u << width) - 1));
}

void Report_Internal_Error(CompileContext& ctx, const std::string& text) {
  Report_Error(ctx, Message::Internal_Compiler_Error, {text});
}

void Operator_Dispatcher(CompileContext& ctx) {
  auto& r = ctx.expr.Ops;
  // Folding has to come before the key is made, since the key must hold NM where the records say
  // SN or NN.
  const OperationKeyTags tags = fold_signed_constants(ctx);
  r.Key = Make_Operation_Key(tags.left, tags.right, tags.result);
  const auto& key = r.Key;
  if (!key) {
    Report_Error(ctx, Message::Unrecognised_Unsupported_Expression_Type);
    return;
  }
  // The column index serves twice: for the refusal text and, with the key, for the table cell.
  const auto column = Operator_Column_Index(r.Binary_Operator);
  if (!column) {
    Report_Internal_Error(ctx, "unknown operator code " + std::to_string(r.Binary_Operator));
    return;
  }
  const OperatorColumn& col = Operator_Columns()[*column];
  const DispatchCell& cell = Dispatch_Table_Cell(*key, *column);
  const Operand& dest = r.Result;
  note_unsigned_result(ctx, *key);

  switch (cell.Kind) {
    case CellKind::Member:
      call_member(ctx, cell.Unit, *key, dest);
      return;
    case CellKind::Dword_Multiply: {
      // The 16-bit result lands in the low word; the upper word is cleared
      // first, or after the member when an operand lies in it (a DWORD's
      // HIGHWORD).
      Part_Names_B(ctx, dest.name);
      const bool operand_above =
          in_upper_word(ctx, r.Left, dest) || in_upper_word(ctx, r.Right, dest);
      // Clearing first would destroy an operand byte in the upper word before the member reads it.
      // The key's result tag is WD here, so the member sees a WORD destination under the DWORD's
      // name.
      if (operand_above) call_member(ctx, cell.Unit, {key->left, key->right, Tag::WD}, dest);
      Emit_Clrf(ctx, dest.byte(2));
      Emit_Clrf(ctx, dest.byte(3));
      if (!operand_above) call_member(ctx, cell.Unit, {key->left, key->right, Tag::WD}, dest);
      return;
    }
    // The text belongs to the operator's column, so every key refused for one operator gives the
    // same message.
    case CellKind::Refusal:
      Report_Error(ctx, Error_Code::Expression_Not_Supported, std::string(col.Refusal_Text));
      return;
  }
}

}  // namespace kestra
