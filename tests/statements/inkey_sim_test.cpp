// INKEY in gpsim on the 16F877A, the 18F452 and the 18F458 (whose RB0 and
// RB1 gputils names RB0_PORTB and RB1_PORTB): a 4 x 4 keypad on PORTB, a
// pressed key a wire between its row pin (RB0 to RB3) and its column pin
// (RB4 to RB7); the weak pull-ups hold the other columns high. Key numbers
// are 4 * row + column, 16 for none; of two keys the one in the lower row,
// then column, wins.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct KeyCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> wires;
  uint64_t key;
};

TEST(Inkey, ScansRowsThenColumns) {
  const KeyCase cases[] = {
      {"none", {}, 16},
      {"row 2 column 1", {{"portb2", "portb5"}}, 9},
      {"row 3 column 3", {{"portb3", "portb7"}}, 15},
      {"row 0 column 3 and row 1 column 0", {{"portb1", "portb4"}, {"portb0", "portb7"}}, 3},
  };
  for (const char* device : {"16F877A", "18F452", "18F458"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(device) + ": " + c.name);
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 20000;
      plan.wires = c.wires;
      plan.expects = {{"KEY", 1, c.key}};
      const sim::Outcome o = sim::run_text("DEVICE " + std::string(device) +
                                               "\r\nDIM KEY AS BYTE AT $A0\r\n"
                                               "KEY = 0 + INKEY\r\ntest_done:\r\nSTOP\r\n",
                                           "inkey.bas", plan);
      EXPECT_TRUE(o.passed) << o.report;
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// The 12-bit core's keypad scan on the 16C54's PORTB, whose columns hold
// high through pull-ups (the core has no weak pull-ups on that port).
TEST(Inkey, ScansRowsThenColumnsOnTheTwelveBitCore) {
  const KeyCase cases[] = {
      {"none", {}, 16},
      {"row 2 column 3", {{"portb2", "portb7"}}, 11},
      {"row 0 column 1", {{"portb0", "portb5"}}, 1},
      {"row 1 column 0 and row 3 column 2", {{"portb3", "portb6"}, {"portb1", "portb4"}}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Plan plan;
    plan.device = "16C54";
    plan.cycles = 20000;
    plan.wires = c.wires;
    for (int column = 4; column < 8; ++column) {
      const std::string pu = "pu" + std::to_string(column);
      for (const std::string& line :
           {"module load pullup " + pu, pu + ".voltage = 5", pu + ".resistance = 10000"})
        plan.gpsim_lines.push_back(line);
      // A wired column shares the row's node; the others get their own.
      bool wired = false;
      for (const auto& [row, col] : c.wires) wired = wired || col == "portb" + std::to_string(column);
      if (!wired) {
        plan.gpsim_lines.push_back("node c" + std::to_string(column));
        plan.gpsim_lines.push_back("attach c" + std::to_string(column) + " portb" +
                                   std::to_string(column) + " " + pu + ".pin");
      }
    }
    plan.expects = {{"KEY", 1, c.key}};
    const sim::Outcome o = sim::run_text(
        "DEVICE 16C54\r\nDIM KEY AS BYTE\r\nKEY = 0 + INKEY\r\ntest_done:\r\nSTOP\r\n", "inkey.bas",
        plan);
    EXPECT_TRUE(o.passed) << o.report;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
