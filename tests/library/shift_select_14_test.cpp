// The shift, bit-reversal, DIG, MAX and MIN blocks of the 14-bit library
// line by line: their registers by address (PP0HH and the other upper
// bytes by name), the loop counts, and the MAX block jumping over the MIN
// entries when both are written. (Their words against gpasm's listing are
// in block_words_test.cpp; they run in gpsim under the operator members.)
#include <gtest/gtest.h>

#include <algorithm>

#include "library/library_14_fixture.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library14Test;
using library_test::Lines;

// The lines from `first` on, `count` of them.
Lines block(const Lines& lines, const std::string& first, size_t count) {
  auto a = std::find(lines.begin(), lines.end(), first);
  if (a == lines.end()) return {};
  return Lines(a, a + long(std::min<size_t>(count, size_t(lines.end() - a))));
}

class ShiftSelectBlocks : public Library14Test {
 protected:
  // 16F84: PP0 is 23, PP0H 24, PP1 25, PP1H 26, PP2 27, PP2H 28, PP3H 30,
  // PP4 31.
  void SetUp() override {
    Library14Test::SetUp();
    device("16F84");
    working_registers();
  }
};

TEST_F(ShiftSelectBlocks, ShiftsCountWithW) {
  ctx.requests.Need_LEFTSHIFT = ctx.requests.Need_RIGHTSHIFT32 = 1;
  ctx.settings.Watchdog_Enabled = 1;
  write();
  const Lines code = code_lines();
  // l@sh follows ll@slr; its loop body stands before its entry.
  EXPECT_EQ(block(code, "\tgoto $ - 8", 9),
            (Lines{"\tgoto $ - 8", "\tclrc", "\trlf 23,f", "\trlf 24,f", "l@sh\taddlw 255",
                   "\tskpnc", "\tgoto $ - 5", "\tmovfw 23", "\tgoto i@nt"}));
  EXPECT_EQ(block(code, "ll@slr", 13),
            (Lines{"ll@slr", "\tclrwdt", "\tmovwf 31", "\tincf 31,f", "\tdecf 31,f",
                   "\tbtfsc 3,Z", "\tgoto i@nt", "\tclrc", "\trrf\tPP2HHH,f", "\trrf\tPP2HH,f",
                   "\trrf\t28,f", "\trrf\t27,f", "\tgoto $ - 8"}));
}

TEST_F(ShiftSelectBlocks, ReversalsAndDigit) {
  ctx.requests.Need_REVERSE = ctx.requests.Need_REVERSE32 = ctx.requests.Need_DIG = 1;
  write();
  const Lines code = code_lines();
  // The carry cleared before each pass: past the value's width zeros enter.
  EXPECT_EQ(block(code, "r@bs clrf 25", 16),
            (Lines{"r@bs clrf 25", "\tclrf 26", "\tgoto $ + 6", "\tclrc", "\trrf 24,f",
                   "\trrf 23,f", "\trlf 25,f", "\trlf 26,f", "\taddlw 255", "\tskpnc",
                   "\tgoto $ - 7", "\tmovfw 26", "\tmovwf 24", "\tmovfw 25", "\tmovwf 23",
                   "\tgoto i@nt"}));
  EXPECT_EQ(block(code, "r@bs32 clrf 23", 19),
            (Lines{"r@bs32 clrf 23", "\tclrf 24", "\tclrf PP0HH", "\tclrf PP0HHH",
                   "\tgoto $ + 10", "\tclrc", "\trrf PP2HHH,f", "\trrf PP2HH,f", "\trrf 28,f",
                   "\trrf 27,f", "\trlf 23,f", "\trlf 24,f", "\trlf PP0HH,f", "\trlf PP0HHH,f",
                   "\taddlw 255", "\tskpnc", "\tgoto $ - 11", "\tmovfw 23", "\tgoto i@nt"}));
  EXPECT_EQ(block(code, "dig addlw 1", 10),
            (Lines{"dig addlw 1", "\tmovwf 30", "\tmovlw 10", "d@b movwf 25", "\tclrf 26",
                   "\tcall d@vd", "\tdecfsz 30,f", "\tgoto $ - 2", "\tmovfw 27", "\treturn"}));
}

TEST_F(ShiftSelectBlocks, MaxJumpsOverTheMinEntries) {
  ctx.requests.Need_max_b = ctx.requests.Need_MAX = 1;
  ctx.requests.Need_min_w = ctx.requests.Need_MIN = 1;
  write();
  const Lines code = code_lines();
  EXPECT_EQ(block(code, "max@b clrf 24", 14),
            (Lines{"max@b clrf 24", "max@w clrf 26", "ma@x call t@lt", "\tgoto max@min",
                   "min@w clrf 26", "mi@n call t@gt", "max@min skpnz", "\tgoto $ + 5",
                   "\tmovfw 26", "\tmovwf 24", "\tmovfw 25", "\tmovwf 23", "\tmovfw 23",
                   "\treturn"}));
  EXPECT_EQ(ctx.requests.Max_Min_Shared, 1);
}

TEST_F(ShiftSelectBlocks, MaxAloneRunsIntoTheTail) {
  ctx.requests.Need_MAX = 1;
  write();
  const Lines code = code_lines();
  EXPECT_EQ(block(code, "ma@x call t@lt", 2), (Lines{"ma@x call t@lt", "max@min skpnz"}));
  EXPECT_EQ(ctx.requests.Max_Min_Shared, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
