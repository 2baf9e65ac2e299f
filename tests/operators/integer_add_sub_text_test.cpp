// Exact lines of the members whose text the statements and the listings
// rely on (INC, DEC, the increment and decrement mnemonics, constant
// shortcuts, folding), their warnings, labels, keys and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "emit/emitter_reset.h"
#include "operators/member_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::Lines;
using member_text::MemberOperands;
using member_text::MemberText;
using member_text::TextCase;
using member_text::run;
using namespace kestra;
using namespace kestra::keys;

const TextCase kTextCases[] = {
    // INC and IJZ/IJNZ of a BYTE; DEC and DJZ/DJNZ.
    {14, Integer_addition, BTNMBT, {"BY", 0, "1", 0, "BY", 0}, {"\tIncf BY,F"}},
    {14, Integer_subtraction, BTNMBT, {"BY", 0, "1", 0, "BY", 0}, {"\tDecf BY,F"}},
    // A low byte of 1 is an increment; 257 into W as well.
    {14, Integer_addition, BTNMWR, {"BY", 0, "257", 0, "", 0}, {"\tIncf BY,W"}},
    {14, Integer_addition, NMDWWR, {"1", 0, "DV", 0, "", 0}, {"\tIncf DV,W"}},
    {14, Integer_addition, NMDWWR, {"257", 0, "DV", 0, "", 0},
     {"\tMovlw 257", "\tAddwf DV,W"}},
    {14, Integer_subtraction, WDNMWR, {"WV", 0, "257", 0, "", 0},
     {"\tMovlw 257", "\tSubwf WV,W"}},
    // DEC of a WORD, per core.
    {14, Integer_subtraction, WDNMWD, {"WV", 0, "1", 0, "WV", 0},
     {"\tMovlw 1", "\tSubwf WV,F", "\tMovlw 0", "\tSkpc", "\tAddlw 1", "\tSubwf WVH,F"}},
    {12, Integer_subtraction, WDNMWD, {"WV", 0, "1", 0, "WV", 0},
     {"\tMovlw 1", "\tSubwf WV,F", "\tMovlw 0", "\tBtfss STATUS,0", "\tMovlw 1",
      "\tSubwf WVH,F"}},
    // A WORD stepped in place by 256 and 512.
    {14, Integer_addition, NMWDWD, {"256", 0, "WV", 0, "WV", 0}, {"\tIncf WVH,F"}},
    {14, Integer_addition, WDNMWD, {"WV", 0, "512", 0, "WV", 0},
     {"\tMovlw 2", "\tAddwf WVH,F"}},
    // INC of a WORD: the carry of the low byte shows in the zero flag.
    {14, Integer_addition, WDNMWD, {"WV", 0, "1", 0, "WV", 0},
     {"\tIncf WV,F", "\tSkpnz", "\tIncf WVH,F"}},
    {18, Integer_addition, WDNMWD, {"WV", 0, "1", 0, "WV", 0},
     {"\tIncf WV,F", "\tClrw", "\tAddwfc WVH,F"}},
    // In place on the right operand, under its own name.
    {14, Integer_addition, BTBTBT, {"BY", 0, "CY", 0, "CY", 0},
     {"\tMovfw BY", "\tAddwf CY,F"}},
    {14, Integer_addition, NMWDBT, {"300", 0, "WV", 0, "BY", 0},
     {"; STANDARD VALUE 300", "; SIGNED VALUE 44", "\tMovlw 44", "\tAddwf WV,W", "\tMovwf BY"}},
    // INC and DEC of a BIT invert it through the digit carry.
    {14, Integer_addition, BINMBI, {"FL", 3, "1", 0, "FL", 3},
     {"\tClrdc", "\tBtfss FL,3", "\tSetdc", "\tSkpndc", "\tBsf FL,3", "\tSkpdc", "\tBcf FL,3"}},
    {12, Integer_subtraction, BINMBI, {"FL", 3, "1", 0, "FL", 3},
     {"\tBcf STATUS,1", "\tBtfss FL,3", "\tBsf STATUS,1", "\tBtfsc STATUS,1", "\tBsf FL,3",
      "\tBtfss STATUS,1", "\tBcf FL,3"}},
    // Two constants fold at compile time.
    {14, Integer_addition, NMNMWD, {"200", 0, "100", 0, "WV", 0},
     {"\tMovlw 1", "\tMovwf WVH", "\tMovlw 44", "\tMovwf WV"}},
    // The negated constant as an assembler expression, masked to 16 bits.
    {14, Integer_subtraction, BTNMWD, {"BY", 0, "70000", 0, "WV", 0},
     {"\tMovlw low (-4464)", "\tAddwf BY,W", "\tMovwf WV", "\tMovlw low ((-4464) >> 8)",
      "\tSkpnc", "\tAddlw 1", "\tMovwf WVH"}},
    {12, Integer_subtraction, BTNMWD, {"BY", 0, "70000", 0, "WV", 0},
     {"\tMovlw low (-4464)", "\tAddwf BY,W", "\tMovwf WV", "\tMovlw low ((-4464) >> 8)",
      "\tBtfsc STATUS,0", "\tMovlw low ((-4464) >> 8) + 1", "\tMovwf WVH"}},
    // A negative constant text cannot be negated in text ("--5"): its bytes.
    {14, Integer_subtraction, DWNMDW, {"DV", 0, "-5", 0, "DV", 0},
     {"\tMovlw 5", "\tAddwf DV,F",
      "\tMovlw 0", "\tClrz", "\tBtfsc STATUS,0", "\tAddlw 1", "\tBtfsc STATUS,2",
      "\tGoto E@LB1", "\tAddwf DVH,F", "E@LB1",
      "\tMovlw 0", "\tClrz", "\tBtfsc STATUS,0", "\tAddlw 1", "\tBtfsc STATUS,2",
      "\tGoto E@LB2", "\tAddwf DVHH,F", "E@LB2",
      "\tMovlw 0", "\tClrz", "\tBtfsc STATUS,0", "\tAddlw 1", "\tBtfsc STATUS,2",
      "\tGoto E@LB3", "\tAddwf DVHHH,F", "E@LB3"}},
    // The 12-bit core has no Addlw: the constant byte plus the carry by choice.
    {12, Integer_subtraction, DWNMDW, {"DV", 0, "256", 0, "DV", 0},
     {"\tMovlw low ((-256))", "\tAddwf DV,F",
      "\tMovlw 255", "\tBtfss STATUS,0", "\tAddwf DVH,F",
      "\tMovlw 255", "\tBtfss STATUS,0", "\tAddwf DVHH,F",
      "\tMovlw 255", "\tBtfss STATUS,0", "\tAddwf DVHHH,F"}},
};

