// Hardware statements on families whose registers, bits and pins differ
// from the parts the routines were first written for: the library writes
// what the part has, and a default pin the part lacks is refused at the
// statement's line.
#include <gtest/gtest.h>

#include "state/compile_state.h"
#include "statements/statement_text_fixture.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;

class DeviceFamilyText : public statement_test::StatementText {
 protected:
  std::string library() const { return testing_support::Read_File(dir / "PROG.KVL"); }
  bool assembled() const { return ctx->drv.Assembler_Result && ctx->drv.Error_Count == 0; }
};

struct Refusal {
  const char* device;
  Lines declarations;
  const char* line;
  const char* message;
};

TEST_F(DeviceFamilyText, DefaultPinsThePartLacksAreRefusedAtTheLine) {
  const char* lcd = "LCD pins not on this Device. Declare LCD_DTPIN, LCD_RSPIN and LCD_ENPIN";
  const char* keypad = "Not Enough pins for a KEYPAD on this device";
  const Lines byte = {"DIM B AS BYTE"};
  const Refusal cases[] = {
      // PORTA stands in for PORTB: RA6 and RA7 are not there.
      {"16F676", {}, "PRINT \"A\"", lcd},
      {"16F684", {}, "CLS", lcd},
      {"16F688", {}, "CURSOR 1, 1", lcd},
      // PORTB has RB4-RB7 only: RS and EN (RB3, RB2) and the keypad rows.
      {"16F690", {}, "PRINT \"A\"", lcd},
      {"16F690", byte, "B = INKEY", keypad},
      {"16F676", byte, "B = INKEY", keypad},
      // Declared on a port without all eight pins.
      {"16F877A", {"DECLARE KEYPAD_PORT PORTA", "DIM B AS BYTE"}, "B = INKEY", keypad},
      {"16F877A", {"DECLARE LCD_DTPIN PORTE.4"}, "PRINT \"A\"", lcd},
      // An MSSP whose pins the description cannot name: no PORTC.
      {"PS500", byte, "HBUSOUT $A0, [B]", "The I2C pins of this Device's MSSP are not known"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + ": " + c.line);
    compile(c.device, c.declarations, {c.line});
    ASSERT_FALSE(report().empty());
    EXPECT_EQ(report().front(), error(0, c.message));
  }
}

TEST_F(DeviceFamilyText, LcdOnPinsThePartHas) {
  compile("16F676",
          {"DECLARE LCD_DTPIN PORTC.0", "DECLARE LCD_RSPIN PORTC.4", "DECLARE LCD_ENPIN PORTC.5"},
          {"PRINT \"A\"", "CLS"});
  EXPECT_TRUE(assembled()) << testing::PrintToString(report());
}

struct Names {
  const char* device;
  Lines statements;
  Lines written;      // in the library file
  Lines not_written;
};

TEST_F(DeviceFamilyText, RoutinesWriteTheNamesThePartHas) {
  const Lines byte = {"DIM B AS BYTE", "DIM W AS WORD", "GOTO over", "TBL:", "CDATA \"ok\", 0",
                      "over:"};
  const Names cases[] = {
      // Data EEPROM but no EEPGD: EECON1 reaches data memory alone.
      {"16F677", {"EWRITE 0, [B]", "B = EREAD 0"}, {}, {"EEPGD"}},
      // Table reads with EECON1 cleared: no EEPGD on the J parts or the
      // 18F2450.
      {"18F25J10", {"W = CREAD TBL", "RSOUT CSTR TBL"}, {"TBLRD"}, {"EEPGD"}},
      {"18F2450", {"DATA 1, 2", "READ B", "W = CREAD TBL"}, {"TBLRD"}, {"EEPGD"}},
      // Two EUSARTs: the first one's flags.
      {"18F66J94", {"HSEROUT [B]", "B = HRSIN"}, {",TX1IF", ",RC1IF"}, {",TXIF", ",RCIF"}},
      {"18F67J60", {"HSEROUT [B]", "B = HRSIN"}, {",TX1IF", ",RCIF"}, {",TXIF"}},
      // The MSSP's I2C pins are on PORTB.
      {"16C717", {"HBUSOUT $A0, [B]", "B = HBUSIN $A0, 0"}, {"PORTB,2", "PORTB,4"}, {"PORTC"}},
      // No PORTA: the software bus defaults to GPIO.0 and GPIO.1.
      {"12F675", {"BUSOUT $A0, [B]"}, {"SDA_PORT = GPIO", "SCL_PORT = GPIO"}, {"PORTA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    compile(c.device, byte, c.statements);
    EXPECT_TRUE(assembled()) << testing::PrintToString(report());
    const std::string text = library();
    for (const auto& w : c.written) EXPECT_NE(text.find(w), std::string::npos) << w;
    for (const auto& w : c.not_written) EXPECT_EQ(text.find(w), std::string::npos) << w;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
