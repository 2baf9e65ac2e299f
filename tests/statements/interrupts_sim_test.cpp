// Interrupts running on the chip: a TMR0 interrupt counted by an
// assembler-level handler (ON_INTERRUPT, the library's context save and
// CONTEXT RESTORE) while the main loop keeps its own count. The BASIC
// handler (ON INTERRUPT) relies on the hardware clearing INTCON.7 when it
// takes an interrupt, which gpsim does not show (it keeps the bit set and
// holds further interrupts back until a Retfie): its code is checked by
// text in the dispatcher's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/sim_chips.h"

namespace {
namespace KESTRA_UNITY_ID {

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

// 18F4520: Timer 0 interrupts at high priority and Timer 2 at low, then a
// main loop that adds `step` to SUM 1000 times, working in the bank that
// SUM and LOOPS share.
std::string two_priority_main_loop(int step) {
  return "T0CON = %11001000\r\n"
         "PR2 = 199 : T2CON = %00000100\r\n"
         "IPR1.1 = 0 : PIE1.1 = 1\r\n"
         "RCON.7 = 1\r\n"
         "INTCON = %11100000\r\n"
         "Main:\r\n"
         "LOOPS = LOOPS + 1\r\n"
         "SUM = SUM + " +
         std::to_string(step) +
         "\r\n"
         "IF LOOPS <> 1000 THEN GOTO Main\r\n"
         "INTCON = 0\r\n"
         "test_done:\r\n"
         "STOP\r\n";
}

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
      + two_priority_main_loop(106) +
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

// 16-bit core, with the main loop working in bank 2. The high-priority
// handler starts with an in-line INCF of a bank-0 byte, which gets bank 0
// selected first (GUARD2, at its offset in bank 2, stays). The
// low-priority handler saves BSR by MOVFF as its first statement, ends in
// bank 3 and restores W, STATUS and BSR in-line just before RETFIE, which
// keeps them: the main loop's sum stays right and bank 0 untouched.
TEST(Interrupts18, HandlerEdgesKeepTheMainLoopsBank) {
  sim::Plan plan;
  plan.device = "18F4520";
  plan.cycles = 200000;
  const sim::Outcome o = sim::run_text(
      "DEVICE 18F4520\r\n"
      "DIM HB0 AS BYTE AT $85\r\n"
      "DIM GUARD0 AS WORD AT $80\r\n"
      "DIM SUM AS WORD AT $280\r\n"
      "DIM LOOPS AS WORD AT $282\r\n"
      "DIM GUARD2 AS BYTE AT $285\r\n"
      "DIM LT AS BYTE AT $385\r\n"
      "DIM LSVW AS BYTE\r\n"
      "DIM LSVS AS BYTE\r\n"
      "DIM LSVB AS BYTE\r\n"
      "ON_INTERRUPT GOTO HighIsr\r\n"
      "ON_LOW_INTERRUPT GOTO LowIsr\r\n"
      "HB0 = 0 : GUARD0 = 0 : SUM = 0 : LOOPS = 0 : GUARD2 = 77 : LT = 0\r\n"
      + two_priority_main_loop(108) +
      "HighIsr:\r\n"
      "INCF HB0\r\n"
      "INTCON.2 = 0\r\n"
      "RETFIE FAST\r\n"
      "LowIsr:\r\n"
      "MOVFF BSR, LSVB\r\n"
      "MOVFF WREG, LSVW\r\n"
      "MOVFF STATUS, LSVS\r\n"
      "PIR1.1 = 0\r\n"
      "LT = LT + 5\r\n"
      "@ MOVFF LSVW, WREG\r\n"
      "@ MOVFF LSVS, STATUS\r\n"
      "@ MOVFF LSVB, BSR\r\n"
      "RETFIE\r\n",
      "edges18.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("LOOPS", 2), 1000u);
  EXPECT_EQ(o.value("SUM", 2), 1000u * 108 % 65536);
  EXPECT_EQ(o.value("GUARD0", 2), 0u);
  EXPECT_EQ(o.value("GUARD2"), 77u);
  EXPECT_GT(o.value("HB0").value_or(0), 20u) << "the high-priority interrupt hardly fell in the loop";
  EXPECT_GT(o.value("LT").value_or(0), 0u) << "the low-priority interrupt never came";
}

// 14-bit core, with the main loop working in bank 2. The handler's label
// is first reached by falling through from code in bank 1: its first
// statement must write bank 0 there too (GUARD, at B0's offset in bank 1,
// stays). The handler ends in bank 2 and restores the context in-line
// just before RETFIE, which keeps it: the main loop's sum stays right.
TEST(Interrupts14, HandlerEdgesKeepTheMainLoopsBank) {
  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 120000;
  const sim::Outcome o = sim::run_text(
      "DEVICE 16F877A\r\n"
      "CONFIG WDT_OFF\r\n"
      "DIM FIRST AS BYTE\r\n"
      "DIM B0 AS BYTE AT $21\r\n"
      "DIM GUARD0 AS WORD AT $30\r\n"
      "DIM GUARD AS BYTE AT $A1\r\n"
      "DIM VX AS BYTE AT $A2\r\n"
      "DIM SUM AS WORD AT $130\r\n"
      "DIM LOOPS AS WORD AT $132\r\n"
      "DIM TICKS AS BYTE AT $134\r\n"
      "ON_INTERRUPT GOTO Isr\r\n"
      "FIRST = 1 : B0 = 0 : GUARD0 = 0 : GUARD = 77 : SUM = 0 : LOOPS = 0 : TICKS = 0\r\n"
      "OPTION_REG = %10001000\r\n"
      "VX = 5\r\n"
      "Isr:\r\n"
      "B0 = 9\r\n"
      "IF FIRST = 1 THEN GOTO Begin\r\n"
      "INTCON.2 = 0\r\n"
      "TICKS = TICKS + 1\r\n"
      "@ movf FSRSAVE, w\r\n"
      "@ movwf FSR\r\n"
      "@ movf PSAVE, w\r\n"
      "@ movwf PCLATH\r\n"
      "@ movf SSAVE, w\r\n"
      "@ movwf STATUS\r\n"
      "@ swapf WSAVE, f\r\n"
      "@ swapf WSAVE, w\r\n"
      "RETFIE\r\n"
      "Begin:\r\n"
      "FIRST = 0\r\n"
      "INTCON = %10100000\r\n"
      "Main:\r\n"
      "LOOPS = LOOPS + 1\r\n"
      "SUM = SUM + 108\r\n"
      "IF LOOPS <> 1000 THEN GOTO Main\r\n"
      "INTCON = 0\r\n"
      "test_done:\r\n"
      "STOP\r\n",
      "edges14.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("B0"), 9u);
  EXPECT_EQ(o.value("GUARD"), 77u);
  EXPECT_EQ(o.value("LOOPS", 2), 1000u);
  EXPECT_EQ(o.value("SUM", 2), 1000u * 108 % 65536);
  EXPECT_EQ(o.value("GUARD0", 2), 0u);
  EXPECT_GT(o.value("TICKS").value_or(0), 20u) << "the interrupt hardly fell in the main loop";
}

// Handlers written as the program's own assembler: ON_INTERRUPT names a
// label an ASM block defines (no colon), on both cores with handlers. The
// 14-bit block restores what the library's entry saved; the 16-bit one
// returns fast. The main loop counts until the handler has counted 20.
std::string asm_block_handler(const std::string& device) {
  const bool core16 = device.rfind("18", 0) == 0;
  return "DEVICE " + device + "\r\n" + (core16 ? "" : "CONFIG WDT_OFF\r\n") +
         "DIM HITS AS BYTE\r\n"
         "DIM LOOPS AS WORD\r\n"
         "ON_INTERRUPT MY_ISR\r\n"
         "HITS = 0 : LOOPS = 0\r\n" +
         (core16 ? "T0CON = %11001000\r\n" : "OPTION_REG = %10001000\r\n") +
         "INTCON = %10100000\r\n"
         "GOTO MAIN\r\n"
         "ASM\r\n"
         "MY_ISR\r\n"
         "  bcf INTCON,2\r\n"
         "  incf HITS,f\r\n" +
         (core16 ? "  retfie 1\r\n"
                 : "  movf FSRSAVE,w\r\n  movwf FSR\r\n  movf PSAVE,w\r\n  movwf PCLATH\r\n"
                   "  movf SSAVE,w\r\n  movwf STATUS\r\n  swapf WSAVE,f\r\n  swapf WSAVE,w\r\n"
                   "  retfie\r\n") +
         "ENDASM\r\n"
         "MAIN:\r\n"
         "LOOPS = LOOPS + 1\r\n"
         "IF HITS < 20 THEN GOTO MAIN\r\n"
         "INTCON = 0\r\n"
         "test_done:\r\n"
         "STOP\r\n";
}

// 18F452 with two priorities, the main loop working in bank 1.
// The high-priority handler starts with in-line skips over instructions on
// banked registers: the bank each needs is selected before its skip (bank
// 1 for CNT1, then bank 0 for CNT and SEEN), so with FLAGS.0 clear CNT and
// CNT1 stay 0 and SEEN counts every interrupt as FLAGS.1 is set. It ends
// in a tail with a one-letter label after the low-priority handler, which
// is an ASM block (its label defined there) ending in retfie: RETFIE FAST
// there is the high handler's own.
const char* kTwoPriorityAsm =
    "DEVICE 18F452\r\n"
    "DIM FLAGS AS BYTE AT $10\r\n"
    "DIM TICKS AS BYTE AT $11\r\n"
    "DIM LTICKS AS BYTE AT $12\r\n"
    "DIM LSVW AS BYTE AT $13\r\n"
    "DIM LSVS AS BYTE AT $14\r\n"
    "DIM LSVB AS BYTE AT $15\r\n"
    "DIM CNT AS BYTE AT $90\r\n"
    "DIM SEEN AS BYTE AT $94\r\n"
    "DIM CNT1 AS BYTE AT $190\r\n"
    "DIM GUARD AS BYTE AT $194\r\n"
    "DIM LOOPS AS WORD AT $180\r\n"
    "DIM SUM AS WORD AT $182\r\n"
    "ON_INTERRUPT GOTO HighIsr\r\n"
    "ON_LOW_INTERRUPT GOTO LowIsr\r\n"
    "FLAGS = 2 : TICKS = 0 : LTICKS = 0 : CNT = 0 : SEEN = 0 : CNT1 = 0 : GUARD = 77\r\n"
    "LOOPS = 0 : SUM = 0\r\n";

TEST(InterruptHandlers, AsmBlockHandlersAndTwoPriorityReach) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "18F452"}) {
    sim::Plan plan;
    plan.device = device;
    plan.cycles = 60000;
    programs.push_back({asm_block_handler(device), std::string("asmisr") + device + ".bas", plan});
  }
  sim::Plan plan;
  plan.device = "18F452";
  plan.cycles = 200000;
  programs.push_back({std::string(kTwoPriorityAsm) + two_priority_main_loop(106) +
                          "HighIsr:\r\n"
                          "BTFSC FLAGS, 0\r\n"
                          "INCF CNT1, F\r\n"
                          "BTFSC FLAGS, 0\r\n"
                          "INCF CNT, F\r\n"
                          "BTFSC FLAGS, 1\r\n"
                          "INCF SEEN, F\r\n"
                          "INCF TICKS, F\r\n"
                          "BCF INTCON, 2\r\n"
                          "GOTO Q\r\n"
                          "ASM\r\n"
                          "LowIsr\r\n"
                          "  movff WREG, LSVW\r\n"
                          "  movff STATUS, LSVS\r\n"
                          "  movff BSR, LSVB\r\n"
                          "  incf LTICKS, f, 0\r\n"
                          "  bcf PIR1, 1, 0\r\n"
                          "  movff LSVB, BSR\r\n"
                          "  movff LSVW, WREG\r\n"
                          "  movff LSVS, STATUS\r\n"
                          "  retfie\r\n"
                          "ENDASM\r\n"
                          "Q:\r\n"
                          "RETFIE FAST\r\n",
                      "twoprio.bas", plan});
  const auto o = sim::run_texts(programs);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(o[i].passed) << o[i].report;
    EXPECT_EQ(o[i].value("HITS"), 20u) << programs[i].name;
    EXPECT_GT(o[i].value("LOOPS", 2).value_or(0), 20u) << programs[i].name;
  }
  const sim::Outcome& t = o[2];
  ASSERT_TRUE(t.passed) << t.report;
  EXPECT_EQ(t.value("LOOPS", 2), 1000u);
  EXPECT_EQ(t.value("SUM", 2), 1000u * 106 % 65536);
  const uint64_t ticks = t.value("TICKS").value_or(0);
  EXPECT_GT(ticks, 20u) << "the high-priority interrupt hardly fell in the main loop";
  EXPECT_GT(t.value("LTICKS").value_or(0), 20u) << "the low-priority interrupt hardly came";
  EXPECT_EQ(t.value("CNT"), 0u);
  EXPECT_EQ(t.value("CNT1"), 0u);
  EXPECT_EQ(t.value("SEEN"), ticks);
  EXPECT_EQ(t.value("GUARD"), 77u);
}

