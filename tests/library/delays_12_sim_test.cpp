// DELAYUS and DELAYMS of the 12-bit library measured in gpsim for every
// crystal it has a microsecond routine for. Each delay stands between two
// writes of a marker byte; the cycles between the writes, less those of an
// empty pair, are the delay's. The model is the routine's timing table,
// counted from the caller's load of the count to the return: exact from a
// per-crystal minimum on, a fixed short time below it; a millisecond takes
// 1000, 1000.5, 1000.4, 999, 1000.25 and 1001 us at 4 to 20 MHz.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Crystal {
  uint32_t mhz;
  uint32_t inline_below;  // DELAYUS constants below it are written in line
  uint64_t ms_cycles;     // one pass of the DELAYMS loop
};

constexpr Crystal kCrystals[] = {
    {4, 24, 1000}, {8, 12, 2001}, {10, 8, 2501}, {12, 7, 2997}, {16, 5, 4001}, {20, 3, 5005},
};

// "movlw n" (or "movfw" of a BYTE), the call of dl@us and the routine.
uint64_t byte_entry(const Crystal& x, uint32_t n) {
  const bool odd = n & 1;
  switch (x.mhz) {
    case 4:
      return n >= 25 ? n : 22 + ((n + 3) & 3);
    case 8:
      return n >= 12 ? 2 * n : odd ? 23 : 21;
    case 10:
      return n >= 8 ? (5 * n - (odd ? 1 : 0)) / 2 : odd ? 22 : 20;
    case 12:
      return n >= 7 ? 3 * n : odd ? 21 : 24;
    case 16:
      return n >= 5 ? 4 * n : 17;
    default:
      return n >= 4 ? 5 * n + 1 : 16;
  }
}

// PP0H and W loaded, the call of dlus@w and the routine: n + 1 us at 4 MHz,
// n + 0.5 at 8, n + 0.25 at 16, n + 0.4 at 20, n + 0.4 at 10 for this n.
uint64_t word_entry_1000(const Crystal& x) {
  switch (x.mhz) {
    case 4:
      return 1001;
    case 8:
      return 2001;
    case 10:
      return 2501;
    case 16:
      return 4001;
    case 20:
      return 5002;
    default:
      return 0;  // 12 MHz: each high-byte step a cycle short
  }
}

struct Delay {
  std::string statement;
  uint64_t cycles;
};

std::vector<Delay> cases(const Crystal& x) {
  std::vector<Delay> out;
  for (uint32_t n : {x.inline_below, x.inline_below + 1, 100u, 101u, 255u})
    out.push_back({"DELAYUS " + std::to_string(n), byte_entry(x, n)});
  out.push_back({"DELAYUS VB1", byte_entry(x, 1)});
  out.push_back({"DELAYUS VB2", byte_entry(x, 2)});
  if (const uint64_t w = word_entry_1000(x)) out.push_back({"DELAYUS 1000", w});
  if (x.mhz == 4) out.push_back({"DELAYUS 65535", 65536});
  return out;
}

void run_crystal(const Crystal& x, const std::string& device) {
  std::vector<Delay> delays = cases(x);
  const size_t ms_first = delays.size();
  for (uint32_t n : {0u, 1u, 3u, 256u}) delays.push_back({"DELAYMS " + std::to_string(n), 0});
  std::string program = "DEVICE " + device + "\r\nDECLARE XTAL " + std::to_string(x.mhz) +
                        "\r\nDIM MARK AS BYTE\r\nDIM VB1 AS BYTE\r\nDIM VB2 AS BYTE\r\n"
                        "VB1 = 1\r\nVB2 = 2\r\nMARK = 1\r\nMARK = 2\r\n";
  uint64_t budget = 100000 + 300 * x.ms_cycles;
  for (size_t i = 0; i < delays.size(); ++i) {
    program += delays[i].statement + "\r\nMARK = " + std::to_string(3 + i) + "\r\n";
    budget += delays[i].cycles + 100;
  }
  program += "test_done:\r\nSTOP\r\n";

  sim::Plan plan;
  plan.device = device;
  plan.mhz = x.mhz;
  plan.cycles = budget;
  plan.log = {"MARK"};
  const sim::Outcome o = sim::run_text(program, "delays.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  const std::vector<sim::Write> marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), delays.size() + 2) << o.build.log;
  const uint64_t empty = marks[1].cycle - marks[0].cycle;
  // A call on a device with two code pages sets the page bit first.
  const uint64_t page_select = device == "16F505" ? 1 : 0;
  auto measured = [&](size_t i) { return marks[i + 2].cycle - marks[i + 1].cycle - empty; };
  for (size_t i = 0; i < ms_first; ++i)
    EXPECT_EQ(measured(i), delays[i].cycles + page_select)
        << device << " at " << x.mhz << " MHz: " << delays[i].statement;

  // DELAYMS: 0 returns at once; each further millisecond is one loop pass.
  const uint64_t ms0 = measured(ms_first), ms1 = measured(ms_first + 1);
  const uint64_t ms3 = measured(ms_first + 2), ms256 = measured(ms_first + 3);
  EXPECT_LT(ms0, 30u) << x.mhz << " MHz: DELAYMS 0";
  EXPECT_EQ(ms1 - ms0, x.ms_cycles) << x.mhz << " MHz: DELAYMS 1";
  EXPECT_EQ(ms3 - ms1, 2 * x.ms_cycles) << x.mhz << " MHz: DELAYMS 3";
  // The word entry loads the high byte: one instruction more.
  EXPECT_EQ(ms256 - ms0, 256 * x.ms_cycles + 1) << x.mhz << " MHz: DELAYMS 256";
}

class Delays12 : public ::testing::TestWithParam<Crystal> {};

TEST_P(Delays12, CyclesOn12C508) { run_crystal(GetParam(), "12C508"); }
TEST_P(Delays12, CyclesOn16F505) { run_crystal(GetParam(), "16F505"); }

INSTANTIATE_TEST_SUITE_P(Crystals, Delays12, ::testing::ValuesIn(kCrystals),
                         [](const auto& info) { return std::to_string(info.param.mhz) + "MHz"; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
