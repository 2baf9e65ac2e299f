// The compare member registry, the names of relations, families and members,
// and the call of one member through its cell.
#include <array>

#include "conditions/compare_members.h"
#include "emit/instructions.h"
#include "emit/shared_sequences.h"
#include "expression/operator_dispatch.h"
#include "state/compile_state.h"
#include "state/context.h"

namespace kestra {

namespace {

// Indexed by the value of Tag, so the texts must keep the order of its enumerators.
constexpr std::array<std::string_view, kCompareTagCount> kTagTexts = {"BT", "NM", "BI",
                                                                      "WD", "D",  "FL"};
constexpr std::array<std::string_view, kRelationCount> kPrefixes = {"CPE", "CPNE", "CPG",
                                                                    "CPL", "CPGE", "CPLE"};
constexpr std::array<std::string_view, kRelationCount> kWords = {
    "Equal", "Not_Equal", "Greater", "Less", "Greater_Or_Equal", "Less_Or_Equal"};

size_t family_index(Compare_Family f) {
  return (f.form == Member_Form::Value ? kRelationCount : 0) + size_t(f.relation);
}

// Row by row, as the family tables are laid out: with six tags, WD (3) against BI (2) gives 3 * 6
// + 2 = 20.
size_t cell_index(Tag left, Tag right) {
  return size_t(left) * kCompareTagCount + size_t(right);
}

void report_unavailable(CompileContext& ctx, const Compare_Key& key) {
  Report_Internal_Error(ctx,
                        "compare generator " + Compare_Member_Name(key) + " is not available");
}

// swapped: the cell was reached through a Swap, which must not lead to
// another.
void call_cell(CompileContext& ctx, const Compare_Key& key, const Operand& left,
               const Operand& right, const std::string& label, bool swapped) {
  const Compare_Cell& cell = Compare_Members(ctx).Find(key);
  switch (cell.Shape) {
    case Cell_Shape::Own:
      // A break out of this switch ends in the report at the bottom, here for an Own cell that
      // holds no member.
      if (!cell.Member) break;
      cell.Member(ctx, Compare_Call{left, right, label, key});
      return;
    case Cell_Shape::Swap: {
      // a <= b becomes b >= a: tags and operands change sides together with the relation, while
      // the label stays the same.
      const Compare_Key mirror{{key.family.form, Mirrored(key.family.relation)}, key.right,
                               key.left};
      // Two cells that swap into each other would recurse without end, so the second swap stops
      // here and no code is written.
      if (swapped) {
        Report_Internal_Error(ctx, "compare generators " + Compare_Member_Name(mirror) + " and " +
                                       Compare_Member_Name(key) + " swap to each other");
        return;
      }
      call_cell(ctx, mirror, right, left, label, true);
      return;
    }
    case Cell_Shape::Jump_And_Tail:
      // A Jump family with such a cell would come back to the same key through Jump_And_Tail and
      // never finish.
      if (key.family.form != Member_Form::Value) break;
      Jump_And_Tail(ctx, key, left, right);
      return;
    case Cell_Shape::Negated: {
      if (key.family.form != Member_Form::Value) break;
      const Compare_Key opposite{{Member_Form::Value, Opposite(key.family.relation)}, key.left,
                                 key.right};
      // Two relations that are each the negation of the other have no code to start from and would
      // call each other forever.
      if (Compare_Members(ctx).Find(opposite).Shape == Cell_Shape::Negated) break;
      call_cell(ctx, opposite, left, right, label, false);
      // This inverts W only if the opposite member left exactly 0 or 1 in it.
      Emit_Xorlw(ctx, "1");
      return;
    }
    case Cell_Shape::Missing: break;
  }
  report_unavailable(ctx, key);
}

}  // namespace

std::string_view Compare_Tag_Text(Tag tag) { return kTagTexts[size_t(tag)]; }

std::optional<Tag> Parse_Compare_Tag(std::string_view text) {
  for (size_t i = 0; i < kTagTexts.size(); ++i)
    if (kTagTexts[i] == text) return Tag(i);
  return std::nullopt;
}

std::string_view Relation_Prefix(Relation relation) { return kPrefixes[size_t(relation)]; }
std::string_view Relation_Word(Relation relation) { return kWords[size_t(relation)]; }

// Negates the relation for the same operands: a > b fails when a <= b holds.
Relation Opposite(Relation r) {
  switch (r) {
    case Relation::Equal: return Relation::Not_Equal;
    case Relation::Not_Equal: return Relation::Equal;
    case Relation::Greater: return Relation::Less_Or_Equal;
    case Relation::Less: return Relation::Greater_Or_Equal;
    case Relation::Greater_Or_Equal: return Relation::Less;
    case Relation::Less_Or_Equal: return Relation::Greater;
  }
  return r;
}

// Gives the relation that holds after the sides are exchanged: a > b is b < a. Equal and Not_Equal
// read the same both ways and come back unchanged.
Relation Mirrored(Relation r) {
  switch (r) {
    case Relation::Greater: return Relation::Less;
    case Relation::Less: return Relation::Greater;
    case Relation::Greater_Or_Equal: return Relation::Less_Or_Equal;
    case Relation::Less_Or_Equal: return Relation::Greater_Or_Equal;
    default: return r;
  }
}

std::string Family_Name(Compare_Family f) {
  return std::string(f.form == Member_Form::Jump ? "Jump_If_" : "Test_") +
         std::string(Relation_Word(f.relation));
}

std::string Compare_Member_Name(const Compare_Key& key) {
  return Family_Name(key.family) + "_" + std::string(Compare_Tag_Text(key.left)) + "_" +
         std::string(Compare_Tag_Text(key.right));
}

std::optional<Compare_Key> Parse_Compare_Member_Name(std::string_view name) {
  for (Member_Form form : {Member_Form::Jump, Member_Form::Value})
    for (size_t r = 0; r < kRelationCount; ++r) {
      const Compare_Family family{form, Relation(r)};
      const std::string prefix = Family_Name(family) + "_";
      if (name.substr(0, prefix.size()) != prefix) continue;
      const std::string_view tags = name.substr(prefix.size());
      const size_t bar = tags.find('_');
      if (bar == std::string_view::npos) continue;
      const auto left = Parse_Compare_Tag(tags.substr(0, bar));
      const auto right = Parse_Compare_Tag(tags.substr(bar + 1));
      // A failed parse must not end the search. Test_Greater_Or_Equal_BT_NM first matches the
      // prefix Test_Greater_ and yields "Or" as left tag; the loop then goes on to the longer
      // family name.
      if (left && right) return Compare_Key{family, *left, *right};
    }
  return std::nullopt;
}

// Missing cells are passed over, so a partial table keeps what was registered before. The
// single-cell form overwrites with whatever it is given.
void Compare_Registry::Register(Compare_Family family, const Compare_Family_Table& table) {
  auto& cells = cells_[family_index(family)];
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].Shape != Cell_Shape::Missing) cells[i] = table[i];
}

