// The graphic LCD statements' lines: the row (or page) into GEN, the column
// into W (LCDWRITE: GENH, each byte in W), one call; PRINT's graphic items;
// and the refusals, each assembled or reported as the user sees it.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using GraphicLcdText = StatementText;

const Lines kGraphic = {"DECLARE LCD_TYPE 1", "DIM B AS BYTE", "DIM W AS WORD", "DIM F AS FLOAT",
                        "DIM A[4] AS BYTE"};

TEST_F(GraphicLcdText, OperandsIntoGenAndW) {
  compile("16F877A", kGraphic,
          {"PLOT 10, 20", "UNPLOT B, A[1]", "W = PIXEL 3, 5", "F = LCDREAD B + 1, 2",
           "LCDWRITE 2, 10, [1, B, 3]", "CURSOR 1, B", "CLS"});
  EXPECT_EQ(statement(0),
            (Lines{"\tMovlw 10", "\tMovwf GEN", "\tMovlw 20", "\tF@Call LCD@Plot"}));
  EXPECT_EQ(statement(1),
            (Lines{"\tMovfw _B", "\tMovwf GEN", "\tMovfw _A#1", "\tF@Call LCD@UnPlot"}));
  // The byte in W widened into a WORD.
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 3", "\tMovwf GEN", "\tMovlw 5", "\tF@Call P@xl",
                                 "\tClrf _WH", "\tMovwf _W"}));
  const Lines lcdread = statement(3);
  ASSERT_GE(lcdread.size(), 4u);
  EXPECT_NE(std::find(lcdread.begin(), lcdread.end(), "\tF@Call Glcd@g"), lcdread.end());
  EXPECT_EQ(statement(4), (Lines{"\tMovlw 2", "\tMovwf GEN", "\tMovlw 10", "\tMovwf GENH",
                                 "\tMovlw 1", "\tF@Call Glcd@p", "\tMovfw _B", "\tF@Call Glcd@p",
                                 "\tMovlw 3", "\tF@Call Glcd@p"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovlw 1", "\tMovwf GEN", "\tMovfw _B", "\tF@Call glcd_cur"}));
  EXPECT_EQ(statement(6), (Lines{"\tF@Call GLcd@Cls"}));
  EXPECT_EQ(report().size(), 2u);  // compiled, with no warning
  expect_assembles("16f877a");
}

// INVERSE, XOR and OR set their bits of GLCD_FLAG from bit 0 or a
// constant's low byte; CLS and AT load no channel mask, a number item does.
TEST_F(GraphicLcdText, PrintItems) {
  Lines declarations = kGraphic;
  declarations.insert(declarations.end(), {"DECLARE INTERNAL_FONT ON", "FONT:"});
  compile("16F877A", declarations,
          {"PRINT INVERSE 1, \"A\"", "PRINT XOR 256, OR B, XOR 300", "PRINT OR 2.5",
           "PRINT CLS, DEC B", "PRINT AT 1, 1.9, FONT 2", "PLOT 1, 1.9"});
  EXPECT_EQ(statement(0), (Lines{"\tBsf GLCD_FLAG,0", "\tMovlw 'A'", "\tF@Call Print"}));
  EXPECT_EQ(statement(1), (Lines{"\tBcf GLCD_FLAG,1", "\tBsf GLCD_FLAG,2", "\tBtfss _B,0",
                                 "\tBcf GLCD_FLAG,2", "\tBsf GLCD_FLAG,1"}));
  EXPECT_EQ(statement(2), (Lines{"\tBsf GLCD_FLAG,2"}));
  EXPECT_EQ(statement(3), (Lines{"\tF@Call GLCD@CLS", "\tMovlw 128", "\tMovwf BPFH",
                                 "\tMovfw _B", "\tF@Call out@decb"}));
  // AT takes a floating constant's integer part without a warning.
  EXPECT_EQ(statement(4), (Lines{"\tMovlw 1", "\tMovwf GEN", "\tMovlw 1", "\tF@Call GLCD_Cur",
                                 "\tMovlw 2", "\tMovwf GLCD_FONT"}));
  const Lines r = report();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(Lines(r.begin(), r.begin() + 3),
            (Lines{warning(1, "Values larger than 1 will be treated as 1"),
                   warning(2, "Values larger than 1 will be treated as 1"),
                   warning(5, "Value will be truncated to 1")}));
  EXPECT_EQ(r.back(), "\tTHERE ARE WARNINGS!");  // compiled and assembled
}

TEST_F(GraphicLcdText, ControlPinsMovedToAPortTheDeviceHas) {
  compile("16F84",
          {"DECLARE LCD_TYPE 1", "DECLARE LCD_RWPIN PORTA.0", "DECLARE LCD_CS1PIN PORTA.1",
           "DECLARE LCD_CS2PIN PORTA.2"},
          {"PLOT 1, 2", "CLS", "PRINT \"A\""});
  EXPECT_EQ(report().size(), 2u);  // compiled and assembled, with no warning
}

struct Refusal {
  const char* device;
  Lines declarations;
  const char* line;
  const char* message;
};

TEST_F(GraphicLcdText, Refusals) {
  const Lines glcd = {"DECLARE LCD_TYPE 1", "DIM B AS BYTE"};
  const Lines plain = {"DIM B AS BYTE"};
  const Refusal cases[] = {
      {"16F877A", plain, "PLOT 1, 2", "Graphic LCD not Declared"},
      {"16F877A", plain, "B = LCDREAD 1, 2", "Graphic LCD not Declared"},
      {"12F675", glcd, "B = PIXEL 1, 2", "Not Enough Pins for an LCD on this Device"},
      // The default control pins lie on PORTE, which the 16F84 lacks.
      {"16F84", glcd, "PLOT 1, 2", "Invalid Port for this device"},
      {"16F84", glcd, "CLS", "Invalid Port for this device"},
      {"16F84", glcd, "PRINT \"A\"", "Invalid Port for this device"},
      {"16F84", glcd, "CURSOR 1, 2", "Invalid Port for this device"},
      {"16F84", glcd, "B = LCDREAD 1, 2", "Invalid Port for this device"},
      {"12C508", glcd, "B = PIXEL 1, 2", "PIXEL not supported with 12-bit core devices"},
      {"12C508", glcd, "B = LCDREAD 1, 2", "LCDREAD not supported with 12-bit core devices"},
      {"16F877A", glcd, "LCDWRITE 0, 0, [1, 2", "Square closing bracket ']' missing"},
      {"16F877A", glcd, "PRINT \"AB", "'PRINT' Character String End Quote Missing"},
      {"16F877A", plain, "RSOUT \"AB", "'RSOUT' Character String End Quote Missing"},
      {"16F877A", glcd, "PLOT here, 2", "HERE is an unsupported variable type/value at this position"},
      {"16F877A", glcd, "PRINT INVERSE here",
       "HERE is an unsupported variable type/value at this position"},
      {"16F877A", {"DECLARE LCD_TYPE 1", "DECLARE INTERNAL_FONT ON", "DIM B AS BYTE"},
       "PRINT \"A\"", "Graphic LCD's internal font table not defined with the name 'FONT' "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Lines declarations = c.declarations;
    declarations.push_back("here:");
    compile(c.device, declarations, {c.line});
    ASSERT_FALSE(report().empty());
    EXPECT_EQ(report().front(), error(0, c.message));
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
