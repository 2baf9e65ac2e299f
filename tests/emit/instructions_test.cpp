// What the instruction emitters write, and that gpasm accepts it per core.
#include "emit/instructions.h"

#include <functional>

#include "emit/bank_select.h"
#include "emit/emitter_fixture.h"
#include "support/process.h"
#include "emit/emitter_reset.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;

class Instructions : public EmitterTest {};

// 0xA0 lies in bank 1 of the 14-bit core, so the first access writes the bank selection and the
// ram_bank line that records it. The other four find bank 1 already selected and write the
// instruction alone. The bool picks the destination: true for F, false for W.
TEST_F(Instructions, RegisterEmitterSelectsTheBankOnce) {
  core(14);
  reg("XV", 0xA0);
  Emit_Addwf(ctx, "XV", true);
  Emit_Addwf(ctx, "XV", true);
  Emit_Movfw(ctx, "XV");
  Emit_Movf(ctx, "XV", false);
  Emit_Movf_F(ctx, "XV");
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tAddwf XV,F", "\tAddwf XV,F",
                           "\tMovfw XV", "\tMovf XV,W", "\tMovf XV,F"}));
}

TEST_F(Instructions, NobankAndLiteralFormsWriteTheirOperandUnchanged) {
  core(14);
  reg("XV", 0xA0);
  Emit_Btfsc_Nobank(ctx, "STATUS", 2);
  // XV lies in bank 1, yet no selection is written: a caller of a Nobank form has to see to the
  // bank itself.
  Emit_Bsf_Nobank(ctx, "XV", 7);
  Emit_Movlw(ctx, "low T@Start");
  Emit_Movff(ctx, "a", "b");
  Emit_Lfsr(ctx, "0", "buf");
  EXPECT_EQ(take(), (Lines{"\tBtfsc STATUS,2", "\tBsf XV,7", "\tMovlw low T@Start",
                           "\tMovff a,b", "\tLfsr 0,buf"}));
  // The tracked bank has not moved either, so a later banked emitter still selects bank 1 for XV.
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 0);
}

TEST_F(Instructions, StatusMacrosPerCore) {
  using Fn = void (*)(CompileContext&);
  // The 12-bit core gets the bit instruction itself, the other cores the short name. STATUS bits
  // 0, 1 and 2 are carry, digit carry and zero. Skpc skips when carry is set, so it becomes Btfss,
  // and Skpnc becomes Btfsc.
  struct Case { Fn fn; const char* macro; const char* twelve; };
  const Case cases[] = {
      {Emit_Clrc, "\tClrc", "\tBcf STATUS,0"},    {Emit_Setc, "\tSetc", "\tBsf STATUS,0"},
      {Emit_Clrdc, "\tClrdc", "\tBcf STATUS,1"},  {Emit_Setdc, "\tSetdc", "\tBsf STATUS,1"},
      {Emit_Clrz, "\tClrz", "\tBcf STATUS,2"},    {Emit_Setz, "\tSetz", "\tBsf STATUS,2"},
      {Emit_Skpc, "\tSkpc", "\tBtfss STATUS,0"},  {Emit_Skpnc, "\tSkpnc", "\tBtfsc STATUS,0"},
      {Emit_Skpdc, "\tSkpdc", "\tBtfss STATUS,1"}, {Emit_Skpndc, "\tSkpndc", "\tBtfsc STATUS,1"},
      {Emit_Skpz, "\tSkpz", "\tBtfss STATUS,2"},  {Emit_Skpnz, "\tSkpnz", "\tBtfsc STATUS,2"},
  };
  for (int c : {12, 14, 18}) {
    core(c);
    for (const Case& k : cases) {
      k.fn(ctx);
      EXPECT_EQ(take(), Lines{c == 12 ? k.twelve : k.macro}) << k.macro << " core " << c;
    }
  }
}

TEST_F(Instructions, SetfIsOneLineOnlyOnTheSixteenBitCore) {
  core(14);
  reg("XV", 0x20);
  // Without a Setf instruction, 255 goes through W, so W is lost on this core.
  Emit_Setf(ctx, "XV");
  EXPECT_EQ(take(), (Lines{"\tMovlw 255", "\tMovwf XV"}));
  core(18, 2, 2);
  Emit_Setf(ctx, "XV");
  EXPECT_EQ(take(), Lines{"\tSetf XV"});
}

TEST_F(Instructions, ClrwdtOnlyWithTheWatchdog) {
  core(14);
  // The watchdog setting is off in a new context, and the call then writes nothing.
  Emit_Clrwdt(ctx);
  EXPECT_EQ(take(), Lines{});
  ctx.settings.Watchdog_Enabled = 1;
  Emit_Clrwdt(ctx);
  EXPECT_EQ(take(), Lines{"\tClrwdt"});
}

