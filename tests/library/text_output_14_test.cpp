// The text output blocks of the 14-bit library by their text where it is
// fixed: the channel dispatchers, the time-out reload at 24 MHz, the carry
// lines a SEROUT time-out brings, and the jumps that depend on which
// neighbouring blocks are present.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library/library_14_fixture.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"

namespace {

using library_test::Library14Test;
using library_test::Lines;

class TextOutput14 : public Library14Test {
 protected:
  void SetUp() override {
    Library14Test::SetUp();
    device("16F877A");
    working_registers();
  }
  // The block's lines from its label to the next column-1 label.
  Lines block(const std::string& label) {
    const Lines all = code_lines();
    Lines out;
    bool in = false;
    for (const auto& l : all) {
      const bool starts = !l.empty() && l[0] != '\t' && l[0] != ';' && l.find('=') == std::string::npos;
      if (starts && in && l.rfind(label, 0) != 0) break;
      if (starts && l.substr(0, l.find_first_of(" \t")) == label) in = true;
      if (in) out.push_back(l);
    }
    return out;
  }
  bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// A channel byte that selects no written routine returns instead of
// running into the next block.
TEST_F(TextOutput14, ChannelDispatchersReturnWhenNothingMatches) {
  ctx.requests.Need_PRINT = 1;
  ctx.requests.Need_ch_snd = 1;
  ctx.requests.Need_RSIN = 1;
  ctx.requests.Need_ch_rcv = 1;
  write();
  const Lines snd = block("ch@snd");
  ASSERT_EQ(snd.size(), 4u) << ::testing::PrintToString(snd);
  EXPECT_EQ(snd[2], "\tgoto print");
  EXPECT_EQ(snd[3], "\treturn");
  const Lines rcv = block("ch@rcv");
  ASSERT_FALSE(rcv.empty());
  EXPECT_EQ(rcv.back(), "\treturn");
  EXPECT_TRUE(has(rcv, "\txorlw 7"));
}

TEST_F(TextOutput14, ChannelDispatcherMemoryChannelForChr) {
  ctx.requests.Need_RSOUT = 1;
  ctx.requests.Need_HRSOUT = 1;
  ctx.requests.Need_ch_snd = 1;
  ctx.lib.Chr_To_Array_Used = true;
  write();
  const Lines snd = block("ch@snd");
  ASSERT_EQ(snd.size(), 10u) << ::testing::PrintToString(snd);
  EXPECT_EQ(snd[2], "\tgoto rsout@");
  EXPECT_EQ(snd[4], "\tgoto hrsout");
  EXPECT_EQ(snd[7], "\tmovwf 0");
  EXPECT_EQ(snd[9], "\treturn");
}

// 24 MHz: 300 passes a millisecond do not fit one byte. SERIN's inner
// count takes PP1H as well (44 + 256 passes); RSIN's pass grows to 24
// cycles, 250 of them a millisecond.
TEST_F(TextOutput14, TimeOutReloadAt24MHz) {
  ctx.dev.Xtal_Mhz = 24;
  ctx.requests.Need_RSINTO = 1;
  ctx.requests.Need_srin_t = 1;
  write();
  Lines b = block("srin@t");
  const Lines loop = block("srt@lp");
  b.insert(b.end(), loop.begin(), loop.end());
  EXPECT_TRUE(has(b, "\tmovlw 44"));
  EXPECT_TRUE(has(b, "\tmovlw 2"));
  EXPECT_TRUE(has(block("rs2@lp"), "\tmovlw 249"));
  ctx.dev.Xtal_Mhz = 20;
  write();
  EXPECT_TRUE(has(block("rs2@lp"), "\tmovlw 250"));
}

TEST_F(TextOutput14, SeroutTimeOutBringsCarryTests) {
  ctx.requests.Need_OUTDEC = 1;
  ctx.requests.Need_rep = 1;
  write();
  EXPECT_FALSE(has(block("out@dec"), "\tskpc"));
  EXPECT_TRUE(has(block("rep"), "\tgoto $ - 6"));
  ctx.requests.Need_sro_t = 1;
  write();
  EXPECT_TRUE(has(block("out@dec"), "\tskpc"));
  EXPECT_TRUE(has(block("rep"), "\tgoto $ - 9"));
}

// The signed entry runs on into its routine unless the byte entries stand
// between them; h@dig jumps to send@it only past a DEC block.
TEST_F(TextOutput14, JumpsFollowTheBlocksPresent) {
  ctx.requests.Need_out_sdec = 1;
  ctx.requests.Need_OUTHEX = 1;
  write();
  EXPECT_FALSE(has(block("out@sdec"), "\tgoto out@dec"));
  EXPECT_TRUE(has(block("h@dig"), "\tgoto send@it"));
  ctx.requests = {};
  ctx.requests.Need_out_sdec = 1;
  ctx.requests.Need_out_decb = 1;
  write();
  EXPECT_TRUE(has(block("out@sdec"), "\tgoto out@dec"));
}

}  // namespace
