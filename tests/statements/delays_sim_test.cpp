// DELAYUS and DELAYMS measured in gpsim for every crystal the 14-bit
// library has a microsecond routine for. Each delay stands between two
// writes of a marker byte; the cycles between the writes, less those of an
// empty pair, are the delay's. The model is the routine's timing table:
// in-line delays are exact (whole cycles, rounded down at 10 MHz), calls
// cost what the table gives for the count, and a millisecond is exact at
// 4 and 12 MHz and 1, 1, 1, 4 and 6 cycles long at 8, 10, 16, 20 and 24 MHz.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Crystal {
  uint32_t mhz;
  uint32_t inline_below;  // constants below it are written in line
  uint32_t minimum;       // dlus@w counts from here on follow the formula
  uint32_t entry;         // the entry add takes this many microseconds
  uint32_t ms_extra;      // cycles a millisecond takes beyond 1000 us
};

constexpr Crystal kCrystals[] = {
    {4, 24, 24, 24, 0},  {8, 12, 12, 12, 1}, {10, 8, 8, 10, 1},  {12, 7, 7, 9, 0},
    {16, 5, 5, 5, 1},    {20, 3, 3, 4, 4},   {24, 3, 3, 4, 6},
};

// Cycles of "call dlus@w" with the count n, to the end of its return. Twice
// the value at 10 MHz, where a microsecond is 2.5 cycles.
uint64_t dlus_w_twice(const Crystal& x, uint32_t n) {
  const uint64_t hi = n >> 8;
  const bool odd = n & 1;
  if (n < x.minimum) {
    switch (x.mhz) {
      case 4: return 2 * (20 + (n & 3));
      case 8: return 2 * (20 + 2 * (n & 1));
      case 10: return odd ? 40 : 36;
      case 12: return odd ? 38 : 44;
      case 16: return 32;
      case 20: return 26;
      default: return 32;
    }
  }
  const bool whole_blocks = n <= 255 || (n & 255) >= x.entry;
  const uint64_t twice_cycles_per_us = x.mhz * 2 / 4;
  uint64_t base = twice_cycles_per_us * n;
  switch (x.mhz) {
    case 10: return whole_blocks ? base - (odd ? 5 : 4) : base + (odd ? 5 : 6);
    case 12: return whole_blocks ? base - 4 : base + 8;
    case 20: return whole_blocks ? base - 4 : base + 6;
    case 24: return whole_blocks ? base - 4 + 2 * hi : base + 8 + 2 * hi;
    default: return whole_blocks ? base - 4 : base;
  }
}

uint64_t dlus_w(const Crystal& x, uint32_t n) { return dlus_w_twice(x, n) / 2; }

struct Delay {
  std::string statement;  // the BASIC line
  uint64_t cycles;        // from the model
  std::string why;
};

// The statement's own lines before the call: movlw (dl@us also runs its
// clrf) for a byte count, three moves for a word count.
std::vector<Delay> delayus_cases(const Crystal& x) {
  std::vector<Delay> out;
  for (uint32_t n = 0; n < x.inline_below; ++n)
    out.push_back({"DELAYUS " + std::to_string(n), uint64_t(n) * x.mhz / 4, "in line"});
  for (uint32_t n : {x.inline_below, x.minimum + 1, 100u, 101u, 255u})
    out.push_back({"DELAYUS " + std::to_string(n), 2 + dlus_w(x, n), "dl@us"});
  for (uint32_t n : {256u, 257u, 256u + x.entry - 1, 256u + x.entry, 1000u, 65535u})
    out.push_back({"DELAYUS " + std::to_string(n), 3 + dlus_w(x, n), "dlus@w"});
  out.push_back({"DELAYUS VB", 2 + dlus_w(x, 100), "BYTE 100"});
  out.push_back({"DELAYUS VZ", 2 + dlus_w(x, 1), "BYTE 1, below the minimum"});
  out.push_back({"DELAYUS VW", 3 + dlus_w(x, 1000), "WORD 1000"});
  return out;
}

// 18 cycles of entry and exit (5 with a word count, one more) and per
// millisecond 11 cycles of the loop around the K microseconds.
std::vector<Delay> delayms_cases(const Crystal& x) {
  const uint32_t k = 1000 - 36 / x.mhz;
  const uint64_t ms = 11 + dlus_w(x, k);
  EXPECT_EQ(ms, 1000 * x.mhz / 4 + x.ms_extra) << x.mhz << " MHz: one millisecond";
  std::vector<Delay> out;
  for (uint32_t n : {0u, 1u, 2u, 255u})
    out.push_back({"DELAYMS " + std::to_string(n), 18 + n * ms, "dl@ms"});
  out.push_back({"DELAYMS 256", 19 + 256 * ms, "dly@w"});
  out.push_back({"DELAYMS VW2", 19 + 3 * ms, "WORD 3"});
  return out;
}

// One program per crystal: every delay between two marker writes.
void run_crystal(const Crystal& x, const std::string& device) {
  std::vector<Delay> delays = delayus_cases(x);
  for (const Delay& d : delayms_cases(x)) delays.push_back(d);
  std::string program = "DEVICE " + device + "\r\nDECLARE XTAL " + std::to_string(x.mhz) +
                        "\r\nDIM MARK AS BYTE\r\nDIM VB AS BYTE\r\nDIM VZ AS BYTE\r\n"
                        "DIM VW AS WORD\r\nDIM VW2 AS WORD\r\n"
                        "VB = 100\r\nVZ = 1\r\nVW = 1000\r\nVW2 = 3\r\nMARK = 1\r\nMARK = 2\r\n";
  uint64_t budget = 100000;
  for (size_t i = 0; i < delays.size(); ++i) {
    program += delays[i].statement + "\r\nMARK = " + std::to_string(3 + i % 250) + "\r\n";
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
  // Two marker writes in a row: the cycles a pair takes without a delay.
  const uint64_t empty = marks[1].cycle - marks[0].cycle;
  // A call on a device with several code pages selects page 0 first.
  const uint64_t page_select = device == "16F877A" ? 1 : 0;
  for (size_t i = 0; i < delays.size(); ++i) {
    const Delay& d = delays[i];
    const uint64_t measured = marks[i + 2].cycle - marks[i + 1].cycle - empty;
    const bool calls = d.why != "in line";
    EXPECT_EQ(measured, d.cycles + (calls ? page_select : 0))
        << device << " at " << x.mhz << " MHz: " << d.statement << " (" << d.why << ")";
  }
}

void PrintTo(const Crystal& x, std::ostream* os) { *os << x.mhz << " MHz"; }

class Delays : public ::testing::TestWithParam<Crystal> {};

TEST_P(Delays, CyclesOn16F84) { run_crystal(GetParam(), "16F84"); }
TEST_P(Delays, CyclesOn16F877A) { run_crystal(GetParam(), "16F877A"); }

INSTANTIATE_TEST_SUITE_P(Crystals, Delays, ::testing::ValuesIn(kCrystals),
                         [](const auto& info) { return std::to_string(info.param.mhz) + "MHz"; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
