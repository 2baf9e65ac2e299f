// What the typed moves write: constant loads, stores from W, moves between
// variables per core, the float accumulators and the truncation warnings.
#include "emit/typed_moves.h"

#include "emit/emitter_fixture.h"
#include "emit/emitter_reset.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using emitter_test::Lines;
using namespace kestra;

// Each test puts its variables at fixed addresses, calls the moves, and compares the text that
// take() returns with the exact lines expected since the previous take(). The bank recorded in ctx
// carries over from one move to the next, so the order of calls within a test decides where
// bank-select lines appear.
class TypedMoves : public EmitterTest {
 protected:
  TypedMoves() {
    ctx.dev.Ram_Capacity = 100000;
    ctx.Current_File_Name = "T.BAS";
    ctx.Current_Line_Number = 4;
  }

  // A variable of `bytes` bytes at an address: name, nameH, nameHH, nameHHH.
  void var(const std::string& name, uint32_t address, int bytes = 1) {
    // There are four suffixes, so bytes must be 1 to 4. Each byte gets a record of its own, the
    // lowest at the given address: a WORD at 0x22 is WA at 0x22 and WAH at 0x23.
    static const char* suffix[] = {"", "H", "HH", "HHH"};
    for (int n = 0; n < bytes; ++n) reg(name + suffix[n], address + n);
    // System variables declared by the moves land above the test's own.
    ctx.sym.Next_Ram_Address = 0x60;
  }

  // The warnings recorded, as their message texts.
  Lines warnings() {
    Lines out;
    // Every warning must carry this exact prefix and end in "! ***". Both are checked and then cut
    // off, so the tests compare only the message between them.
    const std::string at = "Warning! Line [5]\tIn file [T.BAS]\t\t*** ";
    for (const auto& l : ctx.buf.ErrorMemo) {
      EXPECT_EQ(l.rfind(at, 0), 0u) << l;
      EXPECT_EQ(l.substr(l.size() - 5), "! ***") << l;
      out.push_back(l.substr(at.size(), l.size() - at.size() - 5));
    }
    // Emptied so that the next call returns only warnings recorded after this one.
    ctx.buf.ErrorMemo.clear();
    return out;
  }
};

// Bytes are written from the highest down. A zero byte becomes Clrf, which leaves W alone, and a
// byte equal to the one already in W needs no second Movlw. 65792 is 0x00010100: HHH is cleared,
// one Movlw 1 serves both HH and H, and the low byte is cleared.
TEST_F(TypedMoves, WordAndDwordConstantsReuseW) {
  core(14);
  var("VX", 0x20, 4);
  struct Case { void (*load)(CompileContext&, const std::string&, const std::string&); const char* value; Lines lines; };
  const Case cases[] = {
      {Load_Const_To_Word, "257", {"\tMovlw 1", "\tMovwf VXH", "\tMovwf VX"}},
      {Load_Const_To_Word, "65535", {"\tMovlw 255", "\tMovwf VXH", "\tMovwf VX"}},
      {Load_Const_To_Word, "5", {"\tClrf VXH", "\tMovlw 5", "\tMovwf VX"}},
      {Load_Const_To_Word, "65536", {"\tClrf VXH", "\tClrf VX"}},
      {Load_Const_To_Dword, "-1",
       {"\tMovlw 255", "\tMovwf VXHHH", "\tMovwf VXHH", "\tMovwf VXH", "\tMovwf VX"}},
      {Load_Const_To_Dword, "16777216",
       {"\tMovlw 1", "\tMovwf VXHHH", "\tClrf VXHH", "\tClrf VXH", "\tClrf VX"}},
      {Load_Const_To_Dword, "65792",
       {"\tClrf VXHHH", "\tMovlw 1", "\tMovwf VXHH", "\tMovwf VXH", "\tClrf VX"}},
      {Load_Const_To_Dword, "-256",
       {"\tMovlw 255", "\tMovwf VXHHH", "\tMovwf VXHH", "\tMovwf VXH", "\tClrf VX"}},
      {Load_Const_To_Byte, "300", {"\tMovlw 300", "\tMovwf VX"}},
      {Load_Const_To_Byte, "-1", {"\tMovlw 255", "\tMovwf VX"}},
      {Load_Const_To_Byte, "256", {"\tClrf VX"}},
  };
  for (const Case& c : cases) {
    c.load(ctx, c.value, "VX");
    EXPECT_EQ(take(), c.lines) << c.value;
  }
  // Setf writes 255 without going through W. The choice looks at the low byte only: 511 ends in
  // 0xFF and becomes Setf, while 300 ends in 0x2C and keeps its source text in the Movlw.
  core(18);
  Load_Const_To_Word(ctx, "65535", "VX");
  EXPECT_EQ(take(), (Lines{"\tSetf VXH", "\tSetf VX"}));
  Load_Const_To_Dword(ctx, "-1", "VX");
  EXPECT_EQ(take(), (Lines{"\tSetf VXHHH", "\tSetf VXHH", "\tSetf VXH", "\tSetf VX"}));
  Load_Const_To_Byte(ctx, "511", "VX");
  Load_Const_To_Byte(ctx, "300", "VX");
  EXPECT_EQ(take(), (Lines{"\tSetf VX", "\tMovlw 300", "\tMovwf VX"}));
  Load_Const_To_W(ctx, "256");
  Load_Const_To_W(ctx, "-2");
  EXPECT_EQ(take(), (Lines{"\tClrw", "\tMovlw 254"}));
}

