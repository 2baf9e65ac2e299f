// The bit time of the software serial routines in gpsim, from the writes to
// the data pin's port: RSOUT's bit lasts the dlus@w delay of D = 1000000 /
// SERIAL_BAUD - 52 / XTAL microseconds and 15 cycles of its own loop, so
// that 9600 baud takes 104 cycles at 4 MHz and 523 at 20 MHz.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "sim/sim.h"

namespace {

// The cycles between successive changes of bit 0 of a register as written.
std::vector<uint64_t> bit_cycles(const std::string& program, double mhz,
                                 const std::string& reg = "PORTB") {
  sim::Plan plan;
  plan.device = "16F877A";
  plan.mhz = mhz;
  plan.cycles = 100000;
  plan.log = {reg};
  const sim::Outcome o = sim::run_text(program, "timing.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
  const auto writes = o.writes(reg);
  std::vector<uint64_t> changes;
  int level = -1;
  for (const auto& w : writes)
    if (int(w.value & 1) != level) {
      level = w.value & 1;
      changes.push_back(w.cycle);
    }
  std::vector<uint64_t> gaps;
  for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
  return gaps;
}

TEST(SerialBitTiming, RsoutBitIsTheDelayAndFifteenCycles) {
  for (const auto& [xtal, cycles] : {std::pair{4, 104}, std::pair{20, 523}}) {
    const auto gaps = bit_cycles("DEVICE 16F877A\r\nXTAL " + std::to_string(xtal) +
                                     "\r\nDECLARE RSOUT_MODE TRUE\r\nRSOUT $55\r\n"
                                     "test_done:\r\nSTOP\r\n",
                                 xtal);
    // Start bit, eight data bits, stop bit: ten writes, nine gaps.
    ASSERT_EQ(gaps.size(), 9u) << xtal << " MHz";
    for (uint64_t g : gaps) EXPECT_EQ(g, uint64_t(cycles)) << xtal << " MHz";
  }
}

// SEROUT's bit comes from the mode word (84: 9600 baud): 104 cycles at
// 4 MHz, 519 at 20 MHz, the line changing once a bit. An open output
// (mode bit 15) drives a 0 and releases the line for a 1 through TRIS. The
// last data bit takes 3 cycles of the one before it.
TEST(SerialBitTiming, SeroutBitFollowsTheMode) {
  for (const auto& [xtal, mode, reg, cycles] :
       {std::tuple{4, 84, "PORTB", 104}, std::tuple{20, 84, "PORTB", 519},
        std::tuple{4, 32852, "TRISB", 104}}) {
    const auto gaps = bit_cycles("DEVICE 16F877A\r\nXTAL " + std::to_string(xtal) +
                                     "\r\nHIGH PORTB.0\r\nSEROUT PORTB.0, " +
                                     std::to_string(mode) + ", [$55]\r\ntest_done:\r\nSTOP\r\n",
                                 xtal, reg);
    // Data bits 0 to 7 begin at the last eight changes.
    ASSERT_GE(gaps.size(), 8u) << ::testing::PrintToString(gaps);
    const uint64_t c = uint64_t(cycles);
    EXPECT_EQ(std::vector<uint64_t>(gaps.end() - 8, gaps.end()),
              (std::vector<uint64_t>{c, c, c, c, c, c, c + 1, c - 3}))
        << xtal << " MHz, mode " << mode;
  }
}

// SERIN makes its pin an input at every sample, a write to TRISB: the eight
// data bits are sampled one bit time apart, a bit as long as SEROUT's.
TEST(SerialBitTiming, SerinSamplesOnceABit) {
  for (const auto& [device, xtal] : {std::pair{"16F877A", 4}, std::pair{"16F877A", 20},
                                     std::pair{"18F452", 4}, std::pair{"18F452", 20}}) {
    sim::Plan plan;
    plan.device = device;
    plan.mhz = xtal;
    plan.cycles = 100000;
    plan.log = {"TRISB"};
    sim::SerialInput in;
    in.pin = "portb1";
    in.bytes = "\x5A";
    plan.sends = {in};
    plan.expects = {{"GOT", 1, 0x5A}};
    const sim::Outcome o = sim::run_text("DEVICE " + std::string(device) + "\r\nXTAL " +
                                             std::to_string(xtal) + "\r\nDIM GOT AS BYTE\r\nSERIN PORTB.1, 84, [GOT]\r\n"
                                             "test_done:\r\nSTOP\r\n",
                                         "serin.bas", plan);
    ASSERT_TRUE(o.passed) << o.report;
    const auto writes = o.writes("TRISB");
    ASSERT_GE(writes.size(), 8u);
    std::vector<uint64_t> gaps;
    for (size_t i = writes.size() - 7; i < writes.size(); ++i)
      gaps.push_back(writes[i].cycle - writes[i - 1].cycle);
    const uint64_t bit = xtal == 4 ? 104 : 519;
    EXPECT_EQ(gaps, std::vector<uint64_t>(7, bit)) << device << " at " << xtal << " MHz";
  }
}

}  // namespace
