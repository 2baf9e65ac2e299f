// OWRITE's bits read back from the pin: the direction register's writes
// logged in gpsim while a DS18B20 model sits on the line, each low time
// decoded as a reset (480 us and more), a 0 (15 us and more) or a 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {

struct Decoded {
  int resets = 0;
  std::vector<uint8_t> bytes;
};

// Bit 0 of the logged TRISB values: 0 drives the line low (its latch is
// cleared first), 1 releases it. One cycle is one microsecond at 4 MHz.
Decoded decode(const std::vector<sim::Write>& writes) {
  Decoded d;
  int level = 1, bits = 0;
  uint64_t fell = 0;
  uint8_t byte = 0;
  for (const auto& w : writes) {
    const int now = w.value & 1;
    if (now == level) continue;
    level = now;
    if (now == 0) {
      fell = w.cycle;
      continue;
    }
    const uint64_t low = w.cycle - fell;
    if (low >= 480) {
      ++d.resets;
      bits = 0;
      byte = 0;
      continue;
    }
    byte = uint8_t(byte >> 1 | (low < 15 ? 0x80 : 0));
    if (++bits == 8) {
      d.bytes.push_back(byte);
      bits = 0;
      byte = 0;
    }
  }
  return d;
}

TEST(OneWire, WrittenBitsOnThePin) {
  for (const char* device : {"16F877A", "18F452"}) {
    SCOPED_TRACE(device);
    sim::Plan plan;
    plan.device = device;
    plan.cycles = 100000;
    plan.gpsim_lines = {"module library libgpsim_extras", "module load ds18b20 ds",
                        "module load pullup pu",           "pu.voltage = 5",
                        "pu.resistance = 4700",            "node n_ow",
                        "attach n_ow portb0 ds.pin pu.pin"};
    plan.log = {"TRISB"};
    const std::string program = "DEVICE " + std::string(device) +
                                "\r\nOWRITE PORTB.0, 3, [$CC, $44, $A5]\r\n"
                                "test_done:\r\nGOTO test_done\r\n";
    const sim::Outcome o = sim::run_text(program, "owrite.bas", plan);
    ASSERT_TRUE(o.passed) << o.report;
    const Decoded d = decode(o.writes("TRISB"));
    EXPECT_EQ(d.resets, 2);  // before and after the data (mode 3)
    EXPECT_EQ(d.bytes, (std::vector<uint8_t>{0xCC, 0x44, 0xA5}));
  }
}

}  // namespace