// On the 12-bit core the direction and option registers can only be written, from W, by the Tris
// and Option instructions. The RAM bytes TRISB and OPTION_REG are therefore shadows, and every
// store to one must finish with the new value in W followed by that instruction. Clrf does not
// load W, so a zero needs the extra Clrw before Tris.
TEST_F(TypedMoves, TwelveBitShadowsCopyWIntoTheRealRegister) {
  core(12);
  var("TRISB", 0x10);
  var("OPTION_REG", 0x11);
  var("VX", 0x12);
  Load_Const_To_Byte(ctx, "0", "TRISB");
  EXPECT_EQ(take(), (Lines{"\tClrf TRISB", "\tClrw", "\tTris PORTB"}));
  Load_Const_To_Byte(ctx, "0", "VX");
  EXPECT_EQ(take(), (Lines{"\tClrf VX"}));
  Load_Const_To_Byte(ctx, "255", "TRISB");  // no Setf form on this core
  EXPECT_EQ(take(), (Lines{"\tMovlw 255", "\tMovwf TRISB", "\tTris PORTB"}));
  Store_W_To_Byte(ctx, "OPTION_REG");
  EXPECT_EQ(take(), (Lines{"\tMovwf OPTION_REG", "\tOption"}));
  Move_Byte_To_Byte(ctx, "VX", "TRISB");
  EXPECT_EQ(take(), (Lines{"\tMovfw VX", "\tMovwf TRISB", "\tTris PORTB"}));
  // A single bit changes the shadow in place, so the whole byte is read back into W before Option.
  // Without that read W would not hold the other seven bits.
  Load_Const_To_Bit(ctx, "1", "OPTION_REG", 5);
  EXPECT_EQ(take(), (Lines{"\tBsf OPTION_REG,5", "\tMovfw OPTION_REG", "\tOption"}));
  Store_W_To_Bit(ctx, "TRISB", 2);
  EXPECT_EQ(take(), (Lines{"\tAndlw 1", "\tBtfsc STATUS,2", "\tBcf TRISB,2", "\tBtfss STATUS,2",
                           "\tBsf TRISB,2", "\tMovfw TRISB", "\tTris PORTB"}));
  // A BIT moved into a shadow byte goes on to the real register too.
  Move_Bit_To_Byte(ctx, "VX", 1, "TRISB");
  EXPECT_EQ(take(), (Lines{"\tClrw", "\tBtfsc VX,1", "\tMovlw 1", "\tMovwf TRISB", "\tTris PORTB"}));
  // With the 14-bit core selected, the same name is an ordinary register and the plain store is
  // enough.
  core(14);
  Store_W_To_Byte(ctx, "OPTION_REG");
  EXPECT_EQ(take(), (Lines{"\tMovwf OPTION_REG"}));
}

