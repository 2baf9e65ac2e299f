// Exact lines of the bitwise, shift and selection members where the text
// is fixed: in-place forms, constant shortcuts, routine calls per core, the
// FLOAT conversion, refusals and their messages, warnings and loop labels.
#include <gtest/gtest.h>

#include "operators/member_text_fixture.h"
#include "state/request_flags.h"
#include "emit/emitter_reset.h"
#include "front_end/operand_lookup.h"
#include "state/symbol_tables.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::Lines;
using member_text::MemberOperands;
using member_text::MemberText;
using member_text::TextCase;
using member_text::run;
using namespace kestra;
using namespace kestra::keys;

const Lines kClrcRlf3 = {"\tClrc", "\tRlf BY,F", "\tClrc", "\tRlf BY,F", "\tClrc", "\tRlf BY,F"};

const TextCase kTextCases[] = {
    // In place on either BYTE.
    {14, Integer_and, BTBTBT, {"BY", 0, "CY", 0, "BY", 0}, {"\tMovfw CY", "\tAndwf BY,F"}},
    {14, Integer_and, BTBTBT, {"CY", 0, "BY", 0, "BY", 0}, {"\tMovfw CY", "\tAndwf BY,F"}},
    // A BYTE onto a WORD: AND clears the high byte, OR keeps it.
    {14, Integer_or, BTWDWD, {"BY", 0, "WV", 0, "WV", 0}, {"\tMovfw BY", "\tIorwf WV,F"}},
    {14, Integer_and, BTWDWD, {"BY", 0, "WV", 0, "WV", 0},
     {"\tMovfw BY", "\tAndwf WV,F", "\tClrf WVH"}},
    {14, Integer_or, BTNMWD, {"BY", 0, "300", 0, "WV", 0},
     {"\tMovlw 44", "\tIorwf BY,W", "\tMovwf WV", "\tMovlw 1", "\tMovwf WVH"}},
    {14, Integer_and, BTNMWD, {"BY", 0, "300", 0, "WV", 0},
     {"\tMovlw 44", "\tAndwf BY,W", "\tClrf WVH", "\tMovwf WV"}},
    // An odd constant ORed into a BIT sets it; XOR of a BIT with 1 inverts it.
    {14, Integer_or, NMWDBI, {"3", 0, "WV", 0, "FL", 3}, {"\tBsf FL,3"}},
    {14, Integer_xor, NMBIBI, {"1", 0, "FL", 3, "FL2", 5},
     {"\tClrw", "\tBtfsc FL,3", "\tMovlw 1", "\tXorlw 1", "\tSkpnz", "\tBcf FL2,5", "\tSkpz",
      "\tBsf FL2,5"}},
    // Two BITs ANDed into a BIT: W counts the clear ones; the 12-bit core,
    // without Addlw, clears W instead.
    {14, Integer_and, BIBIBI, {"FL", 3, "FL", 4, "FL2", 5},
     {"\tClrw", "\tBtfss FL,3", "\tAddlw 1", "\tBtfss FL,4", "\tAddlw 1", "\tSkpnz",
      "\tBsf FL2,5", "\tSkpz", "\tBcf FL2,5"}},
    {12, Integer_and, BIBIBI, {"FL", 3, "FL", 4, "FL2", 5},
     {"\tMovlw 1", "\tBtfss FL,3", "\tClrw", "\tBtfss FL,4", "\tClrw", "\tAndlw 1",
      "\tBtfsc STATUS,2", "\tBcf FL2,5", "\tBtfss STATUS,2", "\tBsf FL2,5"}},
    // A constant ANDed into a DWORD touches the bytes it reaches.
    {14, Integer_and, DWNMDW, {"DV", 0, "200", 0, "DV", 0},
     {"\tMovlw 200", "\tAndwf DV,W", "\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tMovwf DV"}},
    {14, Integer_and, DWNMDW, {"DV", 0, "256", 0, "DV", 0},
     {"\tMovlw 0", "\tAndwf DV,F", "\tMovlw 1", "\tAndwf DVH,F", "\tClrf DVHH", "\tClrf DVHHH"}},
    {14, Integer_and, DWNMDW, {"DV", 0, "65536", 0, "DV", 0},
     {"\tMovlw 0", "\tAndwf DV,W", "\tMovwf DV", "\tMovlw 0", "\tAndwf DVH,W", "\tMovwf DVH",
      "\tMovlw 1", "\tAndwf DVHH,W", "\tMovwf DVHH", "\tMovlw 0", "\tAndwf DVHHH,W",
      "\tMovwf DVHHH"}},
    // OR keeps a constant's upper bytes in a DWORD.
    {14, Integer_or, NMWDDW, {"65536", 0, "WV", 0, "DV", 0},
     {"\tMovlw 0", "\tIorwf WV,W", "\tMovwf DV", "\tMovlw 0", "\tIorwf WVH,W", "\tMovwf DVH",
      "\tMovlw 1", "\tMovwf DVHH", "\tClrf DVHHH"}},
    {14, Integer_xor, BTDWDW, {"BY", 0, "DV", 0, "DV", 0}, {"\tMovfw BY", "\tXorwf DV,F"}},
    {14, Integer_or, DWDWDW, {"DV", 0, "DX", 0, "DV", 0},
     {"\tMovfw DX", "\tIorwf DV,F", "\tMovfw DXH", "\tIorwf DVH,F", "\tMovfw DXHH",
      "\tIorwf DVHH,F", "\tMovfw DXHHH", "\tIorwf DVHHH,F"}},

    // Constant counts.
    {14, Integer_shiftleft, BTNMBT, {"BY", 0, "3", 0, "BY", 0}, kClrcRlf3},
    {14, Integer_shiftleft, BTNMBT, {"BY", 0, "4", 0, "CY", 0},
     {"\tSwapf BY,W", "\tAndlw 240", "\tMovwf CY"}},
    {14, Integer_shiftright, BTNMBT, {"BY", 0, "7", 0, "CY", 0},
     {"\tRlf BY,W", "\tRlf CY,F", "\tMovlw 1", "\tAndwf CY,F"}},
    {14, Integer_shiftleft, BTNMWR, {"BY", 0, "2", 0, "", 0},
     {"\tClrc", "\tRlf BY,W", "\tAddwf BY,W", "\tAddwf BY,W"}},
    {14, Integer_shiftleft, WDNMWD, {"WV", 0, "8", 0, "WV", 0},
     {"\tMovfw WV", "\tMovwf WVH", "\tClrf WV"}},
    {14, Integer_shiftleft, WDNMWD, {"WV", 0, "5", 0, "WV2", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovlw 5", "\tCall l@sh",
      "\tMovwf WV2", "\tMovfw PP0H", "\tMovwf WV2H"}},
    {14, Integer_shiftright, WDNMBT, {"WV", 0, "12", 0, "BY", 0},
     {"\tSwapf WVH,W", "\tAndlw 15", "\tMovwf BY"}},
    // ">>" lets zeros in, in place too.
    {14, Integer_shiftright, DWNMDW, {"DV", 0, "8", 0, "DV", 0},
     {"\tMovfw DVH", "\tMovwf DV", "\tMovfw DVHH", "\tMovwf DVH", "\tMovfw DVHHH", "\tMovwf DVHH",
      "\tClrf DVHHH"}},
    {14, Integer_shiftright, DWNMDW, {"DV", 0, "1", 0, "DV", 0},
     {"\tClrc", "\tRrf DVHHH,F", "\tRrf DVHH,F", "\tRrf DVH,F", "\tRrf DV,F"}},
    // ">>" of a DWORD into a WORD takes the bytes the shift brings down.
    {14, Integer_shiftright, DWNMWD, {"DV", 0, "16", 0, "WV", 0},
     {"\tMovfw DVHH", "\tMovwf WV", "\tMovfw DVHHH", "\tMovwf WVH"}},
    {14, Integer_shiftright, DWNMBI, {"DV", 0, "19", 0, "FL", 1},
     {"\tBsf FL,1", "\tBtfss DVHH,3", "\tBcf FL,1"}},
    // A count of 0 is a plain move; "<<" into a BIT by any other count clears it.
    {14, Integer_shiftleft, BTNMBT, {"BY", 0, "0", 0, "CY", 0}, {"\tMovfw BY", "\tMovwf CY"}},
    {14, Integer_shiftleft, WDNMBI, {"WV", 0, "3", 0, "FL", 3}, {"\tBcf FL,3"}},

    // A count in a variable: the routine per core.
    {14, Integer_shiftleft, BTBTBT, {"BY", 0, "CY", 0, "BY2", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovfw CY", "\tCall l@sh", "\tMovwf BY2"}},
    {12, Integer_shiftleft, BTBTBT, {"BY", 0, "CY", 0, "BY2", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovfw CY", "\tCall l@sh", "\tMovfw PP0",
      "\tMovwf BY2"}},
    {18, Integer_shiftleft, BTBTBT, {"BY", 0, "CY", 0, "BY2", 0},
     {"\tClrf PP0H", "\tMovff BY,PP0", "\tMovfw CY", "\tCall l@sh", "\tMovwf BY2"}},
    // A WORD count above 255 counts as 255.
    {14, Integer_shiftright, WDWDWD, {"WV", 0, "WV2", 0, "WV", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovfw WV2H", "\tMovlw 255",
      "\tSkpnz", "\tMovfw WV2", "\tCall r@sh", "\tMovwf WV", "\tMovfw PP0H", "\tMovwf WVH"}},
    // Into a DWORD every bit stays: the 32-bit routine.
    {14, Integer_shiftleft, BTBTDW, {"BY", 0, "CY", 0, "DV", 0},
     {"\tClrf PP2HHH", "\tClrf PP2HH", "\tClrf PP2H", "\tMovfw BY", "\tMovwf PP2", "\tMovfw CY",
      "\tCall ll@sll", "\tMovfw PP2HHH", "\tMovwf DVHHH", "\tMovfw PP2HH", "\tMovwf DVHH",
      "\tMovfw PP2H", "\tMovwf DVH", "\tMovfw PP2", "\tMovwf DV"}},

    // REV and DIG: the value and count into the routine, its result out.
    {14, Integer_reversebits, BTNMWD, {"BY", 0, "4", 0, "WV", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovlw 4", "\tCall r@bs", "\tMovwf WV",
      "\tMovfw PP0H", "\tMovwf WVH"}},
    {12, Integer_dig, WDNMBT, {"WV", 0, "1", 0, "BY", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovlw 1", "\tCall dig",
      "\tMovfw PP2", "\tMovwf BY"}},
    {12, Integer_reversebits, BTBTWR, {"BY", 0, "CY", 0, "", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovfw CY", "\tCall r@bs", "\tMovfw PP0"}},
    // A BYTE reversed into a DWORD keeps the routine's 16 bits.
    {14, Integer_reversebits, BTNMDW, {"BY", 0, "260", 0, "DV", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovlw 4", "\tCall r@bs", "\tClrf DVHHH",
      "\tClrf DVHH", "\tMovfw PP0H", "\tMovwf DVH", "\tMovfw PP0", "\tMovwf DV"}},
    {14, Integer_dig, WDNMDW, {"WV", 0, "2", 0, "DV", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovlw 2", "\tCall dig",
      "\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tMovwf DV"}},

    // MAX and MIN.
    {14, Integer_maximum, WDWDWD, {"WV", 0, "WV2", 0, "WV", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovfw WV2H", "\tMovwf PP1H",
      "\tMovfw WV2", "\tCall ma@x", "\tMovwf WV", "\tMovfw PP0H", "\tMovwf WVH"}},
    {12, Integer_maximum, WDWDWR, {"WV", 0, "DV", 0, "", 0},
     {"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tMovwf PP0", "\tMovfw DVH", "\tMovwf PP1H",
      "\tMovfw DV", "\tCall ma@x", "\tMovfw PP0"}},
    {14, Integer_maximum, NMNMWD, {"3", 0, "300", 0, "WV", 0},
     {"\tMovlw 1", "\tMovwf WVH", "\tMovlw 44", "\tMovwf WV"}},
    {14, Integer_minimum, NMNMWR, {"70000", 0, "300", 0, "", 0},
     {"\tMovlw 17", "\tMovwf PP0H", "\tMovlw 112", "\tMovwf PP0", "\tMovlw 1", "\tMovwf PP1H",
      "\tMovlw 44", "\tCall mi@n"}},
    // B MAX 300 into a DWORD is 300.
    {14, Integer_maximum, BTNMDW, {"BY", 0, "300", 0, "DV", 0},
     {"\tMovlw 1", "\tMovwf PP0H", "\tMovlw 44", "\tMovwf PP0", "\tMovfw BY", "\tCall max@w",
      "\tClrf DVHHH", "\tClrf DVHH", "\tMovfw PP0H", "\tMovwf DVH", "\tMovfw PP0", "\tMovwf DV"}},
    {14, Integer_minimum, BIBIWR, {"FL", 3, "FL", 4, "", 0},
     {"\tClrw", "\tBtfsc FL,3", "\tMovlw 1", "\tMovwf PP0", "\tClrw", "\tBtfsc FL,4", "\tMovlw 1",
      "\tCall min@b"}},

    // Into a FLOAT: the integer member into the accumulator, its conversion.
    {14, Float_xor, BTBTFL, {"BY", 0, "CY", 0, "FV", 0},
     {"\tMovfw BY", "\tXorwf CY,W", "\tClrf KVL_AARGH", "\tMovwf KVL_AARG", "\tCall FLO@1632U",
      "\tMovfw KVL_AARGH", "\tMovwf FVHHH", "\tMovfw KVL_AARGHH", "\tMovwf FVHH",
      "\tMovfw KVL_AARGHHH", "\tMovwf FVH", "\tMovfw _AEXP", "\tMovwf FV"}},
    {14, Float_and, BTBTFL, {"BY", 0, "CY", 0, "FV", 0},
     {"\tMovfw BY", "\tAndwf CY,W", "\tClrf KVL_AARGH", "\tMovwf KVL_AARG", "\tCall FLO@1632U",
      "\tMovfw KVL_AARGH", "\tMovwf FVHHH", "\tMovfw KVL_AARGHH", "\tMovwf FVHH",
      "\tMovfw KVL_AARGHHH", "\tMovwf FVH", "\tMovfw _AEXP", "\tMovwf FV"}},
    {14, Float_or, DWBTFL, {"DV", 0, "BY", 0, "FV", 0},
     {"\tMovfw BY", "\tIorwf DV,W", "\tMovwf KVL_AARG", "\tMovfw DVH", "\tMovwf KVL_AARGH",
      "\tMovfw DVHH", "\tMovwf KVL_AARGHH", "\tMovfw DVHHH", "\tMovwf KVL_AARGHHH",
      "\tCall FLO@3232S", "\tMovfw KVL_AARGH", "\tMovwf FVHHH", "\tMovfw KVL_AARGHH",
      "\tMovwf FVHH", "\tMovfw KVL_AARGHHH", "\tMovwf FVH", "\tMovfw _AEXP", "\tMovwf FV"}},
};

TEST_F(MemberText, BitwiseShiftAndSelectionSequences) { expect_lines(kTextCases); }

TEST_F(MemberText, RoutinesDeclareTheirRegistersAndRequestThemselves) {
  run(ctx, Integer_reversebits(), BTNMWD, {"BY", 0, "4", 0, "WV", 0});
  run(ctx, Integer_dig(), BTBTWR, {"BY", 0, "CY", 0, "", 0});
  run(ctx, Integer_minimum(), BTBTWR, {"BY", 0, "CY", 0, "", 0});
  run(ctx, Integer_shiftright(), DWBTDW, {"DV", 0, "BY", 0, "DX", 0});
  EXPECT_EQ(ctx.requests.Need_REVERSE, 1);
  EXPECT_EQ(ctx.requests.Need_DIG, 1);
  EXPECT_EQ(ctx.requests.Need_MIN, 1);
  EXPECT_EQ(ctx.requests.Need_min_b, 1);
  EXPECT_EQ(ctx.requests.Need_RIGHTSHIFT32, 1);
  EXPECT_EQ(ctx.requests.Need_REVERSE32 + ctx.requests.Need_LEFTSHIFT, 0);
  for (std::string n : {"PP1", "PP3H", "GPR", "PP4", "PP2HHH"})
    EXPECT_TRUE(Find_Variable(ctx, false, n)) << n;
}

struct Refusal {
  int core;
  const Unit& (*unit)();
  Operation_Key key;
  MemberOperands ops;
  const char* message;
};

const Refusal kRefusals[] = {
    {14, Integer_shiftleft, BTBIBT, {"BY", 0, "FL", 3, "CY", 0},
     "This type of expression not supported in SHIFT LEFT"},
    {14, Integer_shiftright, BIBTWR, {"FL", 3, "BY", 0, "", 0},
     "This type of expression not supported in SHIFT RIGHT"},
    {14, Integer_shiftleft, DWNMDW, {"DV", 0, "300", 0, "DV", 0},
     "Arithmetic overflow in expression"},
    {14, Integer_shiftleft, NMDWWD, {"70000", 0, "DV", 0, "WV", 0},
     "Arithmetic overflow in expression"},
    {14, Integer_reversebits, BIDWDW, {"FL", 3, "DV", 0, "DX", 0}, "Unsupported REV operation"},
    // The 12-bit library has no 32-bit reversal.
    {12, Integer_reversebits, DWBTWR, {"DV", 0, "BY", 0, "", 0}, "Unsupported REV operation"},
    // Nor any other 32-bit routine: a 32-bit constant shifted right needs
    // one, and is refused.
    {12, Integer_shiftright, NMBTWD, {"70000", 0, "BY", 0, "WV", 0},
     "Unrecognised, or Unsupported Expression type"},
    {14, Integer_dig, DWNMWR, {"DV", 0, "2", 0, "", 0}, "Unsupported DIG operation"},
    {14, Integer_dig, BTDWBT, {"BY", 0, "DV", 0, "CY", 0}, "Unsupported DIG operation"},
    {14, Integer_maximum, BTDWBT, {"BY", 0, "DV", 0, "CY", 0}, "Unsupported MAX operation"},
    {14, Integer_minimum, WDDWWD, {"WV", 0, "DV", 0, "WV2", 0}, "Unsupported MIN operation"},
    {14, Float_shiftleft, BIBTFL, {"FL", 3, "BY", 0, "FV", 0},
     "This type of expression not supported in SHIFT LEFT"},
    {14, Float_reverse, BINMFL, {"FL", 3, "4", 0, "FV", 0},
     "This type of expression not supported in REVERSE"},
    {14, Float_dig, DWNMFL, {"DV", 0, "2", 0, "FV", 0}, "Unsupported DIG operation"},
    // Keys the integer member refuses.
    {14, Float_shiftleft, BTBIFL, {"BY", 0, "FL", 3, "FV", 0},
     "This type of expression not supported in SHIFT LEFT"},
    {14, Float_min, WDDWFL, {"WV", 0, "DV", 0, "FV", 0}, "Unsupported MIN operation"},
};

TEST_F(MemberText, RefusalsWriteNothing) {
  for (const Refusal& r : kRefusals) {
    ctx.dev.Device_Core = r.core;
    EXPECT_NE(refusal(r.unit(), r.key, r.ops).find(std::string("*** ") + r.message + "! ***"),
              std::string::npos)
        << Member_Name(r.unit().properties().id, r.key) << ": " << refusal(r.unit(), r.key, r.ops);
  }
}

TEST_F(MemberText, ShiftsBeyondThirtyOneWarn) {
  run(ctx, Integer_shiftleft(), DWNMDW, {"DV", 0, "40", 0, "DV", 0});
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("Possible Arithmetic overflow in expression"),
            std::string::npos);
  // Two constants fold, the count of 32 or more shifting every bit out.
  take();
  run(ctx, Integer_shiftleft(), NMNMDW, {"1", 0, "33", 0, "DV", 0});
  run(ctx, Integer_shiftright(), NMNMWD, {"-1", 0, "4", 0, "WV", 0});
  EXPECT_EQ(take(), (Lines{"\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tClrf DV",
                           "\tMovlw 255", "\tMovwf WVH", "\tMovwf WV"}));
}

// Loop labels are drawn before use, so a do-loop never takes the number of
// the label drawn before it.
TEST_F(MemberText, LoopLabelsAreDrawnBeforeUse) {
  ctx.counters.Local_Label_Counter = 5;
  run(ctx, Integer_shiftleft(), WDNMWD, {"WV", 0, "5", 0, "WV", 0});
  EXPECT_EQ(take(), (Lines{"\tMovlw 5", "\tMovwf PP0", "SL@LB5", "\tClrc", "\tRlf WV,F",
                           "\tRlf WVH,F", "\tDecfsz PP0,F", "\tGoto SL@LB5"}));
  run(ctx, Integer_shiftright(), DWNMDW, {"DV", 0, "3", 0, "DV", 0});
  run(ctx, Integer_shiftleft(), DWDWDW, {"DV", 0, "DX", 0, "DV", 0});
  EXPECT_EQ(take(),
            (Lines{"\tMovlw 3", "\tMovwf PP4", "SL@LB6", "\tClrc", "\tRrf DVHHH,F", "\tRrf DVHH,F",
                   "\tRrf DVH,F", "\tRrf DV,F", "\tDecfsz PP4,F", "\tGoto SL@LB6",
                   // The counted loop tests the count first: the test label is drawn first.
                   "\tMovfw DXH", "\tIorwf DXHH,W", "\tIorwf DXHHH,W", "\tMovlw 255", "\tSkpnz",
                   "\tMovfw DX", "\tMovwf PP4", "\tIncf PP4,F", "\tGoto SL@LB7", "SL@LB8",
                   "\tClrc", "\tRlf DV,F", "\tRlf DVH,F", "\tRlf DVHH,F", "\tRlf DVHHH,F",
                   "SL@LB7", "\tDecfsz PP4,F", "\tGoto SL@LB8"}));
  EXPECT_EQ(ctx.counters.Local_Label_Counter, 9u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
