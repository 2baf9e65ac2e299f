// The operator dispatcher and the interface of the operator units.
//
// Every binary operation of an expression becomes one call of one member of
// an operator unit (Integer_addition, Float_divide, ...), chosen by the
// operation key (left, right and result kind tags, "BTNMWD") and the operator
// code, or one refusal. The dispatch table says which; the units supply the
// members through an OperatorRegistry.
//
// An operator unit (src/operators/<area>/<unit>.cpp, described in
// operators/operator_unit.h) registers one function for all its keys:
//   void Register_Integer_addition(OperatorRegistry& r) {
//     r.Register_Unit(OperatorUnit::Integer_addition, &run<Integer_addition>);
//   }
// (operators/operator_registration.cpp), called from Register_Operator_Units
// (operator_units.cpp) and declared in operator_units.h. A member gets the
// parsed key and the three operands (OperatorCall); it emits its code
// through the instruction emitters, declares its system variables, sets its
// library request flags, or refuses its key with Report_Error. A cell whose
// member no unit has registered is reported as an internal compiler error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expression/operation_records.h"

namespace kestra {

struct CompileContext;

enum class OperatorUnit : uint8_t {
  Integer_addition, Integer_subtraction, Integer_divide, Integer_modulus, Integer_multiply,
  Integer_mulhigh, Integer_mulmiddle, Integer_and, Integer_or, Integer_xor, Integer_shiftleft,
  Integer_shiftright, Integer_maximum, Integer_minimum, Integer_reversebits, Integer_dig,
  Float_addition, Float_subtraction, Float_divide, Float_modulus, Float_multiply, Float_and,
  Float_or, Float_xor, Float_shiftleft, Float_shiftright, Float_max, Float_min, Float_reverse,
  Float_dig,
};
inline constexpr size_t kOperatorUnitCount = 30;
std::string_view Unit_Name(OperatorUnit unit);
// "Integer_addition_BTNMWD".
std::string Member_Name(OperatorUnit unit, const Operation_Key& key);

// What a member is given: the key and the three operands as the key's tags
// make them (a constant's text and value, a BIT with its bit number, a
// storage name or temporary otherwise); Dest has no name when the result
// tag is WR (the result goes into W).
struct OperatorCall {
  Operation_Key Key;
  Operand Left, Right, Dest;
};
// The operand a member gets for a tag: the tag's kind, the name, the bit
// number, and for a constant its value, read from its text.
Operand Operand_For(Tag tag, const std::string& name, int bit = 0);
using OperatorMember = void (*)(CompileContext& ctx, const OperatorCall& call);

class OperatorRegistry {
 public:
  // The member of one unit for one key ("BTNMWD"); false (nothing stored)
  // for a text that is not one of the 216 keys.
  bool Register(OperatorUnit unit, std::string_view key, OperatorMember member);
  // The member for every key that the dispatch table sends to the unit.
  void Register_Unit(OperatorUnit unit, OperatorMember member);
  // nullptr when nothing is registered.
  OperatorMember Find(OperatorUnit unit, const Operation_Key& key) const;

 private:
  std::array<std::array<OperatorMember, kOperationKeyCount>, kOperatorUnitCount> members_{};
};

// The registry of the real units, filled once by Register_Operator_Units.
const OperatorRegistry& Default_Operator_Registry();

// Runs the member of a unit for the call's key, from the registry in use (a
// test may set its own); an internal error when none is registered. For a
// unit that hands its operation to a member of another unit.
void Run_Registered_Member(CompileContext& ctx, OperatorUnit unit, const OperatorCall& call);

// The dispatch table: 216 keys by 16 operator columns.
enum class CellKind : uint8_t {
  Member,          // call the unit's member for the key
  Dword_Multiply,  // "**" or "*/" into a DWORD: clear its upper word, WD-result member
  Refusal,         // error 9 with the column's text
};
struct DispatchCell {
  CellKind Kind = CellKind::Refusal;
  OperatorUnit Unit = OperatorUnit::Integer_addition;
};
struct OperatorColumn {
  uint32_t Code;
  std::string_view Text;  // the operator as written
  OperatorUnit Integer_Unit;
  std::optional<OperatorUnit> Float_Unit;
  std::string_view Refusal_Text;
};
inline constexpr size_t kOperatorColumnCount = 16;
const std::array<OperatorColumn, kOperatorColumnCount>& Operator_Columns();
// Column of an operator code; empty for 12, 13, 14 and codes above 18.
std::optional<size_t> Operator_Column_Index(uint32_t code);
const DispatchCell& Dispatch_Table_Cell(const Operation_Key& key, size_t column);

// One binary operation from the records of ExpressionState::Ops: folds SN and
// NN constants into NM, finds the key's cell for Binary_Operator and carries
// it out.
void Operator_Dispatcher(CompileContext& ctx);

// The value of a negated (SN) or complemented (NN) constant text as an NM
// text, at the width the operation needs: the wider of the partner's width
// and the result's. Beside a constant partner an SN constant takes its own
// size (8, 16 or 32 bits) and an NN constant 32 bits. 32 bits (also for a
// FLOAT partner or result) give the signed text, narrower widths the
// unsigned value.
std::string Fold_Signed_Constant(Tag sign, const std::string& text, Tag partner, Tag result);

// "Internal compiler error: " + text, through Report_Error.
void Report_Internal_Error(CompileContext& ctx, const std::string& text);

}  // namespace kestra
