// Keys, member names and the shapes every unit table shares: swap,
// narrowing, BIT widening and constant folding, written once here.
#include <algorithm>

#include "state/context.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"

namespace kestra {

namespace {

// Turns a six-letter key such as "BTNMWD" (left, right, result) into a row of a unit's table and
// carries out that row. The public entries take the key as a struct or as text, which is parsed
// first, and all end in Run_Member. That function either finishes the work through the row's own
// code or a constant fold, or calls itself again with the row's target key and adjusted operands,
// so a chain of rows must end in one of those two shapes. A key that does not parse or has no row
// ends in an internal error report.
constexpr std::string_view kOperandTags[] = {"BT", "NM", "BI", "WD", "DW"};
constexpr std::string_view kResultTags[] = {"WR", "BT", "BI", "WD", "DW"};

// The position in the name array is cast straight to the enum, so both arrays must keep the order
// of their enums. "BT" is 0 among the operands but 1 among the results, where "WR" comes first.
template <typename Tag, size_t N>
std::optional<Tag> tag_of(std::string_view text, const std::string_view (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return Tag(i);
  return std::nullopt;
}

// The keys with a DWORD, after the 64 without, in member-table order.
constexpr std::string_view kDwordKeys[61] = {
    "BTDWWR", "NMDWWR", "WDDWWR", "DWBTWR", "DWNMWR", "DWWDWR", "DWDWWR",
    "BTBTDW", "BTNMDW", "BTBIDW", "BTWDDW", "BTDWBT", "BTDWBI", "BTDWWD", "BTDWDW",
    "NMBTDW", "NMNMDW", "NMBIDW", "NMWDDW", "NMDWBT", "NMDWBI", "NMDWWD", "NMDWDW",
    "BIBTDW", "BINMDW", "BIBIDW", "BIWDDW",
    "WDBTDW", "WDNMDW", "WDBIDW", "WDWDDW", "WDDWBT", "WDDWBI", "WDDWWD", "WDDWDW",
    "DWBTBT", "DWBTBI", "DWBTWD", "DWBTDW",
    "BIDWWR", "BIDWBT", "BIDWBI", "BIDWWD", "BIDWDW",
    "DWBIWR", "DWBIBT", "DWBIBI", "DWBIWD", "DWBIDW",
    "DWNMBT", "DWNMBI", "DWNMWD", "DWNMDW",
    "DWWDBT", "DWWDBI", "DWWDWD", "DWWDDW",
    "DWDWBT", "DWDWBI", "DWDWWD", "DWDWDW",
};

// The loops fill slots 0 to 63 (4 x 4 x 4) with the result varying fastest: BT, NM, BI lands at
// 0*16 + 1*4 + 2 = 6. The 61 texts then fill 64 to 124.
std::array<Arith_Key, 125> make_keys() {
  std::array<Arith_Key, 125> keys{};
  size_t n = 0;
  constexpr Operand_Tag operands[] = {Operand_Tag::BT, Operand_Tag::NM, Operand_Tag::BI,
                                      Operand_Tag::WD};
  constexpr Result_Tag results[] = {Result_Tag::WR, Result_Tag::BT, Result_Tag::BI,
                                    Result_Tag::WD};
  for (Operand_Tag l : operands)
    for (Operand_Tag r : operands)
      for (Result_Tag d : results) keys[n++] = {l, r, d};
  // The parse result is dereferenced unchecked, so every text in the list must be a valid key.
  for (std::string_view text : kDwordKeys) keys[n++] = *Parse_Arith_Key(text);
  return keys;
}

void report_internal(CompileContext& ctx, const std::string& text) {
  Report_Error(ctx, 1, "Internal compiler error: " + text);
}

void fold_constants(CompileContext& ctx, const Unit_Table& table, const Arith_Key& key,
                    const Member_Operands& ops) {
  const uint32_t v = table.fold(Decimal_Text_Value(ops.left), Decimal_Text_Value(ops.right));
  // The 32-bit result is written as a signed number: 4294967295 becomes "-1".
  const std::string text = std::to_string(int32_t(v));
  switch (key.result) {
    case Result_Tag::WR: return Load_Const_To_W(ctx, text);
    case Result_Tag::BT: return Load_Const_To_Byte(ctx, text, ops.dest);
    case Result_Tag::BI: return Load_Const_To_Bit(ctx, text, ops.dest, ops.dest_bit);
    case Result_Tag::WD: return Load_Const_To_Word(ctx, text, ops.dest);
    case Result_Tag::DW: return Load_Const_To_Dword(ctx, text, ops.dest);
  }
}

// A BIT operand becomes a byte of 0 or 1 in "PP3" (the second in "PP3H").
void widen(CompileContext& ctx, const Unit_Table& table, const Member_Row& row,
           const Member_Operands& ops) {
  // Works on a copy, so an operand that is not widened keeps its name and bit.
  Member_Operands next = ops;
  const bool left = row.shape == Member_Shape::Widen_Left || row.shape == Member_Shape::Widen_Both;
  const bool right =
      row.shape == Member_Shape::Widen_Right || row.shape == Member_Shape::Widen_Both;
  Declare_System_Variable(ctx, "PP3");
  if (row.shape == Member_Shape::Widen_Both) Declare_System_Variable(ctx, "PP3H");
  if (left) {
    Move_Bit_To_Byte(ctx, ops.left, ops.left_bit, "PP3");
    next.left = "PP3";
    next.left_bit = 0;
  }
  if (right) {
    // With both operands widened the right one needs its own byte, or it would overwrite the left
    // one already in "PP3".
    const std::string byte = left ? "PP3H" : "PP3";
    Move_Bit_To_Byte(ctx, ops.right, ops.right_bit, byte);
    next.right = byte;
    next.right_bit = 0;
  }
  // The target key has to describe the operands as they now stand, with bytes in place of the
  // widened bits.
  Run_Member(ctx, table, *Parse_Arith_Key(row.target), next);
}

}  // namespace

std::optional<Arith_Key> Parse_Arith_Key(std::string_view text) {
  // The length test comes first because substr throws when its start lies past the end of the
  // text.
  if (text.size() != 6) return std::nullopt;
  const auto l = tag_of<Operand_Tag>(text.substr(0, 2), kOperandTags);
  const auto r = tag_of<Operand_Tag>(text.substr(2, 2), kOperandTags);
  const auto d = tag_of<Result_Tag>(text.substr(4, 2), kResultTags);
  if (!l || !r || !d) return std::nullopt;
  return Arith_Key{*l, *r, *d};
}

// The inverse of Parse_Arith_Key; Run_Member compares this text with the row keys.
std::string Arith_Key_Text(const Arith_Key& key) {
  return std::string(kOperandTags[size_t(key.left)]) +
         std::string(kOperandTags[size_t(key.right)]) +
         std::string(kResultTags[size_t(key.result)]);
}

const std::array<Arith_Key, 125>& Integer_Unit_Keys() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::array<Arith_Key, 125> keys = make_keys();
  return keys;
}

std::string_view Arith_Unit_Name(Arith_Unit unit) {
  switch (unit) {
    case Arith_Unit::Integer_addition: return "Integer_addition";
    case Arith_Unit::Integer_subtraction: return "Integer_subtraction";
  }
  // Reached only by a value outside the two enumerators.
  return "";
}

std::string Member_Name(Arith_Unit unit, const Arith_Key& key) {
  return std::string(Arith_Unit_Name(unit)) + "_" + Arith_Key_Text(key);
}

void Run_Member(CompileContext& ctx, const Unit_Table& table, const Arith_Key& key,
                const Member_Operands& ops) {
  const std::string text = Arith_Key_Text(key);
  // A linear search: if two rows carry the same key, the first one wins.
  const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                [&](const Member_Row& r) { return r.key == text; });
  if (row == table.rows.end())
    return report_internal(ctx, "no member " + Member_Name(table.unit, key));

