// DELAYUS, DELAYMS, SLEEP and SNOOZE as the program file shows them: the
// in-line forms, the routine calls with their argument registers, the
// refusals, and the 12- and 16-bit cores' text checked with gpasm.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using Delays = StatementText;

// Each test compiles declarations and statements for one PIC and compares the assembler lines of
// single statements, or the messages, with the expected text. Statements count from 0 and the
// count restarts with each compile, so checks must follow their own compile. Where only part of
// the text is compared, gpasm has to accept the whole program. kLoop7 is shared by several tests:
// at 4 MHz a cycle is one microsecond, and the two moves take 2, the first pass 1 + 2 and the
// last, skipping Decfsz 2, which makes 7.
const Lines kLoop7 = {"\tMovlw 2", "\tMovwf PP0", "\tDecfsz PP0,F", "\tGoto $ - 1"};

TEST_F(Delays, InLineAndCalledAtFourMegahertz) {
  compile("16F84", {"DIM BV AS BYTE", "DIM WV AS WORD", "DIM DV AS DWORD", "DIM TV AS BIT"},
          {"DELAYUS 1", "DELAYUS 7", "DELAYUS 0", "DELAYUS 24", "DELAYUS 300", "DELAYUS BV",
           "DELAYUS WV", "DELAYUS DV", "DELAYUS TV", "DELAYUS BV + 3", "DELAYUS (BV)"});
  EXPECT_EQ(statement(0), (Lines{"\tNop"}));
  EXPECT_EQ(statement(1), kLoop7);
  EXPECT_EQ(statement(2), (Lines{"; Blank "}));
  // 24 is the first constant that is called at 4 MHz. A count that fits a byte travels in W alone.
  EXPECT_EQ(statement(3), (Lines{"\tMovlw 24", "\tCall dl@us"}));
  // 300 is 1 * 256 + 44. The high byte goes to PP0H first because it passes through W, which must
  // hold the low byte at the call.
  EXPECT_EQ(statement(4), (Lines{"\tMovlw 1", "\tMovwf PP0H", "\tMovlw 44", "\tCall dlus@w"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovfw BV", "\tCall dl@us"}));
  EXPECT_EQ(statement(6), (Lines{"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tCall dlus@w"}));
  // A DWORD gives its two low bytes.
  EXPECT_EQ(statement(7), (Lines{"\tMovfw DVH", "\tMovwf PP0H", "\tMovfw DV", "\tCall dlus@w"}));
  // Btfsc skips the Movlw when the bit is clear, so W is 0 or 1.
  EXPECT_EQ(statement(8), (Lines{"\tClrw", "\tBtfsc _B#VR1,0", "\tMovlw 1", "\tCall dl@us"}));
  const Lines expression = statement(9);
  // Only the call sequence at the end is compared, and this guards the end() - 2 below. A sum uses
  // the word routine even with a BYTE in it; 255 + 3 would not fit a byte.
  ASSERT_GE(expression.size(), 2u);
  EXPECT_EQ(Lines(expression.end() - 2, expression.end()), (Lines{"\tMovfw PP0", "\tCall dlus@w"}));
  // The brackets make BV an expression, so it takes the word routine with a cleared high byte,
  // unlike the plain BV of statement 5.
  EXPECT_EQ(statement(10), (Lines{"\tClrf PP0H", "\tMovfw BV", "\tMovwf PP0", "\tMovfw PP0",
                                  "\tCall dlus@w"}));
  EXPECT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
}

TEST_F(Delays, InLineFormsFollowTheCrystal) {
  compile("16F84", {"DECLARE XTAL 12"}, {"DELAYUS 1", "DELAYUS 6", "DELAYUS 7"});
  EXPECT_EQ(statement(0), (Lines{"\tNop", "\tNop", "\tNop"}));
  // At 12 MHz a microsecond is 3 cycles, so 6 need 18: two moves, a loop of 3 * 5 - 1 = 14 and two
  // Nops.
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 5", "\tMovwf PP0", "\tDecfsz PP0,F", "\tGoto $ - 1",
                                 "\tNop", "\tNop"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 7", "\tCall dl@us"}));

  compile("16F84", {"DECLARE XTAL 24"}, {"DELAYUS 2", "DELAYUS 3"});
  // Six copies of a two-cycle jump give the 12 cycles of 2 microseconds at 24 MHz.
  EXPECT_EQ(statement(0), Lines(6, "\tGoto $ + 1"));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 3", "\tCall dl@us"}));

  compile("16F84", {"DECLARE XTAL 20"}, {"DELAYUS 2"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 3", "\tMovwf PP0", "\tDecfsz PP0,F", "\tGoto $ - 1"}));
}

TEST_F(Delays, MillisecondsSleepAndSnooze) {
  compile("16F84", {"DIM WV AS WORD", "DIM BV AS BYTE"},
          {"DELAYMS 255", "DELAYMS 256", "DELAYMS WV", "PAUSE BV", "SLEEP", "SLEEP 10",
           "SLEEP 1000", "SLEEP (BV)", "SNOOZE 2S", "NAP 36MS", "SNOOZE BV", "SNOOZE 3.7"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 255", "\tCall dl@ms"}));
  // 256 has a high byte of 1 and a low byte of 0, which Clrw supplies.
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 1", "\tMovwf PP1H", "\tClrw", "\tCall dly@w"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovfw WVH", "\tMovwf PP1H", "\tMovfw WV", "\tCall dly@w"}));
  EXPECT_EQ(statement(3), (Lines{"\tMovfw BV", "\tCall dl@ms"}));
  EXPECT_EQ(statement(4), (Lines{"\tSleep"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovlw 10", "\tCall dl@s"}));
  // 1000 is 3 * 256 + 232; this word count uses PP3H, where DELAYMS uses PP1H.
  EXPECT_EQ(statement(6), (Lines{"\tMovlw 3", "\tMovwf PP3H", "\tMovlw 232", "\tCall dl@sw"}));
  // A bracketed period is compiled, not dropped behind a plain Sleep.
  EXPECT_EQ(statement(7), (Lines{"\tClrf PP3H", "\tMovfw BV", "\tMovwf PP3", "\tMovfw PP3",
                                 "\tCall dl@sw"}));
  // A period with a unit becomes a plain number at compile time, 6 here and 1 for 36MS below, and
  // NAP shares the routine of SNOOZE.
  EXPECT_EQ(statement(8), (Lines{"\tMovlw 6", "\tCall sn@ze"}));
  EXPECT_EQ(statement(9), (Lines{"\tMovlw 1", "\tCall sn@ze"}));
  EXPECT_EQ(statement(10), (Lines{"\tMovfw BV", "\tCall sn@ze"}));
  EXPECT_EQ(statement(11), (Lines{"\tMovlw 3", "\tCall sn@ze"}));
  EXPECT_EQ(report()[0], warning(11, "Value will be truncated to 3"));
}

TEST_F(Delays, Refusals) {
  compile("16F84", {"LBL:", "DIM AR[4] AS BYTE"},
          {"DELAYMS", "DELAYUS 70000", "DELAYMS 65536", "DELAYUS LBL", "SLEEP 65536", "SNOOZE",
           "SNOOZE LBL", "SNOOZE AR"});
  // The whole report is compared, so each refused statement gives one message and does not stop
  // the ones after it. 65536 is the first count that no longer fits 16 bits.
  EXPECT_EQ(report(), (Lines{error(0, "Variable or Value is Missing"),
                             error(1, "Value too large for DELAYUS. 65535 is the maximum"),
                             error(2, "Value too large for DELAYMS. 65535 is the maximum"),
                             error(3, "LBL is an unsupported variable type/value at this position"),
                             error(4, "Value too large for SLEEP. 65535 is the maximum"),
                             error(5, "Variable or Value is Missing"),
                             error(6, "LBL is an unsupported variable type/value at this position"),
                             error(7, "Square opening bracket '[' missing")}));
}

TEST_F(Delays, SixteenBitCore) {
  compile("18F452", {"DIM BV AS BYTE"}, {"DELAYUS 2", "DELAYUS 7", "DELAYUS 100", "DELAYMS BV",
                                        "SLEEP 300", "SNOOZE 1S"});
  // Program addresses on this core count bytes, two per instruction word, so $ + 2 is the next
  // instruction and $ - 2 in the loop below is the one before. The taken branch costs 2 cycles.
  EXPECT_EQ(statement(0), (Lines{"\tBra $ + 2"}));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 2", "\tMovwf PP0", "\tDecfsz PP0,F", "\tBra $ - 2"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 100", "\tF@Call dl@us"}));
  // The last three statements are not compared as text; only the assembler checks them.
  expect_assembles("18f452");

  compile("18F452", {"DECLARE XTAL 40"}, {"DELAYUS 0", "DELAYUS 1"});
  // At 40 MHz even 0 is called, where 4 MHz leaves just a comment line.
  EXPECT_EQ(statement(0), (Lines{"\tClrw", "\tF@Call dl@us"}));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 1", "\tF@Call dl@us"}));
}

TEST_F(Delays, TwelveBitCore) {
  compile("16F505", {"DIM BV AS BYTE", "DIM WV AS WORD"},
          {"DELAYUS 7", "DELAYUS 300", "DELAYMS WV", "SLEEP BV", "SNOOZE 2S"});
  // The plain form of two code pages' (below).
  const Lines paged = statement(0);
  ASSERT_GE(paged.size(), 6u);
  // The loop starts at index 2, behind the label and the page condition.
  EXPECT_EQ(Lines(paged.begin() + 2, paged.begin() + 6), kLoop7);
  expect_assembles("16f505");

  compile("12C508", {}, {"DELAYUS 7"});
  // This device has a single code page, so the loop stands without label or condition.
  EXPECT_EQ(statement(0), kLoop7);
}

// With more than one code page the jumps of an in-line DELAYUS need the
// page bits on their page. Where they are known (here from the start code)
// the assembler keeps the plain form when no page boundary lies between;
// else a page selection whose cycle counts in the delay goes first, or
// Nops do it where a boundary lies within. After a call only the last two
// remain, the selection alone where no jump would be left after it.
TEST_F(Delays, CodePagesOfInLineJumps) {
  compile("16F505", {}, {"DELAYUS 7", "DELAYMS 1", "DELAYUS 3", "DELAYMS 1", "DELAYUS 2"});
  // The first condition asks whether the page bits from the start code still suit this place and
  // whether the four words of the loop stay on one page.
  Lines known = {"pg@lb1",
                 "\tif !((((Start@) ^ (pg@lb1)) & 0x200) != 0) && "
                 "!((((pg@lb1) ^ (pg@lb1 + 4)) & 0x200) != 0)"};
  known.insert(known.end(), kLoop7.begin(), kLoop7.end());
  for (const char* l : {"\telse", "\tif (((pg@lb1 + 1) ^ (pg@lb1 + 4)) & 0x200) != 0"}) known.push_back(l);
  // Both other forms also last 7 cycles, as the selection takes one on this core: 6 Nops + 1, or 1
  // + 3 * 2 for the jumps.
  known.insert(known.end(), 6, "\tNop");
  for (const char* l : {"\tset@page pg@lb2", "\telse", "\tset@page pg@lb2", "\tGoto $ + 1",
                        "\tGoto $ + 1", "\tGoto $ + 1", "\tendif", "\tendif", "pg@lb2"})
    known.push_back(l);
  EXPECT_EQ(statement(0), known);
  EXPECT_EQ(statement(2), (Lines{"pg@lb3", "\tif (((pg@lb3 + 1) ^ (pg@lb3 + 2)) & 0x200) != 0",
                                 "\tNop", "\tNop", "\tset@page pg@lb4", "\telse",
                                 "\tset@page pg@lb4", "\tGoto $ + 1", "\tendif", "pg@lb4"}));
  // The selection and one Nop make the 2 cycles, so there is no jump and no boundary to test.
  EXPECT_EQ(statement(4), (Lines{"pg@lb5", "\tset@page pg@lb6", "\tNop", "pg@lb6"}));
  expect_assembles("16f505");

  compile("16F877A", {}, {"DELAYMS 1", "DELAYUS 7"});
  // Here the selection takes two words and two cycles, so the tested range starts at + 2: 5 + 2 =
  // 7 with Nops, or 2 + 2 + 2 + 1 = 7 with jumps.
  EXPECT_EQ(statement(1), (Lines{"pg@lb1", "\tif (((pg@lb1 + 2) ^ (pg@lb1 + 5)) & 0x1800) != 0",
                                 "\tNop", "\tNop", "\tNop", "\tNop", "\tNop",
                                 "\tset@page pg@lb2", "\telse", "\tset@page pg@lb2",
                                 "\tGoto $ + 1", "\tGoto $ + 1", "\tNop", "\tendif", "pg@lb2"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
