// PRINT on the 12-bit core, run in gpsim: what the LCD receives, decoded
// from the logged writes to the data port and the control port. A strobe
// is taken when EN falls: RS and the data lines as they stand (a nibble in
// 4-bit mode, a byte in 8-bit mode).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using Strobe = std::pair<int, int>;  // RS, nibble or byte

struct LcdWiring {
  const char* name;
  const char* device;
  const char* declares;  // DECLARE lines
  const char* control;   // the port of RS and EN
  int rs, en;            // their bits
  const char* data;      // the data port
  int shift, mask;       // where the nibble or byte sits on it
};

std::vector<Strobe> strobes(const sim::Outcome& o, const LcdWiring& l) {
  const auto control = o.writes(l.control);
  const auto data = o.writes(l.data);
  std::vector<Strobe> out;
  int en = 0;
  for (const auto& c : control) {
    const int now = (c.value >> l.en) & 1;
    if (en && !now) {
      int value = 0;
      for (const auto& d : data)
        if (d.cycle < c.cycle) value = (d.value >> l.shift) & l.mask;
      out.push_back({(c.value >> l.rs) & 1, value});
    }
    en = now;
  }
  return out;
}

class Print12 : public ::testing::TestWithParam<LcdWiring> {};

// The first PRINT initialises (0x33, 0x33, 0x33, 0x22 in 4-bit mode, then
// function set, display on 0x0C, entry mode 0x06), then 'H' and 'i'; CLS
// sends 254, which only marks the next byte, and the clear command 1; an
// expression's character goes through printb.
TEST_P(Print12, InitialisesOnceThenWritesCharactersAndCommands) {
  const LcdWiring& l = GetParam();
  sim::Plan plan;
  plan.device = l.device;
  plan.cycles = 200000;
  plan.log = {l.control, l.data};
  const std::string source = std::string("DEVICE ") + l.device + "\r\nXTAL 4\r\n" + l.declares +
                             "DIM B AS BYTE\r\nB = 65\r\nPRINT \"Hi\"\r\nPRINT CLS, B + 1\r\n"
                             "test_done:\r\nSTOP\r\n";
  const sim::Outcome o = sim::run_text(source, "print12.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  std::vector<Strobe> expected;
  if (l.mask == 15) {
    expected = {{0, 3}, {0, 3}, {0, 3}, {0, 2}, {0, 2}, {0, 8}, {0, 0}, {0, 12}, {0, 0}, {0, 6},
                {1, 4}, {1, 8}, {1, 6}, {1, 9}, {0, 0}, {0, 1}, {1, 4}, {1, 2}};
  } else {
    expected = {{0, 0x33}, {0, 0x33}, {0, 0x33}, {0, 0x38}, {0, 0x0C}, {0, 0x06},
                {1, 'H'},  {1, 'i'},  {0, 1},    {1, 'B'}};
  }
  EXPECT_EQ(strobes(o, l), expected);
}

// RB3 of the 16F505 is its reset pin: RS goes on RB1 there.
const LcdWiring kWirings[] = {
    {"Nibbles_0_3_16F505", "16F505",
     "DECLARE LCD_DTPIN PORTC.0\r\nDECLARE LCD_RSPIN PORTB.1\r\n", "PORTB", 1, 2, "PORTC", 0, 15},
    {"Nibbles_4_7_16C54", "16C54", "", "PORTB", 3, 2, "PORTB", 4, 15},
    {"Bytes_16C54", "16C54",
     "DECLARE LCD_DTPIN PORTB.0\r\nDECLARE LCD_INTERFACE 8\r\nDECLARE LCD_RSPIN PORTA.0\r\n"
     "DECLARE LCD_ENPIN PORTA.1\r\n",
     "PORTA", 0, 1, "PORTB", 0, 255},
};

INSTANTIATE_TEST_SUITE_P(All, Print12, ::testing::ValuesIn(kWirings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
