// STR through RSOUT in gpsim: an array filled by element writes, sent whole
// and in part. On the 16F877A it runs from bank 0 into bank 1 and goes
// through mb@strout; on the 16F84 it lies in the one bank (sb@strout).
#include <gtest/gtest.h>

#include <string>

#include "sim/sim.h"
#include "statements/sim_chips.h"

namespace {
namespace KESTRA_UNITY_ID {

using sim_chips::Chip;

class RsoutStr : public ::testing::TestWithParam<Chip> {};

TEST_P(RsoutStr, SendsTheElementsInOrder) {
  const Chip& chip = GetParam();
  // Past the 16F877A's bank 0 (after the system variables); all the
  // 16F84 has room for.
  const int size = chip.bank1.empty() ? 32 : 90;
  std::string text;
  for (int i = 0; i < size; ++i) text += char('a' + i % 8);
  sim::Plan plan;
  plan.device = chip.device;
  plan.cycles = 1000000;
  plan.usart = sim::Serial{"portb1", 9600, false};
  plan.expect_usart = text + "|abc";
  const std::string n = std::to_string(size);
  const sim::Outcome o = sim::run_text(
      "DEVICE " + chip.device +
          "\r\nXTAL 4\r\nDECLARE RSOUT_PIN PORTB.1\r\nDECLARE RSOUT_MODE TRUE\r\n"
          "DIM SPAN[" + n + "] AS BYTE\r\nDIM I AS BYTE\r\nDIM C AS BYTE\r\n"
          "I = 0 : C = \"a\"\r\nagain:\r\nSPAN[I] = C\r\nC = C + 1\r\n"
          "IF C > \"h\" THEN C = \"a\"\r\nI = I + 1\r\nIF I < " + n + " THEN GOTO again\r\n"
          "HIGH PORTB.1 : DELAYMS 2\r\nRSOUT STR SPAN, \"|\", STR SPAN\\3\r\n"
          "test_done:\r\nSTOP\r\n",
      "str.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(Chips, RsoutStr, ::testing::ValuesIn(sim_chips::Chips()),
                         sim_chips::ChipName{});

}  // namespace KESTRA_UNITY_ID
}  // namespace
