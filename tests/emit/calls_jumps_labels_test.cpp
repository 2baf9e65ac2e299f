// Page-aware calls and jumps, conditional bit jumps, labels and guards.
#include "emit/calls_jumps_labels.h"

#include "emit/emitter_fixture.h"
#include "emit/instructions.h"
#include "sim/sim.h"
#include "support/process.h"
#include "emit/emitter_reset.h"
#include "state/context.h"
#include "state/source_state.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;

class CallsJumps : public EmitterTest {
 protected:
  void SetUp() override {
    reg("STATUS", 3);
    reg("x1", 0xA0);  // bank 1 on the 14-bit core
  }
  // Writing x1 moves the tracked bank to 1, and take() then drops the lines this produced, so a
  // test's next take() holds just what the call under test emitted.
  void in_bank_1() {
    Emit_Movwf(ctx, "x1");
    take();
  }
};

TEST_F(CallsJumps, CallAndJumpResetTheBankThenUseThePageForm) {
  struct Case { int pages; Lines call, jump; };
  // The jump lists hold no reset because the call before them has already left bank 0. Swapping
  // the two calls in the loop would move the reset lines to the jump.
  const Case cases[] = {
      {1, {"\tBcf STATUS,5", "ram_bank = 0", "\tCall SUB1"}, {"\tGoto SUB1"}},
      {2, {"\tBcf STATUS,5", "ram_bank = 0", "\tF@Call SUB1"}, {"\tF@Jump SUB1"}},
  };
  for (const Case& c : cases) {
    core(14, 3, c.pages);
    in_bank_1();
    Emit_Call(ctx, "SUB1");
    EXPECT_EQ(take(), c.call);
    Emit_Jump(ctx, "SUB1");
    EXPECT_EQ(take(), c.jump);
  }
  core(18, 2, 2);
  Emit_Call(ctx, "SUB1");
  Emit_Jump(ctx, "SUB1");
  EXPECT_EQ(take(), (Lines{"\tF@Call SUB1", "\tF@Jump SUB1"}));
}

TEST_F(CallsJumps, FarJumpAlwaysUsesTheMacroAndKeepsTheBank) {
  core(14);
  in_bank_1();
  Emit_Far_Jump(ctx, "L");
  EXPECT_EQ(take(), Lines{"\tF@Jump L"});
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 1);
}

// With the label ahead of the reset, code that jumps to LOOP and code that falls into it both run
// the Bcf, so the tracked bank 0 is true on either path.
TEST_F(CallsJumps, PlaceLabelWritesTheLabelBeforeTheReset) {
  core(14);
  in_bank_1();
  Place_Label(ctx, "LOOP");
  EXPECT_EQ(take(), (Lines{"LOOP", "\tBcf STATUS,5", "ram_bank = 0"}));
}

TEST_F(CallsJumps, NextLabelNameAdvancesTheCounterFirst) {
  EXPECT_EQ(Next_Label_Name(ctx, "Pb@lb"), "Pb@lb2");
  EXPECT_EQ(Next_Label_Name(ctx, "Pb@lb"), "Pb@lb3");
}

TEST_F(CallsJumps, MakeJumpLabels) {
  // Two labels from 7 take the numbers 7 and 8 and leave the counter at 9. The four buffers not
  // asked for hold the bare prefix, without a number.
  ctx.counters.Local_Label_Counter = 7;
  Make_Jump_Labels(ctx, 2);
  EXPECT_EQ(ctx.emit.Jump_Label_Buffers,
            (std::array<std::string, 6>{"E@LB7", "E@LB8", "E@LB", "E@LB", "E@LB", "E@LB"}));
  EXPECT_EQ(ctx.counters.Local_Label_Counter, 9u);
}

TEST_F(CallsJumps, AddressLoads) {
  core(14);
  reg("WV", 0x20);
  reg("WVH", 0x21);
  reg("DV", 0x22);
  reg("DVH", 0x23);
  reg("DVHH", 0x24);
  reg("DVHHH", 0x25);
  // The high byte goes first and the low byte last. All these registers lie in bank 0, so no bank
  // selection appears among the expected lines.
  Load_Address_Word(ctx, "T@Start", "WV");
  EXPECT_EQ(take(), (Lines{"\tMovlw high T@Start", "\tMovwf WVH", "\tMovlw low T@Start",
                           "\tMovwf WV"}));
  Load_Address_Dword(ctx, "T@Start", "DV");
  EXPECT_EQ(take(), (Lines{"\tClrf DVHHH", "\tClrf DVHH", "\tMovlw high T@Start", "\tMovwf DVH",
                           "\tMovlw low T@Start", "\tMovwf DV"}));
}

