// The 14-bit timing blocks as text: the microsecond body of every crystal
// (its size, its fillers with and without WATCHDOG), SNOOZE, SLEEP and the
// millisecond loop line by line, and a crystal that has no body. Their
// timing is measured in gpsim by the delay statements' tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library/library_14_fixture.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

using library_test::Library14Test;
using library_test::Lines;

namespace {
namespace KESTRA_UNITY_ID {

// The lines of the block that starts with `first`, up to its "\treturn" or
// "\tgoto i@nt" (or the line `last`).
Lines block(const Lines& all, const std::string& first, const std::string& last) {
  auto a = std::find_if(all.begin(), all.end(),
                        [&](const std::string& l) { return l.rfind(first, 0) == 0; });
  auto b = std::find(a, all.end(), last);
  return a == all.end() || b == all.end() ? Lines{} : Lines(a, b + 1);
}

struct CrystalBody {
  uint32_t mhz;
  size_t words;
};
void PrintTo(const CrystalBody& c, std::ostream* os) {
  *os << c.mhz << " MHz, " << c.words << " words";
}

class MicrosecondBody : public Library14Test, public ::testing::WithParamInterface<CrystalBody> {
 protected:
  Lines body(bool watchdog) {
    device("16F877A");
    working_registers();
    ctx.dev.Xtal_Mhz = GetParam().mhz;
    ctx.settings.Watchdog_Enabled = watchdog ? 1 : 0;
    ctx.requests.Need_DELAYUS = 1;
    write();
    return block(lines(), "dl@us ", "\treturn");
  }
};

TEST_P(MicrosecondBody, WordsAndFillers) {
  const Lines plain = body(false), watched = body(true);
  EXPECT_EQ(plain.size(), GetParam().words);
  ASSERT_EQ(watched.size(), plain.size());
  // Every filler becomes a watchdog clear; the 12 MHz block keeps its own nop.
  const auto nops = std::count(plain.begin(), plain.end(), "\tnop");
  const auto kept = GetParam().mhz == 12 ? 1 : 0;
  EXPECT_EQ(std::count(watched.begin(), watched.end(), "\tclrwdt"), nops - kept);
  EXPECT_EQ(std::count(watched.begin(), watched.end(), "\tnop"), kept);
  // Only the 10 MHz body names its registers.
  const bool named = std::find(plain.begin(), plain.end(), "\tmovwf PP0") != plain.end();
  EXPECT_EQ(named, GetParam().mhz == 10);
}

INSTANTIATE_TEST_SUITE_P(Crystals, MicrosecondBody,
                         ::testing::Values(CrystalBody{4, 21}, CrystalBody{8, 20},
                                           CrystalBody{10, 21}, CrystalBody{12, 22},
                                           CrystalBody{16, 16}, CrystalBody{20, 16},
                                           CrystalBody{24, 18}),
                         [](const auto& info) { return std::to_string(info.param.mhz) + "MHz"; });

// PP0 is 43 and PP0H 44, PP1 45 and PP1H 46, PP3 49 and PP3H 50.
TEST_F(Library14Test, TimingBlocksLineByLine) {
  device("16F877A");
  working_registers();
  ctx.dev.Xtal_Mhz = 20;
  ctx.requests.Need_SNOOZE = ctx.requests.Need_SLEEP = ctx.requests.Need_DELAYMS = 1;
  write();
  const Lines all = lines();
  EXPECT_EQ(block(all, "sn@ze ", "\tgoto i@nt"),
            (Lines{"sn@ze bsf 3,5", "\tiorlw 248", "\tandwf 1,f", "\tandlw 15", "\tiorwf 1,f",
                   "\tclrwdt", "\tsleep", "\tmovlw 15", "\tiorwf 1,f", "\tgoto i@nt"}));
  EXPECT_EQ(block(all, "dl@s ", "\tgoto i@nt"),
            (Lines{"dl@s clrf 50", "dl@sw movwf 49", "\tmovlw 28", "\tmovwf 45", "\tmovlw 111",
                   "\tmovwf 46", "\tcall m@py", "\tmovlw 15", "\tbsf 3,5", "\tiorwf 1,f",
                   "\tbcf 3,5", "\tmovlw 255", "\tclrwdt", "\tsleep", "\taddwf 43,f", "\tskpc",
                   "\taddwf 44,f", "\tskpnc", "\tgoto $ - 6", "\tgoto i@nt"}));
  // K = 1000 - 36 / 20 = 999 = 3 * 256 + 231.
  EXPECT_EQ(block(all, "dl@ms ", "\tgoto $ - 10"),
            (Lines{"dl@ms clrf 46", "dly@w movwf 45", "\tmovlw 255", "\taddwf 45,f", "\tskpc",
                   "\taddwf 46,f", "\tskpc", "\tgoto i@nt", "\tmovlw 3", "\tmovwf 44",
                   "\tmovlw 231", "\tcall dlus@w", "\tgoto $ - 10"}));
  EXPECT_EQ(block(all, "dl@us ", "\treturn"),
            (Lines{"dl@us clrf 44", "dlus@w addlw 252", "\tmovwf 43", "\tcomf 44,f", "\tskpc",
                   "\tgoto $ + 7", "\tmovlw 255", "\tnop", "\taddwf 43,f", "\tskpnc",
                   "\tgoto $ - 3", "\taddwf 43,f", "\tnop", "\tincfsz 44,f", "\tgoto $ - 8",
                   "\treturn"}));
}

// A crystal a defaults file may give but the routine has no body for: an
// error, not an undefined label at assembly.
TEST_F(Library14Test, CrystalWithoutMicrosecondBodyIsAnError) {
  device("16F84");
  working_registers();
  ctx.dev.Xtal_Mhz = 3;
  ctx.requests.Need_DELAYMS = 1;
  write();
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
  ASSERT_FALSE(ctx.buf.ErrorMemo.empty());
  EXPECT_EQ(ctx.buf.ErrorMemo.back(),
            "Crystal Frequency of 3MHz not supported by the DELAYUS and DELAYMS routines");
  const Lines all = lines();
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const std::string& l) { return l.rfind("dl@us", 0) == 0; }),
            0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
