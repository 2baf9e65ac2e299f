// An operator unit: its properties and the rows it lists.
//
// The members of a unit (one per operation key: Integer_addition_BTNMWD is
// "+" of a BYTE and a constant into a WORD) mostly follow from a few
// properties: a commutative unit swaps its operands into one order, a
// DWORD into a narrower destination is used as its low WORD, a BIT meeting a
// DWORD destination is widened to a byte first, two constants fold, a BYTE,
// BIT or WORD destination takes the W form of the same operands and a
// store, and the rest calls the unit's routine. A unit lists only the rows
// that are its own code and the exceptions to those rules; the members of
// the other keys are derived once, when the unit is made.
//
// A new unit is one file: its own-code members (short functions on a
// Member, see operator_steps.h), its rows and its properties, e.g.
//
//   constexpr Routine_Call kDivideCall{"d@vd", Require_DIVIDE, kind::WORD, "PP0", "PP1", "PP0", true};
//   constexpr Routine_Call kLongDivide{"l@div", Require_LONG_DIVIDE, kind::DWORD, "PP0", "PP2", "PP0"};
//   constexpr Row kDivideRows[] = {
//       Own(BTNMBT, div_BTNMBT),           // a constant divisor: shifts and masks
//       Refused(BTBIWR), Refused(BTBIBT),  // a BIT divisor
//   };
//   const Unit& Integer_divide() {
//     static const Unit unit({.id = OperatorUnit::Integer_divide, .narrows = false,
//                             .widens_bits = false, .divides = true, .fold = quotient,
//                             .word_routine = &kDivideCall, .dword_routine = &kLongDivide,
//                             .refusal_text = "DIVIDE", .rows = kDivideRows});
//     return unit;
//   }
//
// and its registration (operator_registration.cpp, expression/operator_units.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "expression/operator_dispatch.h"
#include "operators/operation_keys.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/operand.h"
#include "state/routine_call.h"

namespace kestra {

struct CompileContext;
struct CoreTarget;
class Member;
class Unit;

// A member's own code: its lines, written through the steps of a Member
// (which it returns, so that its last chain of steps is its return).
using OwnCode = Member& (*)(Member& m);

// The unit's operation on one byte, which the byte steps of a Member follow
// (with_bit, carry_into_w, pass_carry_to, step_by_bit_in_place; op_wf and
// op_lw): Addwf or Subwf, and whether a carry or a borrow passes to the
// next byte; Andwf, Iorwf or Xorwf and their literal forms.
enum class ByteOp : uint8_t { None, Add, Subtract, And, Or, Xor };


// What the member of a key does.
enum class Shape : uint8_t {
  None,     // no member: an internal error
  Own,      // the member's own code
  W_Form,   // the W form of the operands, then the destination's store
  Call,     // the member of another key (a swap, a narrowing, a listed wrapper)
  Widen,    // each BIT operand into "PP3" (the second into "PP3H"), then the BYTE member
  Fold,     // two constants, folded and loaded
  Routine,  // the operands into the routine's registers, its call, the result out
  Refusal,  // the unit's refusal error; nothing written
};

enum class Order : uint8_t { Same, Swapped };

// A row a unit lists: its own code, or an exception to the derived shapes.
// Where a member writes a whole other sequence by the instructions a core
// has, the row names that code apart: for a core without literal
// arithmetic (Addlw, Sublw), or for one that adds with the carry (Addwfc).
struct Row {
  Operation_Key key;
  Shape shape = Shape::None;
  OwnCode code = nullptr;
  OwnCode without_literal_math = nullptr;
  OwnCode with_carry_math = nullptr;
  Operation_Key target{};  // Call, Widen
  Order order = Order::Same;