  switch (row->shape) {
    case Member_Shape::Own: {
      // The steps get the key of the row reached, which after a swap, narrowing or widening is the
      // target key and not the one first asked for.
      Member_Steps steps(ctx, key, ops);
      return row->own(steps);
    }
    case Member_Shape::Swap:
      // Each operand moves together with its bit number, while the destination stays in place.
      return Run_Member(ctx, table, *Parse_Arith_Key(row->target),
                        {ops.right, ops.right_bit, ops.left, ops.left_bit, ops.dest, ops.dest_bit});
    case Member_Shape::Narrow:
      // Only the key changes; the same names are read under the target's tags.
      return Run_Member(ctx, table, *Parse_Arith_Key(row->target), ops);
    case Member_Shape::Widen_Left:
    case Member_Shape::Widen_Right:
    case Member_Shape::Widen_Both:
      return widen(ctx, table, *row, ops);
    case Member_Shape::Fold:
      return fold_constants(ctx, table, key, ops);
  }
}

// For callers that hold the unit as a value; the functions below fix it by name.
void Call_Arith_Member(CompileContext& ctx, Arith_Unit unit, const Arith_Key& key,
                       const Member_Operands& ops) {
  switch (unit) {
    case Arith_Unit::Integer_addition: return Run_Member(ctx, Integer_Addition_Table(), key, ops);
    case Arith_Unit::Integer_subtraction:
      return Run_Member(ctx, Integer_Subtraction_Table(), key, ops);
  }
}

void Integer_addition(CompileContext& ctx, const Arith_Key& key, const Member_Operands& ops) {
  Run_Member(ctx, Integer_Addition_Table(), key, ops);
}

void Integer_subtraction(CompileContext& ctx, const Arith_Key& key, const Member_Operands& ops) {
  Run_Member(ctx, Integer_Subtraction_Table(), key, ops);
}

void Integer_addition(CompileContext& ctx, std::string_view key, const Member_Operands& ops) {
  // Only unparsable text falls through to the report here; a well-formed key without a row is
  // reported by Run_Member.
  if (const auto k = Parse_Arith_Key(key)) return Integer_addition(ctx, *k, ops);
  report_internal(ctx, "no member Integer_addition_" + std::string(key));
}

void Integer_subtraction(CompileContext& ctx, std::string_view key, const Member_Operands& ops) {
  if (const auto k = Parse_Arith_Key(key)) return Integer_subtraction(ctx, *k, ops);
  report_internal(ctx, "no member Integer_subtraction_" + std::string(key));
}

}  // namespace kestra
