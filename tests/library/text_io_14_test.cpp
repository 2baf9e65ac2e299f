// The text output and input blocks of the 14-bit library by their text
// where it is fixed: the channel dispatchers, the time-out reload at 24 MHz,
// the carry lines a time-out routine brings to the shared output and input
// routines, the jumps that depend on which neighbouring blocks are present,
// and the keypad scan's port.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "library/library_14_fixture.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library14Test;
using library_test::Lines;

class TextIo14 : public Library14Test {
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
TEST_F(TextIo14, ChannelDispatchersReturnWhenNothingMatches) {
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

TEST_F(TextIo14, ChannelDispatcherMemoryChannelForChr) {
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

// Into an array above 255: IRP set again from the channel byte's bit 0.
TEST_F(TextIo14, MemoryChannelAboveAddress255SetsIrp) {
  ctx.requests.Need_ch_snd = 1;
  ctx.lib.Chr_To_Array_Used = true;
  ctx.lib.Chr_To_Upper_Array = true;
  write();
  const Lines snd = block("ch@snd");
  ASSERT_EQ(snd.size(), 8u) << ::testing::PrintToString(snd);
  const std::string bpfh = snd[1].substr(snd[1].find(' ') + 1, snd[1].find(',') - snd[1].find(' ') - 1);
  EXPECT_EQ(snd[1], "\tbtfss " + bpfh + ",1");
  EXPECT_EQ(Lines(snd.begin() + 3, snd.end()),
            (Lines{"\tbtfsc " + bpfh + ",0", "\tbsf 3,7", "\tmovwf 0", "\tincf 4,f", "\treturn"}));
}

// 24 MHz: 300 passes a millisecond do not fit one byte. SERIN's count of
// looks takes PP1H as well (39 at the head, a turn of 257, and four more,
// each 20 cycles apart); RSIN's pass grows by further looks at the pin to 25 cycles at
// 24 MHz, 240 passes a millisecond with the 24 of the counting one, and to
// 21 at 20 MHz (238).
TEST_F(TextIo14, TimeOutReloadAt24MHz) {
  ctx.dev.Xtal_Mhz = 24;
  ctx.requests.Need_RSINTO = 1;
  ctx.requests.Need_srin_t = 1;
  write();
  Lines b = block("srin@t");
  const Lines loop = block("srt@lp");
  b.insert(b.end(), loop.begin(), loop.end());
  EXPECT_TRUE(has(b, "\tmovlw 39"));
  // The turns: PP1H counted down below zero.
  EXPECT_TRUE(std::any_of(b.begin(), b.end(), [](const std::string& l) {
    return l.starts_with("\tbtfss ") && l.ends_with(",7");
  }));
  EXPECT_TRUE(has(block("rs2@ms"), "\tmovlw 240"));
  ctx.dev.Xtal_Mhz = 20;
  write();
  EXPECT_TRUE(has(block("rs2@ms"), "\tmovlw 238"));
}

TEST_F(TextIo14, SeroutTimeOutBringsCarryTests) {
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
TEST_F(TextIo14, JumpsFollowTheBlocksPresent) {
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

// The parsers leave on a clear carry, and end with it set, only when a
// routine with a time-out is in the program; then the plain receive
// routines set it with every byte too (a program may mix both kinds).
TEST_F(TextIo14, InputCarryFollowsTimeOutRoutines) {
  ctx.requests.Need_in_dec = 1;
  ctx.requests.Need_RSIN = 1;
  ctx.requests.Need_serin = 1;
  ctx.requests.Need_ch_rcv = 1;
  // The parser's lines, from its entry to its finish.
  auto parser = [&] {
    const Lines all = code_lines();
    const auto from = std::find(all.begin(), all.end(), block("in@dec").front());
    const auto to = std::find(from, all.end(), block("in@bnf").front());
    return Lines(from, to);
  };
  write();
  const Lines without_tests = parser();
  EXPECT_EQ(std::count(without_tests.begin(), without_tests.end(), "\treturn"), 0);
  EXPECT_FALSE(has(block("in@bnf"), "\tsetc"));
  // One setc reads a 1 bit; a second one reports the byte.
  auto setcs = [&](const char* label) {
    const Lines b = block(label);
    return std::count(b.begin(), b.end(), "\tsetc");
  };
  EXPECT_EQ(setcs("rst@lp"), 1);
  ctx.requests.Need_hrsin2 = 1;
  write();
  const Lines with_tests = parser();
  EXPECT_EQ(std::count(with_tests.begin(), with_tests.end(), "\treturn"), 2);
  EXPECT_TRUE(has(block("in@bnf"), "\tsetc"));
  EXPECT_EQ(setcs("rst@lp"), 2);
  EXPECT_TRUE(has(block("srs@sm"), "\tsetc"));
}

// VAL alone: ch@rcv is the memory channel; the 32-bit parsers end a text
// at a 0 byte before its digits.
TEST_F(TextIo14, ValReadsMemory) {
  ctx.requests.Need_valdec_32 = 1;
  write();
  EXPECT_EQ(block("ch@rcv"), (Lines{"ch@rcv", "\tbtfss 61,7", "\treturn", "\tmovfw 0",
                                    "\tincf 4,f", "\treturn"}));
  EXPECT_EQ(block("valdec@32"), (Lines{"valdec@32 movwf 4", "\tclrf 40", "\tmovlw 128",
                                       "\tmovwf RPFH", "\tgoto in@dec32"}));
  EXPECT_TRUE(has(block("in@decb32"), "\tiorlw 0"));
  ctx.requests = {};
  ctx.requests.Need_in_dec32 = 1;
  write();
  EXPECT_FALSE(has(block("in@decb32"), "\tiorlw 0"));
}

// HSERIN with a time-out and RSIN without one: code 0 tested first, code 7
// last.
TEST_F(TextIo14, ReceiveDispatcherOrder) {
  ctx.requests.Need_hrsin2 = 1;
  ctx.requests.Need_RSIN = 1;
  ctx.requests.Need_ch_rcv = 1;
  write();
  const Lines rcv = block("ch@rcv");
  ASSERT_GE(rcv.size(), 8u);
  EXPECT_EQ(Lines(rcv.begin(), rcv.begin() + 4),
            (Lines{"ch@rcv", "\tmovf 61,f", "\tskpnz", "\tgoto hrsin2"}));
  EXPECT_EQ(Lines(rcv.end() - 5, rcv.end()),
            (Lines{"\tmovfw 61", "\txorlw 7", "\tskpnz", "\tgoto rsin", "\treturn"}));
}

// PORTB's weak pull-ups hold the columns high; another port has none.
TEST_F(TextIo14, KeypadPort) {
  ctx.requests.Need_KEYPAD = 1;
  write();
  EXPECT_TRUE(has(block("inkey"), "\tbcf Option_Reg,7"));
  EXPECT_TRUE(has(block("inkey"), "\tmovwf PORTB"));
  ctx.settings.Keypad_Port = "PORTC";
  write();
  EXPECT_FALSE(has(block("inkey"), "\tbcf Option_Reg,7"));
  EXPECT_EQ(block("Scan@row"),
            (Lines{"Scan@row setc", "\tmovwf PORTC", "\tbtfss PORTC,4", "\treturn",
                   "\tincf 57,f", "\tbtfss PORTC,5", "\treturn", "\tincf 57,f",
                   "\tbtfss PORTC,6", "\treturn", "\tincf 57,f", "\tbtfss PORTC,7",
                   "\treturn", "\tincf 57,f", "\tclrc", "\treturn"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