TEST_F(TypedMoves, StoresFromW) {
  core(14);
  var("VX", 0x20, 4);
  // The upper bytes are zeroed with Clrf because it keeps W, which still holds the value for the
  // low byte.
  Store_W_To_Dword(ctx, "VX");
  EXPECT_EQ(take(), (Lines{"\tClrf VXHHH", "\tClrf VXHH", "\tClrf VXH", "\tMovwf VX"}));
  Store_W_To_Word(ctx, "VX");
  EXPECT_EQ(take(), (Lines{"\tClrf VXH", "\tMovwf VX"}));
  // Andlw 1 leaves the zero flag set when bit 0 was 0. Bcf and Bsf do not touch that flag, so both
  // skips test the same result. W is reduced to its bit 0 here; the 18 core form below tests WREG
  // directly and keeps W whole.
  Store_W_To_Bit(ctx, "VX", 3);
  EXPECT_EQ(take(), (Lines{"\tAndlw 1", "\tSkpnz", "\tBcf VX,3", "\tSkpz", "\tBsf VX,3"}));
  core(18);
  Store_W_To_Bit(ctx, "VX", 3);
  EXPECT_EQ(take(), (Lines{"\tBtfsc WREG,0", "\tBsf VX,3", "\tBtfss WREG,0", "\tBcf VX,3"}));
}

// A constant sets the bit when its low byte is not zero. 2 therefore sets it and warns, while 256
// has a low byte of 0, clears it and gives no warning. The second load has no bank select because
// the first one already recorded bank 1 for address 0xA0.
TEST_F(TypedMoves, BitConstantsAndTheirWarning) {
  core(14);
  var("VX", 0xA0);
  Load_Const_To_Bit(ctx, "2", "VX", 3);
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tBsf VX,3"}));
  EXPECT_EQ(warnings(), (Lines{"Values larger than 1 will be treated as 1"}));
  Load_Const_To_Bit(ctx, "256", "VX", 3);
  EXPECT_EQ(take(), (Lines{"\tBcf VX,3"}));
  EXPECT_EQ(warnings(), Lines{});
}

TEST_F(TypedMoves, TruncatingLoadsWarnWithTheValueKept) {
  core(14);
  var("VX", 0x20, 4);
  Load_Truncated_Const_To_Byte(ctx, "3.7", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovlw 3", "\tMovwf VX"}));
  // 70000 is 0x11170, so the WORD keeps 0x1170: 17 in the high byte, 112 in the low byte, and 4464
  // in the warning.
  Load_Truncated_Const_To_Word(ctx, "70000.5", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovlw 17", "\tMovwf VXH", "\tMovlw 112", "\tMovwf VX"}));
  Load_Truncated_Const_To_Word(ctx, "257.9", "VX");  // no W reuse here
  EXPECT_EQ(take(), (Lines{"\tMovlw 1", "\tMovwf VXH", "\tMovlw 1", "\tMovwf VX"}));
  Load_Truncated_Const_To_Dword(ctx, "-2.5", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovlw 255", "\tMovwf VXHHH", "\tMovwf VXHH", "\tMovwf VXH",
                           "\tMovlw 254", "\tMovwf VX"}));
  // Clrw comes only from a whole truncated value of 0, as with 0.9. 256.0 truncates to 256, whose
  // low byte is 0, and is written as Movlw 0; the BYTE load of 256.2 follows the same rule.
  Load_Truncated_Const_To_W(ctx, "256.0");
  Load_Truncated_Const_To_W(ctx, "0.9");
  Load_Truncated_Const_To_Byte(ctx, "256.2", "VX");
  Load_Truncated_Const_To_Byte(ctx, "255.5", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovlw 0", "\tClrw", "\tMovlw 0", "\tMovwf VX", "\tMovlw 255",
                           "\tMovwf VX"}));
  Load_Truncated_Const_To_Bit(ctx, "3.5", "VX", 1);
  Load_Truncated_Const_To_Bit(ctx, "2.5", "VX", 2);
  Load_Truncated_Const_To_Bit(ctx, "0.5", "VX", 3);
  EXPECT_EQ(take(), (Lines{"\tBsf VX,1", "\tBsf VX,2", "\tBcf VX,3"}));
  // The messages stand in call order. The two loads into W name no variable kind, and a BIT load
  // above 1 records two messages: the truncation to 1 and the larger-than-1 warning. DWORD values
  // are printed signed, hence -2.
  EXPECT_EQ(warnings(), (Lines{
                            "Value will be truncated to 3 in order to fit a BYTE variable",
                            "Value will be truncated to 4464 in order to fit a WORD variable",
                            "Value will be truncated to 257 in order to fit a WORD variable",
                            "Value will be truncated to -2 in order to fit a DWORD variable",
                            "Value will be truncated to 0",
                            "Value will be truncated to 0",
                            "Value will be truncated to 0 in order to fit a BYTE variable",
                            "Value will be truncated to 255 in order to fit a BYTE variable",
                            "Value will be truncated to 1 in order to fit a BIT variable",
                            "Values larger than 1 will be treated as 1",
                            "Value will be truncated to 1 in order to fit a BIT variable",
                            "Values larger than 1 will be treated as 1",
                            "Value will be truncated to 0 in order to fit a BIT variable",
                        }));
}

