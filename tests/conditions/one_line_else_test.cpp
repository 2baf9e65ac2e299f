// What a one-line IF's ELSE cannot end is refused at its line: an ELSE
// after a statement outside any one-line IF, an "@" line's and a one-line
// loop's too, and text after ASM on its line, whose block starts below.
#include <gtest/gtest.h>

#include <string>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using OneLineElse = StatementText;

const Lines kDeclarations = {"DIM R0 AS BYTE", "DIM R1 AS BYTE"};

TEST_F(OneLineElse, AnElseOutsideAOneLineIfIsMisplaced) {
  for (const char* statement : {"@ nop ELSE R1 = 1", "SLEEP ELSE R1 = 1", "RSOUT \"A\" ELSE R1 = 1",
                                "WHILE R0 = 1 : WEND ELSE R1 = 1", "CLEAR ELSE R1 = 1"}) {
    compile("16F877A", kDeclarations, {"R0 = 0", statement, "R1 = 2"});
    // The statement's line: DEVICE, the declarations, R0 = 0.
    EXPECT_EQ(report(), (Lines{"Error at Line [5]\tIn file [PROG.bas]\t*** Misplaced or Incorrect "
                               "'ELSE'. Also check its corresponding IF Command! ***"}))
        << statement;
  }
}

TEST_F(OneLineElse, TextAfterAsmIsRefused) {
  compile("16F877A", kDeclarations, {"IF R0 = 1 THEN ASM ELSE R1 = 1", " nop", "ENDASM", "R1 = 2"});
  EXPECT_EQ(report(), (Lines{error(0, "Unrecognised characters ' ELSE R1 = 1 '")}));
  compile("16F877A", kDeclarations, {"R0 = 1 : ASM- : nop", " nop", "ENDASM-"});
  EXPECT_EQ(report(), (Lines{error(0, "Unrecognised characters ' : NOP '")}));
}

// The file of an INCLUDE is read only where the word begins its line:
// after ':', THEN, ELSE or a label it is refused, never left out unseen.
TEST_F(OneLineElse, IncludeNotFirstOnItsLineIsRefused) {
  for (const char* statement : {"R1 = 2 : INCLUDE \"X.BAS\"", "IF R0 = 1 THEN INCLUDE \"X.BAS\"",
                                "IF R0 = 1 THEN R1 = 2 ELSE INCLUDE \"X.BAS\"", "HERE: INCLUDE \"X.BAS\""}) {
    compile("16F877A", kDeclarations, {statement, "R1 = 3"});
    EXPECT_EQ(report(), (Lines{error(0, "INCLUDE must be the first word of its line: only there is the file read")}))
        << statement;
  }
  // The word in a comment or a string, or a name that begins with it, is no INCLUDE.
  for (const char* statement : {"R1 = 2 ' INCLUDE \"X.BAS\"", "R1 = 2 : REM INCLUDE \"X.BAS\"",
                                "DIM INCLUDE_N AS BYTE : INCLUDE_N = 1"}) {
    compile("16F877A", kDeclarations, {statement, "R1 = 3"});
    EXPECT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << statement << "\n" << report().front();
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