// (core, pages, register) -> lines of Emit_Jump_If_Bit, from bank 1 where
// the 14-bit core allows it.
TEST_F(CallsJumps, JumpIfBitPerCoreAndPageCount) {
  struct Case {
    int core, pages;
    const char* reg;
    bool when_set;
    Lines want;
  };
  // In the x1 case DC ends up set exactly when bit 2 is clear: Btfss skips Setdc if the bit is
  // set. Bcf STATUS,5 leaves DC alone, and Skpndc then skips the Goto if DC is clear. The page
  // macro has to stand before the test, because a skip passes over one instruction only.
  const Case cases[] = {
      // Unbanked register, one page: the test and a plain Goto, after the
      // reset that every jump target relies on.
      {14, 1, "STATUS", true,
       {"\tBcf STATUS,5", "ram_bank = 0", "\tBtfsc STATUS,2", "\tGoto L"}},
      // Two pages: the page macro and the bank reset come first.
      {14, 2, "STATUS", true,
       {"\tset@page L", "\tBcf STATUS,5", "ram_bank = 0", "\tBtfsc STATUS,2", "\tGoto L"}},
      // Banked register above 127: the outcome crosses the reset in DC.
      {14, 1, "x1", false,
       {"\tClrdc", "\tBtfss x1,2", "\tSetdc", "\tBcf STATUS,5", "ram_bank = 0", "\tSkpndc",
        "\tGoto L"}},
  };
  ctx.settings.Optimise_Bit_Test = 0;
  for (const Case& c : cases) {
    core(c.core, 3, c.pages);
    in_bank_1();
    Emit_Jump_If_Bit(ctx, c.when_set, c.reg, 2, "L");
    EXPECT_EQ(take(), c.want) << c.core << "/" << c.pages << "/" << c.reg;
    EXPECT_EQ(ctx.emit.Current_Ram_Bank, 0);
  }
}

// Optimised bit tests run right after the reset to bank 0: only registers
// that bank 0 reaches take that form, a register of another bank still has
// its bank selected.
TEST_F(CallsJumps, OptimisedBitTestOnlyWhereBankZeroReachesTheRegister) {
  core(14, 3, 2);
  ctx.settings.Bank_Select_Switch = 1;
  // 0xF5 is offset 0x75 of bank 1, in the range 0x70 to 0x7F that the banks share, so it is tested
  // without a bank selection.
  reg("SHARED", 0xF5);
  ctx.settings.Optimise_Bit_Test = 1;
  Emit_Jump_If_Bit(ctx, true, "SHARED", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tset@page L", "\tBtfsc SHARED,0", "\tGoto L"}));
  // Testing x1 after the reset would read bank 0's register at the same offset, so the outcome
  // still travels in DC although the optimisation is on.
  Emit_Jump_If_Bit(ctx, true, "x1", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tset@page L", "\tBsf STATUS,5", "ram_bank = 1", "\tClrdc",
                           "\tBtfsc x1,0", "\tSetdc", "\tBcf STATUS,5", "ram_bank = 0",
                           "\tSkpndc", "\tGoto L"}));
  ctx.settings.Optimise_Bit_Test = 0;
  Emit_Jump_If_Bit(ctx, true, "SHARED", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tset@page L", "\tClrdc", "\tBtfsc SHARED,0", "\tSetdc",
                           "\tSkpndc", "\tGoto L"}));

  // BANK0 lies above the access RAM but inside bank 0, so it can be tested directly; BANK1 needs
  // Movlb, and STATUS,3 carries its outcome over the return to bank 0. The two jump spellings are
  // distinct: Go@to follows a skip directly, G@oto follows an outcome stored in STATUS,3.
  core(18, 2, 2);
  ctx.dev.Access_Ram_End = 0x7F;
  reg("BANK0", 0x90);
  reg("BANK1", 0x190);
  ctx.settings.Optimise_Bit_Test = 1;
  Emit_Jump_If_Bit(ctx, true, "BANK0", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tBtfsc BANK0,0", "\tGo@to L"}));
  Emit_Jump_If_Bit(ctx, true, "BANK1", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,3", "\tMovlb 1", "ram_bank = 1", "\tBtfsc BANK1,0",
                           "\tBsf STATUS,3", "\tMovlb 0", "ram_bank = 0", "\tG@oto L"}));
  ctx.settings.Optimise_Bit_Test = 0;
  Emit_Jump_If_Bit(ctx, true, "BANK0", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,3", "\tBtfsc BANK0,0", "\tBsf STATUS,3", "\tG@oto L"}));
}

