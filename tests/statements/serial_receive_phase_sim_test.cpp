// A receive catches the start edge wherever it falls in the loop that
// looks for it, in gpsim. Each step of a program takes a sync character
// through plain RSIN, then the character under test through RSIN or SERIN
// (with a time-out, or SERIN without), its start edge swept in steps of 3
// cycles over 120 around the loop's first millisecond count. RSIN runs at
// the shortest bit the rate check accepts, sent at that bit's rate and at
// the fastest rate accepted for it (2.5 % short); SERIN at standard modes
// and at the shortest bits it is given. A pass of 20 cycles or a
// millisecond's count that hid the line, or a start wait that overshot
// the first data bit, sampled the byte a bit late. Three characters back
// to back through one RSIN with a time-out must each be caught at their
// start edge: a full stop bit's wait before the return and the reload of
// the time-out made each a little later than the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

constexpr unsigned char kValue = 0xC3;  // one bit late: $E1
constexpr unsigned char kSync = 0xA5;
// Back to back after kValue: the first ends on a 0 bit, the start level.
constexpr unsigned char kBurst[] = {0x5A, 0x3C};

struct PhaseCase {
  const char* device;
  int mhz;
  unsigned baud;     // the sender's rate and SERIAL_BAUD
  const char* mode;  // SERIN's mode; nullptr: RSIN
  bool timed = true;  // with a time-out
  bool burst = false;  // kBurst right after kValue, in the same RSIN
};

constexpr int kSteps = 40;  // start edges swept, kStep cycles apart
constexpr int kStep = 3;

std::string name_of(const PhaseCase& c) {
  return std::string(c.device) + " at " + std::to_string(c.mhz) + " MHz, " +
         (c.mode ? "SERIN mode " + std::string(c.mode) : "RSIN") +
         (c.timed ? " with a time-out" : "") + (c.burst ? ", three back to back" : "") + " at " +
         std::to_string(c.baud) + " baud";
}

// The program: per step a sync character and one under test (or three
// back to back), the time-out label right after it. BAD counts the steps with a character received
// wrong (a missed one stays 0), FIRST and LAST are the first and last of
// them; SYNC_BAD counts wrong sync characters.
sim::TextProgram phase_program(const PhaseCase& c) {
  std::string p = "DEVICE " + std::string(c.device) + "\r\nXTAL " + std::to_string(c.mhz) + "\r\n";
  // The sync character through plain RSIN at the sender's rate.
  p += "DECLARE SERIAL_BAUD " + std::to_string(c.baud) +
       "\r\nDECLARE RSIN_PIN PORTB.1\r\nDECLARE RSIN_MODE 0\r\nDECLARE RSIN_TIMEOUT 5\r\n";
  const std::string receive_sync = "RSIN SY";
  const std::string timeout = c.timed ? ", 5, MISSED" : "";
  const std::string receive = c.mode ? "SERIN PORTB.1, " + std::string(c.mode) + timeout + ", [X]"
                               : c.burst ? (c.timed ? "RSIN {MISSED}, X, Y, Z" : "RSIN X, Y, Z")
                                         : "RSIN {MISSED}, X";
  // Y and Z stay 0 without the burst; a character received wrong sets Z
  // to 255, which counts.
  const std::string expected_yz = c.burst ? std::to_string(kBurst[0]) : "0";
  const std::string expected_z = c.burst ? std::to_string(kBurst[1]) : "0";
  p += "DIM SY AS BYTE\r\nDIM X AS BYTE\r\nDIM Y AS BYTE\r\nDIM Z AS BYTE\r\nDIM K AS BYTE\r\n"
       "DIM SYNC_BAD AS BYTE\r\nDIM BAD AS BYTE\r\nDIM FIRST AS BYTE\r\nDIM LAST AS BYTE\r\n"
       "SYNC_BAD = 0\r\nBAD = 0\r\nFIRST = 255\r\nLAST = 255\r\nFOR K = 0 TO " +
       std::to_string(kSteps - 1) + "\r\nX = 0 : Y = 0 : Z = 0\r\n" + receive_sync + "\r\n" + receive +
       "\r\nMISSED:\r\nIF SY <> " + std::to_string(kSync) +
       " THEN SYNC_BAD = SYNC_BAD + 1\r\nIF X <> " + std::to_string(kValue) +
       " THEN Z = 255\r\nIF Y <> " + expected_yz + " THEN Z = 255\r\nIF Z <> " + expected_z +
       " THEN BAD = BAD + 1 : LAST = K : IF FIRST = 255 THEN FIRST = K\r\nNEXT\r\n";
  p += "test_done:\r\nSTOP\r\n";

  sim::Plan plan;
  plan.device = c.device;
  plan.mhz = c.mhz;
  const double bit = c.mhz * 1e6 / 4 / c.baud;
  // Ten bits of the sync character, then the swept gap around a millisecond,
  // where the loop counts its first millisecond off; ten bits and a few
  // more of idle line before the next sync, for the checks in between.
  double at = 2000.0 * c.mhz / 4;
  for (int k = 0; k < kSteps; ++k) {
    sim::SerialInput in;
    in.pin = "portb1";
    in.baud = c.baud;
    in.bytes = {char(kSync), char(kValue)};
    in.at = sim::Time{std::round(at), false};
    in.gap = sim::Time{250.0 * c.mhz - 40 + k * kStep, false};
    plan.sends.push_back(in);
    at += 20 * bit + in.gap.value;
    if (c.burst) {
      sim::SerialInput more = in;
      more.bytes = {char(kBurst[0]), char(kBurst[1])};
      more.at.reset();
      more.gap = sim::Time{0, false};
      plan.sends.push_back(more);
      at += 20 * bit;
    }
    at += 400 + 4 * bit;
  }
  plan.cycles = uint64_t(at) + 20000;
  plan.expects = {{"SYNC_BAD", 1, 0}, {"BAD", 1, 0}, {"FIRST", 1, 255}, {"LAST", 1, 255}};
  return {p, "phase.bas", plan};
}

