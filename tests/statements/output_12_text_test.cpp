// PRINT and RSOUT on the 12-bit core: the refusals of the reduced item set
// with their messages, and the decimal items' loads and routines, each
// form of operand.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using Output12 = StatementText;

TEST_F(Output12, RefusedItemsAndTheirMessages) {
  // The 16F505's PORTB has RB0-RB5: the LCD's data go on PORTC.
  compile("16F505", {"DECLARE LCD_DTPIN PORTC.0", "DIM X AS BYTE"},
          {"PRINT DEC2 X", "PRINT HEX X", "PRINT AT 1, 1", "RSOUT CSTR X", "PRINT INVERSE 1",
           "RSOUT STR X", "PRINT REP \"a\"\\3", "RSOUT ISDEC X"});
  EXPECT_EQ(report(),
            (Lines{error(0, "Only DEC or DEC3 modifier supported with 12-bit devices"),
                   error(1, "HEX modifier not supported with 12-bit core devices"),
                   error(2, "AT modifier not supported with 12-bit core devices"),
                   error(3, "CSTR not supported with 12-bit core devices"),
                   error(4, "Invalid LCD Type for the INVERSE modifier"),
                   error(5, "STR modifier not supported with 12-bit core devices"),
                   error(6, "REP modifier not supported with 12-bit core devices"),
                   error(7, "ISDEC modifier not supported with 12-bit core devices")}));
}

TEST_F(Output12, PrintNeedsTwoPortsAndAnAlphanumericLcd) {
  compile("12C508", {}, {"PRINT \"a\""});
  EXPECT_EQ(report(), (Lines{error(0, "Not Enough Pins for an LCD on this Device")}));
  compile("16F505", {"DECLARE LCD_TYPE GRAPHIC"}, {"PRINT \"a\""});
  EXPECT_EQ(report(), (Lines{error(0, "Graphic LCD not supported with 12-bit CORE devices")}));
}

TEST_F(Output12, DecimalItemsLoadPp2ForTheirRoutine) {
  compile("16F505", {"DECLARE LCD_DTPIN PORTC.0", "DIM B AS BYTE", "DIM W AS WORD", "DIM A[3] AS WORD"},
          {"PRINT DEC 200, DEC3 200, DEC 1000, DEC3 1000", "PRINT DEC -5, @-5",
           "PRINT DEC W, DEC3 W, DEC A[1]", "RSOUT DEC -B + 1, B + 1"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 200", "\tMovwf PP2", "\tF@Call pr@dec2b", "\tMovlw 200",
                                 "\tMovwf PP2", "\tF@Call pr@dec2b", "\tMovlw 3", "\tMovwf PP2H",
                                 "\tMovlw 232", "\tMovwf PP2", "\tF@Call pr@dec", "\tMovlw 232",
                                 "\tMovwf PP2", "\tF@Call pr@dec2b"}));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 251", "\tMovwf PP2", "\tF@Call pr@dec2b", "\tMovlw 251",
                                 "\tMovwf PP2", "\tF@Call pr@dec2b"}));
  const Lines words = statement(2);
  ASSERT_GE(words.size(), 8u);
  EXPECT_EQ(Lines(words.begin(), words.begin() + 8),
            (Lines{"\tMovfw _WH", "\tMovwf PP2H", "\tMovfw _W", "\tMovwf PP2", "\tF@Call pr@dec",
                   "\tMovfw _W", "\tMovwf PP2", "\tF@Call pr@dec2b"}));
  EXPECT_EQ(words.back(), "\tF@Call pr@dec");
  // The sign applies to the whole expression, negated in PP2; the
  // expression item after it goes through PP1 and rsoutb.
  const Lines serial = statement(3);
  ASSERT_FALSE(serial.empty());
  EXPECT_NE(std::find(serial.begin(), serial.end(), "\tF@Call r@dec"), serial.end());
  EXPECT_EQ(serial.back(), "\tF@Call rsoutb");
  expect_assembles("16f505");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
