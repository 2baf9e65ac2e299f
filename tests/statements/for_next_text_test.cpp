// FOR and NEXT as the program file shows them: the header's labels and
// exit test through the compare members, the NEXT code of each direction,
// variable kind and step kind on the three cores, the 12- and 16-bit text
// assembled, and the refusals. The loops' counts are checked in gpsim by
// the programs of tests/programs/for_next.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;

const Lines kVars = {"DIM BV AS BYTE", "DIM SB AS BYTE", "DIM WV AS WORD", "DIM SW AS WORD",
                     "DIM DV AS DWORD", "DIM SD AS DWORD"};
// The 12-bit core has no DWORD.
const Lines kVars12 = {"DIM BV AS BYTE", "DIM SB AS BYTE", "DIM WV AS WORD", "DIM SW AS WORD"};

// statement(n) gives the lines written for entry n, from 0, of the last list passed to compile.
// Label numbers start again with each compile, so single-loop cases can all expect fr@lb2 and
// nx@lb3. The fr and nx labels share one counter, while the cp and n labels each have their own.
class ForNext : public statement_test::StatementText {
 protected:
  // The NEXT code of `header` with an empty body, on the device.
  Lines next_code(const std::string& device, const std::string& header) {
    compile(device, device == "16F505" ? kVars12 : kVars, {header, "NEXT"});
    // Entry 0 is the header, so entry 1 is the NEXT.
    return statement(1);
  }
};

// A constant limit is tested as limit + 1: BV - 11 leaves C set from 11 upwards, which exits,
// while BV = 10 borrows and runs the body.
TEST_F(ForNext, HeaderLabelsAndExitTest) {
  compile("16F84", kVars, {"FOR BV = 1 TO 10", "SB = BV", "NEXT"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 1", "\tMovwf BV", "fr@lb2", "\tMovlw 11", "\tSubwf BV,W",
                                 "\tBtfsc STATUS,0", "\tGoto nx@lb3"}));
  // Incfsz skips the jump back when BV wraps from 255 to 0, so a loop up to 255 ends instead of
  // starting over.
  EXPECT_EQ(statement(2), (Lines{"\tIncfsz BV,F", "\tGoto fr@lb2", "nx@lb3"}));
  // A DWORD limit makes the exit test signed.
  compile("16F84", kVars, {"FOR WV = SW TO SD STEP -SB", "NEXT"});
  // WV is widened into PP2 with its upper bytes cleared, so it counts as non-negative. Flipping
  // the sign bits lets the bytes be compared unsigned, and the first unequal pair goes to cp@lb2.
  // Counting down, C clear there means WV is below SD, and the loop exits.
  EXPECT_EQ(statement(0),
            (Lines{"\tMovfw SWH", "\tMovwf WVH", "\tMovfw SW", "\tMovwf WV", "fr@lb2",
                   "\tClrf PP2HHH", "\tClrf PP2HH", "\tMovfw WVH", "\tMovwf PP2H", "\tMovfw WV",
                   "\tMovwf PP2", "\tMovfw PP2HHH", "\tXorlw 128", "\tMovwf PP4", "\tMovfw SDHHH",
                   "\tXorlw 128", "\tSubwf PP4,W", "\tBtfss STATUS,2", "\tGoto cp@lb2",
                   "\tMovfw SDHH", "\tSubwf PP2HH,W", "\tBtfss STATUS,2", "\tGoto cp@lb2",
                   "\tMovfw SDH", "\tSubwf PP2H,W", "\tBtfss STATUS,2", "\tGoto cp@lb2",
                   "\tMovfw SD", "\tSubwf PP2,W", "cp@lb2", "\tBtfss STATUS,0", "\tGoto nx@lb3"}));
}