// 16-bit core: handlers whose labels the program's assembler defines get
// the same start as those with BASIC labels: the bank is unknown there, so
// the first banked access selects its bank. The main loop works in bank 1,
// where GUARD lies at the offset of the handlers' bank-0 byte TICKS.
//  - high: the handler's label stands in an ASM block, followed by BASIC
//    statements on banks 0 and 2; Timer 0 interrupts;
//  - low: the low-priority handler's label is an "@" line right after code
//    that left bank 0 selected; as docs/interrupts.md's recipe has it, it saves
//    BSR, W and STATUS with MOVFF first, then an in-line INCF of a bank-0
//    byte; Timer 2 interrupts, at a period that falls anywhere in the loop.
std::string handler_labels_in_assembler(const std::string& device, bool low) {
  const std::string head =
      "DEVICE " + device + "\r\n" +
      "DIM TICKS AS BYTE AT $8C\r\n"
      "DIM GUARD AS BYTE AT $18C\r\n"
      "DIM LOOPS AS WORD AT $180\r\n"
      "DIM SUM AS WORD AT $182\r\n"
      "DIM HCOPY AS BYTE AT $28C\r\n"
      "DIM LBSAVE AS BYTE\r\n"
      "DIM LWSAVE AS BYTE\r\n"
      "DIM LSSAVE AS BYTE\r\n"
      "ON_INTERRUPT GOTO HighIsr\r\n" +
      (low ? "ON_LOW_INTERRUPT GOTO LowIsr\r\n" : "") +
      "TICKS = 0 : HCOPY = 0 : GUARD = 77 : LOOPS = 0 : SUM = 0\r\n" +
      (low ? "PR2 = 186 : T2CON = %00000100\r\n"
             "IPR1.1 = 0 : PIE1.1 = 1\r\n"
             "RCON.7 = 1\r\n"
             "INTCON = %11000000\r\n"
           : "T0CON = %11001000\r\n"
             "INTCON = %10100000\r\n") +
      "Main:\r\n"
      "LOOPS = LOOPS + 1\r\n"
      "SUM = SUM + 107\r\n"
      "IF LOOPS <> 1000 THEN GOTO Main\r\n"
      "INTCON = 0\r\n"
      "test_done:\r\n"
      "STOP\r\n";
  if (low)
    return head +
           "@LowIsr\r\n"
           "MOVFF BSR, LBSAVE\r\n"
           "MOVFF WREG, LWSAVE\r\n"
           "MOVFF STATUS, LSSAVE\r\n"
           "INCF TICKS, F\r\n"
           "PIR1.1 = 0\r\n"
           "MOVFF LBSAVE, BSR\r\n"
           "MOVFF LWSAVE, WREG\r\n"
           "MOVFF LSSAVE, STATUS\r\n"
           "RETFIE\r\n"
           "HighIsr:\r\n"
           "RETFIE FAST\r\n";
  return head +
         "ASM\r\n"
         "HighIsr\r\n"
         "ENDASM\r\n"
         "INC TICKS\r\n"
         "HCOPY = HCOPY + 3\r\n"
         "INTCON.2 = 0\r\n"
         "RETFIE FAST\r\n";
}

