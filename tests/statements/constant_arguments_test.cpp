// A constant argument past the 16 bits of a routine's registers is refused
// at its line, whatever the statement: written out, named, floating or
// folded from an expression. An assignment still loads such a constant,
// with a warning, whether written out or folded.
#include <gtest/gtest.h>

#include <string>

#include "statements/statement_text_fixture.h"

namespace {

using statement_test::Lines;
using statement_test::StatementText;

using ConstantArguments = StatementText;

std::string too_large(const std::string& statement) {
  return "Value too large for " + statement + ". 65535 is the maximum";
}

TEST_F(ConstantArguments, PastSixteenBitsIsRefusedAtTheLine) {
  const Lines statements = {"PULSOUT PORTB.0, 70000",
                            "PULSOUT PORTB.0, BIG",
                            "PULSOUT PORTB.0, 70000.0",
                            "PULSOUT PORTB.0, 65535 + 1",
                            "COUNT PORTB.0, 70000, WV",
                            "SERVO PORTB.0, 70000",
                            "PWM PORTB.0, 100, 70000",
                            "FREQOUT PORTB.0, 70000, 1000",
                            "FREQOUT PORTB.0, 100, 70000",
                            "HPWM 1, 128, 70000",
                            "DTMFOUT PORTB.0, 70000, [1]",
                            "DTMFOUT PORTB.0, 100, 70000, [1]",
                            "DELAYMS 70000 + 1",
                            "PULSOUT PORTB.0, 65535",
                            // A negative constant loads its two's complement.
                            "PULSOUT PORTB.0, NEG",
                            "PULSOUT PORTB.0, 0 - 40",
                            "PULSOUT PORTB.0, -40"};
  const std::string words[] = {"PULSOUT", "PULSOUT", "PULSOUT", "PULSOUT", "COUNT",
                               "SERVO",   "PWM",     "FREQOUT", "FREQOUT", "HPWM",
                               "DTMFOUT", "DTMFOUT", "DELAYMS"};
  for (const char* device : {"16F877A", "18F452"}) {
    compile(device, {"DIM WV AS WORD", "SYMBOL BIG = 70000", "SYMBOL NEG = -40"}, statements);
    Lines expected;
    for (size_t i = 0; i < std::size(words); ++i) expected.push_back(error(i, too_large(words[i])));
    EXPECT_EQ(report(), expected) << device;
  }
  compile("18F452", {}, {"SOUND2 PORTB.0, PORTB.1, [1000 \\ 2000 \\ 70000]"});
  EXPECT_EQ(report(), (Lines{error(0, too_large("SOUND2"))}));
  // A value function in an assignment: no statement word to name.
  compile("16F877A", {"DIM WV AS WORD"}, {"WV = COUNT PORTB.0, 70000"});
  EXPECT_EQ(report(), (Lines{error(0, too_large("this statement"))}));
}

// The 12-bit core has no 32-bit values: a decimal item past 65535 is
// refused rather than printed modulo 65536.
TEST_F(ConstantArguments, TwelveBitNumberItems) {
  compile("16F505", {"DIM WV AS WORD"},
          {"RSOUT DEC 70000", "RSOUT @70000", "RSOUT DEC 70000 + 1", "RSOUT 70000",
           "RSOUT DEC 65535", "WV = 1 + 70000", "WV = 70000"});
  EXPECT_EQ(report(), (Lines{error(0, too_large("RSOUT")), error(1, too_large("RSOUT")),
                             error(2, too_large("RSOUT")), error(3, too_large("RSOUT")),
                             warning(5, "Value will overflow a WORD size variable"),
                             warning(6, "Value will overflow a WORD size variable")}));
}

// A constant HPWM frequency below what Timer 2 reaches at the crystal is
// refused, naming the range; one held in a variable is clamped at run time.
TEST_F(ConstantArguments, HpwmFrequencyOutOfReach) {
  struct Row {
    const char* device;
    const char* mhz;
    const char* range;
  };
  for (const Row& r : {Row{"16F877A", "20", "1221 to 5000000"},
                       Row{"16F877A", "24", "1465 to 6000000"},
                       Row{"18F452", "40", "2442 to 10000000"}}) {
    compile(r.device, {"DECLARE XTAL " + std::string(r.mhz), "DIM WV AS WORD"},
            {"HPWM 1, 128, 1000", "HPWM 1, 128, 500 + 500", "HPWM 1, 128, WV",
             "HPWM 1, 128, 2442"});
    const std::string message = "HPWM frequency of 1000 Hz is out of reach: at " +
                                std::string(r.mhz) + " MHz Timer 2 reaches " + r.range + " Hz";
    EXPECT_EQ(report(), (Lines{error(0, message), error(1, message)})) << r.device << " " << r.mhz;
  }
}

}  // namespace