// A value function as the limit: its value in a temporary of its own
// width (a byte for PEEK, a word for DIV32); an expression's in a WORD.
TEST_F(ForNext, LimitsInTemporaries) {
  // The headers are entries 0, 2 and 4. Each loop takes two label numbers, so the exits are
  // nx@lb3, nx@lb5 and nx@lb7.
  compile("16F84", kVars, {"FOR BV = 1 TO PEEK SB", "NEXT", "FOR BV = 1 TO DIV32 SB", "NEXT",
                           "FOR BV = SB + 1 TO SW + 1", "NEXT"});
  // The start value is stored after the limit is read.
  EXPECT_EQ(statement(0), (Lines{"\tMovfw SB", "\tMovwf KVL@VAR0", "\tMovlw 1", "\tMovwf BV",
                                 "fr@lb2", "\tMovfw BV", "\tSubwf KVL@VAR0,W", "\tBtfss STATUS,0",
                                 "\tGoto nx@lb3"}));
  // BYTE against WORD: the high byte first.
  auto exit_test = [](const std::string& temp, const std::string& skip, const std::string& out) {
    // A limit with a nonzero high byte is above any BYTE, so the test jumps past the exit into the
    // body: with 300 the high byte is 1 and BV is not looked at. Otherwise limit - BV borrows when
    // BV is larger, and C clear exits.
    return Lines{"\tMovfw " + temp + "H", "\tBtfss STATUS,2", "\tGoto " + skip, "\tMovfw BV",
                 "\tSubwf " + temp + ",W", "\tBtfss STATUS,0", "\tGoto " + out, skip};
  };
  const Lines div32 = statement(2);
  // The exit test is the last eight lines. The size is asserted first because end() - 8 on a
  // shorter list would be out of range.
  ASSERT_GE(div32.size(), 8u);
  EXPECT_EQ(Lines(div32.end() - 8, div32.end()), exit_test("KVL@VAR0", "cp@lb2", "nx@lb5"));
  const Lines expressions = statement(4);
  ASSERT_GE(expressions.size(), 8u);
  EXPECT_EQ(Lines(expressions.end() - 8, expressions.end()),
            exit_test("KVL@VAR1", "cp@lb3", "nx@lb7"));
}

