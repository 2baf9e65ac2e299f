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

// 16-bit core: the vectors jump straight to the handlers, in whatever bank
// the main loop had selected (bank 1 here, where it counts). The
// high-priority handler (TMR0) touches bank 0 and bank 2 outside the access
// bank, spoils W and the flags, and returns with RETFIE FAST; the
// low-priority handler (TMR2) saves W, STATUS and BSR itself with MOVFF
// before its statements select banks 3 and 0, and restores them. GUARD, in
// bank 1 at TICKS's offset, must stay as it was.
TEST(Interrupts18, HandlersSelectTheirBanksAndFastReturnKeepsTheMainLoopRight) {
  sim::Plan plan;
  plan.device = "18F4520";
  plan.cycles = 200000;
  const sim::Outcome o = sim::run_text(
      "DEVICE 18F4520\r\n"
      "DIM TICKS AS BYTE AT $8C\r\n"
      "DIM LCOPY AS BYTE AT $8D\r\n"
      "DIM GUARD AS BYTE AT $18C\r\n"
      "DIM LOOPS AS WORD AT $180\r\n"
      "DIM SUM AS WORD AT $182\r\n"
      "DIM HCOPY AS BYTE AT $28C\r\n"
      "DIM LTICKS AS BYTE AT $38C\r\n"
      "DIM LWSAVE AS BYTE\r\n"
      "DIM LSSAVE AS BYTE\r\n"
      "DIM LBSAVE AS BYTE\r\n"
      "ON_INTERRUPT GOTO HighIsr\r\n"
      "ON_LOW_INTERRUPT GOTO LowIsr\r\n"
      "TICKS = 0 : LCOPY = 0 : HCOPY = 0 : LTICKS = 0\r\n"
      "GUARD = 77 : LOOPS = 0 : SUM = 0\r\n"
      "T0CON = %11001000\r\n"
      "PR2 = 199 : T2CON = %00000100\r\n"
      "IPR1.1 = 0 : PIE1.1 = 1\r\n"
      "RCON.7 = 1\r\n"
      "INTCON = %11100000\r\n"
      "Main:\r\n"
      "LOOPS = LOOPS + 1\r\n"
      "SUM = SUM + 106\r\n"
      "IF LOOPS <> 1000 THEN GOTO Main\r\n"
      "INTCON = 0\r\n"
      "test_done:\r\n"
      "STOP\r\n"
      "HighIsr:\r\n"
      "INC TICKS\r\n"
      "HCOPY = HCOPY + 3\r\n"
      "INTCON.2 = 0\r\n"
      "RETFIE FAST\r\n"
      "LowIsr:\r\n"
      "MOVFF WREG, LWSAVE\r\n"
      "MOVFF STATUS, LSSAVE\r\n"
      "MOVFF BSR, LBSAVE\r\n"
      "LTICKS = LTICKS + 5\r\n"
      "INC LCOPY\r\n"
      "PIR1.1 = 0\r\n"
      "MOVFF LBSAVE, BSR\r\n"
      "MOVFF LWSAVE, WREG\r\n"
      "MOVFF LSSAVE, STATUS\r\n"
      "RETFIE\r\n",
      "int18.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("GUARD"), 77u);
  EXPECT_EQ(o.value("LOOPS", 2), 1000u);
  EXPECT_EQ(o.value("SUM", 2), 1000u * 106 % 65536);
  const uint64_t ticks = o.value("TICKS").value_or(0), lcopy = o.value("LCOPY").value_or(0);
  EXPECT_GT(ticks, 20u) << "the high-priority interrupt hardly fell in the main loop";
  EXPECT_GT(lcopy, 20u) << "the low-priority interrupt hardly fell in the main loop";
  EXPECT_EQ(o.value("HCOPY"), (ticks * 3) & 0xFF);
  EXPECT_EQ(o.value("LTICKS"), (lcopy * 5) & 0xFF);
}

}  // namespace