// In pass 3 the message text is dropped, but the flag that a warning occurred is still raised.
TEST_F(TypedMoves, WarningsReachTheReportInPassFourOnly) {
  core(14);
  var("VX", 0x20);
  ctx.drv.Compile_Pass = 3;
  Load_Truncated_Const_To_Byte(ctx, "1.5", "VX");
  EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
  EXPECT_TRUE(ctx.diag.Warnings_Flag);
}

TEST_F(TypedMoves, ByteCopies) {
  core(14);
  var("AB", 0x20);
  var("BB", 0xA0);
  var("WA", 0x22, 2);
  var("WB", 0x24, 2);
  var("DA", 0x28, 4);
  // A BYTE moved onto itself still emits Movf AB,F, which rewrites the same value and sets the
  // zero flag from it. The wider kinds emit nothing for a self move, so the four calls together
  // give one line.
  Move_Byte_To_Byte(ctx, "AB", "AB");
  Move_Word_To_Word(ctx, "WA", "WA");
  Move_Dword_To_Dword(ctx, "DA", "DA");
  Move_Float_To_Float(ctx, "DA", "DA");
  EXPECT_EQ(take(), (Lines{"\tMovf AB,F"}));
  Move_Byte_To_Word(ctx, "AB", "WB");
  EXPECT_EQ(take(), (Lines{"\tClrf WBH", "\tMovfw AB", "\tMovwf WB"}));
  Move_Word_To_Dword(ctx, "WA", "DA");
  EXPECT_EQ(take(), (Lines{"\tClrf DAHHH", "\tClrf DAHH", "\tMovfw WAH", "\tMovwf DAH",
                           "\tMovfw WA", "\tMovwf DA"}));
  Move_Dword_To_Word(ctx, "DA", "WB");
  EXPECT_EQ(take(), (Lines{"\tMovfw DAH", "\tMovwf WBH", "\tMovfw DA", "\tMovwf WB"}));
  Move_Dword_To_W(ctx, "DA");
  // The bank switch sits between the read and the write: WA is read in bank 0, and setting
  // STATUS,5 leaves W intact for the store into BB.
  Move_Word_To_Byte(ctx, "WA", "BB");
  EXPECT_EQ(take(), (Lines{"\tMovfw DA", "\tMovfw WA", "\tBsf STATUS,5", "ram_bank = 1",
                           "\tMovwf BB"}));
  core(18);
  // The 14-bit part ended with bank 1 recorded, so bank 0 is put back. Movff carries both full
  // addresses, needs no bank selected and leaves the recorded bank alone, as the last check
  // confirms.
  ctx.emit.Current_Ram_Bank = 0;
  ctx.dev.Access_Ram_End = 0x7F;
  Move_Byte_To_Byte(ctx, "AB", "BB");
  Move_Byte_To_Dword(ctx, "AB", "DA");
  EXPECT_EQ(take(), (Lines{"\tMovff AB,BB", "\tClrf DAHHH", "\tClrf DAHH", "\tClrf DAH",
                           "\tMovff AB,DA"}));
  EXPECT_EQ(ctx.emit.Current_Ram_Bank, 0);
}

