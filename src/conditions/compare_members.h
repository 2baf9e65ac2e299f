// The compare members and their registry.
//
// A compare member writes the code of one relation between two operands of
// given kinds, in one of two forms: a jump member jumps to a label when the
// relation holds and falls through when it does not; a value member leaves
// W = 1 when it holds and W = 0 when it does not. Members are grouped in
// twelve families ("Jump_If_Greater_Or_Equal", "Test_Equal", ...) of 36, one
// per pair of kind tags; a member's name ("Jump_If_Less_WD_NM") serves only
// messages and tests.
//
// A family lands as a table of 36 cells, each saying how its member is made:
// its own code, the mirrored member with the operands exchanged (a <= b as
// b >= a), the jump-and-tail shape of a value member (the jump member of
// the same relation to a fresh label, then the truth tail), or the negated
// shape (the opposite relation's value member, then Xorlw 1). Own code is
// a short function on the step layer (compare_steps.h), e.g.
//
//   namespace {
//   void ne_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.L.name).Subwf(m.R.name).not_equal_tail(); }
//   ...
//   // Rows: left tag, columns: right tag, both BT NM BI WD D FL.
//   constexpr Compare_Family_Table kTestNotEqual = {
//       Code<ne_bt_bt>, Code<ne_bt_nm>, ..., kJumpAndTail, kNegated,   // BT
//       kSwap,          Code<Constants_Truth>, ...                     // NM
//       ...};
//   }  // namespace
//   void Register_Equality_Values(Compare_Registry& r) {
//     r.Register({Member_Form::Value, Relation::Not_Equal}, kTestNotEqual);
//   }
//
// then declare it below and add one call to Register_Compare_Families
// (compare_families.cpp). A cell left Missing is reported, when a relation
// needs it, as "Internal compiler error: compare generator <name> is not
// available".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/condition_state.h"
#include "state/operand.h"

namespace kestra {

struct CompileContext;

// "BT", "NM", "BI", "WD", "D", "FL".
std::string_view Compare_Tag_Text(Tag tag);
std::optional<Tag> Parse_Compare_Tag(std::string_view text);
// "CPE", "CPNE", "CPG", "CPL", "CPGE", "CPLE".
std::string_view Relation_Prefix(Relation relation);
// "Equal", "Not_Equal", "Greater", "Less", "Greater_Or_Equal", "Less_Or_Equal".
std::string_view Relation_Word(Relation relation);
// The relation that holds exactly when this one fails (= and <>, > and <=,
// < and >=).
Relation Opposite(Relation relation);
// The relation with its operands exchanged (a > b as b < a).
Relation Mirrored(Relation relation);

enum class Member_Form : uint8_t { Jump, Value };

// "Jump_If_" or "Test_" + the relation's word.
struct Compare_Family {
  Member_Form form = Member_Form::Jump;
  Relation relation = Relation::Equal;
  bool operator==(const Compare_Family&) const = default;
};
inline constexpr size_t kCompareFamilyCount = 12;

struct Compare_Key {
  Compare_Family family;
  Tag left = Tag::BT, right = Tag::BT;
  bool operator==(const Compare_Key&) const = default;
};
std::string Family_Name(Compare_Family family);
// "Jump_If_Less_WD_NM".
std::string Compare_Member_Name(const Compare_Key& key);
// Empty for a name that is none of the 432.
std::optional<Compare_Key> Parse_Compare_Member_Name(std::string_view name);

// What a member is given. A variable is its storage name (a BIT: the byte
// that holds it, and Bit), a constant its decimal text, a floating constant
// its text. Label is the jump target of a jump member, empty for a value
// member.
struct Compare_Call {
  const Operand& Left;
  const Operand& Right;
  const std::string& Label;
  Compare_Key Key;
};
using Compare_Member = void (*)(CompileContext& ctx, const Compare_Call& call);

enum class Cell_Shape : uint8_t {
  Missing,        // no member yet
  Own,            // the cell's function
  Swap,           // the mirrored relation's member with the operands exchanged
  Jump_And_Tail,  // value families only: jump member to a fresh label, truth tail
  Negated,        // value families only: the opposite relation's member, then Xorlw 1
};
struct Compare_Cell {
  Cell_Shape Shape = Cell_Shape::Missing;
  Compare_Member Member = nullptr;
};
constexpr Compare_Cell Own(Compare_Member member) { return {Cell_Shape::Own, member}; }
inline constexpr Compare_Cell kSwap{Cell_Shape::Swap, nullptr};
inline constexpr Compare_Cell kJumpAndTail{Cell_Shape::Jump_And_Tail, nullptr};
inline constexpr Compare_Cell kNegated{Cell_Shape::Negated, nullptr};
inline constexpr Compare_Cell kMissing{};

// A family's cells: left tag outer, right tag inner, both in the order BT NM
// BI WD D FL.
using Compare_Family_Table = std::array<Compare_Cell, kCompareTagCount * kCompareTagCount>;

class Compare_Registry {
 public:
  // Every cell of the table that is not Missing replaces the family's cell.
  void Register(Compare_Family family, const Compare_Family_Table& table);
  void Register(const Compare_Key& key, Compare_Cell cell);
  const Compare_Cell& Find(const Compare_Key& key) const;

 private:
  std::array<Compare_Family_Table, kCompareFamilyCount> cells_{};
};

// The registry of the real families, filled once by Register_Compare_Families.
const Compare_Registry& Default_Compare_Registry();
// The registry a compile uses: the test seam's when set, else the default.
const Compare_Registry& Compare_Members(const CompileContext& ctx);

// Calls the member of the key (a jump member with the label, a value member
// with an empty one), following Swap and Jump_And_Tail cells; a member that
// is not available is reported as an internal compiler error. For the
// dispatcher, the FOR statement's exit test and members that call others.
void Call_Compare_Member(CompileContext& ctx, const Compare_Key& key, const Operand& left,
                         const Operand& right, const std::string& label);

// The jump-and-tail shape of a value member's key: a fresh label, the jump
// member of the same relation to it, the truth tail.
void Jump_And_Tail(CompileContext& ctx, const Compare_Key& key, const Operand& left,
                   const Operand& right);

// A skip label of compare code: "cp@lb" + the advanced Compare_Label_Count.
std::string New_Compare_Label(CompileContext& ctx);

// Registration of each family file.
void Register_Compare_Families(Compare_Registry& registry);
void Register_Equality_Jumps(Compare_Registry& registry);
void Register_Ordering_Jumps(Compare_Registry& registry);
void Register_Equality_Values(Compare_Registry& registry);
void Register_Ordering_Values(Compare_Registry& registry);

}  // namespace kestra
