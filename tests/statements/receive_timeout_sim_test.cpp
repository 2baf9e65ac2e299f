// The time-outs of RSIN and HSERIN in gpsim when nothing arrives: counted
// in milliseconds of passes of 20 cycles (24 at 24 MHz), the first pass
// taking one off already. Every receive time-out, and SEROUT's with a flow
// pin, timed with Timer 1, lasts the time asked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct TimeoutCase {
  const char* statement;
  double mhz;
  uint64_t cycles_per_ms;  // passes of one millisecond
};

TEST(ReceiveTimeout, ReachesItsLabelAfterTheTimeOut) {
  const TimeoutCase cases[] = {
      {"RSIN {NONE}, RESULT", 4, 50 * 20},
      {"RSIN {NONE}, RESULT", 24, 250 * 24},
      {"HSERIN 20, NONE, [RESULT]", 4, 50 * 20},
      {"HSERIN 20, NONE, [RESULT]", 20, 250 * 20},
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

// Every receive time-out when nothing arrives, and SEROUT whose flow pin
// says wait, timed by Timer 1 at 1:8 from the statement's line to its
// label: SERIN on a pulled-up line (no start bit), RSIN at true levels on
// the same line, HSERIN and HRSIN with the USART idle.
TEST(SerialTimeout, LastsTheTimeAsked) {
  struct Timed {
    const char* statement;  // {MS}: the time-out, {LABEL}: its label
    int ms;
  };
  constexpr int kRsinMs = 30;  // RSIN's time-out is declared once
  const Timed statements[] = {
      {"SERIN PORTB.1, 84, {MS}, {LABEL}, [B]", 20},
      {"SERIN PORTB.1, 84, {MS}, {LABEL}, [B]", 50},
      {"SEROUT PORTB.0\\PORTB.2, 84, {MS}, {LABEL}, [\"x\"]", 20},
      {"SEROUT PORTB.0\\PORTB.2, 84, {MS}, {LABEL}, [\"x\"]", 50},
      {"HSERIN {MS}, {LABEL}, [B]", 20},
      {"HSERIN {MS}, {LABEL}, [B]", 50},
      {"HRSIN {{MS}, {LABEL}}, B", 20},
      {"HRSIN {{MS}, {LABEL}}, B", 50},
      {"RSIN {{LABEL}}, B", kRsinMs},
  };
  // 24 and 40 MHz: a millisecond's passes take a second counter byte, or
  // a longer pass on the 14-bit core.
  const std::pair<const char*, std::vector<int>> devices[] = {{"16F877A", {4, 20, 24}},
                                                              {"18F452", {4, 20, 40}}};
  for (const auto& [device, crystals] : devices) {
    for (const int mhz : crystals) {
      SCOPED_TRACE(std::string(device) + " at " + std::to_string(mhz) + " MHz");
      sim::Plan plan;
      plan.device = device;
      plan.mhz = mhz;
      plan.cycles = 8000000;
      for (const char* pu : {"pu_rx", "pu_flow"}) {
        plan.gpsim_lines.push_back(std::string("module load pullup ") + pu);
        plan.gpsim_lines.push_back(std::string(pu) + ".voltage = 5");
        plan.gpsim_lines.push_back(std::string(pu) + ".resistance = 10000");
      }
      plan.gpsim_lines.insert(plan.gpsim_lines.end(),
                              {"node n_rx", "attach n_rx portb1 pu_rx.pin", "node n_flow",
                               "attach n_flow portb2 pu_flow.pin"});
      plan.expects = {{"MISSED", 1, 0}};
      std::string program = "DEVICE " + std::string(device) + "\r\nXTAL " +
                            std::to_string(mhz) +
                            "\r\nDECLARE RSIN_MODE 0\r\nDECLARE RSIN_TIMEOUT " +
                            std::to_string(kRsinMs) +
                            "\r\nDIM B AS BYTE\r\nDIM MISSED AS BYTE\r\nMISSED = 0\r\n"
                            "HIGH PORTB.0\r\n";
      std::vector<std::pair<std::string, int>> timed;
      int n = 0;
      for (const auto& [statement, ms] : statements) {
        const std::string label = "over" + std::to_string(n), t = "T" + std::to_string(n);
        std::string line = statement;
        if (const auto at = line.find("{MS}"); at != std::string::npos)
          line.replace(at, 4, std::to_string(ms));
        line.replace(line.find("{LABEL}"), 7, label);
        program += "DIM " + t + "L AS BYTE\r\nDIM " + t +
                   "H AS BYTE\r\nTMR1H = 0\r\nTMR1L = 0\r\nT1CON = $31\r\n" + line +
                   "\r\nMISSED = MISSED + 1\r\n" + label + ":\r\nT1CON = 0\r\n" + t +
                   "L = TMR1L\r\n" + t + "H = TMR1H\r\n";
        timed.push_back({t + " " + line, ms});
        ++n;
      }
      program += "test_done:\r\nSTOP\r\n";
      const sim::Outcome o = sim::run_text(program, "serial_timeout.bas", plan);
      ASSERT_TRUE(o.passed) << o.report;
      for (const auto& [what, ms] : timed) {
        const std::string t = what.substr(0, what.find(' '));
        const auto lo = o.value(t + "L"), hi = o.value(t + "H");
        ASSERT_TRUE(lo && hi) << what;
        const double measured = double(*lo + 256 * *hi) * 8;
        const double asked = double(ms) * mhz * 250;
        EXPECT_NEAR(measured / asked, 1.0, 0.02) << what << ": " << measured << " cycles for "
                                                 << ms << " ms";
      }
    }
  }
}

// RSIN on the 12-bit core at each crystal its delays take, timed by the
// cycles from reset to the label (the start-up's few cycles included).
TEST(SerialTimeout, RsinOnTheTwelveBitCore) {
  std::vector<sim::TextProgram> programs;
  std::vector<std::pair<int, int>> asked;
  for (const int mhz : {4, 8, 10, 12, 16, 20}) {
    for (const int ms : {20, 50}) {
      sim::Plan plan;
      plan.device = "16F505";
      plan.mhz = mhz;
      plan.cycles = 2000000;
      plan.expects = {{"MISSED", 1, 0}};
      plan.stop = "over";
      programs.push_back(
          {"DEVICE 16F505\r\nXTAL " + std::to_string(mhz) + "\r\nDECLARE RSIN_TIMEOUT " +
               std::to_string(ms) +
               "\r\nDIM B AS BYTE\r\nDIM MISSED AS BYTE\r\nMISSED = 0\r\nRSIN {over}, B\r\n"
               "MISSED = 1\r\nover:\r\nSTOP\r\n",
           "rsin_timeout_12.bas", plan});
      asked.push_back({mhz, ms});
    }
  }
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const auto [mhz, ms] = asked[i];
    SCOPED_TRACE("16F505 at " + std::to_string(mhz) + " MHz, " + std::to_string(ms) + " ms");
    ASSERT_TRUE(outcomes[i].passed) << outcomes[i].report;
    const double measured = double(outcomes[i].run.cycles);
    EXPECT_NEAR(measured / (double(ms) * mhz * 250), 1.0, 0.02) << measured << " cycles";
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
