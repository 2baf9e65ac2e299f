// The compare dispatcher: which member each relation and mode reach, the
// checks of negative constants and the warnings about comparisons below
// zero, and the registry's cells (own code, swap, jump-and-tail, missing).
#include "conditions/condition_fixture.h"

#include "conditions/condition_parser.h"
#include "emit/instructions.h"
#include "state/diagnostics.h"
#include "emit/line_writer.h"

namespace condition_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// Used for negative constants in equalities and for orderings against zero. The error for a
// refused ordering has only the first sentence, so the two texts are not interchangeable.
constexpr const char* kSignWarning =
    "SIGN comparison on an unsigned variable. Two's compliment values will be operated on";

// Tests compile small programs here and read back which compare members were called. code() and
// report() describe the latest compile, so they are read after members_of and before the next one.
class CompareDispatcher : public ConditionCompile {
 protected:
  // The members' lines of the program's last line, after the declarations,
  // on the 16F84.
  Lines members_of(const Lines& statements,
                   const Compare_Registry& members = Logging_Members()) {
    Lines program = {"DEVICE 16F84",       "DIM BV AS BYTE",    "DIM WV AS WORD",
                     "DIM DV AS DWORD",    "DIM FV AS FLOAT",   "DIM FLAGS AS BYTE",
                     "DIM BI AS FLAGS.5",  "SYMBOL LIMIT = 50", "SYMBOL MINUS5 = -5"};
    program.insert(program.end(), statements.begin(), statements.end());
    compile(program, members);
    Lines out;
    // The members in these tests write themselves as a tab, a semicolon and a space before their
    // name. Keeping those lines and cutting the three characters leaves the call alone, without
    // the instructions and labels around it.
    for (const auto& l : code())
      if (l.rfind("\t; ", 0) == 0) out.push_back(l.substr(3));
    return out;
  }
};

// Mode 2 (IF, WHILE) takes the opposite relation's jump member, mode 3
// (UNTIL) the relation's own, mode 1 (compound) its value member.
TEST_F(CompareDispatcher, RelationAndModeSelectTheMember) {
  struct Case {
    const char* op;
    const char* if_member;
    const char* until_member;
    const char* value_member;
  };
  const Case cases[] = {
      {"=", "Jump_If_Not_Equal", "Jump_If_Equal", "Test_Equal"},
      {"<>", "Jump_If_Equal", "Jump_If_Not_Equal", "Test_Not_Equal"},
      {">", "Jump_If_Less_Or_Equal", "Jump_If_Greater", "Test_Greater"},
      {"<", "Jump_If_Greater_Or_Equal", "Jump_If_Less", "Test_Less"},
      {">=", "Jump_If_Less", "Jump_If_Greater_Or_Equal", "Test_Greater_Or_Equal"},
      {"<=", "Jump_If_Greater", "Jump_If_Less_Or_Equal", "Test_Less_Or_Equal"},
  };
  for (const auto& c : cases) {
    const std::string relation = std::string("BV ") + c.op + " 9";
    // The IF jumps past its body when the relation fails: BV > 9 expects
    // Jump_If_Less_Or_Equal_BT_NM with the false label.
    EXPECT_EQ(members_of({"IF " + relation + " THEN BV = 1"}),
              (Lines{std::string(c.if_member) + "_BT_NM BV 9 bc@ll1"}))
        << c.op;
    // REPEAT has already used bc@ll1 for the top of the loop, so the exit that UNTIL jumps to is
    // bc@ll2.
    EXPECT_EQ(members_of({"REPEAT", "UNTIL " + relation}),
              (Lines{std::string(c.until_member) + "_BT_NM BV 9 bc@ll2"}))
        << c.op;
    // The OR makes the condition compound, so both relations are computed as values and neither
    // member gets a label.
    EXPECT_EQ(members_of({"WHILE " + relation + " OR BV = 2 : WEND"}),
              (Lines{std::string(c.value_member) + "_BT_NM BV 9", "Test_Equal_BT_NM BV 2"}))
        << c.op;
  }
}