TEST_F(CallsJumps, JumpIfBitTwelveBitCoreAlwaysSetsThePage) {
  core(12, 1, 1);
  reg("low", 0x10);
  // 0x30 is 0x20 + 0x10, hence bank 1, which this core selects through FSR,5. STATUS,1 holds the
  // outcome while the bank bit is cleared again.
  reg("high", 0x30);
  Emit_Jump_If_Bit(ctx, true, "low", 4, "L");
  EXPECT_EQ(take(), (Lines{"\tset@page L", "\tBtfsc low,4", "\tGoto L"}));
  Emit_Jump_If_Bit(ctx, true, "high", 4, "L");
  EXPECT_EQ(take(), (Lines{"\tset@page L", "\tBsf FSR,5", "ram_bank = 1", "\tBcf STATUS,1",
                           "\tBtfsc high,4", "\tBsf STATUS,1", "\tBcf FSR,5", "ram_bank = 0",
                           "\tBtfsc STATUS,1", "\tGoto L"}));
}

TEST_F(CallsJumps, JumpIfBitSixteenBitCore) {
  core(18, 2, 2);
  ctx.dev.Access_Ram_End = 0x7F;
  reg("PORTB", 0xF81);
  reg("far", 0x1A0);
  ctx.settings.Watchdog_Enabled = 1;
  Emit_Jump_If_Bit(ctx, true, "PORTB", 0, "L");
  EXPECT_EQ(take(), (Lines{"\tchk@slf L", "\tBtfsc PORTB,0", "\tGo@to L"}));
  ctx.settings.Watchdog_Enabled = 0;
  // Btfss skips the Bsf when bit 7 is set, so STATUS,3 ends as 1 only for a clear bit, the case
  // that must jump.
  Emit_Jump_If_Bit(ctx, false, "far", 7, "L");
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,3", "\tMovlb 1", "ram_bank = 1", "\tBtfss far,7",
                           "\tBsf STATUS,3", "\tMovlb 0", "ram_bank = 0", "\tG@oto L"}));
}

TEST_F(CallsJumps, TablePageGuardUsesTheCounterThenAdvancesIt) {
  core(14);
  Emit_Table_Page_Guard(ctx, "5");
  EXPECT_EQ(take(), (Lines{"\tif($ >> 8) != (($ + 5) >> 8)", "\tGoto so@lb1",
                           "\tOrg (($ + 255) & 65280)", "so@lb1", "\tendif"}));
  // Addresses count bytes on this core, so five entries take 5 * 2, and $ + 2 is the address after
  // the two-byte computed jump. The Org stops 2 short of the boundary so that the jump sits just
  // below it and the table starts on it.
  core(18, 2, 2);
  Emit_Table_Page_Guard(ctx, "5");
  EXPECT_EQ(take(), (Lines{"\tif (($ + 2) >> 8) != (($ + (5 * 2)) >> 8)", "\tBra so@lb2",
                           "\tOrg ((($ + 254) & 65280) - 2)", "so@lb2", "\tendif"}));
  EXPECT_EQ(ctx.counters.Label_Counter, 3u);
}

TEST_F(CallsJumps, JumpMnemonicWritesOneGotoToItsTarget) {
  Compile_Jump_Mnemonic(ctx, "LOOP1");
  EXPECT_EQ(take(), Lines{"\tGoto LOOP1"});
  // The optional last argument is written ahead of the Goto. As a skip it governs the whole jump
  // only because the jump is a single instruction.
  Compile_Jump_Mnemonic(ctx, "LOOP1 + 2", "\tBtfsc 3,2");
  EXPECT_EQ(take(), (Lines{"\tBtfsc 3,2", "\tGoto LOOP1 + 2"}));
}

