// A constant argument past the 16 bits of a routine's registers is refused
// at its line, whatever the statement: written out, named, floating or
// folded from an expression. An assignment still loads such a constant,
// with a warning, whether written out or folded.
#include <gtest/gtest.h>

#include <string>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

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

// Every statement that takes a constant, in every form the value may be
// written in, refuses one past 16 bits at its line: the value checked is
// the one the statement would load.
TEST_F(ConstantArguments, EveryWrittenFormOfEveryStatement) {
  struct Row {
    const char* statement;  // "{}" stands for the value
    const char* word;       // named by the message
    bool any_form;          // else only a literal, a SYMBOL name or a negative literal
  };
  const Row rows[] = {
      {"DELAYMS {}", "DELAYMS", true},
      {"DELAYUS {}", "DELAYUS", true},
      {"PAUSE {}", "PAUSE", true},
      {"PAUSEUS {}", "PAUSEUS", true},
      {"PULSOUT PORTB.0, {}", "PULSOUT", true},
      {"COUNT PORTB.0, {}, WV", "COUNT", true},
      {"SERVO PORTB.0, {}", "SERVO", true},
      {"PWM PORTB.0, 100, {}", "PWM", true},
      {"FREQOUT PORTB.0, {}, 1000", "FREQOUT", true},
      {"HPWM 1, 128, {}", "HPWM", true},
      {"DTMFOUT PORTB.0, {}, [1]", "DTMFOUT", true},
      {"SEED {}", "SEED", true},
      {"POKE 40, {}", "POKE", true},
      {"CWRITE {}, [1]", "CWRITE", true},
      {"WV = LREAD {}", "this statement", true},
      {"WV = CREAD {}", "this statement", true},
      {"POKE {}, 1", "POKE", false},
      {"BV = PEEK {}", "this statement", false},
      {"HSEROUT [STR BA\\{}]", "HSEROUT", false},
      {"RSOUT STR BA\\{}", "RSOUT", false},
  };
  struct Form {
    const char* text;
    bool literal_like;
  };
  const Form forms[] = {{"70000", true},      {"(70000)", false}, {"BIG", true},
                        {"70000 + 0", false}, {"70000.0", false}, {"-70000", true},
                        {"(35000 + 35000)", false}};
  // A compile for each statement: a report records so many errors only.
  for (const char* device : {"16F877A", "18F452"})
    for (const Row& r : rows) {
      Lines statements;
      for (const Form& f : forms) {
        if (!r.any_form && !f.literal_like) continue;
        std::string line = r.statement;
        line.replace(line.find("{}"), 2, f.text);
        statements.push_back(line);
      }
      compile(device,
              {"DIM WV AS WORD", "DIM BV AS BYTE", "DIM BA[8] AS BYTE", "SYMBOL BIG = 70000"},
              statements);
      Lines expected;
      for (size_t i = 0; i < statements.size(); ++i) expected.push_back(error(i, too_large(r.word)));
      EXPECT_EQ(report(), expected) << device << " " << r.statement;
    }
  // The same values within 16 bits, and a negative one of a byte, load.
  compile("16F877A", {"DIM WV AS WORD", "DIM BA[8] AS BYTE"},
          {"DELAYMS (65535)", "DELAYUS -65535", "PULSOUT PORTB.0, (30000 + 35535)",
           "CWRITE 65535, [1]", "POKE 40, -255", "SEED -1", "HSEROUT [STR BA\\8]"});
  ASSERT_FALSE(report().empty());
  EXPECT_TRUE(report()[0].starts_with("\tPROGRAM COMPILED OK")) << report()[0];
  // The 12-bit core's delays, POKE, PEEK and SEED.
  compile("16F505", {"DIM BV AS BYTE", "SYMBOL BIG = 70000"},
          {"DELAYMS (70000)", "DELAYUS -70000", "POKE BIG, 1", "BV = PEEK 70000", "SEED (70000)"});
  EXPECT_EQ(report(), (Lines{error(0, too_large("DELAYMS")), error(1, too_large("DELAYUS")),
                             error(2, too_large("POKE")), error(3, too_large("this statement")),
                             error(4, too_large("SEED"))}));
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

}  // namespace KESTRA_UNITY_ID
}  // namespace