TEST_F(CompareDispatcher, TagsOfBothSides) {
  // BI is bit 5 of FLAGS, so it appears as two words, the byte and the bit number. The members are
  // the opposites of the written relations because each stands in an IF. Two constants also reach
  // a member, NM_NM.
  const std::pair<const char*, const char*> cases[] = {
      {"BI = BI", "Jump_If_Not_Equal_BI_BI FLAGS 5 FLAGS 5 bc@ll1"},
      {"BI < WV", "Jump_If_Greater_Or_Equal_BI_WD FLAGS 5 WV bc@ll1"},
      {"DV = FV", "Jump_If_Not_Equal_D_FL DV FV bc@ll1"},
      {"FV > BV", "Jump_If_Less_Or_Equal_FL_BT FV BV bc@ll1"},
      {"3 = 4", "Jump_If_Not_Equal_NM_NM 3 4 bc@ll1"},
      {"2.5 <= FV", "Jump_If_Greater_NM_FL 2.5 FV bc@ll1"},
  };
  for (const auto& [relation, member] : cases)
    EXPECT_EQ(members_of({std::string("IF ") + relation + " THEN BV = 1"}), (Lines{member}))
        << relation;
}

// A negative constant: refused in an ordering with an unsigned kind, its
// two's complement at the partner's width in an equality (with a warning),
// the signed text otherwise. Each operand keeps its own sign.
TEST_F(CompareDispatcher, NegativeConstants) {
  struct Case {
    const char* statement;
    Lines members;
    Lines report;
  };
  // A BYTE or BIT partner gives -5 as 256 - 5 = 251, and a WORD gives -1 as 65535. ~5 is -6, hence
  // 250, while -MINUS5 is plain 5 and draws no warning. A refused relation calls no member, so its
  // list is empty.
  const Case cases[] = {
      {"IF BV = -5 THEN BV = 1", {"Jump_If_Not_Equal_BT_NM BV 251 bc@ll1"}, {warning(10, kSignWarning)}},
      {"IF -5 <> BI THEN BV = 1", {"Jump_If_Equal_NM_BI 251 FLAGS 5 bc@ll1"}, {warning(10, kSignWarning)}},
      {"IF WV = -1 THEN BV = 1", {"Jump_If_Not_Equal_WD_NM WV 65535 bc@ll1"}, {warning(10, kSignWarning)}},
      {"IF BV = MINUS5 THEN BV = 1", {"Jump_If_Not_Equal_BT_NM BV 251 bc@ll1"}, {warning(10, kSignWarning)}},
      {"IF BV = ~5 THEN BV = 1", {"Jump_If_Not_Equal_BT_NM BV 250 bc@ll1"}, {warning(10, kSignWarning)}},
      {"IF BV = -MINUS5 THEN BV = 1", {"Jump_If_Not_Equal_BT_NM BV 5 bc@ll1"}, {}},
      {"IF DV < -5 THEN BV = 1", {"Jump_If_Greater_Or_Equal_D_NM DV -5 bc@ll1"}, {}},
      {"IF FV < -5 THEN BV = 1", {"Jump_If_Greater_Or_Equal_FL_NM FV -5 bc@ll1"}, {}},
      {"IF -5 = -5 THEN BV = 1", {"Jump_If_Not_Equal_NM_NM -5 -5 bc@ll1"}, {}},
      {"IF BV = -5 OR WV < LIMIT THEN BV = 1",
       {"Test_Equal_BT_NM BV 251", "Test_Less_WD_NM WV 50"},
       {warning(10, kSignWarning)}},
      {"IF BV < -5 THEN BV = 1", {}, {condition_error(10, "SIGN comparison on an unsigned variable")}},
      {"IF -5 > WV THEN BV = 1", {}, {condition_error(10, "SIGN comparison on an unsigned variable")}},
      {"IF BI >= MINUS5 THEN BV = 1", {}, {condition_error(10, "SIGN comparison on an unsigned variable")}},
      // Both relations of the line are reported.
      {"IF BV < -5 OR WV < -5 THEN BV = 1",
       {},
       {condition_error(10, "SIGN comparison on an unsigned variable"),
        condition_error(10, "SIGN comparison on an unsigned variable")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(members_of({c.statement}), c.members) << c.statement;
    Lines messages;
    // The report holds other lines too, such as the one for a successful compile; only errors and
    // warnings are compared.
    for (const auto& l : report())
      if (l.rfind("Error", 0) == 0 || l.rfind("Warning", 0) == 0) messages.push_back(l);
    EXPECT_EQ(messages, c.report) << c.statement;
  }
}

// An unsigned kind below zero is its two's complement: warned about for <
// and <= against 0, on either side; not for the other relations, nor for a
// DWORD or FLOAT, which are signed.
TEST_F(CompareDispatcher, ZeroWarnings) {
  // The operator counts as written, not after mirroring: 0 < BV warns and 0 > BV does not.
  const std::pair<const char*, bool> cases[] = {
      {"BV < 0", true},  {"0 < BV", true},   {"WV <= 0", true}, {"0 <= BI", true},
      {"BV >= 0", false}, {"BV > 0", false}, {"0 > BV", false}, {"DV <= 0", false},
      {"FV < 0", false}, {"BV = 0", false},
  };
  for (const auto& [relation, warns] : cases) {
    // Called for its compile alone; the members it returns do not matter here.
    members_of({std::string("IF ") + relation + " THEN BV = 1"});
    const Lines r = report();
    ASSERT_FALSE(r.empty()) << relation;
    // Only the first report line is looked at. Without a warning it is some other line, so the
    // equality is false, as the table then expects.
    EXPECT_EQ(r[0] == warning(10, kSignWarning), warns) << relation << "\n" << r[0];
  }
}

// A stand-alone member for the hand-built registries below. It writes the prefix that members_of
// looks for, and leaves the label out when the call has none, as in the value form.
void own_member(CompileContext& ctx, const Compare_Call& call) {
  Emit_Asm_Line(ctx, "\t; " + Compare_Member_Name(call.Key) + " " + call.Left.name + " " +
                         call.Right.name + (call.Label.empty() ? "" : " " + call.Label));
}

TEST_F(CompareDispatcher, SwapCellsCallTheMirroredMemberWithTheOperandsExchanged) {
  Compare_Registry r;
  // The cell the swap must land on: relation mirrored from Less to Greater and the two tags
  // exchanged. With no other cells registered, any other lookup would be an error.
  r.Register({{Member_Form::Jump, Relation::Greater}, Tag::BT, Tag::NM},
             Own(own_member));
  r.Register({{Member_Form::Jump, Relation::Less}, Tag::NM, Tag::BT}, kSwap);
  // 5 >= BV fails when 5 < BV, which is BV > 5.
  EXPECT_EQ(members_of({"IF 5 >= BV THEN BV = 1"}, r),
            (Lines{"Jump_If_Greater_BT_NM BV 5 bc@ll1"}));
}

TEST_F(CompareDispatcher, JumpAndTailCellsMakeAValueOfAJump) {
  Compare_Registry r;
  r.Register({{Member_Form::Jump, Relation::Equal}, Tag::BT, Tag::NM},
             Own(own_member));
  // This value is built from the jump cell of the same relation and tags registered above, so that
  // cell has to exist.
  r.Register({{Member_Form::Value, Relation::Equal}, Tag::BT, Tag::NM},
             kJumpAndTail);
  r.Register({{Member_Form::Value, Relation::Less}, Tag::NM, Tag::BT},
             Own(own_member));
  members_of({"IF BV = 7 OR 3 < BV THEN DONE", "DONE:"}, r);
  // With BV = 7 the jump reaches cp@lb2 and W becomes 1; otherwise Clrw leaves 0 and Goto $ + 2
  // steps over the Movlw. SPP@9 keeps this first value while the second is made. Iorwf sets the
  // zero flag, STATUS bit 2, only if both are 0; Btfsc then lets the Goto to bc@ll1 run, and in
  // the other case skips it to reach Goto DONE.
  EXPECT_EQ(code(), (Lines{"\t; Jump_If_Equal_BT_NM BV 7 cp@lb2", "\tClrw", "\tGoto $ + 2",
                           "cp@lb2", "\tMovlw 1", "\tMovwf SPP@9", "\t; Test_Less_NM_BT 3 BV",
                           "\tIorwf SPP@9,W", "\tBtfsc STATUS,2", "\tGoto bc@ll1",
                           "\tGoto DONE", "bc@ll1", "DONE"}));
}

TEST_F(CompareDispatcher, MembersNotAvailableAreInternalErrors) {
  Compare_Registry r;
  r.Register({{Member_Form::Jump, Relation::Less}, Tag::NM, Tag::BT}, kSwap);
  r.Register({{Member_Form::Jump, Relation::Equal}, Tag::BT, Tag::BT}, kSwap);
  r.Register({{Member_Form::Value, Relation::Equal}, Tag::WD, Tag::NM},
             kJumpAndTail);
  members_of({"IF BV = 1 THEN BV = 1",           // 10
              "IF 5 >= BV THEN BV = 1",          // 11
              "IF BV <> BV THEN BV = 1",         // 12
              "IF WV = 1 OR BV THEN BV = 1"},    // 13
             r);
  const std::string internal = "Internal compiler error: ";
  // One error for each line, in order: a failed lookup does not keep the later lines from being
  // compiled.
  EXPECT_EQ(report(),
            (Lines{error(10, internal + "compare generator Jump_If_Not_Equal_BT_NM is not available"),
                   error(11, internal + "compare generator Jump_If_Greater_BT_NM is not available"),
                   error(12, internal + "compare generators Jump_If_Equal_BT_BT and "
                                        "Jump_If_Equal_BT_BT swap to each other"),
                   error(13, internal + "compare generator Jump_If_Equal_WD_NM is not available")}));
}

// Every one of the 432 members is there: its cell, and the cells that a
// swap, a jump-and-tail or a negation leads to, end in code of their own.
TEST(CompareRegistry, EveryMemberHasCode) {
  const Compare_Registry& r = Default_Compare_Registry();
  // Two forms, six relations and 36 pairs of tags make the 432 members.
  for (auto form : {Member_Form::Jump, Member_Form::Value})
    for (size_t rel = 0; rel < kRelationCount; ++rel)
      for (size_t left = 0; left < kCompareTagCount; ++left)
        for (size_t right = 0; right < kCompareTagCount; ++right) {
          Compare_Key key{{form, Relation(rel)}, Tag(left), Tag(right)};
          // Taken before the walk changes key, so that a failure names the member it started from.
          const std::string name = Compare_Member_Name(key);
          for (int step = 0;; ++step) {
            // At most two redirections may come before own code, for instance a jump-and-tail
            // whose jump is a swap. The limit also ends the walk when cells lead to each other.
            ASSERT_LT(step, 3) << name;
            const Compare_Cell& cell = r.Find(key);
            // Has to come before the shapes are told apart, since the last branch below would take
            // a missing cell for a negation.
            ASSERT_NE(cell.Shape, Cell_Shape::Missing) << name;
            if (cell.Shape == Cell_Shape::Own) {
              EXPECT_NE(cell.Member, nullptr) << name;
              break;
            }
            // A swap exchanges the operands, so the relation is mirrored and the form stays. A
            // jump-and-tail changes only the form, and a negation only the relation, to its
            // opposite.
            if (cell.Shape == Cell_Shape::Swap)
              key = {{key.family.form, Mirrored(key.family.relation)}, key.right, key.left};
            else if (cell.Shape == Cell_Shape::Jump_And_Tail)
              key.family.form = Member_Form::Jump;
            else
              key.family.relation = Opposite(key.family.relation);
          }
        }
}

TEST(CompareNames, MembersAndRelations) {
  const Compare_Key key{{Member_Form::Jump, Relation::Greater_Or_Equal}, Tag::WD,
                        Tag::NM};
  EXPECT_EQ(Compare_Member_Name(key), "Jump_If_Greater_Or_Equal_WD_NM");
  EXPECT_EQ(Parse_Compare_Member_Name("Jump_If_Greater_Or_Equal_WD_NM"), key);
  // Goes from text to key and back, with a value member whose relation is two words long.
  EXPECT_EQ(Compare_Member_Name(*Parse_Compare_Member_Name("Test_Not_Equal_BI_FL")),
            "Test_Not_Equal_BI_FL");
  // A DWORD is spelled D in names, although its enumerator is DW, so this text names no member and
  // the parse gives nothing.
  EXPECT_FALSE(Parse_Compare_Member_Name("Jump_If_Greater_DW_NM"));
  EXPECT_EQ(Relation_Name(Relation::Greater_Or_Equal, Tag::WD, Tag::NM),
            "CPGEWDNM");
  // The short name has no part for the form, and here too Tag::DW is written as D.
  EXPECT_EQ(Relation_Name(Relation::Not_Equal, Tag::DW, Tag::FL), "CPNEDFL");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace condition_test
