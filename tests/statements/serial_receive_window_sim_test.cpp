// Each receive routine takes a sender within 2 % of its own rate either
// way, wherever the start edge falls in the loop that looks for it, three
// characters back to back. RSIN sampled a quarter bit early at long bits:
// a sender 2 % slow (its bit longer) lost the last data bit, $A5 came as
// $25. SERIN looked for the next start bit a full stop bit after the last
// sample: at its fastest modes a sender 1.5 % fast lost the next
// character. SERIN with a time-out found the start edge up to 23 cycles
// late where the millisecond's count ran, and sampled some 3 cycles later
// in the bit than plain SERIN: at its fastest modes a sender 2.5 % fast
// lost a bit. Each program takes groups of three characters, the first
// groups 2 % fast, the others 2 % slow, each group's start edge a few
// cycles further into the look than the one before, over a whole look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

enum class Receive { Rsin, RsinTimed, Serin, SerinTimed };

struct WindowCase {
  const char* device;
  int mhz;
  Receive receive;
  unsigned rate;  // SERIAL_BAUD, or SERIN's mode
  double bit;     // the routine's own bit, in cycles
};

constexpr int kPhases = 7;      // groups at each offset
constexpr int kPhaseStep = 3;   // cycles
constexpr double kOffset = 0.02;
constexpr unsigned char kBytes[] = {0x55, 0xAA, 0x5A};  // the first ends on a 0 bit

std::string name_of(const WindowCase& c) {
  const char* names[] = {"RSIN", "RSIN with a time-out", "SERIN", "SERIN with a time-out"};
  return std::string(c.device) + " at " + std::to_string(c.mhz) + " MHz, " +
         names[int(c.receive)] + (c.receive < Receive::Serin ? " at " : " mode ") +
         std::to_string(c.rate);
}

// BAD counts the groups received wrong, FIRST is the first of them (the
// first kPhases are the fast ones).
sim::TextProgram window_program(const WindowCase& c) {
  std::string p = "DEVICE " + std::string(c.device) + "\r\nXTAL " + std::to_string(c.mhz) + "\r\n";
  const std::string mode = std::to_string(c.rate);
  std::string receive;
  switch (c.receive) {
    case Receive::Rsin: receive = "RSIN X, Y, Z"; break;
    case Receive::RsinTimed: receive = "RSIN {MISSED}, X, Y, Z"; break;
    case Receive::Serin: receive = "SERIN PORTB.1, " + mode + ", [X, Y, Z]"; break;
    case Receive::SerinTimed: receive = "SERIN PORTB.1, " + mode + ", 50, MISSED, [X, Y, Z]"; break;
  }
  if (c.receive < Receive::Serin)
    p += "DECLARE SERIAL_BAUD " + mode +
         "\r\nDECLARE RSIN_PIN PORTB.1\r\nDECLARE RSIN_MODE 0\r\nDECLARE RSIN_TIMEOUT 50\r\n";
  p += "DIM X AS BYTE\r\nDIM Y AS BYTE\r\nDIM Z AS BYTE\r\nDIM K AS BYTE\r\nDIM BAD AS BYTE\r\n"
       "DIM FIRST AS BYTE\r\nBAD = 0\r\nFIRST = 255\r\nFOR K = 0 TO " +
       std::to_string(2 * kPhases - 1) + "\r\nX = 0 : Y = 0 : Z = 0\r\n" + receive +
       "\r\nMISSED:\r\nIF X <> " + std::to_string(kBytes[0]) + " THEN Z = 0\r\nIF Y <> " +
       std::to_string(kBytes[1]) + " THEN Z = 0\r\nIF Z <> " + std::to_string(kBytes[2]) +
       " THEN BAD = BAD + 1 : IF FIRST = 255 THEN FIRST = K\r\nNEXT\r\ntest_done:\r\nSTOP\r\n";

  sim::Plan plan;
  plan.device = c.device;
  plan.mhz = c.mhz;
  const double rate = c.mhz * 1e6 / 4;
  double at = 1000.0 * c.mhz / 4;
  for (int k = 0; k < 2 * kPhases; ++k) {
    sim::SerialInput in;
    in.pin = "portb1";
    in.baud = unsigned(std::lround(rate / c.bit * (k < kPhases ? 1 + kOffset : 1 - kOffset)));
    in.bytes = std::string(kBytes, kBytes + 3);
    in.at = sim::Time{std::round(at), false};
    plan.sends.push_back(in);
    // The checks between groups, on an idle line.
    at += 30 * rate / in.baud + 400 + 4 * c.bit + (k % kPhases) * kPhaseStep;
  }
  plan.cycles = uint64_t(at) + 20000;
  plan.expects = {{"BAD", 1, 0}, {"FIRST", 1, 255}};
  return {p, "window.bas", plan};
}

