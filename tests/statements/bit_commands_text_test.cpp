// ROL, ROR, SETBIT, CLEARBIT, LOADBIT and GETBIT as the program file shows
// them: byte order, the mask and shift loops with relative jumps or local
// labels, the refusals, and the 12- and 16-bit cores' text checked with
// gpasm. Their run-time effect is checked in gpsim by tests/programs/bits.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using BitCommands = StatementText;

const Lines kDeclarations = {"DIM BV AS BYTE", "DIM WV AS WORD", "DIM DV AS DWORD",
                             "DIM IV AS BYTE", "DIM FV AS FLOAT", "DIM TV AS BIT",
                             "DIM AR[4] AS BYTE"};

// The carry links the bytes of a wide variable, so ROL must start at the low byte and ROR at the
// high one. A second operand sets or clears the carry first, which decides the bit shifted in.
TEST_F(BitCommands, RotationsAndTheirCarry) {
  compile("16F84", kDeclarations,
          {"ROL WV", "ROR DV", "ROL BV, SET", "ROR BV, 0", "ROL BV, 5", "ROL WV, TV"});
  EXPECT_EQ(statement(0), (Lines{"\tRlf WV,F", "\tRlf WVH,F"}));
  EXPECT_EQ(statement(1), (Lines{"\tRrf DVHHH,F", "\tRrf DVHH,F", "\tRrf DVH,F", "\tRrf DV,F"}));
  EXPECT_EQ(statement(2), (Lines{"\tSetc", "\tRlf BV,F"}));
  EXPECT_EQ(statement(3), (Lines{"\tClrc", "\tRrf BV,F"}));
  EXPECT_EQ(statement(4), (Lines{"\tSetc", "\tRlf BV,F"}));
  // Only the rotation at the end is compared; how TV gets into the carry is left open. The size
  // check keeps end() - 2 inside the list.
  const Lines with_bit = statement(5);
  ASSERT_GE(with_bit.size(), 2u);
  EXPECT_EQ(Lines(with_bit.end() - 2, with_bit.end()), (Lines{"\tRlf WV,F", "\tRlf WVH,F"}));
}

TEST_F(BitCommands, ConstantBitNumbersNeedNoLoop) {
  // The bit number divided by 8 picks the byte and the remainder the bit: 20 = 2 * 8 + 4 is bit 4
  // of DVHH, 9 = 8 + 1 is bit 1 of WVH.
  compile("16F84", kDeclarations,
          {"SETBIT DV, 20", "CLEARBIT WV, 9", "LOADBIT WV, 12, 1", "LOADBIT BV, 0, TV"});
  EXPECT_EQ(statement(0), (Lines{"\tBsf DVHH,4"}));
  EXPECT_EQ(statement(1), (Lines{"\tBcf WVH,1"}));
  EXPECT_EQ(statement(2), (Lines{"\tBsf WVH,4"}));
  // The bit is set first, and Btfss skips the Bcf when TV is 1, so with TV at 0 the bit is 1 for a
  // moment before it is cleared.
  EXPECT_EQ(statement(3), (Lines{"\tBsf BV,0", "\tBtfss _B#VR1,0", "\tBcf BV,0"}));
}

TEST_F(BitCommands, MaskAndShiftLoopsOnOneCodePage) {
  compile("16F84", kDeclarations, {"SETBIT WV, IV", "CLEARBIT BV, IV"});
  // Setc supplies the single 1 that the rotations carry into a cleared mask. With IV = 9 the count
  // is 10: the ninth round moves the 1 into bit 0 of PP0H, the tenth into bit 1, which is bit 9 of
  // the word. Without the increment, IV = 0 would wrap the counter and run 256 rounds.
  EXPECT_EQ(statement(0),
            (Lines{"\tMovfw IV", "\tMovwf GEN", "\tClrf PP0", "\tClrf PP0H", "\tIncf GEN,F",
                   "\tSetc", "\tRlf PP0,F", "\tRlf PP0H,F", "\tDecfsz GEN,F", "\tGoto $ - 3",
                   "\tMovfw PP0H", "\tIorwf WVH,F", "\tMovfw PP0", "\tIorwf WV,F"}));
  // CLEARBIT builds the same mask and inverts it: IV = 3 gives 8, then 8 xor 255 = 247, which
  // clears bit 3 alone. With one byte to rotate, the jump back is one instruction shorter.
  EXPECT_EQ(statement(1),
            (Lines{"\tMovfw IV", "\tMovwf GEN", "\tClrf PP0", "\tIncf GEN,F", "\tSetc",
                   "\tRlf PP0,F", "\tDecfsz GEN,F", "\tGoto $ - 2", "\tMovfw PP0",
                   "\tXorlw 255", "\tAndwf BV,F"}));
}

