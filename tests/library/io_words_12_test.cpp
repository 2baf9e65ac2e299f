// The 12-bit I/O and maths blocks: their words on the 12C508 as the
// routine table gives them, with the settings that change them, and the
// sleep text, which gpsim cannot run (its watchdog reset clears the return
// stack the wake-up returns through).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "front_end/operand_lookup.h"
#include "library/library_12_fixture.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library12Test;
using library_test::Lines;

using Words = std::vector<std::pair<std::string, uint32_t>>;

class Words12 : public Library12Test {
 protected:
  // The words of the blocks whose labels are listed, after the flags named
  // are set (without "Need_").
  Words words(std::initializer_list<const char*> flags, std::initializer_list<const char*> labels) {
    for (const char* f : flags) *Find_Request_Flag(ctx.requests, std::string("Need_") + f) = 1;
    LibraryFile file;
    EXPECT_TRUE(file.open(ctx));
    Writer12 w(ctx, file);
    Write_Library_12(w);
    Words out;
    for (const auto& b : w.written)
      if (std::find(labels.begin(), labels.end(), b.label) != labels.end())
        out.emplace_back(std::string(b.label), b.words);
    return out;
  }
};

// The receiver ends with its own stop-bit wait and a set carry (21 words),
// the decimal converters clear GPR bit 5 at every digit step (45); the
// time-out wait looks at the pin between every two steps of its count (33).
TEST_F(Words12, SerialAndDecimalBlocks) {
  device12("12C508");
  EXPECT_EQ(words({"r_dec2b", "RSINTO", "RSIN"},
                  {"r@dec2b", "r@dec", "rsout", "rsin2", "rsin", "rsin@st", "sr@dly"}),
            (Words{{"r@dec2b", 1}, {"r@dec", 45}, {"rsout", 24}, {"rsin2", 33}, {"rsin", 10},
                   {"rsin@st", 21}, {"sr@dly", 4}}));
}

TEST_F(Words12, RsoutPaceAddsItsDelay) {
  device12("12C508");
  ctx.settings.Rsout_Pace = 300;
  EXPECT_EQ(words({"RSOUT"}, {"rsout"}), (Words{{"rsout", 25}}));
}

TEST_F(Words12, LcdBlockByMode) {
  const std::pair<std::pair<uint32_t, uint32_t>, uint32_t> cases[] = {
      {{4, 4}, 76}, {{4, 0}, 77}, {{8, 0}, 65}};
  for (const auto& [mode, expected] : cases) {
    device12("16F505");
    ctx.settings.Lcd_Interface = mode.first;
    ctx.settings.Lcd_Dt_Bit = mode.second;
    ctx.settings.Lcd_Dt_Port = "PORTC";
    EXPECT_EQ(words({"PRINT"}, {"print"}), (Words{{"print", expected}}))
        << mode.first << "-bit, data from bit " << mode.second;
  }
}

TEST_F(Words12, OneWireResetWithAndWithoutPresence) {
  device12("12C508");
  EXPECT_EQ(words({"OWRESET1", "OWRESET2"}, {"ow@rst1", "ow@rst2", "ow@rst"}),
            (Words{{"ow@rst1", 3}, {"ow@rst2", 3}, {"ow@rst", 14}}));
  device12("12C508");
  ctx.requests.Ow_Presence_Check = 1;
  EXPECT_EQ(words({"OWRESET2"}, {"ow@rst"}), (Words{{"ow@rst", 23}}));
}

TEST_F(Words12, SleepShiftSoundAndMaths) {
  device12("12C508");
  EXPECT_EQ(words({"SNOOZE", "SLEEP", "SHIN", "SHOUT", "ABS", "DCD", "NCD", "max_b", "min_b",
                   "sq_r", "SOUND"},
                  {"sn@ze", "dl@s", "e@sleep", "sh@in", "ab@s", "abs@w", "dc@d", "nc@d", "ncd@w",
                   "max@b", "max@w", "ma@x", "min@b", "min@w", "mi@n", "max@min", "sq@r", "sqr@w",
                   "sh@ot", "s@tg", "noise"}),
            (Words{{"sn@ze", 8},   {"dl@s", 18},   {"e@sleep", 1}, {"sh@in", 38},  {"ab@s", 1},
                   {"abs@w", 4},   {"dc@d", 9},    {"nc@d", 1},    {"ncd@w", 12},  {"max@b", 1},
                   {"max@w", 1},   {"ma@x", 2},    {"min@b", 1},   {"min@w", 1},   {"mi@n", 1},
                   {"max@min", 8}, {"sq@r", 1},    {"sqr@w", 43},  {"sh@ot", 31},  {"s@tg", 7},
                   {"noise", 40}}));
}

// POT leaves the pin an input while it times the discharge (23 words).
TEST_F(Words12, PinTimingBlocks) {
  device12("12C508");
  EXPECT_EQ(words({"POT", "PULSIN", "PULSOUT", "RCIN", "pwm_n"},
                  {"potn", "pot", "p@inn", "p@in", "p@outn", "p@out", "rc@inn", "rc@in", "fl@st",
                   "pwm@n", "p@wm"}),
            (Words{{"potn", 1}, {"pot", 23}, {"p@inn", 1}, {"p@in", 14}, {"p@outn", 1},
                   {"p@out", 20}, {"rc@inn", 1}, {"rc@in", 8}, {"fl@st", 15}, {"pwm@n", 1},
                   {"p@wm", 27}}));
  device12("12C508");
  ctx.settings.Pulsin_Maximum = 1000;
  EXPECT_EQ(words({"RCIN"}, {"fl@st"}), (Words{{"fl@st", 24}}));
}

// The sleep instruction's callers, and the start-up code that takes the
// watchdog's wake-up back into them.
TEST_F(Words12, SnoozeSleepsThroughTheStartUpCode) {
  device12("12C508");
  ctx.requests.Need_SNOOZE = 1;
  write12();
  const Lines all = lines();
  auto at = std::find(all.begin(), all.end(), "sn@ze iorlw 8");
  ASSERT_NE(at, all.end());
  const std::string option = std::to_string(Variable_Address(ctx, "OPTION_REG"));
  EXPECT_EQ(Lines(at, at + 9),
            (Lines{"sn@ze iorlw 8", "\tandlw 15", "\txorwf " + option + ",w", "\tandlw 15",
                   "\txorwf " + option + ",w", "\toption", "\tcall e@sleep", "\tgoto i@nt",
                   "e@sleep sleep"}));
  auto start = std::find(all.begin(), all.end(), "Start@ equ $");
  ASSERT_NE(start, all.end());
  EXPECT_EQ(Lines(start + 2, start + 8),
            (Lines{"\tbtfsc 3,NOT_TO", "\tgoto W@U", "\tbtfsc 3,NOT_PD", "\tgoto W@U",
                   "\tmovfw " + option, "\toption"}));
  assemble();
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
