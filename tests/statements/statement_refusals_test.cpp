// Statements a core or device cannot build are refused at their BASIC
// line with the compiler's own message, never left to the assembler.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using StatementRefusals = StatementText;

// "TRIS = value" is no assignment; the 16-bit core has no TRIS at all. The
// message names the registers the program assigns instead.
TEST_F(StatementRefusals, TrisNamesTheDirectionRegisters) {
  struct Row {
    const char* device;
    const char* registers;
  };
  for (const Row& r : {Row{"16F505", "TRISB, TRISC"}, Row{"12F509", "TRISIO"},
                       Row{"16F84", "TRISA, TRISB"}}) {
    compile(r.device, {}, {"TRIS = %11011111"});
    EXPECT_EQ(report(), (Lines{error(0, std::string("TRIS is an instruction, not a register: "
                                                    "assign the direction register (") +
                                            r.registers + ") instead")}))
        << r.device;
  }
  compile("18F452", {}, {"TRIS PORTB", "TRIS = 0"});
  const std::string on_16 =
      "TRIS instruction not available on 16-bit core devices: assign the direction register "
      "(TRISA, TRISB, TRISC, TRISD, TRISE) instead";
  EXPECT_EQ(report(), (Lines{error(0, on_16), error(1, on_16)}));
}

TEST_F(StatementRefusals, TwelveBitCoreLacksAdinAndGraphicCls) {
  compile("16F506", {"DIM BV AS BYTE"}, {"BV = ADIN 0", "ADIN 0, BV"});
  EXPECT_EQ(report(), (Lines{error(0, "ADIN command not available on 12-bit core devices"),
                             error(1, "ADIN command not available on 12-bit core devices")}));
  compile("16F505", {"DECLARE LCD_TYPE GRAPHIC"}, {"CLS"});
  EXPECT_EQ(report(), (Lines{error(0, "CLS not supported with 12-bit core devices")}));
}

// COUNT's counting loop makes a millisecond in a byte of passes up to
// 20 MHz; at 24 MHz it would need 300: COUNT is refused at its line, as
// the statements the delays time are.
TEST_F(StatementRefusals, CrystalTheCountRoutineLacks) {
  const std::string count = "Crystal Frequency of 24MHz not supported by the COUNT routine, which ";
  compile("16F505", {"DECLARE XTAL 24", "DIM BV AS BYTE"}, {"COUNT PORTB.0, 10, BV", "DELAYMS 10"});
  EXPECT_EQ(report(), (Lines{error(0, count + "COUNT needs"),
                             error(1, "Crystal Frequency of 24MHz not supported by the DELAYUS "
                                      "and DELAYMS routines, which DELAYMS needs")}));
  compile("16F505", {"DECLARE XTAL 24", "DIM BV AS BYTE"}, {"BV = COUNT PORTB.1, 10"});
  EXPECT_EQ(report(), (Lines{error(0, count + "this statement needs")}));
  compile("16F505", {"DECLARE XTAL 20", "DIM BV AS BYTE"}, {"COUNT PORTB.0, 10, BV"});
  EXPECT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
}

// The library's pin routines step from a port to its TRIS register by one
// rule for the part (14-bit: FSR bit 7, without IRP). A port bit whose
// TRIS register that misses is refused at its line: the 16C924's PORTF and
// PORTG lie past $FF, the 16F946's TRISF and TRISG lie below their ports.
// Each part's other ports compile, and so do the 18F97J94's PORTK and
// PORTL, whose TRIS registers lie two above them (the step skips bit 4
// there).
TEST_F(StatementRefusals, PinsWhoseTrisThePinRoutinesMiss) {
  const Lines statements = {"PULSOUT {}.0, 10",          "PULSIN {}.1, 1, WV",
                            "BUTTON {}.2, 0, 1, 2, BV, 1, HELD", "SOUND {}.3, [60, 10]",
                            "FREQOUT {}.4, 10, 1000",    "SEROUT {}.5, 84, [BV]",
                            "SHOUT {}.6, {}.7, 0, [BV]", "OWRITE {}.0, 1, [BV]",
                            "PWM {}.1, 100, 10",         "HELD:"};
  auto with = [&](const std::string& port) {
    Lines out;
    for (std::string l : statements) {
      for (size_t at; (at = l.find("{}")) != std::string::npos;) l.replace(at, 2, port);
      out.push_back(l);
    }
    return out;
  };
  struct Row {
    const char* device;
    const char* port;
    bool refused;
  };
  for (const Row& r : {Row{"16C924", "PORTF", true}, Row{"16C924", "PORTG", true},
                       Row{"16F946", "PORTF", true}, Row{"16F946", "PORTG", true},
                       Row{"16C924", "PORTE", false}, Row{"16F946", "PORTB", false},
                       Row{"18F97J94", "PORTK", false}, Row{"18F97J94", "PORTL", false},
                       Row{"18F97J94", "PORTJ", false}}) {
    SCOPED_TRACE(std::string(r.device) + " " + r.port);
    compile(r.device, {"DIM BV AS BYTE", "DIM WV AS WORD"}, with(r.port));
    if (!r.refused) {
      EXPECT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
      continue;
    }
    const std::string refused = std::string("The library's pin routines do not reach the TRIS "
                                            "register of ") + r.port + " on this Device";
    Lines want;
    for (size_t i = 0; i + 1 < statements.size(); ++i) want.push_back(error(i, refused));
    EXPECT_EQ(report(), want);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
