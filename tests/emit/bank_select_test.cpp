// Bank tracking and the switching sequences of each core.
#include "emit/bank_select.h"

#include "emit/instructions.h"
#include "emit/emitter_fixture.h"
#include "emit/emitter_reset.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using emitter_test::Use_Data_Memory_Of;
using namespace kestra;

// Checks which bank-switching lines are written when code reaches a register, given the bank
// tracked in Current_Ram_Bank. Each test describes a device with core, gives names their addresses
// with reg, and compares the lines that take hands over and removes. Selecting a register works
// out its bank from the address, writes what is needed to get there from the tracked bank, and
// ends with a ram_bank line that records the new state. Many tests set the tracked bank by hand to
// start from a known place.
class BankSelect : public EmitterTest {};

// Every (old bank, new bank) pair of the 12- and 14-bit cores: only the
// bits that differ are written, bit 5 before bit 6.
TEST_F(BankSelect, TransitionTableOnBothCores) {
  // R stands for the register that holds the bank bits, since both cores use bits 5 and 6 but in
  // different registers. From 2 (binary 10) to 1 (binary 01) both bits differ, so both are
  // written; from 3 to 1 only bit 6 is.
  struct Case { int from, to; Lines bits; };
  const Case cases[] = {
      {0, 0, {}},
      {1, 0, {"\tBcf R,5"}},
      {2, 0, {"\tBcf R,6"}},
      {3, 0, {"\tBcf R,5", "\tBcf R,6"}},
      {0, 1, {"\tBsf R,5"}},
      {1, 1, {}},
      {2, 1, {"\tBsf R,5", "\tBcf R,6"}},
      {3, 1, {"\tBcf R,6"}},
      {0, 2, {"\tBsf R,6"}},
      {1, 2, {"\tBcf R,5", "\tBsf R,6"}},
      {2, 2, {}},
      {3, 2, {"\tBcf R,5"}},
      {0, 3, {"\tBsf R,5", "\tBsf R,6"}},
      {1, 3, {"\tBsf R,6"}},
      {2, 3, {"\tBsf R,5"}},
      {3, 3, {}},
  };
  for (int core_code : {12, 14}) {
    core(core_code);
    const std::string bit_reg = core_code == 12 ? "FSR" : "STATUS";
    const uint32_t bank_size = core_code == 12 ? 0x20 : 0x80;
    // Both cores share one context within this test, so the prefix keeps their register names
    // apart.
    const std::string prefix = "V" + std::to_string(core_code) + "_";
    // Offset 0x10 is banked on both cores. V12_1 gets 0x30 and V14_1 gets 0x90, each in bank 1 of
    // its own core.
    for (int b = 0; b < 4; ++b) reg(prefix + std::to_string(b), b * bank_size + 0x10);
    for (const Case& c : cases) {
      ctx.emit.Current_Ram_Bank = c.from;
      Select_Ram_Bank(ctx, prefix + std::to_string(c.to));
      Lines want;
      // The first capital R in a line is the placeholder, as neither Bcf nor Bsf contains one.
      for (std::string l : c.bits) want.push_back(l.replace(l.find('R'), 1, bit_reg));
      // The state line follows the bit changes and is left out when the bank stays the same.
      if (c.from != c.to) want.push_back("ram_bank = " + std::to_string(c.to));
      EXPECT_EQ(take(), want) << "core " << core_code << " from " << c.from << " to " << c.to;
      EXPECT_EQ(ctx.emit.Current_Ram_Bank, c.to);
    }
  }
}

TEST_F(BankSelect, SecondAccessToTheSameBankWritesNothing) {
  core(14);
  reg("A1", 0xA0);
  reg("B1", 0xA1);
  Select_Ram_Bank(ctx, "A1");
  // 0xA0 and 0xA1 both lie in bank 1, 0x80 to 0xFF, so the tracked bank already fits.
  Select_Ram_Bank(ctx, "B1");
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "ram_bank = 1"}));
}

