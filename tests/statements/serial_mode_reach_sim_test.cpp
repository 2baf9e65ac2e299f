// SEROUT's and SERIN's bit in gpsim, read from the line as the pin drives
// it: the port latch while the pin is an output, the idle (high) level
// while it is an input. A mode in a variable beyond the routine's reach
// goes at the bit of the fastest mode within reach; every bit of a 14-bit SEROUT
// character, the start bit from an input pin and the last data bit
// included, lasts the bit the rate check judges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// The line's level at every change, from the logged writes to the port
// and its direction register: bit `bit` of the latch while the direction
// bit is clear, 1 while it is set.
std::vector<std::pair<uint64_t, int>> line_edges(const sim::Outcome& o, int bit,
                                                 const std::string& port = "PORTB",
                                                 const std::string& tris = "TRISB") {
  struct Event {
    uint64_t cycle;
    bool direction;
    uint8_t value;
  };
  std::vector<Event> events;
  for (const auto& w : o.writes(port)) events.push_back({w.cycle, false, w.value});
  for (const auto& w : o.writes(tris)) events.push_back({w.cycle, true, w.value});
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.cycle < b.cycle; });
  int latch = 0, input = 1, level = 1;
  std::vector<std::pair<uint64_t, int>> edges;
  for (const Event& e : events) {
    (e.direction ? input : latch) = (e.value >> bit) & 1;
    const int now = input ? 1 : latch;
    if (now != level) edges.push_back({e.cycle, level = now});
  }
  return edges;
}

// The lengths of the levels between the changes that start at `first`.
std::vector<uint64_t> gaps(const std::vector<std::pair<uint64_t, int>>& edges, size_t first,
                           size_t count) {
  std::vector<uint64_t> out;
  for (size_t i = first + 1; i < edges.size() && out.size() < count; ++i)
    out.push_back(edges[i].first - edges[i - 1].first);
  return out;
}

// A run of one program on `device` at `xtal` MHz, the writes to port B
// and its direction register logged.
sim::Outcome run_logged(const std::string& body, const std::string& device, int xtal,
                        std::vector<sim::SerialInput> sends = {},
                        std::vector<sim::Expect> expects = {}) {
  sim::Plan plan;
  plan.device = device;
  plan.mhz = xtal;
  plan.cycles = 200000;
  plan.log = {"PORTB", "TRISB"};
  plan.sends = std::move(sends);
  plan.expects = std::move(expects);
  return sim::run_text("DEVICE " + device + "\r\nXTAL " + std::to_string(xtal) + "\r\n" + body +
                           "test_done:\r\nSTOP\r\n",
                       "serial.bas", plan);
}

// A mode time below what srin@d's delay reaches (dlus@w's shortest) went
// at a saw-tooth of bits: at 4 MHz modes 32 and 36 to 39 at 58 to 61 us on
// the 16F877A, mode 39 slower than mode 40; on the 18F452 modes 15 and 32
// to 34 at 53 to 56 us. A mode in a variable below the reach now goes at
// the bit of the fastest mode within it, SEROUT's and SERIN's alike: 58
// cycles (mode 38) and 53 (mode 33) at 4 MHz, and at 8 MHz, where modes 0
// to 8 lie below, mode 9's 58. SERIN with the mode in a variable receives
// a sender at that rate. A mode written as an expression of constants
// goes at its rate.
TEST(SerialModeReach, VariableModeBeyondReachGoesAtTheFastestBitWithin) {
  struct Case {
    const char* device;
    int xtal;
    uint64_t fastest;  // cycles
    std::vector<int> modes;  // below the reach, then the first two within it
  };
  const Case cases[] = {
      {"16F877A", 4, 58, {6, 32, 36, 37, 38, 39}},
      {"18F452", 4, 53, {6, 15, 32, 33, 34}},
      {"16F877A", 8, 58, {0, 6, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.device) + " at " + std::to_string(c.xtal) + " MHz";
    sim::SerialInput in;
    in.pin = "portb1";
    in.baud = unsigned(std::lround(c.xtal * 1e6 / 4 / double(c.fastest)));
    in.bytes = "\xC3\x5A";
    in.at = sim::Time{30000, true};
    std::string body = "DIM MV AS WORD\r\nDIM GOT AS BYTE\r\nDIM GOT2 AS BYTE\r\nHIGH PORTB.0\r\n";
    for (int m : c.modes) body += "MV = " + std::to_string(m) + "\r\nSEROUT PORTB.0, MV, [$55]\r\n";
    body += "SEROUT PORTB.0, (1000000 / 9600) - 20, [$55]\r\nMV = " +
            std::to_string(c.modes[1]) + "\r\nSERIN PORTB.1, MV, [GOT, GOT2]\r\n";
    const auto o = run_logged(body, c.device, c.xtal, {in}, {{"GOT", 1, 0xC3}, {"GOT2", 1, 0x5A}});
    ASSERT_TRUE(o.passed) << where << "\n" << o.report;
    // $55: every bit a change; start bit and eight data bits of each byte.
    const auto e = line_edges(o, 0);
    ASSERT_EQ(e.size(), 10 * (c.modes.size() + 1)) << where;
    const double wanted = c.xtal * 1e6 / 4 / 9600;
    for (size_t k = 0; k < c.modes.size(); ++k) {
      const uint64_t bit = c.fastest + (k + 1 == c.modes.size() ? uint64_t(c.xtal / 4) : 0);
      EXPECT_EQ(gaps(e, 10 * k, 9), std::vector<uint64_t>(9, bit)) << where << ", mode " << c.modes[k];
    }
    for (uint64_t g : gaps(e, 10 * c.modes.size(), 9)) EXPECT_NEAR(double(g), wanted, 1) << where;
  }
}

// Every bit of the 14-bit SEROUT lasts the same, as the rate check judges
// it: the start bit from an input pin began at the direction write, 4
// cycles after the latch's, and the last data bit was 3 cycles short (78
// cycles a bit at 16 MHz: start bit 74, last bit 75, 2.8 % to 6 % fast).
// Mode 0 (50000 baud) at 16 and 20 MHz, the parity bit (mode bit 13) as
// the last bit; the stop bit lasts at least a bit.
TEST(SerialModeReach, Serout14EveryBitLastsTheBit) {
  for (const auto& [xtal, bit] : {std::pair{16, 78}, std::pair{20, 99}}) {
    const auto o = run_logged("SEROUT PORTB.0, 0, [$55]\r\nSEROUT PORTB.0, 8192, [$55]\r\n",
                              "16F877A", xtal);
    ASSERT_TRUE(o.passed) << xtal << " MHz\n" << o.report;
    const auto e = line_edges(o, 0);
    ASSERT_EQ(e.size(), 20u) << xtal << " MHz";
    const auto b = static_cast<uint64_t>(bit);
    for (size_t first : {size_t(0), size_t(10)})
      EXPECT_EQ(gaps(e, first, 9), std::vector<uint64_t>(9, b)) << xtal << " MHz, from " << first;
    EXPECT_GE(gaps(e, 9, 1).at(0), b) << "stop bit, " << xtal << " MHz";
    const double wanted = xtal * 1e6 / 4 / 50000;
    EXPECT_NEAR(double(bit), wanted, wanted * 0.025) << xtal << " MHz";
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
