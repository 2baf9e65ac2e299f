// XOUT and XIN in gpsim on the 16F877A and the 18F452, with a pulse
// generator as the mains' zero-crossing signal on RB0 (60 Hz at 4 MHz: a
// half-cycle of 8333 cycles). XOUT's frames are decoded from the
// cycle-stamped writes of its data pin RB1; XIN receives frames that a
// stimulus plays into RB2 (low while a carrier burst is on the line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

constexpr uint64_t kHalf = 8333;
const char* const kDevices[] = {"16F877A", "18F452"};

std::vector<std::string> mains() {
  return {"module load pulsegen zc", "zc.period = 16666", "zc.set = 0", "zc.clear = 8333",
          "node n_zc", "attach n_zc portb0 zc.pin"};
}

// The half-cycles of one frame, 1 for a half-cycle with carrier: the start
// code, then the house code's four and the key code's five bits, least
// significant first, each followed by its complement.
std::vector<int> frame(int house, int key) {
  std::vector<int> h{1, 1, 1, 0};
  for (int i = 0; i < 9; ++i) {
    const int b = i < 4 ? (house >> i) & 1 : (key >> (i - 4)) & 1;
    h.push_back(b);
    h.push_back(1 - b);
  }
  return h;
}

std::string source(const std::string& device, const std::string& body) {
  return "DEVICE " + device + "\r\n" + body + "test_done:\r\nGOTO test_done\r\n";
}

// One call of x@out: its codes and the number of frames it sends.
struct Sent {
  int house, key, frames;
};
struct XoutCase {
  const char* body;
  std::vector<Sent> calls;
};

// Bursts per half-cycle from the first one on, every burst 1 ms long.
std::vector<int> bursts(const sim::Outcome& o) {
  std::vector<int> per_half;
  int level = 0;
  uint64_t rose = 0;
  for (const auto& w : o.writes("PORTB")) {
    const int bit = (w.value >> 1) & 1;
    if (bit == level) continue;
    level = bit;
    if (bit) {
      rose = w.cycle;
      const size_t h = size_t(w.cycle / kHalf);
      if (per_half.size() <= h) per_half.resize(h + 1);
      ++per_half[h];
    } else {
      EXPECT_NEAR(double(w.cycle - rose), 1000.0, 40.0) << "burst at " << rose;
    }
  }
  size_t first = 0;
  while (first < per_half.size() && per_half[first] == 0) ++first;
  EXPECT_GE(first, 6u) << "three mains cycles of silence first";
  return {per_half.begin() + long(first), per_half.end()};
}

TEST(X10Sim, XoutSendsItsFramesBurstByBurst) {
  const XoutCase cases[] = {
      {"XOUT PORTB.1, PORTB.0, [5 \\ 9]\r\n", {{5, 9, 2}}},
      // A repeat count holds for the items after it; the key as an expression.
      {"DIM H AS BYTE\r\nDIM K AS WORD\r\nH = 3\r\nK = 6\r\n"
       "XOUT PORTB.1, PORTB.0, [H \\ K + 1 \\ 1, 12 \\ 17]\r\n",
       {{3, 7, 1}, {12, 17, 1}}},
      // Numbers into X-10 codes; the fifth key bit passes unchanged.
      {"DECLARE XOUT_TRANSLATE ON\r\nXOUT PORTB.1, PORTB.0, [0 \\ 18 \\ 1]\r\n", {{6, 20, 1}}},
  };
  for (const char* device : kDevices)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(device) + ": " + c.body);
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 700000;
      plan.gpsim_lines = mains();
      plan.log = {"PORTB"};
      const sim::Outcome o = sim::run_text(source(device, c.body), "xout.bas", plan);
      ASSERT_TRUE(o.passed) << o.report;
      // Each call starts with three mains cycles of silence, then its
      // frames follow one another without a pause.
      std::vector<int> expected;
      for (const auto& sent : c.calls) {
        if (!expected.empty()) expected.insert(expected.end(), 6, 0);
        for (int n = 0; n < sent.frames; ++n)
          for (int h : frame(sent.house, sent.key)) expected.push_back(h * 3);
      }
      std::vector<int> got = bursts(o);
      while (!got.empty() && got.back() == 0) got.pop_back();
      while (!expected.empty() && expected.back() == 0) expected.pop_back();
      EXPECT_EQ(got, expected);
    }
}

