// The time-outs of RSIN and HSERIN in gpsim when nothing arrives: counted
// in milliseconds, a pass of 20 cycles (24 at 24 MHz) and XTAL * 50 / 4 + 1
// (250) passes a millisecond, the first pass taking one off already.
#include <gtest/gtest.h>

#include <string>

#include "sim/sim.h"

namespace {

struct TimeoutCase {
  const char* statement;
  double mhz;
  uint64_t cycles_per_ms;  // passes of one millisecond
};

TEST(ReceiveTimeout, ReachesItsLabelAfterTheTimeOut) {
  const TimeoutCase cases[] = {
      {"RSIN {NONE}, RESULT", 4, 51 * 20},
      {"RSIN {NONE}, RESULT", 24, 250 * 24},
      {"HSERIN 20, NONE, [RESULT]", 4, 51 * 20},
      {"HSERIN 20, NONE, [RESULT]", 20, 251 * 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.statement) + " at " + std::to_string(int(c.mhz)) + " MHz");
    sim::Plan plan;
    plan.device = "16F877A";
    plan.mhz = c.mhz;
    plan.cycles = 1000000;
    plan.expects = {{"RESULT", 1, 2}};
    // 20 ms of passes, and the few hundred cycles before the statement.
    const uint64_t wait = 20 * c.cycles_per_ms;
    plan.expect_cycles = {{wait, wait + 300}};
    const sim::Outcome o = sim::run_text(
        "DEVICE 16F877A\r\nXTAL " + std::to_string(int(c.mhz)) +
            "\r\nDECLARE RSIN_TIMEOUT 20\r\nDIM RESULT AS BYTE\r\nRESULT = 1\r\n" + c.statement +
            "\r\nGOTO test_done\r\nNONE:\r\nRESULT = 2\r\ntest_done:\r\nSTOP\r\n",
        "timeout.bas", plan);
    EXPECT_TRUE(o.passed) << o.report;
  }
}

}  // namespace