TEST(Interrupts18, HandlersWhoseLabelsAreAssemblerSelectTheirBanks) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"18F4520", "18F26K22"})
    for (const bool low : {false, true}) {
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 200000;
      programs.push_back({handler_labels_in_assembler(device, low),
                          std::string(low ? "asmlow" : "asmhigh") + device + ".bas", plan});
    }
  const auto o = sim::run_texts(programs);
  for (size_t i = 0; i < programs.size(); ++i) {
    const sim::Outcome& t = o[i];
    const std::string& name = programs[i].name;
    ASSERT_TRUE(t.passed) << t.report;
    EXPECT_EQ(t.value("GUARD"), 77u) << name;
    EXPECT_EQ(t.value("LOOPS", 2), 1000u) << name;
    EXPECT_EQ(t.value("SUM", 2), 1000u * 107 % 65536) << name;
    const uint64_t ticks = t.value("TICKS").value_or(0);
    EXPECT_GT(ticks, 20u) << name << ": the interrupt hardly came";
    if (name.rfind("asmhigh", 0) == 0) EXPECT_EQ(t.value("HCOPY"), (ticks * 3) & 0xFF) << name;
  }
}

// 16-bit core, both handlers' labels alone in ASM blocks, as the
// low-priority recipe of docs/interrupts.md with its label in a block. The main loop works in
// bank 2 (LOOPS, SUM); G0 lies in bank 0 at SUM's offset. The low handler
// saves BSR by MOVFF as its first statement and counts the saves that
// found bank 2; the high handler's first statement is a skip on a bank-3
// flag that is set, over an increment in bank 3: both must run in bank 3,
// where bank 0 holds a clear F0 at the flag's offset and G1 at the
// increment's.
std::string handler_labels_alone_in_blocks(const std::string& device) {
  return "DEVICE " + device + "\r\n" +
         "DIM LOOPS AS WORD AT $2A2\r\n"
         "DIM SUM AS WORD AT $2A0\r\n"
         "DIM G0 AS WORD AT $0A0\r\n"
         "DIM FLG3 AS BYTE AT $3A4\r\n"
         "DIM CNT3 AS BYTE AT $3A5\r\n"
         "DIM F0 AS BYTE AT $0A4\r\n"
         "DIM G1 AS BYTE AT $0A5\r\n"
         "DIM LSVB AS BYTE\r\n"
         "DIM LSVW AS BYTE\r\n"
         "DIM LSVS AS BYTE\r\n"
         "DIM SEEN2 AS BYTE\r\n"
         "DIM LT AS BYTE\r\n"
         "DIM HT AS BYTE\r\n"
         "ON_INTERRUPT GOTO HISR\r\n"
         "ON_LOW_INTERRUPT GOTO LISR\r\n"
         "LOOPS = 0 : SUM = 0 : G0 = 0 : FLG3 = 1 : CNT3 = 0 : F0 = 0 : G1 = 0\r\n"
         "SEEN2 = 0 : LT = 0 : HT = 0\r\n" +
         two_priority_main_loop(208) +
         "ASM\r\n"
         "LISR\r\n"
         "ENDASM\r\n"
         "MOVFF BSR, LSVB\r\n"
         "MOVFF WREG, LSVW\r\n"
         "MOVFF STATUS, LSVS\r\n"
         "PIR1.1 = 0\r\n"
         "INC LT\r\n"
         "IF LSVB = 2 THEN INC SEEN2\r\n"
         "@ MOVFF LSVW, WREG\r\n"
         "@ MOVFF LSVS, STATUS\r\n"
         "@ MOVFF LSVB, BSR\r\n"
         "RETFIE\r\n"
         "ASM\r\n"
         "HISR\r\n"
         "ENDASM\r\n"
         "BTFSS FLG3, 0\r\n"
         "INCF CNT3, F\r\n"
         "INC HT\r\n"
         "INTCON.2 = 0\r\n"
         "RETFIE FAST\r\n";
}

