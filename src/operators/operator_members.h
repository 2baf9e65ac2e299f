// The arithmetic operator members: one generator per operator unit and
// operation key ("BTNMWD": left tag, right tag, destination tag). The
// operator dispatcher calls them for every binary operation; INC, DEC, the
// increment and decrement mnemonics and the DWORD NEXT steps call particular
// members directly with the same operands.
//
//   Integer_addition(ctx, "BTNMBT", {var, 0, "1", 0, var, 0});   // INC var
//
// A member writes its lines through the instruction emitters, declares the
// system variables its code names and draws its "E@LB" labels. The
// destination may be one of the operands, by name or by address.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;

// Operand tags: BYTE, constant (decimal text), BIT, WORD, DWORD.
enum class Operand_Tag : uint8_t { BT, NM, BI, WD, DW };
// Destination tags: W only, BYTE, BIT, WORD, DWORD.
enum class Result_Tag : uint8_t { WR, BT, BI, WD, DW };

struct Arith_Key {
  Operand_Tag left = Operand_Tag::BT, right = Operand_Tag::BT;
  Result_Tag result = Result_Tag::WR;
  bool operator==(const Arith_Key&) const = default;
};

// "BTNMWD"; empty for a text that is not one of the 125 integer keys.
std::optional<Arith_Key> Parse_Arith_Key(std::string_view text);
std::string Arith_Key_Text(const Arith_Key& key);
// The 125 keys of an integer unit in member-table order: the 64 keys without
// DW (left, right BT NM BI WD; destination WR BT BI WD), then the DW keys.
const std::array<Arith_Key, 125>& Integer_Unit_Keys();

// What a member gets. Texts are storage names ("B", "PP3", "KVL@VAR0") or,
// for a constant, its decimal text (signed beside a DWORD). A bit number
// counts only where its tag is BI; dest is empty for a WR destination.
struct Member_Operands {
  std::string left;
  int left_bit = 0;
  std::string right;
  int right_bit = 0;
  std::string dest;
  int dest_bit = 0;
};

enum class Arith_Unit : uint8_t { Integer_addition, Integer_subtraction };
std::string_view Arith_Unit_Name(Arith_Unit unit);
// "Integer_addition_BTNMWD".
std::string Member_Name(Arith_Unit unit, const Arith_Key& key);

// The member of the unit for the key.
void Integer_addition(CompileContext& ctx, const Arith_Key& key, const Member_Operands& ops);
void Integer_subtraction(CompileContext& ctx, const Arith_Key& key, const Member_Operands& ops);
void Call_Arith_Member(CompileContext& ctx, Arith_Unit unit, const Arith_Key& key,
                       const Member_Operands& ops);
// By key text, for the statements that call one member ("BTNMBT"); an
// unknown key is reported as an internal error and writes nothing.
void Integer_addition(CompileContext& ctx, std::string_view key, const Member_Operands& ops);
void Integer_subtraction(CompileContext& ctx, std::string_view key, const Member_Operands& ops);

// Flags the members leave for their direct callers:
// - Integer_addition BTNMBT and Integer_subtraction BTNMBT in place with the
//   constant 1 ("Incf x,F", "Decf x,F"): zero flag set when the byte became 0
//   (IJZ, IJNZ, DJZ, DJNZ);
// - DWBTDW, DWNMDW, DWWDDW and DWDWDW in place (destination = left): the
//   carry out of the top byte, which for subtraction means no borrow
//   (the DWORD steps of NEXT).

}  // namespace kestra
