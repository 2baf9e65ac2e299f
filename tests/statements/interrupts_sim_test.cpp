// Interrupts running on the chip: a TMR0 interrupt counted by an
// assembler-level handler (ON_INTERRUPT, the library's context save and
// CONTEXT RESTORE) while the main loop keeps its own count. The BASIC
// handler (ON INTERRUPT) relies on the hardware clearing INTCON.7 when it
// takes an interrupt, which gpsim does not show (it keeps the bit set and
// holds further interrupts back until a Retfie): its code is checked by
// text in the dispatcher's tests.
#include <gtest/gtest.h>

#include <string>

#include "sim/sim.h"
#include "statements/sim_chips.h"

namespace {

using sim_chips::Chip;

class TimerInterrupt : public ::testing::TestWithParam<Chip> {};

// TMR0 on the instruction clock without prescaler: an interrupt every 256
// cycles. The main loop counts in LOOPS and CHECK (three at a time, with a
// carry into the high byte) until the handler has counted 20 interrupts; a
// handler that spoiled W, STATUS or PCLATH would break CHECK = 3 * LOOPS.
TEST_P(TimerInterrupt, AssemblerHandlerCountsWhileTheMainLoopRuns) {
  const Chip& chip = GetParam();
  sim::Plan plan;
  plan.device = chip.device;
  plan.cycles = 40000;
  const sim::Outcome o = sim::run_text(
      "DEVICE " + chip.device + "\r\n"
      "CONFIG WDT_OFF\r\n"
      "DIM TICKS AS BYTE\r\n"
      "DIM COPY AS BYTE" + chip.bank3 + "\r\n"
      "DIM LOOPS AS WORD" + chip.bank2 + "\r\n"
      "DIM CHECK AS WORD" + chip.bank1 + "\r\n"
      "ON_INTERRUPT GOTO Isr\r\n"
      "LOOPS = 0 : CHECK = 0 : TICKS = 0 : COPY = 0\r\n"
      "OPTION_REG = %10001000\r\n"
      "INTCON = %10100000\r\n"
      "Main:\r\n"
      "LOOPS = LOOPS + 1\r\n"
      "CHECK = CHECK + 3\r\n"
      "MOVF TICKS, W : XORLW 20 : BTFSS STATUS, Z : JUMP Main\r\n"
      "INTCON = 0\r\n"
      "test_done:\r\n"
      "STOP\r\n"
      "Isr:\r\n"
      "TICKS = TICKS + 1\r\n"
      "COPY = COPY + 1\r\n"
      "INTCON.2 = 0\r\n"
      "CONTEXT RESTORE\r\n",
      "tmr.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("TICKS"), 20u);
  EXPECT_EQ(o.value("COPY"), 20u);
  const uint64_t loops = o.value("LOOPS", 2).value_or(0);
  EXPECT_GT(loops, 100u) << "the main loop hardly ran between the interrupts";
  EXPECT_EQ(o.value("CHECK", 2), (loops * 3) & 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Chips, TimerInterrupt, ::testing::ValuesIn(sim_chips::Chips()),
                         sim_chips::ChipName());

}  // namespace