TEST_F(MemberText, FixedSequences) { expect_lines(kTextCases); }

TEST_F(MemberText, WarningsInPassFour) {
  run(ctx, Integer_subtraction(), BINMWR, {"FL", 3, "2", 0, "", 0});
  EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
  run(ctx, Integer_subtraction(), BINMBT, {"FL", 3, "2", 0, "BY", 0});
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("Possible incorrect SUBTRACTION"), std::string::npos);
  run(ctx, Integer_subtraction(), BINMBT, {"FL", 3, "1", 0, "BY", 0});
  EXPECT_EQ(ctx.buf.ErrorMemo.size(), 1u);

  // 1 + 1 into a BIT sets it, as a constant load does, with its warning.
  take();
  run(ctx, Integer_addition(), NMNMBI, {"1", 0, "1", 0, "FL", 2});
  EXPECT_EQ(take(), Lines{"\tBsf FL,2"});
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 2u);
  EXPECT_NE(ctx.buf.ErrorMemo[1].find("Values larger than 1 will be treated as 1"),
            std::string::npos);
}

// The same expression twice draws new labels; every pass draws as many.
TEST_F(MemberText, LocalLabels) {
  const MemberOperands ops{"DV", 0, "DX", 0, "DV", 0};
  ctx.dev.Code_Page_Count = 2;  // jump forms
  for (int pass : {3, 4}) {
    ctx.drv.Compile_Pass = pass;
    ctx.counters.Local_Label_Counter = 1;
    take();
    run(ctx, Integer_subtraction(), NMBTDW, {"300", 0, "BY", 0, "DV", 0});
    EXPECT_EQ(ctx.counters.Local_Label_Counter, 4u);
    run(ctx, Integer_subtraction(), NMBTDW, {"300", 0, "BY", 0, "DV", 0});
    EXPECT_EQ(ctx.counters.Local_Label_Counter, 7u);
    run(ctx, Integer_addition(), DWDWDW, ops);
    EXPECT_EQ(ctx.counters.Local_Label_Counter, 13u);
    const Lines lines = take();
    if (pass == 3) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    int placed = 0;
    for (const std::string& l : lines) placed += l.rfind("E@LB", 0) == 0;
    EXPECT_EQ(placed, 6);  // three of each subtraction; the skip forms place none
    EXPECT_NE(std::find(lines.begin(), lines.end(), "E@LB4"), lines.end());
  }
}