TEST_F(BitCommands, GetbitInAnExpression) {
  compile("16F84", {"DIM DV AS DWORD", "DIM IV AS BYTE", "DIM RV AS BYTE", "DIM WV AS WORD"},
          {"RV = 0 + GETBIT(DV, IV)", "RV = 0 + GETBIT(DV, 3 + 0)", "RV = 0 + GETBIT(WV, 9)"});
  const Lines loop = {"\tMovfw DVHHH", "\tMovwf PP0HHH", "\tMovfw DVHH", "\tMovwf PP0HH",
                      "\tMovfw DVH",   "\tMovwf PP0H",   "\tMovfw DV",   "\tMovwf PP0"};
  // Each round moves the lowest bit of the copy into the carry, so bit n is there after n + 1
  // rounds. W is then loaded with 1 and cleared again if the carry is 0. Working on the PP0 copy
  // leaves DV unchanged.
  const Lines shift = {"\tRrf PP0HHH,F", "\tRrf PP0HH,F", "\tRrf PP0H,F",  "\tRrf PP0,F",
                       "\tDecfsz GEN,F", "\tGoto $ - 5",  "\tMovlw 1",      "\tBtfss STATUS,0",
                       "\tClrw",         "\tMovwf KVL@VAR0"};
  Lines run_time = loop;
  for (const auto& l : Lines{"\tMovfw IV", "\tMovwf GEN", "\tIncf GEN,F"}) run_time.push_back(l);
  for (const auto& l : shift) run_time.push_back(l);
  // Only the start of the statement is compared; the addition and the store into RV that follow
  // are not pinned.
  const Lines got = statement(0);
  ASSERT_GE(got.size(), run_time.size());
  EXPECT_EQ(Lines(got.begin(), got.begin() + long(run_time.size())), run_time);
  // An expression of constants: counted from 4, no increment.
  Lines constant = loop;
  for (const auto& l : Lines{"\tMovlw 4", "\tMovwf GEN"}) constant.push_back(l);
  for (const auto& l : shift) constant.push_back(l);
  const Lines got_constant = statement(1);
  ASSERT_GE(got_constant.size(), constant.size());
  EXPECT_EQ(Lines(got_constant.begin(), got_constant.begin() + long(constant.size())), constant);
  const Lines direct = statement(2);
  ASSERT_GE(direct.size(), 3u);
  // Bit 9 is known at compile time, so no copy or loop is needed: W starts at 0 and becomes 1 only
  // if bit 1 of WVH is set.
  EXPECT_EQ(Lines(direct.begin(), direct.begin() + 3),
            (Lines{"\tClrw", "\tBtfsc WVH,1", "\tMovlw 1"}));
}

TEST_F(BitCommands, LocalLabelsOnSeveralCodePages) {
  compile("16F877A", kDeclarations, {"SETBIT BV, IV", "SETBIT BV, IV"});
  // A skip passes over one instruction, so set@page cannot stand between the test and its Goto.
  // Decf therefore leaves its result in the zero flag, STATUS bit 2, which is tested after the
  // page is set.
  EXPECT_EQ(statement(0),
            (Lines{"\tMovfw IV", "\tMovwf GEN", "\tClrf PP0", "\tIncf GEN,F", "\tSetc", "P@LB1",
                   "\tRlf PP0,F", "\tDecf GEN,F", "\tset@page P@LB1", "\tBtfss STATUS,2",
                   "\tGoto P@LB1", "\tMovfw PP0", "\tIorwf BV,F"}));
  const Lines second = statement(1);
  ASSERT_GE(second.size(), 6u);
  // Index 5 is the label's place in the loop; a second P@LB1 would define the same label twice.
  EXPECT_EQ(second[5], "P@LB2");
}

TEST_F(BitCommands, Refusals) {
  compile("16F84", kDeclarations,
          {"SETBIT TV, 1", "CLEARBIT FV, 1", "LOADBIT 5, 1, 1", "ROL AR", "ROR BV + 1",
           "SETBIT BV + 1, 2", "SETBIT BV, 8", "LOADBIT BV, 1, FV", "SETBIT BV", "ROL"});
  EXPECT_EQ(report(),
            (Lines{error(0, "'TV' is an unsupported variable type for SETBIT"),
                   error(1, "'FV' is an unsupported variable type for CLEARBIT"),
                   error(2, "'5' is an unsupported variable type for LOADBIT"),
                   error(3, "'AR' is an unsupported variable type for ROL"),
                   error(4, "Expressions not supported with ROL/ROR"),
                   error(5, "Expressions not supported at this position"),
                   error(6, "Bit value too large for variable BV"),
                   error(7, "'FV' is an unsupported variable type for LOADBIT"),
                   error(8, "Comma missing, or command terminated incorrectly"),
                   error(9, "Variable or Value is Missing")}));
}

TEST_F(BitCommands, SixteenBitCoreCountsInW) {
  compile("18F452", kDeclarations, {"SETBIT WV, IV", "ROL DV, CLEAR", "CLEARBIT BV, 3"});
  // The loop leaves W alone, so WREG can be the counter and GEN is not used. Program addresses
  // count bytes on this core: $ - 6 goes back three instructions, to the first Rlf.
  EXPECT_EQ(statement(0),
            (Lines{"\tMovfw IV", "\tClrf PP0", "\tClrf PP0H", "\tIncf WREG,F", "\tSetc",
                   "\tRlf PP0,F", "\tRlf PP0H,F", "\tDecfsz WREG,F", "\tBra $ - 6",
                   "\tMovfw PP0H", "\tIorwf WVH,F", "\tMovfw PP0", "\tIorwf WV,F"}));
  expect_assembles("18f452");
}

TEST_F(BitCommands, TwelveBitCore) {
  compile("16F505", {"DIM BV AS BYTE", "DIM WV AS WORD", "DIM IV AS BYTE"},
          {"SETBIT WV, IV", "ROL BV, SET", "LOADBIT WV, 14, BV", "CLEARBIT BV, IV"});
  // The carry is bit 0 of STATUS, set here directly. The other statements are checked only by
  // assembling the program.
  EXPECT_EQ(statement(1), (Lines{"\tBsf STATUS,0", "\tRlf BV,F"}));
  expect_assembles("16f505");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