// A wide W value keeps its low byte in W and the rest in the H, HH and HHH bytes of a PP variable,
// whose own low byte is not used. A store must write W first, since the upper bytes pass through
// W; a load must fetch the low byte last so that it ends up there.
TEST_F(TypedMoves, WideW) {
  core(14);
  var("PP0", 0x20, 4);
  var("VX", 0x30, 4);
  Store_Wide_W_To_Word(ctx, "PP0", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovwf VX", "\tMovfw PP0H", "\tMovwf VXH"}));
  Store_Wide_W_To_Dword_Zero_Extend(ctx, "PP0", "VX");
  EXPECT_EQ(take(), (Lines{"\tMovwf VX", "\tMovfw PP0H", "\tMovwf VXH", "\tClrf VXHH",
                           "\tClrf VXHHH"}));
  Load_Dword_To_Wide_W(ctx, "VX", "PP0");
  EXPECT_EQ(take(), (Lines{"\tMovfw VXHHH", "\tMovwf PP0HHH", "\tMovfw VXHH", "\tMovwf PP0HH",
                           "\tMovfw VXH", "\tMovwf PP0H", "\tMovfw VX"}));
}

TEST_F(TypedMoves, BitsIntoW) {
  core(14);
  var("FV", 0x20);
  // Movlw changes no flags, so the second test still sees the same zero flag. For an ordinary
  // variable the shorter form works, with W cleared first and set to 1 only if the bit is set.
  Move_Bit_To_W(ctx, "STATUS", 2);
  Move_Bit_To_W(ctx, "FV", 3);
  EXPECT_EQ(take(), (Lines{"\tBtfsc STATUS,2", "\tMovlw 1", "\tBtfss STATUS,2", "\tClrw",
                           "\tClrw", "\tBtfsc FV,3", "\tMovlw 1"}));
  // Clrw first would set the zero flag it reads: on every core.
  core(18);
  Move_Bit_To_W(ctx, "STATUS", 2);
  EXPECT_EQ(take(), (Lines{"\tBtfsc STATUS,2", "\tMovlw 1", "\tBtfss STATUS,2", "\tClrw"}));
}

TEST_F(TypedMoves, BitCopiesOnTheFourteenBitCore) {
  core(14);
  var("PORTB", 0x06);
  var("AV", 0x20);
  var("CV", 0x21);
  var("BV", 0xA0);
  // Source and destination lie in different banks, so the bit travels in the digit-carry flag.
  // STATUS is reachable from both banks, and neither the bank select nor Bsf and Bcf on BV disturb
  // that flag.
  Move_Bit_To_Bit(ctx, "AV", 1, "BV", 2);
  EXPECT_EQ(take(), (Lines{"\tClrdc", "\tBtfsc AV,1", "\tSetdc", "\tBsf STATUS,5", "ram_bank = 1",
                           "\tSkpndc", "\tBsf BV,2", "\tSkpdc", "\tBcf BV,2"}));
  Move_Bit_To_Bit(ctx, "PORTB", 4, "AV", 5);  // selected through the destination
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tBtfsc PORTB,4", "\tBsf AV,5",
                           "\tBtfss PORTB,4", "\tBcf AV,5"}));
  // The short form sets the destination first and clears it again if the source is 0. That would
  // destroy the source if both were the same bit, so a move within one byte uses the longer form,
  // which tests before it writes.
  Move_Bit_To_Bit(ctx, "CV", 0, "AV", 7);
  Move_Bit_To_Bit(ctx, "AV", 0, "AV", 7);  // its own byte: test first
  EXPECT_EQ(take(), (Lines{"\tBsf AV,7", "\tBtfss CV,0", "\tBcf AV,7", "\tBtfsc AV,0",
                           "\tBsf AV,7", "\tBtfss AV,0", "\tBcf AV,7"}));
  // An unbanked source reaches every bank: no digit-carry copy.
  Move_Bit_To_Bit(ctx, "STATUS", 0, "BV", 1);
  EXPECT_EQ(take(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tBsf BV,1", "\tBtfss STATUS,0",
                           "\tBcf BV,1"}));
  // Bit 0 of a byte in another bank goes through the carry.
  Move_Byte_To_Bit(ctx, "AV", "BV", 6);
  // Rrf with W as its target shifts bit 0 of AV into the carry and leaves AV unchanged, but it
  // overwrites W. The carry survives the bank switch and then decides between Bsf and Bcf.
  EXPECT_EQ(take(), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tRrf AV,W", "\tBsf STATUS,5",
                           "ram_bank = 1", "\tSkpnc", "\tBsf BV,6", "\tSkpc", "\tBcf BV,6"}));
}