TEST(SerialReceiveWindow, TakesASenderTwoPercentOffEitherWay) {
  const WindowCase cases[] = {
      {"16F505", 16, Receive::Rsin, 57600, 69},
      {"16F505", 20, Receive::RsinTimed, 38400, 129},
      {"16F505", 20, Receive::Rsin, 56180, 89},
      {"12F509", 4, Receive::RsinTimed, 26316, 38},
      {"16F877A", 20, Receive::Rsin, 19200, 258},
      {"16F877A", 20, Receive::Rsin, 38400, 128},
      {"16F877A", 16, Receive::RsinTimed, 57600, 69},
      {"16F877A", 4, Receive::RsinTimed, 27027, 37},
      {"16F877A", 4, Receive::Serin, 38, 58},
      {"16F877A", 20, Receive::Serin, 6, 129},
      // SERIN with a time-out at the fastest mode each crystal takes.
      {"16F877A", 4, Receive::SerinTimed, 37, 58},
      {"16F877A", 8, Receive::SerinTimed, 9, 58},
      {"16F877A", 10, Receive::SerinTimed, 2, 54},
      {"16F877A", 12, Receive::SerinTimed, 0, 61},
      {"16F877A", 16, Receive::SerinTimed, 0, 78},
      {"16F877A", 20, Receive::SerinTimed, 0, 99},
      {"16F877A", 24, Receive::SerinTimed, 0, 118},
      {"18F452", 20, Receive::Rsin, 19200, 258},
      {"18F452", 40, Receive::Rsin, 57600, 172},
      {"18F452", 32, Receive::RsinTimed, 115200, 69},
      {"18F452", 4, Receive::RsinTimed, 27027, 37},
      {"18F452", 4, Receive::Serin, 33, 53},
      {"18F452", 4, Receive::SerinTimed, 35, 55},
      {"18F452", 25, Receive::Serin, 0, 125},
      {"18F452", 4, Receive::SerinTimed, 32, 53},
      {"18F452", 8, Receive::SerinTimed, 6, 53},
      {"18F452", 10, Receive::SerinTimed, 0, 49},
      {"18F452", 12, Receive::SerinTimed, 0, 59},
      {"18F452", 16, Receive::SerinTimed, 0, 81},
      {"18F452", 20, Receive::SerinTimed, 0, 99},
      {"18F452", 24, Receive::SerinTimed, 0, 119},
      {"18F452", 25, Receive::SerinTimed, 0, 124.5},
      {"18F452", 32, Receive::SerinTimed, 0, 157},
      {"18F452", 33, Receive::SerinTimed, 0, 161},
      {"18F4620", 40, Receive::SerinTimed, 0, 199},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& c : cases) programs.push_back(window_program(c));
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << name_of(cases[i]) << " (FIRST < " << kPhases
                                    << ": the sender fast)\n" << outcomes[i].report;
}

// 18F452 at 8 MHz, mode 6 (53 cycles for 52): six characters back to back
// from a sender at 38700 baud, 2.5 % fast of the routine's rate, each
// group's first start edge a cycle later than the one before, across the
// time-out's count at the end of its first millisecond. Where the count
// looked at the line 23 cycles apart, the first character came back $E5.
TEST(SerialReceiveWindow, SerinWithTimeOutAcrossTheMillisecondCount) {
  constexpr int kGroups = 180;
  const std::string bytes = "\xA5\x55\x7F\x80\xC3";  // and a zero byte
  std::string p =
      "DEVICE 18F452\r\nXTAL 8\r\nDIM S AS BYTE\r\nDIM A AS BYTE\r\nDIM B AS BYTE\r\n"
      "DIM C AS BYTE\r\nDIM D AS BYTE\r\nDIM F AS BYTE\r\nDIM K AS BYTE\r\nDIM BAD AS BYTE\r\n"
      "DIM FIRST AS BYTE\r\nBAD = 0\r\nFIRST = 255\r\nFOR K = 0 TO " +
      std::to_string(kGroups - 1) +
      "\r\nS = 0 : A = 0 : B = 0 : C = 0 : D = 0 : F = 1\r\n"
      "SERIN PORTB.1, 6, 20, MISSED, [S, A, B, C, D, F]\r\nMISSED:\r\n";
  const char* names[] = {"S", "A", "B", "C", "D"};
  for (size_t i = 0; i < 5; ++i)
    p += "IF " + std::string(names[i]) + " <> " + std::to_string(uint8_t(bytes[i])) +
         " THEN F = 1\r\n";
  p += "IF F <> 0 THEN BAD = BAD + 1 : IF FIRST = 255 THEN FIRST = K\r\nNEXT\r\n"
       "test_done:\r\nSTOP\r\n";
  sim::Plan plan;
  plan.device = "18F452";
  plan.mhz = 8;
  const double group = 60 * 2e6 / 38700;  // six characters
  double at = 4000;
  for (int k = 0; k < kGroups; ++k) {
    sim::SerialInput in;
    in.pin = "portb1";
    in.baud = 38700;
    in.bytes = bytes + std::string(1, '\0');
    in.at = sim::Time{std::round(at), false};
    plan.sends.push_back(in);
    // The next call looks at the line some 60 cycles after the group; its
    // first millisecond's count ends some 2000 cycles later.
    at += group + 1990 + k;
  }
  plan.cycles = uint64_t(at) + 20000;
  plan.expects = {{"BAD", 1, 0}, {"FIRST", 1, 255}};
  const auto outcome = sim::run_text(p, "count.bas", plan);
  EXPECT_TRUE(outcome.passed) << outcome.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