TEST_F(BankSelect, FourteenBitCoreRegistersNeverSwitchButPortsAreBanked) {
  core(14);
  for (auto [name, address] : {std::pair{"PCLATH", 0x0A}, {"INTCON", 0x0B}, {"STATUS", 0x03},
                               {"FSR", 0x04}, {"INDF", 0x00}, {"PCL", 0x02}})
    reg(name, address);
  reg("PORTB", 0x06);
  reg("TRISB", 0x86);
  // By their addresses these registers belong to bank 0. Starting from bank 3 makes any needless
  // switch show up.
  ctx.emit.Current_Ram_Bank = 3;
  for (const char* name : {"PCLATH", "INTCON", "STATUS", "FSR", "INDF", "PCL"}) {
    EXPECT_TRUE(Is_Unbanked_Register(ctx, name)) << name;
    Select_Ram_Bank(ctx, name);
  }
  EXPECT_EQ(take(), Lines{});
  EXPECT_FALSE(Is_Unbanked_Register(ctx, "PORTB"));
  // From bank 3 to TRISB at 0x86, bank 1, only bit 6 has to go; PORTB at 0x06 then clears bit 5.
  Select_Ram_Bank(ctx, "TRISB");
  Select_Ram_Bank(ctx, "PORTB");
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,6", "ram_bank = 1", "\tBcf STATUS,5", "ram_bank = 0"}));
}

TEST_F(BankSelect, BankSelectSwitchMakesTheTopSixteenBytesCommon) {
  core(14);
  reg("SHARED", 0xF5);
  reg("BELOW", 0xEF);
  reg("TOP3", 0x1FF);
  EXPECT_FALSE(Is_Unbanked_Register(ctx, "SHARED"));
  ctx.settings.Bank_Select_Switch = 1;
  EXPECT_TRUE(Is_Unbanked_Register(ctx, "SHARED"));
  // Counted within a bank of 0x80 bytes, 0xF5 is 0x75 and 0x1FF is 0x7F, both in the top sixteen.
  // 0xEF is 0x6F, just below them.
  EXPECT_TRUE(Is_Unbanked_Register(ctx, "TOP3"));
  EXPECT_FALSE(Is_Unbanked_Register(ctx, "BELOW"));
  Select_Ram_Bank(ctx, "SHARED");
  EXPECT_EQ(take(), Lines{});
}

TEST_F(BankSelect, TwelveBitCoreBanksAboveTheFirstSixteenBytes) {
  core(12, 1);
  reg("R15", 15);
  reg("R16", 16);
  reg("R30", 0x30);
  // The 16F505's windows show bank 0's shared RAM in every bank.
  reg("R28", 0x28);
  EXPECT_TRUE(Is_Unbanked_Register(ctx, "R15"));
  EXPECT_TRUE(Is_Unbanked_Register(ctx, "R28"));
  EXPECT_FALSE(Is_Unbanked_Register(ctx, "R16"));
  // Banked but in bank 0, where the code already is. R30 at 0x30 is the same offset in bank 1 and
  // needs the switch.
  Select_Ram_Bank(ctx, "R16");
  EXPECT_EQ(take(), Lines{});
  Select_Ram_Bank(ctx, "R30");
  EXPECT_EQ(take(), (Lines{"\tBsf FSR,5", "ram_bank = 1"}));
}

// The 16F526's EEPROM registers lie in bank 1 beside the bank-0 registers
// at their offsets (EEADR $26 beside PORTB $06): each is reached in its own
// bank; STATUS and the shared RAM in every bank.
TEST_F(BankSelect, TwelveBitRegistersOfTheirOwnBankByTheDescription) {
  core(12);
  Use_Data_Memory_Of(ctx.dev, "16F526");
  ctx.dev.Hardware_Registers = {{"TMR0", 1}, {"STATUS", 3}, {"PORTB", 6}, {"EECON", 0x21},
                                {"EEDATA", 0x25}, {"EEADR", 0x26}};
  for (const auto& r : ctx.dev.Hardware_Registers) reg(r.name, uint32_t(r.address));
  reg("SHARED", 0x0D);
  for (const char* name : {"STATUS", "SHARED"}) EXPECT_TRUE(Is_Unbanked_Register(ctx, name)) << name;
  for (const char* name : {"TMR0", "PORTB", "EECON", "EEADR"})
    EXPECT_FALSE(Is_Unbanked_Register(ctx, name)) << name;
  Select_Ram_Bank(ctx, "EEADR");
  // STATUS is seen from every bank, so bank 1 stays selected, and PORTB after it still needs the
  // bit cleared.
  Select_Ram_Bank(ctx, "STATUS");
  Select_Ram_Bank(ctx, "PORTB");
  EXPECT_EQ(take(), (Lines{"	Bsf FSR,5", "ram_bank = 1", "	Bcf FSR,5", "ram_bank = 0"}));
}

