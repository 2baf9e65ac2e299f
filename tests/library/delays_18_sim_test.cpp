// DELAYUS and DELAYMS of the 16-bit library measured in gpsim on the
// 18F452, for every crystal a program can declare. Each delay stands
// between two writes of a marker byte; the cycles between the writes, less
// those of an empty pair, are the delay's, from the load of W to the return.
// The model is the routine's timing table: T(n) cycles for a BYTE count n
// (the load of W and the call included), the same rate for a WORD count
// with a fixed part a few cycles longer, and a millisecond pass within a
// cycle of the table's time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Crystal {
  uint32_t mhz;
  uint32_t from;       // the formula holds from this count on
  double shortest_lo;  // T(0): the shortest time, in cycles
  double shortest_hi;
  double late_lo;      // T(n) - rate * n lies in [late_lo, late_hi] from `from` on
  double late_hi;
  double ms_us;        // one millisecond pass, in microseconds
};

// Rate: cycles per microsecond, mhz / 4.
constexpr Crystal kCrystals[] = {
    {4, 24, 22, 25, 0, 0, 1001},       {8, 12, 22, 24, 0, 0, 1000},
    {10, 8, 20, 22, -0.5, 0, 1000},    {12, 7, 21, 24, 0, 0, 1000.3},
    {16, 5, 18, 18, 0, 0, 1000.5},     {20, 3, 15, 15, 0, 0, 1000},
    {24, 3, 18, 18, 0, 0, 1000.2},     {25, 2, 15, 15, 0.75, 2.5, 1001},
    {32, 2, 16, 16, 0, 0, 1000.25},    {33, 2, 17, 17, -1.25, 0.5, 1000.25},
    {40, 2, 19, 19, -1, -1, 999.9},
};

struct Delay {
  std::string statement;
  uint32_t count;
  bool word;
};

void run_crystal(const Crystal& x) {
  const double rate = x.mhz / 4.0;
  std::vector<Delay> delays;
  std::string setup;
  // Byte counts through dl@us, word counts through dlus@w.
  std::vector<uint32_t> bytes = {0, 1, x.from, x.from + 1, x.from + 2, x.from + 3, 100, 101, 255};
  std::vector<uint32_t> words = {256, 257, 1000, 1003, 65535};
  for (size_t i = 0; i < bytes.size(); ++i) {
    setup += "DIM B" + std::to_string(i) + " AS BYTE\r\nB" + std::to_string(i) + " = " +
             std::to_string(bytes[i]) + "\r\n";
    delays.push_back({"DELAYUS B" + std::to_string(i), bytes[i], false});
  }
  for (size_t i = 0; i < words.size(); ++i) {
    setup += "DIM W" + std::to_string(i) + " AS WORD\r\nW" + std::to_string(i) + " = " +
             std::to_string(words[i]) + "\r\n";
    delays.push_back({"DELAYUS W" + std::to_string(i), words[i], true});
  }
  setup += "DIM M2 AS WORD\r\nDIM M3 AS WORD\r\nM2 = 2\r\nM3 = 3\r\n";
  const size_t ms_at = delays.size();
  delays.push_back({"DELAYMS 0", 0, false});
  delays.push_back({"DELAYMS M2", 2, true});
  delays.push_back({"DELAYMS M3", 3, true});

  std::string program = "DEVICE 18F452\r\nDECLARE XTAL " + std::to_string(x.mhz) +
                        "\r\nDIM MARK AS BYTE\r\n" + setup + "MARK = 1\r\nMARK = 2\r\n";
  for (size_t i = 0; i < delays.size(); ++i)
    program += delays[i].statement + "\r\nMARK = " + std::to_string(3 + i) + "\r\n";
  program += "test_done:\r\nSTOP\r\n";

  sim::Plan plan;
  plan.device = "18F452";
  plan.mhz = x.mhz;
  plan.cycles = 2000000;
  plan.log = {"MARK"};
  const sim::Outcome o = sim::run_text(program, "delays.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  const std::vector<sim::Write> marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), delays.size() + 2) << o.build.log;
  const double empty = double(marks[1].cycle - marks[0].cycle);
  auto measured = [&](size_t i) { return double(marks[i + 2].cycle - marks[i + 1].cycle) - empty; };

  for (size_t i = 0; i < ms_at; ++i) {
    const Delay& d = delays[i];
    const double t = measured(i);
    const std::string what = std::to_string(x.mhz) + " MHz: " + d.statement + " (" +
                             std::to_string(d.count) + ")";
    if (!d.word && d.count == 0) {
      EXPECT_GE(t, x.shortest_lo) << what;
      EXPECT_LE(t, x.shortest_hi) << what;
    } else if (!d.word && d.count >= x.from) {
      // Cycle-exact to within the table's fractions: rounding gives up to
      // one more cycle where the rate is fractional.
      const double ideal = rate * d.count;
      EXPECT_GE(t, std::floor(ideal + x.late_lo)) << what;
      EXPECT_LE(t, std::ceil(ideal + x.late_hi)) << what;
    } else if (d.word) {
      // The caller stores the high byte (two more cycles) and skips the
      // clear; the fixed part then varies with the low byte by a few
      // cycles, at 24 MHz one more for each step of the high byte.
      const double ideal = rate * d.count + (x.mhz == 24 ? double(d.count >> 8) : 0.0);
      EXPECT_GE(t, std::floor(ideal + x.late_lo)) << what;
      EXPECT_LE(t, std::ceil(ideal + x.late_hi) + 8) << what;
    }
  }
  // DELAYMS 0 makes no pass; one more millisecond costs one pass.
  EXPECT_LT(measured(ms_at), 40) << x.mhz << " MHz: DELAYMS 0";
  const double pass = measured(ms_at + 2) - measured(ms_at + 1);
  EXPECT_NEAR(pass, x.ms_us * rate, 1.0) << x.mhz << " MHz: one millisecond";
}

void PrintTo(const Crystal& x, std::ostream* os) { *os << x.mhz << " MHz"; }

class Delays18 : public ::testing::TestWithParam<Crystal> {};

TEST_P(Delays18, CyclesOn18F452) { run_crystal(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Crystals, Delays18, ::testing::ValuesIn(kCrystals),
                         [](const auto& info) { return std::to_string(info.param.mhz) + "MHz"; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