void Compare_Registry::Register(const Compare_Key& key, Compare_Cell cell) {
  cells_[family_index(key.family)][cell_index(key.left, key.right)] = cell;
}

const Compare_Cell& Compare_Registry::Find(const Compare_Key& key) const {
  return cells_[family_index(key.family)][cell_index(key.left, key.right)];
}

// A registry in the context replaces the default one as a whole; a cell missing there is not
// looked up in the default.
const Compare_Registry& Compare_Members(const CompileContext& ctx) {
  return ctx.cond.Compare_Members ? *ctx.cond.Compare_Members : Default_Compare_Registry();
}

void Call_Compare_Member(CompileContext& ctx, const Compare_Key& key, const Operand& left,
                         const Operand& right, const std::string& label) {
  call_cell(ctx, key, left, right, label, false);
}

// Builds a value from a jump: the Jump member of the same relation and tags goes to a new label
// when the relation holds, and the truth tail gets that label.
void Jump_And_Tail(CompileContext& ctx, const Compare_Key& key, const Operand& left,
                   const Operand& right) {
  const std::string true_label = New_Compare_Label(ctx);
  const Compare_Key jump{{Member_Form::Jump, key.family.relation}, key.left, key.right};
  call_cell(ctx, jump, left, right, true_label, false);
  Emit_Truth_Tail(ctx, true_label);
}

// The count lives in the context and is raised before use, so each call on one context gives a new
// name.
std::string New_Compare_Label(CompileContext& ctx) {
  return "cp@lb" + std::to_string(++ctx.counters.Compare_Label_Count);
}

}  // namespace kestra