TEST(SerialReceivePhase, StartEdgeCaughtInEveryPassOfTheTimeOut) {
  const PhaseCase cases[] = {
      // The bit the routine makes at its shortest delay, then 2.5 % short.
      {"16F877A", 4, 27027, nullptr},
      {"18F452", 4, 27027, nullptr},
      {"16F505", 4, 26316, nullptr},
      {"12F509", 4, 26316, nullptr},
      {"16F877A", 20, 178571, nullptr},
      {"18F452", 20, 178571, nullptr},
      {"16F505", 20, 147059, nullptr},
      {"16F877A", 4, 27700, nullptr},  // a 37-cycle bit, sent in 36.1
      {"18F452", 4, 27700, nullptr},
      {"16F505", 4, 26970, nullptr},
      {"16F877A", 20, 183000, nullptr},
      {"18F452", 20, 183000, nullptr},
      {"16F505", 20, 150700, nullptr},
      {"18F452", 40, 320000, nullptr},
      {"18F452", 4, 14400, "49"},
      {"18F452", 10, 17241, "38"},
      {"16F877A", 10, 17241, "38"},
      {"16F877A", 4, 14400, "49"},
      // The shortest bits SERIN is given, where the start wait reaches
      // the first data bit's middle only as one delay.
      {"18F452", 4, 17857, "36"},
      {"18F452", 4, 17857, "36", false},
      {"18F452", 10, 50000, "0"},
      {"18F452", 10, 50000, "0", false},
      {"18F452", 10, 38462, "6"},
      {"16F877A", 12, 50000, "0"},
      {"16F877A", 12, 50000, "0", false},
      // Three back to back at the shortest bit, at bits a little longer,
      // and at a long one without a time-out.
      {"16F877A", 4, 27027, nullptr, true, true},
      {"18F452", 4, 27027, nullptr, true, true},
      {"16F505", 4, 26316, nullptr, true, true},
      {"16F877A", 8, 50000, nullptr, true, true},
      {"18F452", 10, 60000, nullptr, true, true},
      {"16F505", 10, 60000, nullptr, true, true},
      {"16F877A", 4, 9600, nullptr, false, true},
  };
  std::vector<sim::TextProgram> programs;
  for (const auto& c : cases) programs.push_back(phase_program(c));
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << name_of(cases[i]) << "\n" << outcomes[i].report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// SERIN samples each bit near its middle, the first too, wherever the
// start edge falls in the loop that looks for it: the samples are the
// direction writes that srin@b makes just before it reads the pin. Each
// program takes characters sent a cycle further into that loop each.
struct MiddleCase {
  const char* device;
  int mhz;
  unsigned mode;
  bool timed;  // with a time-out
};

constexpr int kChars = 20;

TEST(SerialReceivePhase, SamplesNearTheMiddleOfEachBit) {
  const MiddleCase cases[] = {
      {"18F452", 4, 36, false},   {"18F452", 4, 36, true},   {"18F452", 10, 0, false},
      {"18F452", 10, 0, true},    {"16F877A", 12, 0, false}, {"16F877A", 12, 0, true},
      {"16F877A", 4, 41, true},   {"16F877A", 4, 84, false}, {"18F452", 40, 0, true},
  };
  std::vector<sim::TextProgram> programs;
  std::vector<std::vector<double>> edges;
  for (const auto& c : cases) {
    const std::string timeout = c.timed ? ", 1000, MISSED" : "";
    std::string p = "DEVICE " + std::string(c.device) + "\r\nXTAL " + std::to_string(c.mhz) +
                    "\r\nDIM GOT AS BYTE\r\nDIM K AS BYTE\r\nFOR K = 1 TO " + std::to_string(kChars) +
                    "\r\nSERIN PORTB.1, " + std::to_string(c.mode) + timeout +
                    ", [GOT]\r\nMISSED:\r\nNEXT\r\ntest_done:\r\nSTOP\r\n";
    sim::Plan plan;
    plan.device = c.device;
    plan.mhz = c.mhz;
    const double bit = c.mhz / 4.0 * (c.mode + 20);
    std::vector<double> starts;
    double at = 500.0 * c.mhz;
    for (int k = 0; k < kChars; ++k) {
      sim::SerialInput in;
      in.pin = "portb1";
      in.baud = unsigned(std::lround(1e6 / (c.mode + 20)));
      in.bytes = {char(0x55)};
      in.at = sim::Time{at, false};
      plan.sends.push_back(in);
      starts.push_back(at);
      at += 12 * bit + 300 + k;
    }
    plan.cycles = uint64_t(at) + 2000;
    plan.expects = {{"GOT", 1, 0x55}};
    plan.log = {"TRISB"};
    edges.push_back(starts);
    programs.push_back({p, "middle.bas", plan});
  }
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const auto& c = cases[i];
    const std::string name = std::string(c.device) + " at " + std::to_string(c.mhz) +
                             " MHz, SERIN mode " + std::to_string(c.mode) +
                             (c.timed ? " with a time-out" : "");
    ASSERT_TRUE(outcomes[i].passed) << name << "\n" << outcomes[i].report;
    const double bit = c.mhz / 4.0 * (c.mode + 20);
    // The read follows the direction write by 3 cycles on the 16-bit core,
    // by 2 on the 14-bit one.
    const int read = std::string(c.device).starts_with("18") ? 3 : 2;
    const auto writes = outcomes[i].writes("TRISB");
    for (double start : edges[i]) {
      std::vector<double> at;  // the samples after this start edge, in bits
      for (const auto& w : writes)
        if (w.cycle > start + bit / 2 && w.cycle < start + 10 * bit)
          at.push_back((double(w.cycle) + read - start) / bit);
      ASSERT_GE(at.size(), 8u) << name << ", start edge at cycle " << start;
      for (int b = 0; b < 8; ++b)
        EXPECT_NEAR(at[b], 1.5 + b, b ? 0.35 : 0.3)
            << name << ", start edge at cycle " << start << ", data bit " << b;
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
