// SWAP, SET and CLEAR as the program file shows them, their refusals, CLEAR
// of all data RAM per core, and the 12- and 16-bit cores' text checked with
// gpasm. Their run-time effect is checked in gpsim by
// tests/programs/swap_set_clear.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using SwapSetClear = StatementText;

// The bytes are exchanged by a difference held in W. With AV 5 and BV 9, W becomes 9 - 5 = 4, AV
// becomes 5 + 4 = 9 and BV becomes 9 - 4 = 5. Wrapping at 256 does no harm, since the same
// difference is added and subtracted.
TEST_F(SwapSetClear, SwapWithoutATemporary) {
  compile("16F84",
          {"DIM AV AS BYTE", "DIM BV AS BYTE", "DIM WV AS WORD", "DIM DV AS DWORD",
           "DIM TV AS BIT"},
          {"SWAP AV, BV", "SWAP WV, BV", "SWAP DV, WV", "SWAP BV, TV"});
  EXPECT_EQ(statement(0), (Lines{"\tMovfw AV", "\tSubwf BV,W", "\tAddwf AV,F", "\tSubwf BV,F"}));
  // A BYTE has no high byte to give, so WVH is cleared and its old value is lost.
  EXPECT_EQ(statement(1), (Lines{"\tMovfw WV", "\tSubwf BV,W", "\tAddwf WV,F", "\tSubwf BV,F",
                                 "\tClrf WVH"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovfw DV", "\tSubwf WV,W", "\tAddwf DV,F", "\tSubwf WV,F",
                                 "\tMovfw DVH", "\tSubwf WVH,W", "\tAddwf DVH,F", "\tSubwf WVH,F",
                                 "\tClrf DVHH", "\tClrf DVHHH"}));
  // The bit is first read into W as 0 or 1, then three exclusive ORs exchange it with BV. With BV
  // 6 and the bit set, BV goes to 7, W to 6 and BV to 1; bit 0 of the old 6 is 0, so the bit is
  // cleared.
  EXPECT_EQ(statement(3), (Lines{"\tClrw", "\tBtfsc _B#VR1,0", "\tMovlw 1", "\tXorwf BV,F",
                                 "\tXorwf BV,W", "\tXorwf BV,F", "\tAndlw 1", "\tSkpnz",
                                 "\tBcf _B#VR1,0", "\tSkpz", "\tBsf _B#VR1,0"}));
}

// PV lies in bank 1 and QV in bank 2, so the two bits wait in the DC and C flags, which STATUS
// keeps reachable from every bank. QV is written first while its bank is still selected; bank 1
// then has to be selected again before PV is written.
TEST_F(SwapSetClear, SwapOfBitsInTwoBlocksSelectsTheFirstBankAgain) {
  compile("16F877A", {"DIM PV AS BYTE AT $A0", "DIM QV AS BYTE AT $110"},
          {"SWAP PV.1, QV.2"});
  EXPECT_EQ(statement(0),
            (Lines{"\tClrdc", "\tBsf STATUS,5", "ram_bank = 1", "\tBtfsc PV,1", "\tSetdc",
                   "\tClrc", "\tBcf STATUS,5", "\tBsf STATUS,6", "ram_bank = 2", "\tBtfsc QV,2",
                   "\tSetc", "\tSkpndc", "\tBsf QV,2", "\tSkpdc", "\tBcf QV,2", "\tBsf STATUS,5",
                   "\tBcf STATUS,6", "ram_bank = 1", "\tSkpnc", "\tBsf PV,1", "\tSkpc",
                   "\tBcf PV,1"}));
}

