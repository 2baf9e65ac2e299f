// 14-bit library routines run in gpsim: the bit-mask table (also across a
// 256-word boundary), the pin-state entries and the common exit, and the
// 32-bit division of DIV32_SRC.INC.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "library/library_14_fixture.h"
#include "sim/sim.h"
#include "support/process.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace fs = std::filesystem;
using library_test::Library14Test;
using library_test::Lines;

namespace {
namespace KESTRA_UNITY_ID {

sim::Plan plan_16f877a() {
  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 20000;
  return plan;
}

// Bit number 13 checks that just the low three bits count: 13 AND 7 = 5, so its mask is 32.
const int kMaskCases[] = {0, 1, 2, 3, 4, 5, 6, 7, 13};

// Calls c@bt for each bit number of kMaskCases and keeps W in M0, M1 ...
std::string mask_calls(const std::string& pp4) {
  std::ostringstream s;
  // M0 to M8 take addresses 80 to 88, clear of the working registers, which end at 61 on the
  // 16F877A.
  s << "\tcblock 0x50\r\n";
  for (size_t i = 0; i < std::size(kMaskCases); ++i) s << "\tM" << i << "\r\n";
  s << "\tendc\r\n";
  // Register 10 is PCLATH. Clearing it sends the next call to page 0 whatever the routine left
  // there, and clrf does not touch W, so the mask is still there for the movwf.
  for (size_t i = 0; i < std::size(kMaskCases); ++i)
    s << "\tmovlw " << kMaskCases[i] << "\r\n\tmovwf " << pp4 << "\r\n\tcall c@bt\r\n\tclrf 10\r\n"
      << "\tmovwf M" << i << "\r\n";
  return s.str();
}

void expect_masks(const sim::Outcome& o) {
  for (size_t i = 0; i < std::size(kMaskCases); ++i)
    EXPECT_EQ(o.value("M" + std::to_string(i)), uint64_t(1u << (kMaskCases[i] & 7)))
        << "bit " << kMaskCases[i];
}

TEST_F(Library14Test, MaskTableGivesOneBitPerBitNumber) {
  device("16F877A");
  working_registers();
  ctx.requests.Need_CONV_BIT = 1;
  write();
  sim::Outcome o = sim::run_file(harness(mask_calls("PP4")), plan_16f877a());
  ASSERT_TRUE(o.passed) << o.report;
  expect_masks(o);
}

// The block as written, placed so that its table crosses from 0FFh to 100h.
TEST_F(Library14Test, MaskTableAcrossA256WordBoundary) {
  // The program built below has no library equates, so it takes PP4's address from the variable
  // table: the twentieth working register, 32 + 19 = 51.
  auto pp4_address = [&] {
    for (const auto& r : ctx.sym.Var_Records)
      if (r.Var_Name == "PP4") return r.Var_Address;
    return 0u;
  };
  device("16F877A");
  working_registers();
  ctx.requests.Need_CONV_BIT = 1;
  write();
  Lines all = lines();
  auto first = std::find_if(all.begin(), all.end(),
                            [](const std::string& l) { return l.rfind("c@bt ", 0) == 0; });
  auto last = std::find(first, all.end(), "\tretlw 128");
  ASSERT_NE(last, all.end());
  // Counts the lines before c@tbl as one word each. Starting the block that many words below 0xFC
  // puts c@tbl at 0xFC and c@tbl+7 at 0x103, on both sides of the boundary.
  const long entry_words = std::find_if(first, last, [](const std::string& l) {
                             return l.rfind("c@tbl", 0) == 0;
                           }) - first;
  std::ostringstream src;
  // The origin is streamed in decimal, which r=DEC makes the assembler read correctly. The main
  // program sits at 0x200, clear of the block.
  src << "\tLIST P=16F877A, r=DEC\r\n\t#include \"" << KESTRA_INC_DIR << "/P16F877A.kxd\"\r\n"
      << "PP4 equ " << pp4_address() << "\r\n\torg 0\r\n\tgoto main\r\n"
      << "\torg " << (0xFC - entry_words) << "\r\n";
  for (auto it = first; it != last + 1; ++it) src << *it << "\r\n";
  src << "\torg 0x200\r\nmain\r\n" << mask_calls("PP4") << "test_done\r\n\tgoto test_done\r\n\tEND\r\n";
  fs::path p = dir / "straddle.asm";
  testing_support::Write_File(p, src.str());
  sim::Outcome o = sim::run_file(p, plan_16f877a());
  ASSERT_TRUE(o.passed) << o.report;
  auto symbols = o.build.symbols;
  // Without a table that really straddles 0x100, correct masks would prove nothing about the
  // crossing.
  ASSERT_LT(symbols["c@tbl"], 0x100u);
  ASSERT_GT(symbols["c@tbl"] + 7, 0xFFu);
  expect_masks(o);
}

TEST_F(Library14Test, PinStateEntriesAndTheCommonExit) {
  device("16F877A");
  working_registers();
  ctx.requests.Need_b_hi = ctx.requests.Need_b_lo = ctx.requests.Need_i_bi = 1;
  write();
  // FSR holds the port's address (6 is PORTB) and W the pin's mask: 4 for bit 2, 16 for bit 4.
  // TRISB lies in bank 1, so STATUS bit 5 is set around its read. Before the exit call, iorlw 0
  // sets Z; movwf leaves STATUS alone, so the copy taken afterwards still shows what the exit
  // left.
  const std::string body =
      "\tcblock 0x50\r\n\tPB_HIGH, TB_HIGH, EXIT_W, EXIT_STATUS, FSR_AFTER\r\n\tendc\r\n"
      // HIGH: PORTB.2 driven high.
      "\tmovlw 6\r\n\tmovwf FSR\r\n\tmovlw 4\r\n\tcall b@hi\r\n"
      "\tmovf FSR,w\r\n\tmovwf FSR_AFTER\r\n"
      "\tmovf PORTB,w\r\n\tmovwf PB_HIGH\r\n"
      "\tbsf STATUS,5\r\n\tmovf TRISB,w\r\n\tbcf STATUS,5\r\n\tmovwf TB_HIGH\r\n"
      // LOW on PORTB.4, then PORTB.2 back to an input.
      "\tmovlw 6\r\n\tmovwf FSR\r\n\tmovlw 16\r\n\tcall b@lo\r\n"
      "\tmovlw 6\r\n\tmovwf FSR\r\n\tmovlw 4\r\n\tcall i@bi\r\n"
      // The exit from bank 1 with IRP set: bank 0 again, W and Z kept.
      "\tbsf STATUS,7\r\n\tbsf STATUS,5\r\n\tmovlw 0\r\n\tiorlw 0\r\n\tcall i@nt\r\n"
      "\tmovwf EXIT_W\r\n\tmovf STATUS,w\r\n\tmovwf EXIT_STATUS\r\n";
  sim::Plan plan = plan_16f877a();
  // TB_HIGH is 0xFF with bit 2 cleared. The final TRISB of 0xEF has bit 4 as an output and bit 2
  // as an input again. FSR ends at 0x86, the address of TRISB (6 + 128).
  plan.expects = {{"PB_HIGH", 1, 0x04}, {"TB_HIGH", 1, 0xFB}, {"TRISB", 1, 0xEF},
                  {"FSR_AFTER", 1, 0x86}, {"EXIT_W", 1, 0}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  ASSERT_TRUE(o.passed) << o.report;
  auto status = o.value("EXIT_STATUS");
  ASSERT_TRUE(status);
  EXPECT_EQ(*status & 0xE0, 0u) << "IRP, RP1 and RP0 cleared";
  EXPECT_EQ(*status & 0x04, 0x04u) << "Z kept";
  EXPECT_EQ(o.value("PORTB").value_or(0) & 0x10, 0u);
}

// One watchdog sleep: the period's rate bits (9 AND 7 = 1, 1:2) with the
// prescaler given to the watchdog; afterwards the prescaler stays with it at
// 1:128 and OPTION_REG bits 4 to 7 keep their values.
TEST_F(Library14Test, SnoozeSleepsOneWatchdogPeriod) {
  device("16F877A");
  working_registers();
  ctx.requests.Need_SNOOZE = 1;
  write();
  const std::string body =
      "\t__config 0x3FFF\r\n\tcblock 0x50\r\n\tOPT_AFTER\r\n\tendc\r\n"
      "\tbsf STATUS,5\r\n\tmovlw 0xD0\r\n\tmovwf OPTION_REG\r\n\tbcf STATUS,5\r\n"
      "\tmovlw 9\r\n\tcall sn@ze\r\n"
      "\tbsf STATUS,5\r\n\tmovf OPTION_REG,w\r\n\tbcf STATUS,5\r\n\tmovwf OPT_AFTER\r\n";
  sim::Plan plan = plan_16f877a();
  // The sleep takes about 2 * 18000 = 36000 instruction cycles at 4 MHz, more than the default
  // budget of 20000.
  plan.cycles = 200000;
  plan.expects = {{"OPT_AFTER", 1, 0xDF}};
  // Two nominal 18 ms periods at 4 MHz.
  plan.expect_cycles = {{30000, 45000}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

struct DivCase {
  uint32_t dividend, divisor;
};
// GoogleTest accepts only letters, digits and underscores in a parameter's test name, hence
// "100_by_7".
std::string div_name(const DivCase& c) {
  return std::to_string(c.dividend) + "_by_" + std::to_string(c.divisor);
}
void PrintTo(const DivCase& c, std::ostream* os) { *os << c.dividend << " / " << c.divisor; }

class Division : public Library14Test, public ::testing::WithParamInterface<DivCase> {};

TEST_P(Division, QuotientAndRemainder) {
  device("16F877A");
  working_registers();
  // The thirty working registers end at 61, so these eight follow at 62 to 69.
  uint32_t a = 62;
  for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH"})
    sys(n, a++);
  ctx.requests.Need_LONG_DIVIDE = 1;
  write();
  const auto [x, y] = GetParam();
  std::ostringstream s;
  s << "\tcblock 0x50\r\n\tQUOT:4, REM:4\r\n\tendc\r\n";
  const char* dividend[] = {"PP0", "PP0H", "PP0HH", "PP0HHH"};
  const char* divisor[] = {"PP2", "PP2H", "PP2HH", "PP2HHH"};
  // Loads both operands low byte first: 70000 is 0x00011170, so PP0 gets 112, PP0H 17, PP0HH 1 and
  // PP0HHH 0.
  for (int i = 0; i < 4; ++i)
    s << "\tmovlw " << ((x >> (8 * i)) & 255) << "\r\n\tmovwf " << dividend[i] << "\r\n\tmovlw "
      << ((y >> (8 * i)) & 255) << "\r\n\tmovwf " << divisor[i] << "\r\n";
  s << "\tcall l@div\r\n";
  // The routine returns the quotient in the dividend's registers and the remainder in the
  // divisor's.
  for (int i = 0; i < 4; ++i)
    s << "\tmovf " << dividend[i] << ",w\r\n\tmovwf QUOT+" << i << "\r\n\tmovf " << divisor[i]
      << ",w\r\n\tmovwf REM+" << i << "\r\n";
  sim::Plan plan = plan_16f877a();
  // A zero divisor must give an all-ones quotient and leave the dividend as remainder: 1000 by 0
  // gives 0xFFFFFFFF and 1000.
  const uint32_t q = y == 0 ? 0xFFFFFFFFu : x / y;
  const uint32_t r = y == 0 ? x : x % y;
  plan.expects = {{"QUOT", 4, q}, {"REM", 4, r}};
  sim::Outcome o = sim::run_file(harness(s.str()), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// Divisors with the top bit set test the full 32-bit compare: 0xFFFFFFFE by 0x80000001 gives 1,
// remainder 0x7FFFFFFD.
INSTANTIATE_TEST_SUITE_P(
    All, Division,
    ::testing::Values(DivCase{100, 7}, DivCase{7, 100}, DivCase{0xFFFFFFFF, 1},
                      DivCase{0xFFFFFFFF, 0xFFFFFFFF}, DivCase{0x80000000, 3},
                      DivCase{0xFFFFFFFE, 0x80000001}, DivCase{123456789, 1000},
                      DivCase{0x12345678, 0x10000}, DivCase{70000, 70000}, DivCase{1000, 0}),
    [](const auto& info) { return div_name(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