TEST_F(BankSelect, SixteenBitCoreUsesMovlbOutsideTheAccessBank) {
  core(18, 2, 2);
  // Addresses up to 0x7F and from 0xF80 on need no bank here. X20 and XF81 are such addresses, and
  // X250 shares bank 2 with X2A0.
  ctx.dev.Access_Ram_End = 0x7F;
  reg("X2A0", 0x2A0);
  reg("X250", 0x250);
  reg("XF81", 0xF81);
  reg("X20", 0x20);
  reg("X90", 0x90);
  Select_Ram_Bank(ctx, "X2A0");
  EXPECT_EQ(take(), (Lines{"\tMovlb 2", "ram_bank = 2"}));
  for (const char* name : {"X250", "XF81", "X20"}) Select_Ram_Bank(ctx, name);
  EXPECT_EQ(take(), Lines{});
  // Bank 0, but above the access part, so the bank must be selected after all.
  Select_Ram_Bank(ctx, "X90");
  EXPECT_EQ(take(), (Lines{"\tMovlb 0", "ram_bank = 0"}));
  ctx.emit.Current_Ram_Bank = 5;
  Reset_Ram_Bank(ctx);
  EXPECT_EQ(take(), (Lines{"\tMovlb 0", "ram_bank = 0"}));
  // An access bank split at $60: its registers start at $F60.
  ctx.dev.Access_Ram_End = 0x5F;
  reg("XF60", 0xF60);
  reg("XF5F", 0xF5F);
  Select_Ram_Bank(ctx, "XF60");
  EXPECT_EQ(take(), Lines{});
  // One byte below the registers at 0xF60, so it counts as ordinary memory of bank 15.
  Select_Ram_Bank(ctx, "XF5F");
  EXPECT_EQ(take(), (Lines{"\tMovlb 15", "ram_bank = 15"}));
}

TEST_F(BankSelect, ResetWritesOnlyWhatTheOldBankNeeds) {
  core(14);
  Reset_Ram_Bank(ctx);
  EXPECT_EQ(take(), Lines{});
  ctx.emit.Current_Ram_Bank = 3;
  Reset_Ram_Bank(ctx);
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,5", "\tBcf STATUS,6", "ram_bank = 0"}));
  // A device with fewer banks never set bit 6: only the state line remains.
  core(12, 1);
  ctx.emit.Current_Ram_Bank = 2;
  Reset_Ram_Bank(ctx);
  EXPECT_EQ(take(), Lines{"ram_bank = 0"});
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 0);
}

TEST_F(BankSelect, IndirectBankAlwaysWritesTheStateLine) {
  core(12, 3);
  reg("ARR", 0x30);
  // Bank 1 is already current, where Select_Ram_Bank would write nothing. The indirect form still
  // writes the state line, but no instruction.
  ctx.emit.Current_Ram_Bank = 1;
  Select_Indirect_Bank(ctx, "ARR");
  EXPECT_EQ(take(), Lines{"ram_bank = 1"});
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 1);
}

// A bank the device cannot select is an error, never silently the wrong bank.
TEST_F(BankSelect, BankBeyondTheDevicesBankCountIsAnError) {
  core(14, 2);
  // 0x1A0 divided by 0x80 gives bank 3. The device set up above refuses it; the one set up at the
  // end of the test can reach it.
  reg("FAR", 0x1A0);
  ctx.drv.Compile_Pass = 3;
  Select_Ram_Bank(ctx, "FAR");
  // A refused selection must leave the tracked bank alone, or later accesses would leave out
  // switches they need.
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 0);
  ASSERT_EQ(ctx.drv.Error_Count, 1u);
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("*** Variable 'FAR' lies in RAM bank 3, which this device "
                                      "cannot select! ***"),
            std::string::npos)
      << ctx.buf.ErrorMemo[0];
  ctx.drv.Compile_Pass = 4;
  Emit_Movwf(ctx, "FAR");
  // The move stands alone: the refused selection put no bank lines in front of it.
  EXPECT_EQ(take(), Lines{"\tMovwf FAR"});
  core(14, 3);
  Select_Ram_Bank(ctx, "FAR");
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "\tBsf STATUS,6", "ram_bank = 3"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