TEST_F(ForNext, CountingUpOneCodePage) {
  // C set by the addition means BV passed 255 and the loop is over: 250 + 10 leaves 4 with C set,
  // and 4 must not be tested against the limit again.
  EXPECT_EQ(next_code("16F84", "FOR BV = 1 TO 9 STEP SB"),
            (Lines{"\tMovfw SB", "\tAddwf BV,F", "\tBtfss STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  EXPECT_EQ(next_code("16F84", "FOR BV = 1 TO 9 STEP 3"),
            (Lines{"\tMovlw 3", "\tAddwf BV,F", "\tBtfss STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  // Movfw changes Z but not C, so the carry of the low addition is still there after the high byte
  // of the step is tested. A nonzero SWH means a step of at least 256, which takes any BYTE past
  // its range.
  EXPECT_EQ(next_code("16F84", "FOR BV = 1 TO 9 STEP SW"),
            (Lines{"\tMovfw SW", "\tAddwf BV,F", "\tMovfw SWH", "\tBtfss STATUS,2", "\tGoto n@lb2",
                   "\tBtfss STATUS,0", "\tGoto fr@lb2", "n@lb2", "nx@lb3"}));
  // Skpnz steps over the high-byte increment unless WV became 0. Only 65535 + 1 wraps both bytes
  // and leaves the loop.
  EXPECT_EQ(next_code("16F84", "FOR WV = 1 TO 9"),
            (Lines{"\tIncf WV,F", "\tSkpnz", "\tIncfsz WVH,F", "\tGoto fr@lb2", "nx@lb3"}));
  // Without a carry the high byte stays as it is and the loop goes on. With one, Incf sets Z if
  // WVH wraps to 0, and that ends the loop.
  EXPECT_EQ(next_code("16F84", "FOR WV = 1 TO 9 STEP SB"),
            (Lines{"\tMovfw SB", "\tAddwf WV,F", "\tBtfss STATUS,0", "\tGoto fr@lb2",
                   "\tIncf WVH,F", "\tBtfss STATUS,2", "\tGoto fr@lb2", "nx@lb3"}));
  EXPECT_EQ(next_code("16F84", "FOR WV = 1 TO 9 STEP 5"),
            (Lines{"\tMovlw 5", "\tAddwf WV,F", "\tBtfss STATUS,0", "\tGoto fr@lb2",
                   "\tIncfsz WVH,F", "\tGoto fr@lb2", "nx@lb3"}));
  // 300 is 1 * 256 + 44. From 220, the low bytes give 264, so the carry raises the high step from
  // 1 to 2 before it is added to WVH.
  EXPECT_EQ(next_code("16F84", "FOR WV = 1 TO 9 STEP 300"),
            (Lines{"\tMovlw 44", "\tAddwf WV,F", "\tMovlw 1", "\tSkpnc", "\tAddlw 1",
                   "\tBtfsc STATUS,0", "\tGoto n@lb2", "\tAddwf WVH,F", "\tBtfss STATUS,0",
                   "\tGoto fr@lb2", "n@lb2", "nx@lb3"}));
  // With SWH = 255 and a carry from the low byte, Addlw wraps W to 0 and sets C. Adding that 0
  // would lose the overflow, so the code leaves the loop first.
  EXPECT_EQ(next_code("16F84", "FOR WV = 1 TO 9 STEP SW"),
            (Lines{"\tMovfw SW", "\tAddwf WV,F", "\tMovfw SWH", "\tSkpnc", "\tAddlw 1",
                   "\tBtfsc STATUS,0", "\tGoto n@lb2", "\tAddwf WVH,F", "\tBtfss STATUS,0",
                   "\tGoto fr@lb2", "n@lb2", "nx@lb3"}));
}

TEST_F(ForNext, CountingDownOneCodePage) {
  // Subtraction clears C on a borrow, so the sense is the reverse of counting up: 1 - 2 borrows
  // and ends the loop.
  EXPECT_EQ(next_code("16F84", "FOR BV = 9 TO 1 STEP -2"),
            (Lines{"\tMovlw 2", "\tSubwf BV,F", "\tBtfsc STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  // If the low byte does not borrow, Skpc steps over the high subtraction and C stays set, which
  // loops. After a borrow, taking 1 from WVH clears C only when WVH was 0.
  EXPECT_EQ(next_code("16F84", "FOR WV = 9 TO 1 STEP -SB"),
            (Lines{"\tMovfw SB", "\tSubwf WV,F", "\tMovlw 1", "\tSkpc", "\tSubwf WVH,F",
                   "\tBtfsc STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  // Both labels numbered, one placed.
  EXPECT_EQ(next_code("16F84", "FOR WV = 9 TO 1 STEP -1"),
            (Lines{"\tMovlw 1", "\tSubwf WV,F", "\tBtfsc STATUS,0", "\tGoto n@lb2", "\tSubwf WVH,F",
                   "n@lb2", "\tBtfsc STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  // From 300 neither byte borrows, and the loop goes on with 0. From 10, the low byte borrows, the
  // high step becomes 2, and 0 - 2 borrows again, which exits. The jump to n@lb3 is for a high
  // step that wraps when raised.
  EXPECT_EQ(next_code("16F84", "FOR WV = 9 TO 1 STEP -300"),
            (Lines{"\tMovlw 44", "\tSubwf WV,F", "\tMovlw 1", "\tBtfsc STATUS,0", "\tGoto n@lb2",
                   "\tAddlw 1", "\tBtfsc STATUS,0", "\tGoto n@lb3", "n@lb2", "\tSubwf WVH,F",
                   "\tBtfsc STATUS,0", "\tGoto fr@lb2", "n@lb3", "nx@lb3"}));
}

TEST_F(ForNext, DwordStepsAreTheAdditionAndSubtractionMembers) {
  // Only the tail is compared, the arithmetic before it being left open. Counting up exits on C
  // set, counting down on C clear.
  const Lines up = next_code("16F84", "FOR DV = 1 TO 9 STEP SB");
  ASSERT_GE(up.size(), 3u);
  EXPECT_EQ(Lines(up.end() - 3, up.end()), (Lines{"\tBtfss STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
  const Lines down = next_code("16F84", "FOR DV = 9 TO 1 STEP -SD");
  ASSERT_GE(down.size(), 3u);
  EXPECT_EQ(Lines(down.end() - 3, down.end()),
            (Lines{"\tBtfsc STATUS,0", "\tGoto fr@lb2", "nx@lb3"}));
}

// Several code pages: no skip over a plain Goto.
TEST_F(ForNext, SeveralCodePagesJumpThroughTheFlag) {
  // A skip passes over one instruction, so the page selection has to come before it. Z from Incf
  // must last through set@page, because the wrap is tested after it.
  EXPECT_EQ(next_code("16F877A", "FOR BV = 1 TO 9"),
            (Lines{"\tIncf BV,F", "\tset@page fr@lb2", "\tBtfss STATUS,2", "\tGoto fr@lb2",
                   "nx@lb3"}));
}

// A variable outside bank 0 on a part with one code page: the increment
// and skip would reach the loop label in the variable's bank.
TEST_F(ForNext, VariableOutsideBankZeroJumpsFromBankZero) {
  // Bcf on the bank bit leaves Z alone, so the wrap flagged by Incf can still be tested once bank
  // 0 is selected.
  compile("16F628A", {"DIM BV AS BYTE AT $A0"}, {"FOR BV = 1 TO 9", "NEXT"});
  EXPECT_EQ(statement(1), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tIncf BV,F", "\tBcf STATUS,5",
                                 "ram_bank = 0", "\tBtfss STATUS,2", "\tGoto fr@lb2", "nx@lb3"}));
}

// The 12-bit core has no Addlw: the carry into the high byte goes through
// Incf, which flags a wrap in Z.
TEST_F(ForNext, TwelveBitHighBytes) {
  // Without a carry SWH is added as it is. With one, Incf puts SWH + 1 in W, and Z shows that 255
  // became 0, an overflow that goes straight to n@lb3.
  EXPECT_EQ(next_code("16F505", "FOR WV = 1 TO 9 STEP SW"),
            (Lines{"\tMovfw SW", "\tAddwf WV,F", "\tMovfw SWH", "\tset@page n@lb2",
                   "\tBtfss STATUS,0", "\tGoto n@lb2", "\tIncf SWH,W", "\tset@page n@lb3",
                   "\tBtfsc STATUS,2", "\tGoto n@lb3", "n@lb2", "\tAddwf WVH,F",
                   "\tset@page fr@lb2", "\tBtfss STATUS,0", "\tGoto fr@lb2", "n@lb3", "nx@lb3"}));
  // 65280 is 255 * 256 + 0. The high step raised by a borrow would be 256, which no byte holds, so
  // that path is a plain jump out. From 65535 the first step leaves 255 and loops, and the next
  // borrows in the high byte and exits.
  EXPECT_EQ(next_code("16F505", "FOR WV = 9 TO 1 STEP -65280"),
            (Lines{"\tMovlw 0", "\tSubwf WV,F", "\tMovlw 255", "\tset@page n@lb2",
                   "\tBtfsc STATUS,0", "\tGoto n@lb2", "\tF@Jump n@lb3", "n@lb2", "\tSubwf WVH,F",
                   "\tset@page fr@lb2", "\tBtfsc STATUS,0", "\tGoto fr@lb2", "n@lb3", "nx@lb3"}));
}

TEST_F(ForNext, SixteenBitBranches) {
  // Bnz does in one line what Btfss and Goto do for the high byte on the 14-bit core. C from the
  // addition is still tested afterwards.
  EXPECT_EQ(next_code("18F452", "FOR BV = 1 TO 9 STEP SW"),
            (Lines{"\tMovfw SW", "\tAddwf BV,F", "\tMovfw SWH", "\tBnz n@lb2", "\tBtfss STATUS,0",
                   "\tGo@to fr@lb2", "n@lb2", "nx@lb3"}));
}

TEST_F(ForNext, EveryFormAssemblesOnThe12And16BitCores) {
  auto loops = [](bool dwords) {
    Lines out;
    for (const char* var : {"BV", "WV", "DV"})
      for (const char* step : {"", " STEP SB", " STEP SW", " STEP SD", " STEP 1", " STEP 7",
                               " STEP -1", " STEP -7", " STEP -SB", " STEP -SW", " STEP -SD"}) {
        const std::string s = step;
        // Searching for SD drops both the positive and the negative DWORD step. That leaves 9
        // steps for each of BV and WV, 18 loops, against 33 with DWORDs.
        if (!dwords && (std::string(var) == "DV" || s.find("SD") != std::string::npos)) continue;
        out.push_back(std::string("FOR ") + var + " = 1 TO SW" + step);
        out.push_back("SB = SB + 1");
        out.push_back("NEXT");
      }
    // These steps need a WORD variable, as a BYTE one refuses steps above 255. They cover high
    // step bytes of 1 and of 255, in both directions.
    for (const char* step : {" STEP 300", " STEP 65535", " STEP -300", " STEP -65535"}) {
      out.push_back(std::string("FOR WV = 1 TO 9") + step);
      out.push_back("NEXT");
    }
    return out;
  };
  // The text is only assembled here, not run.
  compile("16F505", kVars12, loops(false));
  expect_assembles("16f505");
  compile("18F452", kVars, loops(true));
  expect_assembles("18f452");
}

TEST_F(ForNext, Refusals) {
  // Each header is wrong in one way, and its index is the number given to error(). Comparing the
  // whole report also checks that a refused FOR gives a single message and no complaint about its
  // absent NEXT. Steps 256 and 65536 are the first values past the BYTE and WORD limits.
  compile("16F84", {"DIM BV AS BYTE", "DIM WV AS WORD", "DIM FV AS FLOAT", "DIM TV AS BIT",
                    "DIM AR[4] AS BYTE", "SYMBOL K = 5"},
          {"FOR NEXT = 1 TO 5", "FOR BV + 1 = 1 TO 5", "FOR K = 1 TO 5", "FOR FV = 1 TO 5",
           "FOR TV = 1 TO 5", "FOR AR = 1 TO 5", "FOR BV 1 TO 5", "FOR BV = TV TO 5",
           "FOR BV = 1.5 TO 5", "FOR BV = FV TO 5", "FOR BV = 1 UPTO 5", "FOR BV = 1 TO TV",
           "FOR BV = 1 TO 5 STEP", "FOR BV = 1 TO 5 STEP TV", "FOR BV = 1 TO 5 STEP FV",
           "FOR BV = 1 TO 5 STEP 0.5", "FOR BV = 1 TO 5 STEP 256", "FOR WV = 1 TO 5 STEP 65536",
           "FOR BV = 1 TO FV"});
  const char* required = "BYTE, WORD,or DWORD type variable Required";
  EXPECT_EQ(report(),
            (Lines{error(0, "'NEXT' is a PROTECTED keyword used by the compiler of assembler, and "
                            "cannot be used at this position"),
                   error(1, required), error(2, required), error(3, required), error(4, required),
                   error(5, "Cannot use an array in this position"),
                   error(6, "equals operator '=' missing"),
                   error(7, "BIT type variables are not valid in FOR-NEXT"),
                   error(8, "flaoting point constants are not valid in FOR-NEXT"),
                   error(9, required), error(10, "FOR statement's 'TO' operand missing"),
                   error(11, "BIT type variables are not valid in FOR-NEXT"),
                   error(12, "Variable or Value is Missing"),
                   error(13, "BIT type variables are not valid for STEP"),
                   error(14, "FLOAT type variables are not valid for STEP"),
                   error(15, "FLOAT POINT values are not valid for STEP"),
                   error(16, "STEP values larger than 255 not supported with a BYTE variable"),
                   error(17, "STEP values larger than 65535 not supported with a WORD variable"),
                   error(18, required)}));
}

// The lines run out before NEXT; a block's end met before NEXT stays for
// that block.
TEST_F(ForNext, ForWithoutNext) {
  compile("16F84", {"DIM BV AS BYTE"}, {"FOR BV = 1 TO 5", "BV = BV + 1"});
  ASSERT_FALSE(report().empty());
  EXPECT_EQ(report()[0], "Error at Line [3] FOR without NEXT]\tIn file [PROG.bas]! ***");
  compile("16F84", {"DIM BV AS BYTE"},
          {"WHILE BV < 9", "FOR BV = 1 TO 5", "BV = BV + 1", "WEND"});
  ASSERT_FALSE(report().empty());
  EXPECT_EQ(report()[0], "Error at Line [4] FOR without NEXT]\tIn file [PROG.bas]! ***");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