TEST_F(TypedMoves, BitCopiesOnTheTwelveAndSixteenBitCores) {
  core(12);
  var("AV", 0x10);
  var("BV", 0x30);
  // AV at 0x10 is in bank 0, so starting there leaves a single select, through FSR bit 5, for BV
  // at 0x30.
  ctx.emit.Current_Ram_Bank = 0;
  Move_Byte_To_Bit(ctx, "AV", "BV", 2);
  EXPECT_EQ(take(), (Lines{"\tRrf AV,W", "\tBsf FSR,5", "ram_bank = 1", "\tBtfsc STATUS,0",
                           "\tBsf BV,2", "\tBtfss STATUS,0", "\tBcf BV,2"}));

  core(18);
  ctx.emit.Current_Ram_Bank = 0;
  ctx.dev.Access_Ram_End = 0x7F;
  var("LO", 0x20);    // access bank
  var("PA", 0x1A0);   // bank 1
  var("PB", 0x2A0);   // bank 2
  var("LATB", 0xF8A);
  Move_Bit_To_Bit(ctx, "PA", 1, "PB", 2);
  EXPECT_EQ(take(), (Lines{"\tMovlb 1", "ram_bank = 1", "\tBcf STATUS,1", "\tBtfsc PA,1",
                           "\tBsf STATUS,1", "\tMovlb 2", "ram_bank = 2", "\tBtfsc STATUS,1",
                           "\tBsf PB,2", "\tBtfss STATUS,1", "\tBcf PB,2"}));
  // LATB is reachable without a bank select, so only the bank of PA is chosen and no flag has to
  // carry the bit.
  Move_Bit_To_Bit(ctx, "LATB", 3, "PA", 4);
  EXPECT_EQ(take(), (Lines{"\tMovlb 1", "ram_bank = 1", "\tBtfsc LATB,3", "\tBsf PA,4",
                           "\tBtfss LATB,3", "\tBcf PA,4"}));
  Move_Byte_To_Bit(ctx, "PB", "LO", 0);
  EXPECT_EQ(take(), (Lines{"\tMovlb 2", "ram_bank = 2", "\tBsf LO,0", "\tBtfss PB,0",
                           "\tBcf LO,0"}));
  Move_Byte_To_Bit(ctx, "PA", "PB", 5);
  EXPECT_EQ(take(), (Lines{"\tMovlb 1", "ram_bank = 1", "\tRrf PA,W", "\tMovlb 2", "ram_bank = 2",
                           "\tSkpnc", "\tBsf PB,5", "\tSkpc", "\tBcf PB,5"}));
}

TEST_F(TypedMoves, ConversionsCallTheLibraryAndRequestIt) {
  core(14);
  var("DV", 0x20, 4);
  var("FV", 0x24, 4);
  // An integer goes into KVL_AARG under matching suffixes, but a float comes out crosswise:
  // KVL_AARGH goes to FVHHH, KVL_AARGHHH to FVH, and _AEXP to FV itself. The move also raises the
  // request flag for the routine it calls.
  Move_Dword_To_Float(ctx, "DV", "FV");
  EXPECT_EQ(ctx.requests.Need_DWORD_TO_FLOAT, 1);
  EXPECT_EQ(take(), (Lines{"\tMovfw DV", "\tMovwf KVL_AARG", "\tMovfw DVH", "\tMovwf KVL_AARGH",
                           "\tMovfw DVHH", "\tMovwf KVL_AARGHH", "\tMovfw DVHHH",
                           "\tMovwf KVL_AARGHHH", "\tCall FLO@3232S", "\tMovfw KVL_AARGH",
                           "\tMovwf FVHHH", "\tMovfw KVL_AARGHH", "\tMovwf FVHH",
                           "\tMovfw KVL_AARGHHH", "\tMovwf FVH", "\tMovfw _AEXP", "\tMovwf FV"}));
  // The float work set, in its order.
  const char* work[] = {"_SIGN", "_FP_FLAGS", "_FP_TEMP", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH",
                        "KVL_AARGH", "KVL_AARG", "KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH",
                        "KVL_BARG"};
  // The set must be the last twelve records, placed one after another from the 0x60 that var()
  // left as the next free address; _AEXP, for example, lands at 0x63.
  for (uint32_t i = 0; i < std::size(work); ++i) {
    const auto& r = ctx.sym.Var_Records[ctx.sym.Var_Count() - std::size(work) + i];
    EXPECT_EQ(r.Var_Name, work[i]);
    EXPECT_EQ(r.Var_Address, 0x60 + i);
  }

  // INT@3232 leaves its integer in KVL_AARG under matching suffixes, so a WORD takes just the H
  // and low bytes. This direction also declares _AARGB4, which the integer to float move had not.
  Move_Float_To_Word(ctx, "FV", "DV");
  EXPECT_EQ(ctx.requests.Need_FLOAT_TO_DWORD, 1);
  EXPECT_EQ(take(), (Lines{"\tMovfw FV", "\tMovwf _AEXP", "\tMovfw FVH", "\tMovwf KVL_AARGHHH",
                           "\tMovfw FVHH", "\tMovwf KVL_AARGHH", "\tMovfw FVHHH",
                           "\tMovwf KVL_AARGH", "\tCall INT@3232", "\tMovfw KVL_AARGH",
                           "\tMovwf DVH", "\tMovfw KVL_AARG", "\tMovwf DV"}));
  EXPECT_EQ(ctx.sym.Var_Records.back().Var_Name, "_AARGB4");
  Move_Float_To_W(ctx, "FV");
  EXPECT_EQ(take().back(), "\tMovfw KVL_AARG");
  Store_W_To_Float(ctx, "FV");
  EXPECT_EQ(ctx.requests.Need_BYTE_TO_FLOAT, 1);
  EXPECT_EQ(take(), (Lines{"\tMovwf KVL_AARG", "\tCall FLO@0832U", "\tMovfw KVL_AARGH",
                           "\tMovwf FVHHH", "\tMovfw KVL_AARGHH", "\tMovwf FVHH",
                           "\tMovfw KVL_AARGHHH", "\tMovwf FVH", "\tMovfw _AEXP", "\tMovwf FV"}));
  // The bit first becomes 0 or 1 in W and then follows the same path as a W source. Only the first
  // five lines are compared, as the float store after them is checked above.
  Move_Bit_To_Float(ctx, "DV", 3, "FV");
  const Lines bit = take();
  EXPECT_EQ((Lines{bit.begin(), bit.begin() + 5}),
            (Lines{"\tClrw", "\tBtfsc DV,3", "\tMovlw 1", "\tMovwf KVL_AARG", "\tCall FLO@0832U"}));
}