TEST_F(Instructions, BranchAfterABankedIncfKeepsTheBank) {
  core(18, 2, 2);
  // NV at 0x120 is above the access RAM end of 0x7F, so it needs its bank selected: 0x120 / 0x100
  // gives bank 1.
  ctx.dev.Access_Ram_End = 0x7F;
  reg("NV", 0x120);
  Emit_Incf_Jump_Zero(ctx, "NV", "L1", true);
  EXPECT_EQ(take(), (Lines{"\tMovlb 1", "ram_bank = 1", "\tIncf NV,F", "\tBz L1"}));
  // Neither Incf nor Bz changes the bank, so both ways out of the branch continue in bank 1 and
  // the tracked value must say so.
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 1);
}

TEST_F(Instructions, DecfJumpNotZeroTestsStatusOnTheOtherCores) {
  core(14);
  reg("STATUS", 3);
  reg("NV", 0x20);
  // Decf sets the zero bit, STATUS bit 2, when NV reaches 0. Btfss then skips the Goto and the
  // code falls through; any other result jumps to L1.
  Emit_Decf_Jump_Not_Zero(ctx, "NV", "L1", true);
  EXPECT_EQ(take(), (Lines{"\tDecf NV,F", "\tBtfss STATUS,2", "\tGoto L1"}));
}

TEST_F(Instructions, ReturnResetsTheBank) {
  core(14);
  reg("XV", 0xA0);
  Emit_Movwf(ctx, "XV");
  // Throws away the lines of the setup, which leaves bank 1 selected, so that only what
  // Emit_Return writes is compared.
  take();
  Emit_Return(ctx);
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tReturn"}));
}

TEST_F(Instructions, ReturnPopsTheDebugStackWhenItExists) {
  core(14);
  // The entry in the variable table is what turns the pop on. At 0x30 it lies in bank 0, so no
  // bank line precedes the Decf.
  reg("DEBUG_STACK", 0x30);
  Emit_Return(ctx);
  EXPECT_EQ(take(), (Lines{"\tDecf DEBUG_STACK,F", "\tReturn"}));
}

