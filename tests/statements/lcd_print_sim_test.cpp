// PRINT, CURSOR and CLS driving an HD44780 in gpsim: the port writes are
// logged and decoded as the controller latches them (data on the falling
// edge of EN, RS telling command from character), in 4-bit mode on PORTB
// and in 8-bit mode with the data on PORTD; on the 18F458, on RB0 and RB1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Latched {
  bool data;  // RS high
  uint8_t value;
  bool operator==(const Latched&) const = default;
};

void PrintTo(const Latched& l, std::ostream* os) {
  *os << (l.data ? "data " : "cmd ") << int(l.value);
}

struct PortWrite {
  uint64_t cycle;
  char port;  // 'B' or 'D'
  uint8_t value;
};

// Where the display's lines lie on PORTB: EN, RS and, in 4-bit mode, the
// lowest data line.
struct Pins {
  int en = 2, rs = 3, data = 4;
};

// Every byte the display takes: single nibbles of the reset sequence
// first (`reset_nibbles` of them), then pairs in 4-bit mode; whole bytes in
// 8-bit mode.
std::vector<Latched> decode(std::vector<PortWrite> writes, bool four_bit, int reset_nibbles,
                            Pins pins) {
  std::stable_sort(writes.begin(), writes.end(),
                   [](const auto& a, const auto& b) { return a.cycle < b.cycle; });
  uint8_t portb = 0, portd = 0;
  std::vector<std::pair<bool, uint8_t>> edges;
  for (const auto& w : writes) {
    const bool en_before = portb >> pins.en & 1;
    (w.port == 'B' ? portb : portd) = w.value;
    if (en_before && !(portb >> pins.en & 1))
      edges.push_back({(portb >> pins.rs & 1) != 0,
                       four_bit ? uint8_t(portb >> pins.data & 15) : portd});
  }
  std::vector<Latched> out;
  size_t i = four_bit ? size_t(reset_nibbles) : 0;
  for (; four_bit && i + 1 < edges.size(); i += 2)
    out.push_back({edges[i].first, uint8_t(edges[i].second << 4 | edges[i + 1].second)});
  for (; !four_bit && i < edges.size(); ++i) out.push_back({edges[i].first, edges[i].second});
  return out;
}

std::vector<Latched> run(const std::string& declares, bool four_bit,
                         const std::string& device = "16F877A", Pins pins = {}) {
  sim::Plan plan;
  plan.device = device;
  plan.cycles = 300000;
  plan.log = {"PORTB", "PORTD"};
  const sim::Outcome o = sim::run_text(
      "DEVICE " + device + "\r\nXTAL 4\r\n" + declares +
          "DIM X AS BYTE AT $A0\r\n"
          "X = 42\r\n"
          "PRINT AT 2, 5, \"Hi\", DEC X\r\n"
          "CURSOR 1, 1\r\n"
          "PRINT \"A\", AT X - 41, 3, \"b\"\r\n"
          "CLS\r\n"
          "test_done:\r\nSTOP\r\n",
      "lcd.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
  std::vector<PortWrite> writes;
  for (const auto& w : o.writes("PORTB")) writes.push_back({w.cycle, 'B', w.value});
  for (const auto& w : o.writes("PORTD")) writes.push_back({w.cycle, 'D', w.value});
  return decode(writes, four_bit, 4, pins);
}

// After the function set, display on and entry mode: cursor to line 2
// column 5, "Hi42", home (line 1 column 1), "A", line 1 column 3 through
// the run-time cursor routine, "b", clear.
std::vector<Latched> expected_after(uint8_t function_set) {
  return {{false, function_set}, {false, 12}, {false, 6},  {false, 196}, {true, 'H'},
          {true, 'i'},           {true, '4'}, {true, '2'}, {false, 128}, {true, 'A'},
          {false, 130},          {true, 'b'}, {false, 1}};
}

TEST(LcdPrint, FourBitInterfaceOnPortB) {
  EXPECT_EQ(run("", true), expected_after(40));
}

TEST(LcdPrint, EightBitInterfaceOneLine) {
  const auto latched = run(
      "DECLARE LCD_INTERFACE 8\r\nDECLARE LCD_DTPORT PORTD\r\nDECLARE LCD_LINES 1\r\n", false);
  // The 8-bit reset sequence is three whole bytes of 51.
  ASSERT_GE(latched.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(latched[size_t(i)], (Latched{false, 51}));
  EXPECT_EQ(std::vector<Latched>(latched.begin() + 3, latched.end()), expected_after(48));
}

// The 18F458 and the other CAN parts name RB0 and RB1 RB0_PORTB and
// RB1_PORTB: data, RS and EN on them.
TEST(LcdPrint, CanPartsPortBPins) {
  EXPECT_EQ(run("DECLARE LCD_DTPIN PORTB.0\r\nDECLARE LCD_RSPIN PORTB.4\r\n"
                "DECLARE LCD_ENPIN PORTB.5\r\n",
                true, "18F458", {5, 4, 0}),
            expected_after(40));
  EXPECT_EQ(run("DECLARE LCD_RSPIN PORTB.1\r\nDECLARE LCD_ENPIN PORTB.0\r\n", true, "18F458",
                {0, 1, 4}),
            expected_after(40));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