TEST(Interrupts18, HandlerLabelsAloneInAsmBlocksStartAsTheirStatements) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"18F452", "18F4520"}) {
    sim::Plan plan;
    plan.device = device;
    plan.cycles = 200000;
    programs.push_back(
        {handler_labels_alone_in_blocks(device), std::string("alone") + device + ".bas", plan});
  }
  const auto o = sim::run_texts(programs);
  for (size_t i = 0; i < programs.size(); ++i) {
    const sim::Outcome& t = o[i];
    const std::string& name = programs[i].name;
    ASSERT_TRUE(t.passed) << t.report;
    EXPECT_EQ(t.value("LOOPS", 2), 1000u) << name;
    EXPECT_EQ(t.value("SUM", 2), 1000u * 208 % 65536) << name;
    EXPECT_EQ(t.value("G0", 2), 0u) << name;
    EXPECT_GT(t.value("LT").value_or(0), 20u) << name << ": the low-priority interrupt hardly came";
    EXPECT_GT(t.value("SEEN2").value_or(0), 0u) << name << ": BSR was never saved as bank 2";
    EXPECT_GT(t.value("HT").value_or(0), 20u) << name << ": the high-priority interrupt hardly came";
    EXPECT_EQ(t.value("CNT3"), 0u) << name;
    EXPECT_EQ(t.value("G1"), 0u) << name;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