// The 12-bit core returns through its software stack and the dispatch at
// the top of program memory.
TEST_F(Instructions, TwelveBitReturnJumpsToTheReturnDispatch) {
  // The jump goes 4, 5 or 6 words below the end of program memory for 1, 2 or 4 pages: 512 - 4 =
  // 508, 1024 - 5 = 1019, 2048 - 6 = 2042. With more than one page it is written as F@Jump and not
  // as Goto.
  struct Case { uint32_t words; int pages; const char* jump; };
  for (const Case& c : {Case{512, 1, "\tGoto 508"}, Case{1024, 2, "\tF@Jump 1019"},
                        Case{2048, 4, "\tF@Jump 2042"}}) {
    // A new context for each size drops the variables and bank state of the round before. It also
    // drops what the fixture's constructor set, so the pass has to be set to 4 again.
    kestra::CompileContext fresh;
    ctx = std::move(fresh);
    ctx.drv.Compile_Pass = 4;
    core(12, 1, c.pages);
    ctx.dev.Program_Memory_Size = c.words;
    reg("FSR", 4);
    reg("INDF", 0);
    uint32_t address = 0x10;
    for (const char* name : {"PP4", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP"})
      reg(name, address++);
    // The first Decf leaves the lowered stack pointer in W and the second stores it. FSR then
    // points at the entry, which INDF hands over to PP4. FSR is cleared afterwards because on this
    // core its upper bits select the RAM bank.
    Emit_Return(ctx);
    EXPECT_EQ(take(), (Lines{"\tDecf S@STP,W", "\tDecf S@STP,F", "\tMovwf FSR", "\tMovfw INDF",
                             "\tMovwf PP4", "\tClrf FSR", c.jump}));
  }
}

// Every emitter's text assembles with gpasm on the cores that have the
// instruction.
class EmittedTextAssembles : public EmitterTest {
 protected:
  // Wraps the lines collected so far into a complete source and expects gpasm to exit with 0. The
  // prelude stands before the code because a macro must be defined before its first use.
  void assemble(const std::string& processor, const std::string& include,
                const std::string& prelude = "") {
    auto dir = testing_support::Make_Temp_Dir("emitters");
    std::string text = "\tprocessor " + processor + "\n\t#include \"" + include + "\"\n" +
                       "ram_bank = 0\nVV equ 0x20\nVVH equ 0x21\n" + prelude + "\torg 0\n";
    for (const auto& l : take()) text += l + "\n";
    // T@Start is defined after all emitted lines, so the jumps and "low T@Start" operands are
    // forward references.
    text += "T@Start\n\tend\n";
    testing_support::Write_File(dir / "t.asm", text);
    auto r = testing_support::Run_Process({"gpasm", "-c", "t.asm"}, dir);
    EXPECT_EQ(r.status, 0) << r.out << "\n" << text;
    // After a failure the directory stays, with the source that gpasm was given.
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  // Only collects lines; nothing is assembled until assemble() takes them. An emitter belongs here
  // only if its text is valid on all three cores, the others being called in the test of their
  // core.
  void common_emitters() {
    const std::string v = "VV";
    for (auto fn : {Emit_Andwf, Emit_Iorwf, Emit_Xorwf, Emit_Addwf, Emit_Subwf, Emit_Comf,
                    Emit_Swapf, Emit_Incf, Emit_Decf, Emit_Incfsz, Emit_Decfsz, Emit_Movf}) {
      fn(ctx, v, false);
      fn(ctx, v, true);
    }
    Emit_Movf_F(ctx, v);
    Emit_Clrf(ctx, v);
    Emit_Movwf(ctx, v);
    for (auto fn : {Emit_Btfss, Emit_Btfsc, Emit_Bsf, Emit_Bcf, Emit_Btfss_Nobank,
                    Emit_Btfsc_Nobank, Emit_Bsf_Nobank, Emit_Bcf_Nobank})
      fn(ctx, v, 3);
    for (auto fn : {Emit_Movlw, Emit_Andlw, Emit_Iorlw, Emit_Xorlw, Emit_Retlw})
      fn(ctx, "low T@Start");
    Emit_Goto(ctx, "T@Start");
    for (auto fn : {Emit_Nop, Emit_Clrw, Emit_Clrc, Emit_Setc, Emit_Clrdc,
                    Emit_Setdc, Emit_Clrz, Emit_Setz, Emit_Skpc, Emit_Skpnc, Emit_Skpdc,
                    Emit_Skpndc, Emit_Skpz, Emit_Skpnz})
      fn(ctx);
    // Needed before Emit_Clrwdt, which would otherwise write nothing and leave Clrwdt untested.
    ctx.settings.Watchdog_Enabled = 1;
    Emit_Clrwdt(ctx);
    Emit_Setf(ctx, v);
    Emit_Load_Register_Constant(ctx, "7", v);
  }
};

TEST_F(EmittedTextAssembles, FourteenBitCore) {
  core(14);
  reg("VV", 0x20);
  common_emitters();
  Emit_Rrf(ctx, "VV", false);
  Emit_Rlf(ctx, "VV", true);
  Emit_Addlw(ctx, "1");
  Emit_Sublw(ctx, "1");
  Emit_Retfie(ctx);
  assemble("16f877a", "p16f877a.inc");
}

TEST_F(EmittedTextAssembles, TwelveBitCore) {
  // Actual_Banks is the highest bank number, so 0 means a single bank.
  core(12, 0);
  reg("VV", 0x10);
  common_emitters();
  Emit_Rrf(ctx, "VV", false);
  Emit_Rlf(ctx, "VV", true);
  Emit_Tris(ctx, "GPIO");
  Emit_Option(ctx);
  assemble("12c508", "p12c508.inc");
}

TEST_F(EmittedTextAssembles, SixteenBitCore) {
  core(18, 2, 2);
  // VV at 0x20 is inside the access RAM that ends at 0x7F.
  ctx.dev.Access_Ram_End = 0x7F;
  reg("VV", 0x20);
  common_emitters();
  for (auto fn : {Emit_Addwfc}) {
    fn(ctx, "VV", false);
    fn(ctx, "VV", true);
  }
  Emit_Infsnz_W(ctx, "VV");
  Emit_Subwfb_W(ctx, "VV");
  for (auto fn : {Emit_Mulwf, Emit_Tstfsz, Emit_Cpfseq, Emit_Cpfsgt, Emit_Cpfslt})
    fn(ctx, "VV");
  Emit_Btg(ctx, "VV", 1);
  for (auto fn : {Emit_Addlw, Emit_Sublw, Emit_Mullw, Emit_Movlb}) fn(ctx, "1");
  // The conditional branches reach only 127 words ahead, and T@Start comes after the last line.
  // Code added below them uses up that reach.
  for (auto fn : {Emit_Bra, Emit_Bz, Emit_Bnz, Emit_Bc, Emit_Bnc}) fn(ctx, "T@Start");
  Emit_Movff(ctx, "VV", "VVH");
  Emit_Lfsr(ctx, "0", "VV");
  Emit_Retfie(ctx);
  // gpasm has no Movfw on this core: the 16-bit library must supply it.
  assemble("18f452", "p18f452.inc", "Movfw macro r\n\tmovf r,W\n\tendm\n");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