TEST_F(SwapSetClear, SetAndClearEveryKind) {
  compile("16F84",
          {"DIM BV AS BYTE", "DIM WV AS WORD", "DIM DV AS DWORD", "DIM TV AS BIT",
           "DIM AR[4] AS BYTE"},
          {"SET BV", "SET WV", "SET DV", "SET TV", "CLEAR DV", "CLEAR 40", "SET AR[1]"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 255", "\tMovwf BV"}));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 255", "\tMovwf WVH", "\tMovwf WV"}));
  // The largest signed DWORD.
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 127", "\tMovwf DVHHH", "\tMovlw 255", "\tMovwf DVHH",
                                 "\tMovwf DVH", "\tMovwf DV"}));
  EXPECT_EQ(statement(3), (Lines{"\tBsf _B#VR1,0"}));
  EXPECT_EQ(statement(4), (Lines{"\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tClrf DV"}));
  // A bare number is taken as a register address.
  EXPECT_EQ(statement(5), (Lines{"\tClrf 40"}));
  // Only the parking of the value in PP0 is compared; the indexed store after it is left open. The
  // size assertion keeps the iterator range valid.
  const Lines element = statement(6);
  ASSERT_GE(element.size(), 2u);
  EXPECT_EQ(Lines(element.begin(), element.begin() + 2), (Lines{"\tMovlw 255", "\tMovwf PP0"}));
}

// Each call clears a run given by start and length: 32 with 96 covers $20 to $7F, and 160 with 80
// covers $A0 to $EF. The starts 16 and 144 are the low bytes of $110 and $190, which is why those
// runs go to cl@rh.
TEST_F(SwapSetClear, ClearAloneZeroesEveryRamBank) {
  compile("16F877A", {}, {"CLEAR"});
  EXPECT_EQ(statement(0),
            (Lines{"\tMovlw 32", "\tMovwf FSR", "\tMovlw 96", "\tF@Call cl@r",
                   "\tMovlw 160", "\tMovwf FSR", "\tMovlw 80", "\tF@Call cl@r",
                   "\tMovlw 16", "\tMovwf FSR", "\tMovlw 96", "\tF@Call cl@rh",
                   "\tMovlw 144", "\tMovwf FSR", "\tMovlw 96", "\tF@Call cl@rh"}));
  compile("16F84", {}, {"CLEAR"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 12", "\tMovwf FSR", "\tMovlw 68", "\tCall cl@r"}));
  compile("16F505", {}, {"CLEAR"});
  // Here the start address travels in W with no length; the starts are 32 apart, one for each
  // bank.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 16", "\tF@Call cl@r", "\tMovlw 48", "\tF@Call cl@r",
                                 "\tMovlw 80", "\tF@Call cl@r", "\tMovlw 112",
                                 "\tF@Call cl@r"}));
  expect_assembles("16f505");
  compile("18F452", {}, {"CLEAR"});
  // The loop clears downwards until FSR0 reaches zero, so address 0 needs the final Clrf. Code
  // addresses count bytes on this core: $ - 6 goes back three one-word instructions, to the Clrf
  // POSTDEC0.
  const Lines sixteen = statement(0);
  ASSERT_GE(sixteen.size(), 5u);
  EXPECT_EQ(Lines(sixteen.end() - 5, sixteen.end()),
            (Lines{"\tClrf POSTDEC0", "\tMovfw FSR0L", "\tIorwf FSR0H,W", "\tBnz $ - 6",
                   "\tClrf INDF0"}));
  expect_assembles("18f452");
}

// SET without an operand is an error, although CLEAR alone is valid. An array needs an index here,
// so plain AR is refused by name.
TEST_F(SwapSetClear, Refusals) {
  compile("16F84", {"DIM FV AS FLOAT", "DIM BV AS BYTE", "DIM AR[4] AS BYTE", "LBL:"},
          {"SWAP FV, BV", "SWAP BV", "SWAP BV, AR", "SET", "CLEAR LBL"});
  EXPECT_EQ(report(),
            (Lines{error(0, "FLOAT is an unsupported variable type/value at this position"),
                   error(1, "Comma missing, or command terminated incorrectly"),
                   error(2, "AR is an unsupported variable type/value at this position"),
                   error(3, "Variable or Value is Missing"),
                   error(4, "LBL is an unsupported variable type/value at this position")}));
}

// No text is compared; the test only requires that gpasm accepts what these operand mixes produce.
TEST_F(SwapSetClear, SixteenBitCore) {
  compile("18F452", {"DIM AV AS BYTE", "DIM WV AS WORD", "DIM TV AS BIT", "DIM UV AS BIT"},
          {"SWAP AV, WV", "SWAP TV, UV", "SET WV", "CLEAR TV"});
  expect_assembles("18f452");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