TEST_F(TypedMoves, FloatAccumulators) {
  core(14);
  var("FV", 0x24, 4);
  Load_Float_Const_To_Aarg(ctx, "0.0");
  EXPECT_EQ(take(), (Lines{"\tClrf KVL_AARGH", "\tClrf KVL_AARGHH", "\tClrf KVL_AARGHHH",
                           "\tClrf _AEXP"}));
  // 1 + 2^-7 + 2^-15: the H and HH bytes are both 1.
  Load_Float_Const_To_Barg(ctx, "1.007843017578125");
  EXPECT_EQ(take(), (Lines{"\tClrf KVL_BARGH", "\tMovlw 1", "\tMovwf KVL_BARGHH",
                           "\tMovwf KVL_BARGHHH", "\tMovlw 127", "\tMovwf _BEXP"}));
  Load_Float_To_Barg(ctx, "FV");
  EXPECT_EQ(take(), (Lines{"\tMovfw FV", "\tMovwf _BEXP", "\tMovfw FVH", "\tMovwf KVL_BARGHHH",
                           "\tMovfw FVHH", "\tMovwf KVL_BARGHH", "\tMovfw FVHHH",
                           "\tMovwf KVL_BARGH"}));
  // The conversion runs in A and its result is then copied to B, so whatever A held before is
  // lost. A caller that needs both operands has to fill B first.
  Convert_Byte_To_Barg(ctx, "FV");
  EXPECT_EQ(take(), (Lines{"\tMovfw FV", "\tMovwf KVL_AARG", "\tCall FLO@0832U",
                           "\tMovfw KVL_AARGH", "\tMovwf KVL_BARGH", "\tMovfw KVL_AARGHH",
                           "\tMovwf KVL_BARGHH", "\tMovfw KVL_AARGHHH", "\tMovwf KVL_BARGHHH",
                           "\tMovfw _AEXP", "\tMovwf _BEXP"}));
  Convert_Word_To_Barg(ctx, "FV");
  // The first four lines, ahead of the call, are left out of the comparison. Unlike the BYTE form,
  // this one copies the exponent first.
  const Lines word = take();
  EXPECT_EQ((Lines{word.begin() + 4, word.end()}),
            (Lines{"\tCall FLO@1632U", "\tMovfw _AEXP", "\tMovwf _BEXP", "\tMovfw KVL_AARGHHH",
                   "\tMovwf KVL_BARGHHH", "\tMovfw KVL_AARGHH", "\tMovwf KVL_BARGHH",
                   "\tMovfw KVL_AARGH", "\tMovwf KVL_BARGH"}));
  Store_Aarg_To_Bit(ctx, "FV", 4);
  EXPECT_EQ(take(), (Lines{"\tBsf FV,4", "\tBtfss KVL_AARG,0", "\tBcf FV,4"}));

  core(18);
  ctx.dev.Access_Ram_End = 0x7F;
  Load_Float_To_Aarg(ctx, "FV");
  Store_Aarg_To_Float(ctx, "FV");
  // The same accumulator bytes land differently by kind: KVL_AARGH goes to FVHHH in a float store
  // but to FVH in a DWORD store, and the low byte comes from _AEXP or KVL_AARG.
  Store_Aarg_To_Dword(ctx, "FV");
  EXPECT_EQ(take(), (Lines{"\tMovff FV,_AEXP", "\tMovff FVH,KVL_AARGHHH", "\tMovff FVHH,KVL_AARGHH",
                           "\tMovff FVHHH,KVL_AARGH", "\tMovff KVL_AARGH,FVHHH",
                           "\tMovff KVL_AARGHH,FVHH", "\tMovff KVL_AARGHHH,FVH",
                           "\tMovff _AEXP,FV", "\tMovff KVL_AARGHHH,FVHHH",
                           "\tMovff KVL_AARGHH,FVHH", "\tMovff KVL_AARGH,FVH",
                           "\tMovff KVL_AARG,FV"}));
}

