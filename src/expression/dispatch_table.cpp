// The dispatch table, built from its rules rather than written out: which
// unit's member serves each key under each operator, and which operations
// are refused.
#include <array>

#include "expression/operator_dispatch.h"

namespace kestra {

namespace {

using U = OperatorUnit;

// Position in this array is the column number that Operator_Column_Index returns and build_table
// fills by, so both follow any reordering here. MUL_HIGH and MUL_MIDDLE have no float unit, and
// cell_for must settle them without reading Float_Unit.
constexpr std::array<OperatorColumn, kOperatorColumnCount> kColumns = {{
    {op::ADD, "+", U::Integer_addition, U::Float_addition, ""},
    {op::SUBTRACT, "-", U::Integer_subtraction, U::Float_subtraction, ""},
    {op::DIVIDE, "/", U::Integer_divide, U::Float_divide, ""},
    {op::MODULUS, "//", U::Integer_modulus, U::Float_modulus, "MODULUS"},
    {op::MULTIPLY, "*", U::Integer_multiply, U::Float_multiply, ""},
    {op::MUL_HIGH, "**", U::Integer_mulhigh, std::nullopt, "MULTIPLY HIGH"},
    {op::MUL_MIDDLE, "*/", U::Integer_mulmiddle, std::nullopt, "MULTIPLY MIDDLE"},
    {op::AND, "&", U::Integer_and, U::Float_and, "BITWISE AND"},
    {op::OR, "|", U::Integer_or, U::Float_or, "BITWISE OR"},
    {op::XOR, "^", U::Integer_xor, U::Float_xor, "BITWISE XOR"},
    {op::SHIFT_LEFT, "<<", U::Integer_shiftleft, U::Float_shiftleft, "BITWISE SHIFT LEFT"},
    {op::SHIFT_RIGHT, ">>", U::Integer_shiftright, U::Float_shiftright, "BITWISE SHIFT RIGHT"},
    {op::MAX, "MAX", U::Integer_maximum, U::Float_max, "MAX"},
    {op::MIN, "MIN", U::Integer_minimum, U::Float_min, "MIN"},
    {op::REV, "REV", U::Integer_reversebits, U::Float_reverse, "REVERSE"},
    {op::DIG, "DIG", U::Integer_dig, U::Float_dig, "DIG"},
}};

bool is_float(Tag t) { return t == Tag::FL; }
// The operand tags that "**" and "*/" take: no DWORD, no FLOAT.
bool is_short_operand(Tag t) {
  return t == Tag::BT || t == Tag::NM || t == Tag::BI || t == Tag::WD;
}

DispatchCell cell_for(const Operation_Key& key, const OperatorColumn& column) {
  const bool float_operand = is_float(key.left) || is_float(key.right);
  const bool float_result = is_float(key.result);
  const auto member = [](U unit) { return DispatchCell{CellKind::Member, unit}; };
  // A refused cell still carries the column's integer unit, so callers must look at the kind
  // before using the unit.
  const DispatchCell refusal{CellKind::Refusal, column.Integer_Unit};

  switch (column.Code) {
    case op::ADD:
    case op::SUBTRACT:
    case op::DIVIDE:
    case op::MULTIPLY:
      // One FLOAT among the two operands and the result is enough for the float unit: WD + WD into
      // FL gives Float_addition.
      return member(float_operand || float_result ? *column.Float_Unit : column.Integer_Unit);
    case op::MUL_HIGH:
    case op::MUL_MIDDLE:
      // The operands are tested before the result, so a DW operand is refused even for a DW
      // result. For "**", WD and WD into DW gives Dword_Multiply, while BT and WD into WD gives
      // Integer_mulhigh.
      if (!is_short_operand(key.left) || !is_short_operand(key.right) || float_result)
        return refusal;
      if (key.result == Tag::DW) return {CellKind::Dword_Multiply, column.Integer_Unit};
      return member(column.Integer_Unit);
    default:
      break;
  }
  // Modulus, bitwise, shift, MAX, MIN, REV and DIG take no FLOAT operand whatever the result is.
  // Their float units are reached only from integer operands: WD & WD into FL gives Float_and.
  if (float_operand) return refusal;
  if (!float_result) return member(column.Integer_Unit);
  // Integer operands into a FLOAT.
  return member(*column.Float_Unit);
}

using Table = std::array<std::array<DispatchCell, kOperatorColumnCount>, kOperationKeyCount>;

Table build_table() {
  Table t{};
  // Rows are filled through Key_At and read through Key_Index, so the two must stay inverse to
  // each other.
  for (size_t k = 0; k < kOperationKeyCount; ++k)
    for (size_t c = 0; c < kOperatorColumnCount; ++c) t[k][c] = cell_for(Key_At(k), kColumns[c]);
  return t;
}

}  // namespace

const std::array<OperatorColumn, kOperatorColumnCount>& Operator_Columns() { return kColumns; }

std::optional<size_t> Operator_Column_Index(uint32_t code) {
  for (size_t c = 0; c < kOperatorColumnCount; ++c)
    if (kColumns[c].Code == code) return c;
  return std::nullopt;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The column is not range-checked: pass one that Operator_Column_Index found.
const DispatchCell& Dispatch_Table_Cell(const Operation_Key& key, size_t column) {
  static const Table table = build_table();
  return table[Key_Index(key)][column];
}

}  // namespace kestra