  // The code of the row on a core.
  OwnCode code_on(const CoreTarget& core) const;
};
constexpr Row Own(Operation_Key key, OwnCode code, OwnCode without_literal_math = nullptr,
                  OwnCode with_carry_math = nullptr) {
  return {key, Shape::Own, code, without_literal_math, with_carry_math};
}
// The W form of the operands: its code under the key into WR, nothing more
// under the other keys of the same operands (their store follows it).
constexpr Row In_W(Operation_Key key, OwnCode code = nullptr,
                   OwnCode without_literal_math = nullptr) {
  return {key, Shape::W_Form, code, without_literal_math};
}
constexpr Row Calls(Operation_Key key, Operation_Key target, Order order = Order::Same) {
  return {key, Shape::Call, nullptr, nullptr, nullptr, target, order};
}
constexpr Row Refused(Operation_Key key) { return {key, Shape::Refusal}; }
constexpr Row By_Routine(Operation_Key key) { return {key, Shape::Routine}; }

// The refusals of every destination (WR, BT, BI, WD) of operand pairs.
template <size_t N>
constexpr std::array<Row, 4 * N> Refused_Into_Any(const std::array<std::array<Tag, 2>, N>& pairs) {
  std::array<Row, 4 * N> rows{};
  size_t n = 0;
  for (const auto& [left, right] : pairs)
    for (Tag dest : {Tag::WR, Tag::BT, Tag::BI, Tag::WD}) rows[n++] = Refused({left, right, dest});
  return rows;
}

// Lists of rows as one table.
template <size_t... N>
constexpr std::array<Row, (N + ...)> Joined_Rows(const std::array<Row, N>&... lists) {
  std::array<Row, (N + ...)> rows{};
  size_t n = 0;
  ((std::copy(lists.begin(), lists.end(), rows.begin() + n), n += lists.size()), ...);
  return rows;
}

// The properties a unit's members follow from. For a key no row lists, in
// this order:
//  1. two constants fold (`fold`, 32 bits wrapping) into the destination;
//  2. a BIT operand meeting a DWORD destination is widened (`widens_bits`);
//  3. a commutative unit swaps operands out of the order BT NM BI WD DW (a
//     DWORD narrowed by rule 4 counts as the WORD it becomes);
//  4. a DWORD operand into a narrower destination is its low WORD (`narrows`);
//  5. a BYTE, BIT or WORD destination (a DWORD too with
//     `w_form_into_dword`) takes the W form of the same operands (their
//     In_W row into WR) and its store;
//  6. otherwise the routine form: `dword_routine` where the key has a
//     DWORD, else `word_routine`.
struct UnitProperties {
  OperatorUnit id;
  ByteOp byte_op = ByteOp::None;
  bool commutative = false, narrows = true, widens_bits = true;
  // The right operand is a divisor: a constant 0 there is refused at
  // compile time, and a constant operand above 65535 takes dword_routine,
  // whose 32 bits hold it.
  bool divides = false;
  uint32_t (*fold)(uint32_t left, uint32_t right) = nullptr;
  const Routine_Call *word_routine = nullptr, *dword_routine = nullptr;
  // A refused key's error: a text of the error table, or else the code
  // with its text ("DIVIDE").
  std::optional<Message> refusal_message = {};
  Error_Code refusal_code = Error_Code::Expression_Not_Supported;
  std::string_view refusal_text = {};
  std::span<const Row> rows = {};
  // The W form's result is 16 bits wide, its high byte in this register's
  // H byte ("PP0"): a WORD destination takes W and that byte, a DWORD the
  // register's word.
  std::string_view wide_result = {};
  bool w_form_into_dword = false;
  // A FLOAT unit: the integer unit whose members compute its result.
  const Unit& (*integer_unit)() = nullptr;
};

// A unit with the member of every key worked out.
class Unit {
 public:
  explicit Unit(const UnitProperties& properties);
  const UnitProperties& properties() const { return properties_; }
  // The member of the key: a listed row, or the derived one.
  const Row& member(const Operation_Key& key) const;

 private:
  UnitProperties properties_;
  std::array<Row, kOperationKeyCount> members_;
};

// Runs the member of the key. The operands are taken as the key's kinds (a
// DWORD passed to a WORD place is its low WORD, by the same name); a
// constant's value is read from its text; a WR destination has no name. A
// WORD or DWORD destination that shares only part of an operand's bytes
// (D = X + D.LOWWORD) has an own-code member's result built in "KVL@PART"
// and copied over; "KVL@PART" itself is never such a destination.
void Run_Member(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
                const Operand& left, const Operand& right, const Operand& dest);

// The routine form in parts, for members that take it in their own way:
// the routine that serves the key (dword_routine where the key has a DWORD
// or, in a dividing unit, a constant above 65535; word_routine otherwise);
// the operands into its registers and the call; the result out of it into
// the destination (from W where the routine leaves it there).
const Routine_Call* Routine_For(const UnitProperties& p, const Operation_Key& key, const Operand& left,
                           const Operand& right);
void Call_Routine(CompileContext& ctx, const Routine_Call& routine, const Operand& left,
                  const Operand& right);
void Take_Routine_Result(CompileContext& ctx, const Routine_Call& routine, const Operand& dest);

// Declares m@py's work registers (its loop counter the core's) and sets
// its flag.
void Require_MULTIPLY(CompileContext& ctx);

// Two constants folded by the unit's fold function, loaded into the
// destination.
void Load_Folded(CompileContext& ctx, const UnitProperties& p, const Operand& left,
                 const Operand& right, const Operand& dest);

// "Division by Zero error": a constant divisor of 0.
inline constexpr std::string_view kDivisionByZero = "Division by Zero error";

// The keys of a 125-member integer unit in member-table order: the 64
// without DW (left, right BT NM BI WD; destination WR BT BI WD), then the
// 61 with DW.
const std::array<Operation_Key, 125>& Integer_Unit_Keys();

// The units ("+" and "-" of integer operands).
const Unit& Integer_addition();
const Unit& Integer_subtraction();
// "*", "**", "*/", "/" and "//" of integer operands.
const Unit& Integer_multiply();
const Unit& Integer_mulhigh();
const Unit& Integer_mulmiddle();
const Unit& Integer_divide();
const Unit& Integer_modulus();

// "&", "|", "^", "<<", ">>", MAX, MIN, REV and DIG of integer operands
// (operators/bitwise/), and the same operators into a FLOAT destination.
const Unit& Integer_and();
const Unit& Integer_or();
const Unit& Integer_xor();
const Unit& Integer_shiftleft();
const Unit& Integer_shiftright();
const Unit& Integer_maximum();
const Unit& Integer_minimum();
const Unit& Integer_reversebits();
const Unit& Integer_dig();
const Unit& Float_and();
const Unit& Float_or();
const Unit& Float_xor();
const Unit& Float_shiftleft();
const Unit& Float_shiftright();
const Unit& Float_max();
const Unit& Float_min();
const Unit& Float_reverse();
const Unit& Float_dig();

// Every unit built so far, for the tests that walk them all.
std::span<const Unit* const> Built_Units();

// Flags the members leave for callers that use one member directly:
// - BTNMBT in place with the constant 1 ("Incf x,F", "Decf x,F"): the zero
//   flag says the byte became 0 (IJZ, IJNZ, DJZ, DJNZ);
// - DWBTDW, DWNMDW, DWWDDW and DWDWDW in place (destination = left): the
//   carry out of the top byte, for subtraction the no-borrow (the DWORD
//   steps of NEXT).

}  // namespace kestra
