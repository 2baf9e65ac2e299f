// The time-outs of RSIN and HSERIN in gpsim when nothing arrives: counted
// in milliseconds, a pass of 20 cycles (24 at 24 MHz) and XTAL * 50 / 4 + 1
// (250) passes a millisecond, the first pass taking one off already. SERIN
// and SEROUT with a flow pin, timed with Timer 1, last the time asked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// SERIN on a pulled-up line (no start bit) and SEROUT whose pulled-up flow
// pin says wait, 20 and 50 ms each, timed by Timer 1 at 1:8 from the
// statement's line to its label.
TEST(SerialTimeout, LastsTheTimeAsked) {
  const char* statements[] = {"SERIN PORTB.1, 84, {MS}, {LABEL}, [B]",
                              "SEROUT PORTB.0\\PORTB.2, 84, {MS}, {LABEL}, [\"x\"]"};
  const int times[] = {20, 50};
  for (const char* device : {"16F877A", "18F452"}) {
    for (const int mhz : {4, 20}) {
      SCOPED_TRACE(std::string(device) + " at " + std::to_string(mhz) + " MHz");
      sim::Plan plan;
      plan.device = device;
      plan.mhz = mhz;
      plan.cycles = 2000000;
      for (const char* pu : {"pu_rx", "pu_flow"}) {
        plan.gpsim_lines.push_back(std::string("module load pullup ") + pu);
        plan.gpsim_lines.push_back(std::string(pu) + ".voltage = 5");
        plan.gpsim_lines.push_back(std::string(pu) + ".resistance = 10000");
      }
      plan.gpsim_lines.insert(plan.gpsim_lines.end(),
                              {"node n_rx", "attach n_rx portb1 pu_rx.pin", "node n_flow",
                               "attach n_flow portb2 pu_flow.pin"});
      plan.expects = {{"MISSED", 1, 0}};
      std::string program = "DEVICE " + std::string(device) + "\r\nXTAL " + std::to_string(mhz) +
                            "\r\nDIM B AS BYTE\r\nDIM MISSED AS BYTE\r\nMISSED = 0\r\n"
                            "HIGH PORTB.0\r\n";
      std::vector<std::pair<std::string, int>> timed;
      int n = 0;
      for (const char* statement : statements) {
        for (const int ms : times) {
          const std::string label = "over" + std::to_string(n), t = "T" + std::to_string(n);
          std::string line = statement;
          line.replace(line.find("{MS}"), 4, std::to_string(ms));
          line.replace(line.find("{LABEL}"), 7, label);
          program += "DIM " + t + "L AS BYTE\r\nDIM " + t +
                     "H AS BYTE\r\nTMR1H = 0\r\nTMR1L = 0\r\nT1CON = $31\r\n" + line +
                     "\r\nMISSED = MISSED + 1\r\n" + label + ":\r\nT1CON = 0\r\n" + t +
                     "L = TMR1L\r\n" + t + "H = TMR1H\r\n";
          timed.push_back({t, ms});
          ++n;
        }
      }
      program += "test_done:\r\nSTOP\r\n";
      const sim::Outcome o = sim::run_text(program, "serial_timeout.bas", plan);
      ASSERT_TRUE(o.passed) << o.report;
      for (const auto& [t, ms] : timed) {
        const auto lo = o.value(t + "L"), hi = o.value(t + "H");
        ASSERT_TRUE(lo && hi) << t;
        const double measured = double(*lo + 256 * *hi) * 8;
        const double asked = double(ms) * mhz * 250;
        EXPECT_NEAR(measured / asked, 1.0, 0.02) << t << ": " << measured << " cycles for "
                                                 << ms << " ms";
      }
    }
  }
}

}  // namespace