// Only an address with bit 8 set moves: 0x100 gives (0x100 + 511) & 65024 = 0x200, while 0x234
// stays, being in the lower half of its 512 block.
TEST_F(CallsJumps, AlignTo512) {
  Emit_Align_512(ctx);
  EXPECT_EQ(take(),
            (Lines{"\tif(($ & 256) != 0)", "\tOrg (($ + 511) & 65024)", "\tendif"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

// The guard moves a table that would cross a 256-address boundary onto the
// boundary, and leaves one that fits where it is.
namespace {
namespace KESTRA_UNITY_ID {

struct GuardCase {
  int core;
  const char* processor;
  uint32_t origin;     // where the guard starts
  uint32_t table_at;   // where the table's first entry must land
};

// The name serves as the test's suffix, so it keeps to letters, digits and underscores, and the
// origin tells apart cases that share a processor.
std::string guard_name(const GuardCase& c) {
  return std::string("P") + c.processor + "_from_" + std::to_string(c.origin);
}
void PrintTo(const GuardCase& c, std::ostream* os) { *os << guard_name(c); }

class PageGuardAssembles : public emitter_test::EmitterTest,
                           public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PageGuardAssembles, TableLandsWhereItFits) {
  const GuardCase& c = GetParam();
  core(c.core, 2, 2);
  kestra::Emit_Table_Page_Guard(ctx, "10");
  // The radix is set to decimal because the origin and the guard's own numbers, such as 255 and
  // 65280, are written without a prefix.
  std::string text = "\tlist p=" + std::string(c.processor) + ", r=dec\n\torg " +
                     std::to_string(c.origin) + "\n";
  for (const auto& l : take()) text += l + "\n";
  // The computed jump, then the table of ten entries.
  text += c.core == 18 ? "\tmovwf 0xFF9\nTABLE\n" : "\tmovwf 2\nTABLE\n";
  for (int i = 0; i < 10; ++i) text += "\tretlw " + std::to_string(i) + "\n";
  text += "\tend\n";
  sim::TempDir dir;
  testing_support::Write_File(dir.path() / "guard.asm", text);
  sim::AsmResult r = sim::assemble(dir.path() / "guard.asm", "");
  ASSERT_TRUE(r.ok) << r.errors << "\n" << text;
  sim::Symbols symbols = sim::read_symbols(r.lst);
  // Checked first because operator[] would add a missing TABLE as 0 and hide the real cause.
  ASSERT_TRUE(symbols.count("TABLE")) << text;
  EXPECT_EQ(symbols["TABLE"], c.table_at) << text;
}

// In the first case 0xF8 + 10 is 0x102, in another 256 block, so the Goto takes 0xF8 and the Org
// at 0xF9 gives (0xF9 + 255) & 65280 = 0x100. The jump there puts TABLE at 0x101. On the 18F452,
// 0x1F0 + 20 is 0x204, which crosses as well.
INSTANTIATE_TEST_SUITE_P(
    Cores, PageGuardAssembles,
    ::testing::Values(GuardCase{14, "16f877a", 0xF8, 0x101},   // crosses: jump at 0x100
                      GuardCase{14, "16f877a", 0xE0, 0xE1},    // fits: stays
                      GuardCase{18, "18f452", 0x1F0, 0x200},   // crosses: jump at 0x1FE
                      GuardCase{18, "18f452", 0x1E0, 0x1E2}),   // fits: stays
    [](const auto& info) { return guard_name(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

// A table or jump target that the guard would move past the end of program
// memory is an assembly error, not code gpasm only warns about.
namespace {
namespace KESTRA_UNITY_ID {

class PastTheEnd : public emitter_test::EmitterTest {
 protected:
  // Uses up the emitted lines through take(), so a guard must be emitted anew before each call.
  // The file is overwritten each time.
  sim::AsmResult assemble(const std::string& processor, uint32_t origin) {
    std::string text = "\tlist p=" + processor + ", r=dec\n\torg " + std::to_string(origin) + "\n";
    for (const auto& l : take()) text += l + "\n";
    text += "\tretlw 0\n\tend\n";
    testing_support::Write_File(dir.path() / "guard.asm", text);
    return sim::assemble(dir.path() / "guard.asm", "");
  }
  sim::TempDir dir;
};

TEST_F(PastTheEnd, TableGuardOn12BitCore) {
  core(12, 0, 1);
  ctx.dev.Program_Memory_Size = 512;
  kestra::Emit_Table_Page_Guard(ctx, "10");
  EXPECT_TRUE(assemble("12c508", 0xF8).ok);  // moved to 0x100: fits
  kestra::Emit_Table_Page_Guard(ctx, "10");
  // 0x1F8 + 10 crosses into the next block, and the boundary it would move to, 0x200, is 512, the
  // first address past the end.
  sim::AsmResult r = assemble("12c508", 0x1F8);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.errors.find("Table moved past the end of program memory"), std::string::npos)
      << r.errors;
}

TEST_F(PastTheEnd, AlignmentOn14BitCore) {
  core(14);
  ctx.dev.Program_Memory_Size = 1024;
  kestra::Emit_Align_512(ctx);
  EXPECT_TRUE(assemble("16f84a", 0x100).ok);  // moved to 0x200: fits
  kestra::Emit_Align_512(ctx);
  // 0x300 has bit 8 set and would move to 0x400, which is 1024, one past the last address.
  EXPECT_FALSE(assemble("16f84a", 0x300).ok);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
