// The 12-bit decimal output, serial and maths routines run in gpsim on the
// 12C508, with the arithmetic and compare blocks they call.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "library/library_12_fixture.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library12Test;

struct MathCase {
  const char* flag;   // the routine's request flag, without "Need_"
  const char* setup;  // loads before the call
  const char* entry;
  uint32_t pp0, pp0h;
  int bytes;  // of the result checked: PP0, or PP0 and PP0H
};

std::string loads(std::initializer_list<std::pair<const char*, uint32_t>> regs) {
  std::ostringstream s;
  for (auto [name, v] : regs) s << "\tmovlw " << v << "\r\n\tmovwf " << name << "\r\n";
  return s.str();
}

class Maths12 : public Library12Test, public ::testing::WithParamInterface<MathCase> {};

TEST_P(Maths12, ResultAsTheEntryPromises) {
  const MathCase& c = GetParam();
  device12("12C508");
  const std::string flag = c.flag;
  *Find_Request_Flag(ctx.requests, "Need_" + flag) = 1;
  // The MAX and MIN generators request ma@x or mi@n with every entry.
  if (flag.rfind("max", 0) == 0) ctx.requests.Need_MAX = 1;
  if (flag.rfind("min", 0) == 0) ctx.requests.Need_MIN = 1;
  write12();
  sim::Plan plan;
  plan.device = "12C508";
  plan.expects = {{"PP0", 1, c.pp0}};
  if (c.bytes == 2) plan.expects.push_back({"PP0H", 1, c.pp0h});
  const std::string body = std::string(c.setup) + "\tcall " + c.entry + "\r\n\tgoto test_done\r\n";
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

const MathCase kMathCases[] = {
    {"NCD", "\tmovlw 0\r\n", "nc@d", 0, 0, 1},
    {"NCD", "\tmovlw 1\r\n", "nc@d", 1, 0, 1},
    {"NCD", "\tmovlw 128\r\n", "nc@d", 8, 0, 1},
    {"ncd_w", "\tmovlw 128\r\n\tmovwf PP0H\r\n\tmovlw 0\r\n", "ncd@w", 16, 0, 1},
    {"DCD", "\tmovlw 9\r\n", "dc@d", 0, 2, 2},
    {"DCD", "\tmovlw 17\r\n", "dc@d", 2, 0, 2},
    {"sq_r", "\tmovlw 255\r\n", "sq@r", 15, 0, 1},
    {"SQRL", "\tmovlw 255\r\n\tmovwf PP0H\r\n\tmovlw 255\r\n", "sqr@w", 255, 0, 1},
    {"SQRL", "\tclrf PP0H\r\n\tmovlw 0\r\n", "sqr@w", 0, 0, 1},
    {"SQRL", "\tmovlw 39\r\n\tmovwf PP0H\r\n\tmovlw 16\r\n", "sqr@w", 100, 0, 1},  // 10000
    {"SQRL", "\tmovlw 39\r\n\tmovwf PP0H\r\n\tmovlw 15\r\n", "sqr@w", 99, 0, 1},   // 9999
    {"ABS", "\tmovlw 128\r\n", "ab@s", 128, 0, 1},
    {"ABS", "\tmovlw 255\r\n", "ab@s", 1, 0, 1},
    {"abs_w", "\tmovlw 128\r\n\tmovwf PP0H\r\n\tmovlw 0\r\n", "abs@w", 0, 128, 2},
    {"abs_w", "\tmovlw 254\r\n\tmovwf PP0H\r\n\tmovlw 12\r\n", "abs@w", 244, 1, 2},  // -500
    {"max_b", "\tmovlw 5\r\n\tmovwf PP0\r\n\tmovlw 7\r\n", "max@b", 7, 0, 2},
    {"max_b", "\tmovlw 7\r\n\tmovwf PP0\r\n\tmovlw 5\r\n", "max@b", 7, 0, 2},
    {"min_b", "\tmovlw 5\r\n\tmovwf PP0\r\n\tmovlw 7\r\n", "min@b", 5, 0, 2},
    {"min_w", "\tmovlw 1\r\n\tmovwf PP0H\r\n\tmovlw 44\r\n\tmovwf PP0\r\n\tmovlw 200\r\n",
     "min@w", 200, 0, 2},
    {"MAX", "\tmovlw 1\r\n\tmovwf PP0H\r\n\tmovlw 44\r\n\tmovwf PP0\r\n\tmovlw 1\r\n"
            "\tmovwf PP1H\r\n\tmovlw 45\r\n",
     "ma@x", 45, 1, 2},
};

std::string math_name(const testing::TestParamInfo<MathCase>& info) {
  std::string name;
  for (const char* p = info.param.entry; *p; ++p) name += *p == '@' ? '_' : *p;
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(All, Maths12, ::testing::ValuesIn(kMathCases), math_name);

// MAX and MIN in one library: ma@x jumps over the MIN entries to the tail.
TEST_F(Library12Test, MaxAndMinShareTheirTail) {
  device12("12C508");
  ctx.requests.Need_max_b = ctx.requests.Need_min_b = 1;
  ctx.requests.Need_MAX = ctx.requests.Need_MIN = 1;
  write12();
  sim::Plan plan;
  plan.device = "12C508";
  plan.expects = {{"GEN", 1, 9}, {"GENH", 1, 3}};
  const std::string body = loads({{"PP0", 3}}) + "\tmovlw 9\r\n\tcall max@b\r\n" +
                           "\tmovf PP0,w\r\n\tmovwf GEN\r\n" + loads({{"PP0", 3}}) +
                           "\tmovlw 9\r\n\tcall min@b\r\n\tmovf PP0,w\r\n\tmovwf GENH\r\n"
                           "\tgoto test_done\r\n";
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// r@dec and r@dec2b through RSOUT on GP0, inverted, at 9600 baud; after the
// last number the program's own rsoutb call comes back to the program.
TEST_F(Library12Test, DecimalDigitsGoOutThroughRsout) {
  device12("12C508");
  ctx.requests.Need_r_dec = ctx.requests.Need_r_dec2b = 1;
  write12();
  std::string body = "\tbcf GPIO,0\r\n\tmovlw 254\r\n\ttris GPIO\r\n";
  for (uint32_t v : {0u, 65535u, 100u, 10203u}) {
    body += loads({{"PP2", v & 255}, {"PP2H", v >> 8}}) + "\tcall r@dec\r\n";
    body += "\tmovlw ' '\r\n\tcall rsout\r\n";
  }
  body += "\tmovlw 7\r\n\tmovwf PP2\r\n\tcall r@dec2b\r\n";
  body += "\tmovlw 'X'\r\n\tmovwf PP1\r\n\tcall rsoutb\r\n";
  body += "\tmovlw 'Y'\r\n\tmovwf PP1\r\n\tcall rsoutb\r\n\tgoto test_done\r\n";

  sim::Plan plan;
  plan.device = "12C508";
  plan.cycles = 400000;
  plan.usart = sim::Serial{"gpio0", 9600, true};
  plan.expect_usart = "0 65535 100 10203 7XY";
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// pr@dec and pr@dec2b through PRINT on the 16F505 (data on PORTC bits 0-3,
// RS PORTB.1, EN PORTB.2): the characters the display receives, two
// nibbles each with RS high, read when EN falls; the program's own printb
// call after the last number comes back to the program.
TEST_F(Library12Test, DecimalDigitsGoOutThroughPrint) {
  device12("16F505");
  ctx.settings.Lcd_Dt_Port = "PORTC";
  ctx.settings.Lcd_Dt_Bit = 0;
  ctx.settings.Lcd_Rs_Bit = 1;
  ctx.requests.Need_pr_dec = ctx.requests.Need_pr_dec2b = 1;
  write12();
  std::string body;
  for (uint32_t v : {0u, 65535u, 100u}) {
    body += loads({{"PP2", v & 255}, {"PP2H", v >> 8}}) + "\tcall pr@dec\r\n";
    body += "\tmovlw ' '\r\n\tcall print\r\n";
  }
  body += "\tmovlw 7\r\n\tmovwf PP2\r\n\tcall pr@dec2b\r\n";
  body += "\tmovlw 'X'\r\n\tmovwf PP3H\r\n\tcall printb\r\n\tgoto test_done\r\n";

  sim::Plan plan;
  plan.device = "16F505";
  plan.cycles = 300000;
  plan.log = {"PORTB", "PORTC"};
  sim::Outcome o = sim::run_file(harness(body), plan);
  ASSERT_TRUE(o.passed) << o.report;
  const auto control = o.writes("PORTB");
  const auto data = o.writes("PORTC");
  std::string text;
  int en = 0, high = -1;
  for (const auto& c : control) {
    const int now = (c.value >> 2) & 1;
    if (en && !now && (c.value & 2)) {
      int nibble = 0;
      for (const auto& d : data)
        if (d.cycle < c.cycle) nibble = d.value & 15;
      if (high < 0) {
        high = nibble;
      } else {
        text += char(high * 16 + nibble);
        high = -1;
      }
    }
    en = now;
  }
  EXPECT_EQ(text, "0 65535 100 7X");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
