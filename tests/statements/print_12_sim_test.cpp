// PRINT on the 12-bit core, run in gpsim on the 16F505: the nibbles the LCD
// receives, decoded from the logged writes to the data port (PORTC bits
// 0-3) and the control port (RS PORTB.1, EN PORTB.2; RB3 is the reset pin
// of this part). A nibble is taken when EN falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {

using Strobe = std::pair<int, int>;  // RS, nibble

std::vector<Strobe> strobes(const sim::Outcome& o) {
  auto control = o.writes("PORTB");
  auto data = o.writes("PORTC");
  std::vector<Strobe> out;
  int en = 0;
  for (const auto& c : control) {
    const int now = (c.value >> 2) & 1;
    if (en && !now) {
      int nibble = 0;
      for (const auto& d : data)
        if (d.cycle < c.cycle) nibble = d.value & 15;
      out.push_back({(c.value >> 1) & 1, nibble});
    }
    en = now;
  }
  return out;
}

TEST(Print12, InitialisesOnceThenWritesCharactersAndCommands) {
  sim::Plan plan;
  plan.device = "16F505";
  plan.cycles = 200000;
  plan.log = {"PORTB", "PORTC"};
  const std::string source =
      "DEVICE 16F505\r\nXTAL 4\r\nDECLARE LCD_DTPIN PORTC.0\r\nDECLARE LCD_RSPIN PORTB.1\r\nDIM B AS BYTE\r\n"
      "B = 65\r\nPRINT \"Hi\"\r\nPRINT CLS, B + 1\r\ntest_done:\r\nSTOP\r\n";
  const sim::Outcome o = sim::run_text(source, "print12.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  // 0x33, 0x33, 0x33 and 0x22 as single nibbles; function set 0x28,
  // display on 0x0C, entry mode 0x06; 'H', 'i'; the clear command 1 (254
  // only marks it); 'B'.
  const std::vector<Strobe> expected = {
      {0, 3}, {0, 3}, {0, 3}, {0, 2}, {0, 2}, {0, 8}, {0, 0}, {0, 12}, {0, 0}, {0, 6},
      {1, 4}, {1, 8}, {1, 6}, {1, 9}, {0, 0}, {0, 1}, {1, 4}, {1, 2}};
  EXPECT_EQ(strobes(o), expected);
}

}  // namespace
