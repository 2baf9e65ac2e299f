// IF, WHILE and REPEAT as the program text shows them: their labels, jumps
// and bodies around compare members that name themselves, and the errors
// of blocks that do not close.
#include "conditions/condition_fixture.h"

#include "driver/dispatcher.h"
#include "driver/line_reader.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
#include "emit/line_writer.h"

namespace condition_test {
namespace {
namespace KESTRA_UNITY_ID {

using kestra::CompileContext;

class BlockStatements : public ConditionCompile {
 protected:
  // The code of the statements after the declarations, on the 16F84 (one
  // code page: plain Goto).
  Lines compile_code(const Lines& statements) {
    Lines program = {"DEVICE 16F84", "DIM CNT AS BYTE", "DIM OUT1 AS BYTE", "DONE:"};
    program.insert(program.end(), statements.begin(), statements.end());
    compile(program);
    Lines c = code();
    if (!c.empty()) c.erase(c.begin());  // the label DONE
    return c;
  }
};

TEST_F(BlockStatements, NestedIfElseNumbersItsLabelsInTheOrderTheyAreMade) {
  EXPECT_EQ(compile_code({"IF CNT = 1 THEN",
                          "  IF OUT1 = 2 THEN",
                          "    OUT1 = 3",
                          "  ENDIF",
                          "ELSE",
                          "  OUT1 = 4",
                          "ENDIF",
                          "OUT1 = 5"}),
            (Lines{"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1",
                   "\t; Jump_If_Not_Equal_BT_NM OUT1 2 bc@ll2",
                   "\tMovlw 3",
                   "\tMovwf OUT1",
                   "bc@ll2",
                   "\tGoto bc@ll3",
                   "bc@ll1",
                   "\tMovlw 4",
                   "\tMovwf OUT1",
                   "bc@ll3",
                   "\tMovlw 5",
                   "\tMovwf OUT1"}));
  EXPECT_TRUE(report().at(0).find("PROGRAM COMPILED OK") != std::string::npos) << report().at(0);
}

// The line markers of a block IF: the ELSE line's follows the false label,
// the ENDIF line's comes before the end label.
TEST_F(BlockStatements, ElseAndEndifLineMarkers) {
  compile({"DEVICE 16F84", "DIM CNT AS BYTE", "IF CNT = 1 THEN", "CNT = 2", "ELSE ' other",
           "CNT = 3", "ENDIF"});
  EXPECT_EQ(code(true),
            (Lines{"F1_000003 equ $ ; in [PROG.bas] IF CNT = 1 THEN",
                   "\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1",
                   "F1_000004 equ $ ; in [PROG.bas] CNT = 2",
                   "\tMovlw 2",
                   "\tMovwf CNT",
                   "\tGoto bc@ll2",
                   "bc@ll1",
                   "F1_000005 equ $ ; in [PROG.bas] ELSE ' other",
                   "F1_000006 equ $ ; in [PROG.bas] CNT = 3",
                   "\tMovlw 3",
                   "\tMovwf CNT",
                   "F1_000007 equ $ ; in [PROG.bas] ENDIF",
                   "bc@ll2"}));
}

struct Case {
  const char* name;
  Lines statements;
  Lines code;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BlockForms : public BlockStatements, public testing::WithParamInterface<Case> {};

TEST_P(BlockForms, WriteTheirLabelsAndJumps) {
  EXPECT_EQ(compile_code(GetParam().statements), GetParam().code);
  const Lines r = report();
  ASSERT_FALSE(r.empty());
  EXPECT_NE(r[0].find("PROGRAM COMPILED OK"), std::string::npos) << r[0];
}

const Case kForms[] = {
    {"OneLineIf",
     {"IF CNT = 1 THEN OUT1 = 2 : OUT1 = 3"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tMovlw 2", "\tMovwf OUT1", "\tMovlw 3",
      "\tMovwf OUT1", "bc@ll1"}},
    {"OneLineIfElse",
     {"IF CNT = 1 THEN OUT1 = 2 ELSE OUT1 = 3", "CNT = 4"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tMovlw 2", "\tMovwf OUT1", "\tGoto bc@ll2",
      "bc@ll1", "\tMovlw 3", "\tMovwf OUT1", "bc@ll2", "\tMovlw 4", "\tMovwf CNT"}},
    {"ThenLabel",
     {"IF CNT = 1 THEN DONE"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tGoto DONE", "bc@ll1"}},
    {"CommentAfterThenMakesABlock",
     {"IF CNT = 1 THEN ' a block", "OUT1 = 2", "ENDIF"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tMovlw 2", "\tMovwf OUT1", "bc@ll1"}},
    // What follows ENDIF on its line comes after the block.
    {"StatementsAfterEndif",
     {"IF CNT = 1 THEN OUT1 = 2 : ENDIF : OUT1 = 3", "IF CNT = 2 THEN", "OUT1 = 4",
      "ENDIF : OUT1 = 5"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tMovlw 2", "\tMovwf OUT1", "bc@ll1",
      "\tMovlw 3", "\tMovwf OUT1", "\t; Jump_If_Not_Equal_BT_NM CNT 2 bc@ll2", "\tMovlw 4",
      "\tMovwf OUT1", "bc@ll2", "\tMovlw 5", "\tMovwf OUT1"}},
    // An ENDIF on the ELSE line ends the ELSE part there.
    {"EndifOnTheElseLine",
     {"IF CNT = 1 THEN", "OUT1 = 2", "ELSE OUT1 = 3 : ENDIF", "CNT = 4"},
     {"\t; Jump_If_Not_Equal_BT_NM CNT 1 bc@ll1", "\tMovlw 2", "\tMovwf OUT1", "\tGoto bc@ll2",
      "bc@ll1", "\tMovlw 3", "\tMovwf OUT1", "bc@ll2", "\tMovlw 4", "\tMovwf CNT"}},
    {"WhileBlock",
     {"WHILE CNT < 10", "CNT = CNT + 1", "WEND"},
     {"bc@ll1", "\t; Jump_If_Greater_Or_Equal_BT_NM CNT 10 bc@ll2", "\tIncf CNT,F", "\tGoto bc@ll1",
      "bc@ll2"}},
    {"WhileOneLine",
     {"WHILE CNT < 10 : CNT = CNT + 1 : WEND : OUT1 = 1"},
     {"bc@ll1", "\t; Jump_If_Greater_Or_Equal_BT_NM CNT 10 bc@ll2", "\tIncf CNT,F", "\tGoto bc@ll1",
      "bc@ll2", "\tMovlw 1", "\tMovwf OUT1"}},
    {"RepeatBlock",
     {"REPEAT", "CNT = CNT + 1", "UNTIL CNT > 9"},
     {"bc@ll1", "\tIncf CNT,F", "\t; Jump_If_Greater_BT_NM CNT 9 bc@ll2", "\tGoto bc@ll1",
      "bc@ll2"}},
    {"RepeatOneLine",
     {"REPEAT : CNT = CNT + 1 : UNTIL CNT > 9 : OUT1 = 1"},
     {"bc@ll1", "\tIncf CNT,F", "\t; Jump_If_Greater_BT_NM CNT 9 bc@ll2", "\tGoto bc@ll1",
      "bc@ll2", "\tMovlw 1", "\tMovwf OUT1"}},
    // The one-line IF places its label at the WEND, which stays the WHILE's.
    {"WendEndsAOneLineIf",
     {"WHILE CNT < 10 : CNT = CNT + 1 : IF CNT = 5 THEN OUT1 = 1 : WEND"},
     {"bc@ll1", "\t; Jump_If_Greater_Or_Equal_BT_NM CNT 10 bc@ll2", "\tIncf CNT,F",
      "\t; Jump_If_Not_Equal_BT_NM CNT 5 bc@ll3", "\tMovlw 1", "\tMovwf OUT1", "bc@ll3",
      "\tGoto bc@ll1", "bc@ll2"}},
    {"UntilEndsAOneLineIf",
     {"REPEAT : IF CNT = 5 THEN OUT1 = 1 : UNTIL CNT = 9"},
     {"bc@ll1", "\t; Jump_If_Not_Equal_BT_NM CNT 5 bc@ll3", "\tMovlw 1", "\tMovwf OUT1", "bc@ll3",
      "\t; Jump_If_Equal_BT_NM CNT 9 bc@ll2", "\tGoto bc@ll1", "bc@ll2"}},
};

INSTANTIATE_TEST_SUITE_P(All, BlockForms, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// A FOR of the test's own: the rest of its line is the loop body, up to NEXT.
void test_for(CompileContext& ctx) {
  if (ctx.Statement_Word != "FOR") return kestra::Dispatch_Statement(ctx);
  ctx.Statement_Word.clear();
  kestra::Peek_Nonblank_Char(ctx);
  kestra::Step_Over(ctx);
  kestra::Peek_Nonblank_Char(ctx);
  kestra::Compile_Statements(ctx);
  kestra::Emit_Asm_Line(ctx, "\t; " + (ctx.Statement_Word.empty() ? "NO NEXT" : ctx.Statement_Word));
  ctx.Statement_Word.clear();
}

TEST_F(BlockStatements, NextEndsAOneLineIf) {
  dispatcher = test_for;
  EXPECT_EQ(compile_code({"FOR : IF CNT = 5 THEN OUT1 = 1 : NEXT CNT"}),
            (Lines{"\t; Jump_If_Not_Equal_BT_NM CNT 5 bc@ll1", "\tMovlw 1", "\tMovwf OUT1",
                   "bc@ll1", "\t; NEXT"}));
}

TEST_F(BlockStatements, BlocksThatDoNotClose) {
  compile({"DEVICE 16F84", "DIM CNT AS BYTE",
           "IF CNT = 1",                  // 3
           "IF CNT = 1 THEN :",           // 4
           "WHILE CNT < 3",               // 5
           "  IF CNT = 2 THEN",           // 6
           "    REPEAT",                  // 7
           "      CNT = CNT + 1",
           "  ENDIF",                     // 9: ends the REPEAT's body and goes with it
           "WEND",                        // 10: ends the IF's body
           "IF CNT = 3 THEN",             // 11
           "  WHILE CNT = 3 : CNT = 4",   // 12: no WEND on the line
           "ENDIF",
           "IF CNT = 4 THEN"});           // 14: the program ends first, for the WHILE too
  EXPECT_EQ(report(),
            (Lines{condition_error(3, "'THEN' directive missing"),
                   error(4, "Command or Assignment required after THEN directive"),
                   condition_error(7, "REPEAT without corresponding UNTIL"),
                   condition_error(6, "IF without corresponding ENDIF"),
                   condition_error(12, "WHILE without corresponding WEND"),
                   condition_error(14, "IF without corresponding ENDIF"),
                   condition_error(5, "WHILE without corresponding WEND")}));
}

// After a block's end word only statements after a ':' or a comment may
// follow.
TEST_F(BlockStatements, TextAfterABlockEndIsAnError) {
  compile({"DEVICE 16F84", "DIM CNT AS BYTE", "WHILE CNT < 3", "CNT = CNT + 1", "WEND CNT"});
  EXPECT_EQ(report(), (Lines{error(5, "Unrecognised characters ' CNT '")}));
}

// Errors of the UNTIL condition name the UNTIL line.
TEST_F(BlockStatements, UntilConditionErrorsNameTheUntilLine) {
  compile({"DEVICE 16F84", "DIM CNT AS BYTE", "REPEAT", "CNT = CNT + 1", "UNTIL CNT < -1"});
  EXPECT_EQ(report(), (Lines{condition_error(5, "SIGN comparison on an unsigned variable")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace condition_test
