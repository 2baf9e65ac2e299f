#include "expression/operator_dispatch.h"

#include <algorithm>

#include "state/context.h"
#include "expression/expression.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "expression/expression_services.h"

namespace kestra {

namespace {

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

unsigned own_width(uint32_t v) { return v <= 255 ? 8 : v <= 65535 ? 16 : 32; }

const Operator_Registry& registry_of(const CompileContext& ctx) {
  return ctx.expr.Operator_Members ? *ctx.expr.Operator_Members : Default_Operator_Registry();
}

void call_member(CompileContext& ctx, Operator_Unit unit, const Operation_Key& key,
                 const std::string& dest) {
  const Operator_Member member = registry_of(ctx).Find(unit, key);
  if (!member) {
    Report_Internal_Error(ctx, "operator generator " + Member_Name(unit, key) +
                                   " is not available");
    return;
  }
  const auto& r = ctx.expr.Ops;
  const auto bit_if = [](Tag t, int32_t bit) { return t == Tag::BI ? bit & 255 : 0; };
  const Operator_Call call{
      key, Operand_For(key.left, r.Left.Name, bit_if(key.left, r.Left.Bit)),
      Operand_For(key.right, r.Right.Name, bit_if(key.right, r.Right.Bit)),
      Operand_For(key.result, key.result == Tag::WR ? std::string() : dest,
                  bit_if(key.result, ctx.expr.Result_Operand_Bit))};
  member(ctx, call);
}

// Letters 1-2 or 3-4 of the key after a fold.
void set_key_letters(std::string& key, size_t at, Tag tag) {
  if (key.size() >= at + 2) key.replace(at, 2, Tag_Text(tag));
}

std::optional<Tag> tag_of(const std::string& text) {
  for (Tag t : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW, Tag::FL, Tag::WR, Tag::SN, Tag::NN})
    if (Tag_Text(t) == text) return t;
  return std::nullopt;
}

void fold_signed_constants(CompileContext& ctx) {
  auto& r = ctx.expr.Ops;
  const auto left = tag_of(r.Left_Kind), right = tag_of(r.Right_Kind);
  const auto result =
      r.Operation_Key.size() == 6 ? tag_of(r.Operation_Key.substr(4, 2)) : std::nullopt;
  const auto is_signed = [](std::optional<Tag> t) { return t == Tag::SN || t == Tag::NN; };
  const Tag result_tag = result.value_or(Tag::NM);
  // Each from its own text, so both are folded from what the parser wrote.
  const std::string left_text = r.Left.Name, right_text = r.Right.Name;
  if (is_signed(left)) {
    r.Left.Name = Fold_Signed_Constant(*left, left_text, right.value_or(Tag::NM), result_tag);
    set_key_letters(r.Operation_Key, 0, Tag::NM);
  }
  if (is_signed(right)) {
    r.Right.Name = Fold_Signed_Constant(*right, right_text, left.value_or(Tag::NM), result_tag);
    set_key_letters(r.Operation_Key, 2, Tag::NM);
  }
}

}  // namespace

std::string_view Unit_Name(Operator_Unit unit) { return kUnitNames[size_t(unit)]; }

Operand Operand_For(Tag tag, const std::string& name, int bit) {
  Operand o;
  o.kind = kind_of(tag);
  o.name = name;
  o.bit = bit;
  if (tag == Tag::NM) o.value = Decimal_Text_Value(name);
  return o;
}

std::string Member_Name(Operator_Unit unit, const Operation_Key& key) {
  return std::string(Unit_Name(unit)) + "_" + Key_Text(key);
}

bool Operator_Registry::Register(Operator_Unit unit, std::string_view key, Operator_Member member) {
  const auto parsed = Parse_Operation_Key(key);
  if (!parsed) return false;
  members_[size_t(unit)][Key_Index(*parsed)] = member;
  return true;
}

void Operator_Registry::Register_Unit(Operator_Unit unit, Operator_Member member) {
  for (size_t k = 0; k < kOperationKeyCount; ++k)
    for (size_t c = 0; c < kOperatorColumnCount; ++c) {
      const Dispatch_Cell& cell = Dispatch_Table_Cell(Key_At(k), c);
      if (cell.Kind == Cell_Kind::Member && cell.Unit == unit) members_[size_t(unit)][k] = member;
    }
}

Operator_Member Operator_Registry::Find(Operator_Unit unit, const Operation_Key& key) const {
  return members_[size_t(unit)][Key_Index(key)];
}

std::string Fold_Signed_Constant(Tag sign, const std::string& text, Tag partner, Tag result) {
  const uint32_t v = Decimal_Text_Value(text);
  // Beside a constant, a negated constant takes its own size and a
  // complemented one all 32 bits.
  const bool constant_partner = partner == Tag::NM || partner == Tag::SN || partner == Tag::NN;
  unsigned width = !constant_partner ? tag_width(partner) : sign == Tag::SN ? own_width(v) : 32;
  width = std::max(width, tag_width(result));
  if (width == 0) width = 32;
  const uint32_t folded = sign == Tag::SN ? 0u - v : ~v;
  if (width >= 32) return std::to_string(int32_t(folded));
  return std::to_string(folded & ((1u << width) - 1));
}

void Report_Internal_Error(CompileContext& ctx, const std::string& text) {
  Report_Error(ctx, 1, "Internal compiler error: " + text);
}

void Operator_Dispatcher(CompileContext& ctx) {
  auto& r = ctx.expr.Ops;
  fold_signed_constants(ctx);

  const auto key = Parse_Operation_Key(r.Operation_Key);
  if (!key) {
    Report_Error(ctx, 1, "Unrecognised, or Unsupported Expression type");
    return;
  }
  const auto column = Operator_Column_Index(r.Binary_Operator);
  if (!column) {
    Report_Internal_Error(ctx, "unknown operator code " + std::to_string(r.Binary_Operator));
    return;
  }
  const Operator_Column& col = Operator_Columns()[*column];
  const Dispatch_Cell& cell = Dispatch_Table_Cell(*key, *column);
  const std::string& dest = r.Result_Operand_Name;

  switch (cell.Kind) {
    case Cell_Kind::Member:
      call_member(ctx, cell.Unit, *key, dest);
      return;
    case Cell_Kind::Dword_Multiply: {
      // The 16-bit result lands in the low word; the upper word is cleared first.
      Part_Names_B(ctx, dest);
      Emit_Clrf(ctx, dest + "HH");
      Emit_Clrf(ctx, dest + "HHH");
      call_member(ctx, cell.Unit, {key->left, key->right, Tag::WD}, dest);
      return;
    }
    case Cell_Kind::Widened_Reverse: {
      // A BYTE reversed by a WORD count fits a WORD; it reaches the FLOAT
      // through the WORD-to-FLOAT conversion, never as raw integer bits.
      const std::string word = Push_Temp_Variable(ctx, kind::WORD);
      call_member(ctx, cell.Unit, {key->left, key->right, Tag::WD}, word);
      Move_Operand_To(ctx, {word, kind::WORD, 0}, kind::FLOAT, dest, 0);
      return;
    }
    case Cell_Kind::Refusal:
      Report_Error(ctx, 9, std::string(col.Refusal_Text));
      return;
  }
}

}  // namespace kestra
