// OWRITE's bits read back from the pin: the direction register's writes
// logged in gpsim while a DS18B20 model sits on the line, each low time
// decoded as a reset (480 us and more), a 0 (15 us and more) or a 1.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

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

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// The 12-bit core drives the line through TRIS, which gpsim cannot log:
// its instruction trace gives the TRIS writes (the pin's bit of W: 0
// drives the low, 1 releases the line) and the samples (the reads of the
// pin through INDF), each at the cycle it ran.
struct Slot {
  double fell = 0, released = 0;  // microseconds
  std::vector<double> samples;    // after the fall
};

std::vector<Slot> slots_from_trace(const std::string& output, int bit, double mhz) {
  static const std::regex line(
      R"(0x([0-9A-Fa-f]{16}) p\w+ 0x[0-9A-Fa-f]+ 0x[0-9A-Fa-f]+ (\w+)\s*(\S*))");
  static const std::regex from_w(R"(Read: 0x([0-9A-Fa-f]+) from W)");
  std::vector<Slot> slots;
  bool tris = false, low = false;
  double at = 0;
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_search(l, m, line)) {
      at = double(std::stoull(m[1].str(), nullptr, 16)) * 4 / mhz;
      tris = m[2] == "tris";
      if (m[2] == "andwf" && m[3] == "indf,w" && !slots.empty())
        slots.back().samples.push_back(at - slots.back().fell);
      continue;
    }
    if (!tris || !std::regex_search(l, m, from_w)) continue;
    tris = false;
    const bool now_low = !(std::stoul(m[1].str(), nullptr, 16) >> bit & 1);
    if (now_low && !low) slots.push_back({at, 0, {}});
    if (!now_low && low && !slots.empty()) slots.back().released = at;
    low = now_low;
  }
  return slots;
}

struct OneWire12Case {
  const char* device;
  const char* pin;      // as the program names it
  const char* sim_pin;  // as gpsim does
  int bit;
  uint32_t mhz;
  // A pin on another port that a statement the program never reaches
  // names: the slot then keeps a block for each port, chosen at run time.
  const char* also = nullptr;
};

void PrintTo(const OneWire12Case& c, std::ostream* os) {
  *os << c.device << " " << c.pin << " " << c.mhz << " MHz";
  if (c.also) *os << " beside " << c.also;
}

class OneWire12 : public ::testing::TestWithParam<OneWire12Case> {};

// A DS18B20 holds a 0 for 15 us from the slot's falling edge: a write-1
// slot must release the line before then and a read must sample it before
// then. The temperature's low byte is read; the program's last three
// slots (a read, a 1 and a 0 in bit mode) are timed from the trace.
TEST_P(OneWire12, SlotsWithinTheDevicesTimes) {
  const OneWire12Case& c = GetParam();
  const std::string pin = c.pin;
  sim::Plan plan;
  plan.device = c.device;
  plan.mhz = c.mhz;
  plan.cycles = 1000000 * c.mhz / 4;
  plan.gpsim_lines = {"module library libgpsim_extras", "module load ds18b20 ds",
                      "ds.temperature = 25",            "module load pullup pu",
                      "pu.voltage = 5",                 "pu.resistance = 4700",
                      "node n_ow",                      "attach n_ow " + std::string(c.sim_pin) + " ds.pin pu.pin"};
  plan.after_run = {"trace 4000"};
  // The scratchpad's second byte (the temperature's high byte) starts
  // with a 0.
  plan.expects = {{"TEMPERATURE", 1, 50}, {"FIRST_BIT", 1, 0}};
  const std::string program = "DEVICE " + std::string(c.device) + "\r\nXTAL " +
                              std::to_string(c.mhz) +
                              "\r\nDIM TEMPERATURE AS BYTE\r\nDIM FIRST_BIT AS BYTE\r\n"
                              "FIRST_BIT = 1\r\n"
                              "OWRITE " + pin + ", 1, [$CC, $44]\r\nDELAYMS 100\r\n"
                              "OWRITE " + pin + ", 1, [$CC, $BE]\r\n"
                              "OREAD " + pin + ", 0, [TEMPERATURE]\r\n"
                              "OREAD " + pin + ", 4, [FIRST_BIT]\r\n"
                              "OWRITE " + pin + ", 4, [1]\r\n"
                              "OWRITE " + pin + ", 4, [0]\r\n"
                              "test_done:\r\nGOTO test_done\r\n" +
                              (c.also ? "OWRITE " + std::string(c.also) + ", 4, [0]\r\n" : "");
  const sim::Outcome o = sim::run_text(program, "owire12.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  const std::vector<Slot> slots = slots_from_trace(o.run.output, c.bit, c.mhz);
  ASSERT_GE(slots.size(), 3u);
  const Slot& read = slots[slots.size() - 3];
  const Slot& one = slots[slots.size() - 2];
  const Slot& zero = slots[slots.size() - 1];
  const double read_low = read.released - read.fell, one_low = one.released - one.fell;
  EXPECT_GE(read_low, 1.0);
  EXPECT_LT(read_low, 15.0);
  ASSERT_EQ(read.samples.size(), 1u);
  EXPECT_GT(read.samples[0], read_low);  // after the release
  EXPECT_LT(read.samples[0], 15.0);
  EXPECT_GE(one_low, 1.0);
  EXPECT_LT(one_low, 15.0);
  EXPECT_GE(zero.released - zero.fell, 60.0);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, OneWire12,
    ::testing::Values(OneWire12Case{"16F505", "PORTB.0", "portb0", 0, 4},
                      OneWire12Case{"16F505", "PORTC.2", "portc2", 2, 4},
                      OneWire12Case{"12F509", "GPIO.0", "gpio0", 0, 4},
                      // Three ports: PORTA told by one address bit, PORTC by two.
                      OneWire12Case{"16C55", "PORTA.0", "porta0", 0, 4},
                      OneWire12Case{"16C55", "PORTC.2", "portc2", 2, 4},
                      OneWire12Case{"16F505", "PORTB.0", "portb0", 0, 20},
                      OneWire12Case{"16C55", "PORTA.0", "porta0", 0, 4, "PORTC.2"},
                      OneWire12Case{"16C55", "PORTC.2", "portc2", 2, 4, "PORTA.0"},
                      OneWire12Case{"16F505", "PORTC.2", "portc2", 2, 4, "PORTB.0"}),
    [](const auto& info) {
      return std::string(info.param.device) + "_" + std::string(info.param.sim_pin) + "_" +
             std::to_string(info.param.mhz) + "MHz" + (info.param.also ? "_two_ports" : "");
    });

}  // namespace KESTRA_UNITY_ID
}  // namespace