TEST_F(TypedMoves, FloatConstants) {
  core(14);
  var("FV", 0x24, 4);
  // 2.5 = 1.25 * 2^1: exponent 128, H 0x20, HH and HHH 0.
  Load_Const_To_Float(ctx, "2.5", "FV");
  EXPECT_EQ(take(), (Lines{"\tClrf FVHHH", "\tClrf FVHH", "\tMovlw 32", "\tMovwf FVH",
                           "\tMovlw 128", "\tMovwf FV"}));
  // -1: exponent 127, H 0x80.
  Load_Real_Const_To_Float(ctx, "-1.0", "FV");
  EXPECT_EQ(take(), (Lines{"\tClrf FVHHH", "\tClrf FVHH", "\tMovlw 128", "\tMovwf FVH",
                           "\tMovlw 127", "\tMovwf FV"}));
}

// Checks the dispatch by kind: operands are first reduced to the text of their basic kind, and a
// kind that cannot be moved, such as LABEL, gives an empty text.
TEST_F(TypedMoves, TheTableSendsEveryKindToItsShape) {
  core(14);
  var("BY", 0x20);
  var("WD", 0x22, 2);
  // Array elements move as their element type, signed constants as constants.
  EXPECT_EQ(Move_Operand_Text({kind::WORD_ARRAY, "WA"}), "Word WA");
  EXPECT_EQ(Move_Operand_Text({kind::NEGATED_CONSTANT, "5"}), "Const 5");
  EXPECT_EQ(Move_Operand_Text({kind::BIT, "F", 3}), "Bit F.3");
  EXPECT_EQ(Move_Operand_Text({kind::WREG, "WREG"}), "W");
  EXPECT_EQ(Move_Operand_Text({kind::LABEL, "L"}), "");

  Typed_Move(ctx, {kind::CONSTANT, "1000"}, {kind::WORD, "WD"});
  Typed_Move(ctx, {kind::WREG, ""}, {kind::WORD, "WD"});
  Typed_Move(ctx, {kind::BYTE, "BY"}, {kind::WREG, ""});
  // W to W and a move into a constant emit nothing, so the seven lines expected come from the
  // three moves before them. 1000 is 3 * 256 + 232.
  Typed_Move(ctx, {kind::WREG, ""}, {kind::WREG, ""});
  Typed_Move(ctx, {kind::BYTE, "BY"}, {kind::CONSTANT, "5"});
  EXPECT_EQ(take(), (Lines{"\tMovlw 3", "\tMovwf WDH", "\tMovlw 232", "\tMovwf WD", "\tClrf WDH",
                           "\tMovwf WD", "\tMovfw BY"}));
  // A float constant bound for an integer kind takes the truncating load, so the warning appears
  // along with the code.
  Typed_Move(ctx, {kind::FLOAT_CONSTANT, "2.9"}, {kind::BYTE, "BY"});
  EXPECT_EQ(take(), (Lines{"\tMovlw 2", "\tMovwf BY"}));
  EXPECT_EQ(warnings(), (Lines{"Value will be truncated to 2 in order to fit a BYTE variable"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