// The stimulus lines of frames played into RB2 from half-cycle `start` on,
// after the half-cycles `halves`: the line low from 30 to 1030 cycles
// after each crossing with carrier.
std::vector<std::string> played(const std::vector<std::pair<int, int>>& frames, uint64_t start,
                                std::vector<int> halves = {}) {
  for (const auto& [house, key] : frames)
    for (int h : frame(house, key)) halves.push_back(h);
  std::string edges;
  for (size_t i = 0; i < halves.size(); ++i) {
    if (!halves[i]) continue;
    const uint64_t at = (start + i) * kHalf + 30;
    edges += (edges.empty() ? "{ " : ", ") + std::to_string(at) + ", 0, " +
             std::to_string(at + 1000) + ", 1";
  }
  if (edges.empty()) edges = "{ 2000000, 1";
  return {"stimulus asynchronous_stimulus", "initial_state 1", "start_cycle 0", edges + " }",
          "name xd", "end", "node n_xd", "attach n_xd xd portb2"};
}

struct XinCase {
  const char* body;
  std::vector<std::pair<int, int>> frames;
  std::vector<sim::Expect> expects;
  std::vector<int> before = {};  // half-cycles played before the frames
};

TEST(X10Sim, XinReceivesFramesPlayedIn) {
  const char* decl =
      "DIM XCODE AS WORD\r\nDIM KEY2 AS BYTE\r\nDIM RESULT AS BYTE\r\nRESULT = 0\r\n";
  const char* tail = "RESULT = 1\r\nGOTO test_done\r\nquiet:\r\nRESULT = 2\r\n";
  const XinCase cases[] = {
      // Two frames back to back: the word gets both codes, the byte the
      // second key code.
      {"XIN PORTB.2, PORTB.0, [XCODE, KEY2]\r\n", {{5, 9}, {12, 22}},
       {{"XCODE", 2, 5 * 256 + 9}, {"KEY2", 1, 22}, {"RESULT", 1, 1}}},
      {"XIN PORTB.2, PORTB.0, 100, quiet, [XCODE]\r\n", {{10, 3}},
       {{"XCODE", 2, 10 * 256 + 3}, {"RESULT", 1, 1}}},
      // Four half-cycles with carrier restart the hunt: the frame after
      // them still comes in.
      {"XIN PORTB.2, PORTB.0, [XCODE]\r\n", {{7, 30}},
       {{"XCODE", 2, 7 * 256 + 30}, {"RESULT", 1, 1}}, {1, 1, 1, 1}},
      // A count of 0 gives up at the first hunt, frame or not.
      {"XIN PORTB.2, PORTB.0, 0, quiet, [XCODE]\r\n", {{10, 3}},
       {{"XCODE", 2, 0}, {"RESULT", 1, 2}}},
      // A quiet line: three hunts, then the label.
      {"XIN PORTB.2, PORTB.0, 3, quiet, [XCODE]\r\n", {}, {{"XCODE", 2, 0}, {"RESULT", 1, 2}}},
      // Codes into numbers: house code 5 is 3, key code 12 is 10.
      {"DECLARE XIN_TRANSLATE ON\r\nXIN PORTB.2, PORTB.0, [XCODE]\r\n", {{5, 12}},
       {{"XCODE", 2, 3 * 256 + 10}, {"RESULT", 1, 1}}},
  };
  for (const char* device : kDevices) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(device) + ": " + c.body);
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 600000;
      plan.gpsim_lines = mains();
      for (const auto& l : played(c.frames, 3, c.before)) plan.gpsim_lines.push_back(l);
      plan.expects = c.expects;
      const sim::Outcome o =
          sim::run_text(source(device, std::string(decl) + c.body + tail), "xin.bas", plan);
      EXPECT_TRUE(o.passed) << o.report;
      if (o.value("RESULT") == 2u) {
        EXPECT_LT(o.run.cycles, 6 * kHalf) << "at most three hunts";
      }
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