TEST_F(MemberText, UnknownKeyIsAnInternalError) {
  ctx.drv.Compile_Pass = 3;
  run(ctx, Integer_addition(), BTFLWR, {"BY", 0, "CY", 0, "", 0});
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("Internal compiler error: no member Integer_addition_BTFLWR"),
            std::string::npos);
}

TEST(MemberKeys, OrderAndNames) {
  const auto& order = Integer_Unit_Keys();
  std::set<std::string> texts;
  for (const Operation_Key& k : order) texts.insert(Key_Text(k));
  EXPECT_EQ(texts.size(), 125u);
  EXPECT_EQ(Key_Text(order[0]), "BTBTWR");
  EXPECT_EQ(Key_Text(order[1]), "BTBTBT");
  EXPECT_EQ(Key_Text(order[4]), "BTNMWR");
  EXPECT_EQ(Key_Text(order[63]), "WDWDWD");
  EXPECT_EQ(Key_Text(order[64]), "BTDWWR");
  EXPECT_EQ(Key_Text(order[124]), "DWDWDW");
  EXPECT_EQ(Key_Text(NMBIDW), "NMBIDW");
  EXPECT_EQ(Member_Name(OperatorUnit::Integer_addition, BTNMWD), "Integer_addition_BTNMWD");
  EXPECT_EQ(Member_Name(OperatorUnit::Integer_subtraction, order[124]),
            "Integer_subtraction_DWDWDW");
}

// The 12-bit core has no Addlw or Sublw: no member of an integer unit
// writes them there, for any key, constant or in-place form.
TEST_F(MemberText, TwelveBitCoreHasNoLiteralAddOrSubtract) {
  ctx.dev.Device_Core = 12;
  const char* constants[] = {"0", "1", "255", "256", "257", "65535", "65536", "-1", "-256"};
  const auto name = [](Tag t, bool left) -> std::string {
    switch (t) {
      case Tag::BT: return left ? "BY" : "CY";
      case Tag::BI: return "FL";
      case Tag::WD: return "WV";
      default: return left ? "DV" : "DX";
    }
  };
  for (const Unit* unit : Built_Units())
    for (const Operation_Key& k : Integer_Unit_Keys())
      for (const char* c : constants)
        for (int in_place = 0; in_place < 3; ++in_place) {
          MemberOperands ops{k.left == Tag::NM ? c : name(k.left, true), 3,
                              k.right == Tag::NM ? c : name(k.right, false), 5, "", 0};
          if (k.result != Tag::WR) {
            ops.dest = in_place == 1 && k.result == k.left    ? ops.left
                       : in_place == 2 && k.result == k.right ? ops.right
                       : k.result == Tag::BT                   ? "BY2"
                                                               : name(k.result, true) + "2";
            ops.dest_bit = in_place == 2 ? 5 : 3;
          }
          run(ctx, *unit, k, ops);
          for (const std::string& l : take())
            EXPECT_TRUE(l.rfind("\tAddlw", 0) != 0 && l.rfind("\tSublw", 0) != 0)
                << Member_Name(unit->properties().id, k) << " " << ops.left << " " << ops.right
                << ": " << l;
        }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
