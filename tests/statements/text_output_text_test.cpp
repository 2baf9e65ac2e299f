// The output statements' lines on the 12- and 16-bit cores, whose libraries
// are not written yet: CLS as a command and a delay, AT of the USART
// statements through Rsout on the 12-bit core, STR through one call on the
// 16-bit core wherever the array lies, and SEROUT's pin descriptors with
// their high address bytes; each program assembled with gpasm.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using TextOutput = StatementText;

TEST_F(TextOutput, TwelveBitClsAndAtThroughRsout) {
  // The 16F505's PORTB has RB0-RB5: the LCD's data go on PORTC.
  compile("16F505", {"DECLARE ONBOARD_UART 1", "DECLARE LCD_DTPIN PORTC.0", "DIM B AS BYTE"},
          {"CLS", "HSEROUT [AT 2, 5, \"ab\", B]", "HRSOUT AT 1, 1"});
  // The clear command, then 117 * 256 + 48 microseconds for the display.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 254", "\tF@Call Print", "\tMovlw 1", "\tF@Call Print",
                                 "\tMovlw 117", "\tMovwf PP0H", "\tMovlw 48", "\tF@Call Dlus@w"}));
  EXPECT_EQ(statement(1),
            (Lines{"\tMovlw 4", "\tMovwf BPFH", "\tMovlw 254", "\tF@Call Rsout", "\tMovlw 196",
                   "\tF@Call Rsout", "\tMovlw 'a'", "\tF@Call HRsout", "\tMovlw 'b'",
                   "\tF@Call HRsout", "\tMovfw _B", "\tF@Call HRsout"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 4", "\tMovwf BPFH", "\tMovlw 254", "\tF@Call Rsout",
                                 "\tMovlw 128", "\tF@Call Rsout"}));
  expect_assembles("16f505");
}

TEST_F(TextOutput, SixteenBitStrAndSeroutPins) {
  compile("18F452", {"DIM A[8] AS BYTE AT $1FC", "DIM B AS BYTE"},
          {"PRINT STR A, STR A\\3", "SEROUT PORTB.1\\PORTC.2, 84, [B]", "SEROUT B, 84, [B]"});
  // The array runs from bank 1 into bank 2: still one call, FSR0 reaches it.
  EXPECT_EQ(statement(0),
            (Lines{"\tMovlw 128", "\tMovwf BPFH", "\tMovlw 8", "\tMovwf GEN4", "\tMovlw 1",
                   "\tMovwf PP2H", "\tMovlw 252", "\tF@Call sb@strout", "\tMovlw 3",
                   "\tMovwf GEN4", "\tMovlw 1", "\tMovwf PP2H", "\tMovlw 252",
                   "\tF@Call sb@strout"}));
  // Port address, its high byte, mask.
  EXPECT_EQ(statement(1),
            (Lines{"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw high (PORTB)", "\tMovwf GENL",
                   "\tMovlw 2", "\tMovwf GENH", "\tMovlw PORTC", "\tMovwf GEN2",
                   "\tMovlw high (PORTC)", "\tMovwf GEN2L", "\tMovlw 4", "\tMovwf GEN2H",
                   "\tClrf PP5H", "\tMovlw 84", "\tMovwf PP5", "\tClrf GEN3H", "\tClrf GEN3",
                   "\tMovlw 16", "\tMovwf BPFH", "\tMovfw _B", "\tF@Call sro@f"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovfw _B", "\tF@Call p@gen", "\tClrf PP5H", "\tMovlw 84",
                                 "\tMovwf PP5", "\tClrf GEN3H", "\tClrf GEN3", "\tMovlw 32",
                                 "\tMovwf BPFH", "\tMovfw _B", "\tF@Call Serout"}));
  expect_assembles("18f452");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
