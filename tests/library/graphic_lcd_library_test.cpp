// The graphic LCD controller routines' settings on both cores: the strobe
// delay in tg@l, the pause between two chip-select writes on one port in
// check@page, and the extra line after the enable falls in read@status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library14Test;
using library_test::Lines;

class GraphicLcdLibrary : public Library14Test, public ::testing::WithParamInterface<int> {
 protected:
  bool core18() const { return GetParam() == 18; }
  void SetUp() override {
    Library14Test::SetUp();
    device(core18() ? "18F452" : "16F877A");
    working_registers();
    sys("GLCD_XPOS", 0x5F);
    ctx.settings.Lcd_Type = 1;
  }
  // The display's routines in the core's library as the settings stand:
  // `count` lines of the block that starts at `label`.
  Lines block(const std::string& label, size_t count) {
    ctx.requests.Need_LCD_PUTBYTE = 1;
    if (core18()) kestra::Write_Library_18(ctx);
    else write();
    const Lines all = lines();
    const auto at = std::find_if(all.begin(), all.end(), [&](const std::string& l) {
      return l.rfind(label + " ", 0) == 0 || l.rfind(label + "\t", 0) == 0;
    });
    if (at == all.end()) return {};
    return Lines(at, at + std::min<ptrdiff_t>(ptrdiff_t(count), all.end() - at));
  }
  std::string skip() const { return core18() ? "\tbra $ + 2" : "\tgoto $ + 1"; }
};

TEST_P(GraphicLcdLibrary, StrobeDelay) {
  EXPECT_EQ(block("tg@l", 5),
            (Lines{"tg@l bsf PORTB,2", "\tmovwf PORTB", skip(), "\tbcf PORTB,2", "\treturn"}));
  ctx.settings.Watchdog_Enabled = 1;
  EXPECT_EQ(block("tg@l", 5).at(2), "\tclrwdt");
  ctx.settings.Watchdog_Enabled = 0;
  // 300 microseconds: 1 into PP0H, 44 into W.
  ctx.settings.Glcd_Strobe_Delay = 300;
  const Lines t = block("tg@l", 7);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[2], "\tmovlw 1");
  EXPECT_EQ(t[3].rfind("\tmovwf ", 0), 0u);
  EXPECT_EQ(t[4], "\tmovlw 44");
  EXPECT_EQ(t[5], "\tcall dlus@w");
  EXPECT_EQ(t[6], "\tbcf PORTB,2");
}

TEST_P(GraphicLcdLibrary, ChipSelectPause) {
  // Both on PORTE: a nop at 4 MHz, a two-cycle jump otherwise.
  Lines c = block("check@page", 13);
  ASSERT_EQ(c.size(), 13u);
  const size_t first = core18() ? 4 : 5;  // after the test of the column
  EXPECT_EQ(Lines(c.begin() + first, c.begin() + first + 4),
            (Lines{"\tbcf PORTE,1", "\tnop", "\tbsf PORTE,2", "\treturn"}));
  ctx.dev.Xtal_Mhz = 20;
  c = block("check@page", 13);
  EXPECT_EQ(c.at(first + 1), skip());
  // On two ports: nothing between.
  ctx.settings.Lcd_Cs2_Port = "PORTC";
  c = block("check@page", 13);
  EXPECT_EQ(Lines(c.begin() + first, c.begin() + first + 3),
            (Lines{"\tbcf PORTE,1", "\tbsf PORTC,2", "\treturn"}));
}

// The 14-bit routine adds the line from 10 MHz on, the 16-bit one above it.
TEST_P(GraphicLcdLibrary, StatusPollAtFastCrystals) {
  auto extra = [&](uint32_t mhz) {
    ctx.dev.Xtal_Mhz = mhz;
    const Lines r = block("r@slp1", 5);
    return r.size() == 5 && r[3] == skip();
  };
  EXPECT_FALSE(extra(8));
  EXPECT_EQ(extra(10), !core18());
  EXPECT_TRUE(extra(12));
}

INSTANTIATE_TEST_SUITE_P(Cores, GraphicLcdLibrary, ::testing::Values(14, 18));

}  // namespace KESTRA_UNITY_ID
}  // namespace
