// Exact lines of the "*", "**", "*/", "/" and "//" members on the three
// cores: the 16-bit core's multiplier and its DIV32 gate, the constant
// shortcuts and loops, the routine forms and what they declare, the folds,
// the refusals and the compile-time division by 0.
#include <gtest/gtest.h>

#include <vector>

#include "operators/member_text_fixture.h"
#include "front_end/operand_lookup.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::Lines;
using member_text::MemberOperands;
using namespace kestra;
using namespace kestra::keys;

// The 16-bit core's access bank and product registers.
class MulDivText : public member_text::MemberText {
 protected:
  // The base fixture goes first because the lines after it add to its context. The access bank
  // limit and the two product registers are needed only by the rows and tests for the 16-bit core,
  // but every core runs with them in place.
  void SetUp() override {
    MemberText::SetUp();
    ctx.dev.Access_Ram_End = 0x7F;
    reg("PRODL", 0xFF3);
    reg("PRODH", 0xFF4);
  }
};

using member_text::TextCase;

// A constant is reduced only as far as the result allows. For a BYTE product 257 counts as 1, so
// the 14-bit core copies and the 16-bit core writes Mullw 1. 600 is 2 * 256 + 88: the product with
// 88 fills both bytes, then the low byte of the product with 2 is added to WVH. With 300 the high
// byte is 1, so W is added without a second Mullw. A divisor is not reduced: BY / 65538 is 0 and
// clears CY, where its low 16 bits alone would divide by 2.
const TextCase kCases[] = {
    {18, Integer_multiply, BTBTWD, {"BY", 0, "CY", 0, "WV", 0},
     {"\tMovfw BY", "\tMulwf CY", "\tMovff PRODH,WVH", "\tMovff PRODL,WV"}},
    {18, Integer_multiply, BTNMBT, {"BY", 0, "257", 0, "CY", 0},
     {"\tMovfw BY", "\tMullw 1", "\tMovff PRODL,CY"}},
    {14, Integer_multiply, BTNMBT, {"BY", 0, "257", 0, "CY", 0},
     {"\tMovfw BY", "\tMovwf CY"}},
    {14, Integer_multiply, BTNMBT, {"BY", 0, "256", 0, "CY", 0},
     {"\tClrf PP3H", "\tMovfw BY", "\tMovwf PP3", "\tMovlw 1", "\tMovwf PP1H", "\tClrf PP1",
      "\tCall m@py", "\tMovwf CY"}},
    {14, Integer_multiply, BTNMBT, {"BY", 0, "7", 0, "BY", 0},
     {"\tClrc", "\tRlf BY,W", "\tAddwf BY,W", "\tAddwf BY,W", "\tAddwf BY,W", "\tAddwf BY,W",
      "\tAddwf BY,F"}},
    {18, Integer_multiply, BTNMWD, {"BY", 0, "600", 0, "WV", 0},
     {"\tMovfw BY", "\tMullw 88", "\tMovff PRODL,WV", "\tMovff PRODH,WVH", "\tMullw 2",
      "\tMovfw PRODL", "\tAddwf WVH,F"}},
    {18, Integer_multiply, BTNMWD, {"BY", 0, "300", 0, "WV", 0},
     {"\tMovfw BY", "\tMullw 44", "\tMovff PRODL,WV", "\tMovff PRODH,WVH", "\tAddwf WVH,F"}},
    {18, Integer_multiply, WDNMWD, {"WV", 0, "300", 0, "WV", 0},
     {"\tMovff WVH,PP4H", "\tMovfw WV", "\tMovwf PP4", "\tMovfw PP4", "\tMullw 44",
      "\tMovff PRODL,WV", "\tMovff PRODH,WVH", "\tMovfw PP4H", "\tMullw 44", "\tMovfw PRODL",
      "\tAddwf WVH,F", "\tMovfw PP4", "\tAddwf WVH,F"}},
    {18, Integer_multiply, WDNMWD, {"WV", 0, "3", 0, "WV", 0},
     {"\tMovfw WVH", "\tMullw 3", "\tMovff PRODL,WVH", "\tMovfw WV", "\tMullw 3",
      "\tMovff PRODL,WV", "\tMovfw PRODH", "\tAddwf WVH,F"}},
    {14, Integer_multiply, WDNMWD, {"WV", 0, "2048", 0, "WV", 0},
     {"\tMovlw 11", "\tMovwf PP0", "M@LB1", "\tClrc", "\tRlf WV,F", "\tRlf WVH,F", "\tDecfsz PP0,F",
      "\tGoto M@LB1"}},
    {14, Integer_multiply, WDNMWD, {"WV", 0, "2048", 0, "WV2", 0},
     {"\tMovfw WV", "\tMovwf WV2H", "\tClrf WV2", "\tClrc", "\tRlf WV2H,F", "\tClrc",
      "\tRlf WV2H,F", "\tClrc", "\tRlf WV2H,F"}},
    {12, Integer_multiply, BTBTWD, {"BY", 0, "CY", 0, "WV", 0},
     {"\tClrf PP3H", "\tMovfw BY", "\tMovwf PP3", "\tClrf PP1H", "\tMovfw CY", "\tMovwf PP1",
      "\tCall m@py", "\tMovfw PP2H", "\tMovwf WVH", "\tMovfw PP2", "\tMovwf WV"}},
    {14, Integer_multiply, BTBTWD, {"BY", 0, "CY", 0, "WV", 0},
     {"\tClrf PP3H", "\tMovfw BY", "\tMovwf PP3", "\tClrf PP1H", "\tMovfw CY", "\tMovwf PP1",
      "\tCall m@py", "\tMovwf WV", "\tMovfw PP2H", "\tMovwf WVH"}},
    {14, Integer_multiply, NMNMDW, {"3", 0, "4", 0, "DV", 0},
     {";\tMUL_NUM_NUM_DWORD 3,4DV", "\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tMovlw 12",
      "\tMovwf DV"}},
    {14, Integer_multiply, BIBIBI, {"FL", 1, "FL", 2, "FL2", 3},
     {"\tClrz", "\tBtfss FL,1", "\tSetz", "\tBtfss FL,2", "\tSetz", "\tSkpnz", "\tBcf FL2,3",
      "\tSkpz", "\tBsf FL2,3"}},
    {14, Integer_mulhigh, NMNMWD, {"65535", 0, "65535", 0, "WV", 0},
     {"\tMovlw 255", "\tMovwf WVH", "\tMovlw 254", "\tMovwf WV"}},
    {14, Integer_mulmiddle, NMNMBT, {"1000", 0, "1000", 0, "BY", 0},
     {"\tMovlw 3906", "\tMovwf BY"}},
    {14, Integer_mulmiddle, NMBIWR, {"300", 0, "FL", 3, "", 0},
     {"\tMovlw 1", "\tBtfss FL,3", "\tClrw"}},
    {14, Integer_mulmiddle, NMBIBI, {"256", 0, "FL", 3, "FL2", 1},
     {"\tBsf FL2,1", "\tBtfss FL,3", "\tBcf FL2,1"}},
    {14, Integer_mulmiddle, BTWDWD, {"BY", 0, "WV", 0, "WV2", 0},
     {"\tClrf PP3H", "\tMovfw BY", "\tMovwf PP3", "\tMovfw WVH", "\tMovwf PP1H", "\tMovfw WV",
      "\tMovwf PP1", "\tCall m@py", "\tMovfw PP2H", "\tMovwf WV2", "\tMovfw PP0", "\tMovwf WV2H"}},
    {12, Integer_mulhigh, NMWDBT, {"300", 0, "WV", 0, "BY", 0},
     {"\tMovlw 1", "\tMovwf PP3H", "\tMovlw 44", "\tMovwf PP3", "\tMovfw WVH", "\tMovwf PP1H",
      "\tMovfw WV", "\tMovwf PP1", "\tCall m@py", "\tMovfw PP0", "\tMovwf BY"}},
    {14, Integer_mulhigh, NMWDBT, {"300", 0, "WV", 0, "BY", 0},
     {"\tMovlw 1", "\tMovwf PP3H", "\tMovlw 44", "\tMovwf PP3", "\tMovfw WVH", "\tMovwf PP1H",
      "\tMovfw WV", "\tMovwf PP1", "\tCall m@py", "\tMovfw PP0", "\tMovwf BY"}},
    {14, Integer_divide, WDNMBT, {"WV", 0, "256", 0, "BY", 0},
     {"\tMovfw WVH", "\tMovwf BY"}},
    {14, Integer_divide, BTNMBT, {"BY", 0, "3", 0, "CY", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tClrf PP1H", "\tMovlw 3", "\tMovwf PP1",
      "\tCall d@vd", "\tMovwf CY"}},
    {12, Integer_divide, BTNMBT, {"BY", 0, "3", 0, "CY", 0},
     {"\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tClrf PP1H", "\tMovlw 3", "\tMovwf PP1",
      "\tCall d@vd", "\tMovfw PP0", "\tMovwf CY"}},
    {14, Integer_divide, WDNMWD, {"WV", 0, "8", 0, "WV", 0},
     {"\tMovlw 3", "\tMovwf PP0", "D@LB1", "\tClrc", "\tRrf WVH,F", "\tRrf WV,F", "\tDecfsz PP0,F",
      "\tGoto D@LB1"}},
    {14, Integer_divide, WDNMWD, {"WV", 0, "32768", 0, "WV", 0},
     {"\tRlf WVH,W", "\tRlf WV,F", "\tMovlw 1", "\tAndwf WV,F", "\tClrf WVH"}},
    {14, Integer_divide, WDNMWD, {"WV", 0, "32768", 0, "WV2", 0},
     {"\tRlf WVH,W", "\tRlf WV2,F", "\tMovlw 1", "\tAndwf WV2,F", "\tClrf WV2H"}},
    {14, Integer_divide, BTNMBT, {"BY", 0, "65538", 0, "CY", 0},
     {"\tClrf CY"}},
    {14, Integer_divide, BTDWBT, {"BY", 0, "DV", 0, "CY", 0},
     {"\tClrf PP0HHH", "\tClrf PP0HH", "\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tMovfw DVHHH",
      "\tMovwf PP2HHH", "\tMovfw DVHH", "\tMovwf PP2HH", "\tMovfw DVH", "\tMovwf PP2H",
      "\tMovfw DV", "\tMovwf PP2", "\tCall l@div", "\tMovfw PP0", "\tMovwf CY"}},
    {14, Integer_modulus, BTNMWR, {"BY", 0, "8", 0, "", 0},
     {"\tMovfw BY", "\tAndlw 7"}},
    {14, Integer_modulus, BTNMWR, {"BY", 0, "3", 0, "", 0},
     {"\tMovfw BY", "\tClrf PP0H", "\tMovfw BY", "\tMovwf PP0", "\tClrf PP1H", "\tMovlw 3",
      "\tMovwf PP1", "\tCall d@vd", "\tMovfw PP2"}},
    {14, Integer_modulus, WDNMBT, {"WV", 0, "32", 0, "BY", 0},
     {"\tMovlw 31", "\tAndwf WV,W", "\tMovwf BY"}},
    {14, Integer_modulus, WDNMWD, {"WV", 0, "65536", 0, "WV", 0},
     {}},
    {14, Integer_modulus, NMNMDW, {"100", 0, "7", 0, "DV", 0},
     {";\tMUL_NUM_NUM_DWORD 100,7DV", "\tClrf DVHHH", "\tClrf DVHH", "\tClrf DVH", "\tMovlw 2",
      "\tMovwf DV"}},
    {18, Integer_modulus, BTNMBT, {"BY", 0, "256", 0, "CY", 0},
     {"\tMovff BY,CY"}},
    {14, Integer_modulus, WDNMWD, {"WV", 0, "70000", 0, "WV2", 0},
     {"\tMovfw WV", "\tMovwf WV2", "\tMovfw WVH", "\tMovwf WV2H"}},
};

// The folded rows can be checked by hand. 65535 * 65535 is 0xFFFE0001, whose upper word gives the
// bytes 255 and 254. 1000 * 1000 shifted right by 8 is 3906, which stays whole in the Movlw text
// although a BYTE holds only its low 8 bits, 66.
TEST_F(MulDivText, FixedSequences) { expect_lines(kCases); }

// The multiplier serves until a DIV32 is requested in the pass: DIV32
// divides what m@py left.
TEST_F(MulDivText, Div32RequestTurnsTheMultiplierOff) {
  // The destination has no name because the result stays in W.
  const MemberOperands ops{"BY", 0, "CY", 0, "", 0};
  // With no request pending the hardware product is used, and W takes only PRODL since the upper
  // byte does not fit.
  EXPECT_EQ(lines_on(18, Integer_multiply(), BTBTWR, ops),
            (Lines{"\tMovfw BY", "\tMulwf CY", "\tMovfw PRODL"}));
  // From here the same operands must take the routine instead, although nothing else in the
  // context has changed.
  ctx.requests.Need_DIV32 = 1;
  // Nothing follows the call: the member counts on m@py returning with the low byte of the product
  // in W. A routine that left something else there would break this form without changing its
  // text.
  EXPECT_EQ(lines_on(18, Integer_multiply(), BTBTWR, ops),
            (Lines{"\tClrf PP3H", "\tMovff BY,PP3", "\tClrf PP1H", "\tMovff CY,PP1",
                   "\tCall m@py"}));
  // Multiplying by 256 is a byte move, BY into WVH with WV cleared. It uses neither the multiplier
  // nor m@py, so the request makes no difference to it.
  EXPECT_EQ(lines_on(18, Integer_multiply(), BTNMWD, {"BY", 0, "256", 0, "WV", 0}),
            (Lines{"\tMovfw BY", "\tMovwf WVH", "\tClrf WV"}));
  // The first flag is cleared so that the next expectation depends on the second one alone.
  ctx.requests.Need_DIV32 = 0;
  ctx.requests.Need_dv_32w = 1;
  // With the multiplier in use the last line would be a Movff from PRODL, as in the row for 257,
  // so checking the last line is enough to tell the two forms apart.
  EXPECT_EQ(lines_on(18, Integer_multiply(), BTNMBT, {"BY", 0, "2", 0, "CY", 0}).back(),
            "\tMovwf CY");  // after Call m@py
}

// A loop ends in Decfsz and Goto in one code page; across pages in a
// decrement and a page-aware jump, Bnz on the 16-bit core.
TEST_F(MulDivText, LoopEndsByPages) {
  // 8 is 2 to the power 3, so the loop shifts the WORD right three times and PP0 starts at 3.
  const MemberOperands ops{"WV", 0, "8", 0, "WV", 0};
  ctx.dev.Code_Page_Count = 2;
  // Both cores share everything up to the decrement. It is a plain Decf because Decfsz can skip
  // just one instruction, while a jump across pages may need more than that. Both also expect
  // D@LB1, so label numbering has to start afresh for each call.
  const Lines body{"\tMovlw 3", "\tMovwf PP0", "D@LB1", "\tClrc", "\tRrf WVH,F", "\tRrf WV,F",
                   "\tDecf PP0,F"};
  Lines eighteen = body;
  // Bnz reads the zero flag that Decf has just set, so nothing that changes the flag may come
  // between them.
  eighteen.push_back("\tBnz D@LB1");
  EXPECT_EQ(lines_on(18, Integer_divide(), WDNMWD, ops), eighteen);
  Lines fourteen = body;
  // The page is selected before the test, which leaves Btfss a single instruction to skip, the
  // Goto. Bit 2 of STATUS is the zero flag: once PP0 reaches 0 the Goto is skipped and the loop
  // ends.
  fourteen.insert(fourteen.end(), {"\tset@page D@LB1", "\tBtfss STATUS,2", "\tGoto D@LB1"});
  EXPECT_EQ(lines_on(14, Integer_divide(), WDNMWD, ops), fourteen);
  // A WORD times 2048 into another WORD shifts bytes, yet takes its label
  // number as the loop does.
  lines_on(14, Integer_multiply(), WDNMWD, {"WV", 0, "2048", 0, "WV2", 0});
  // One number was drawn, from 1 to 2, although no label is written. Dropping the draw would
  // renumber the labels that follow.
  EXPECT_EQ(ctx.counters.Local_Label_Counter, 2u);
  std::string pp0 = "PP0";
  // PP0 must be in the variable table too, even though the byte-shifting lines never name it.
  EXPECT_TRUE(Find_Variable(ctx, false, pp0).has_value());
}

TEST_F(MulDivText, RefusalsAndDivisionByZeroWriteNothing) {
  struct Refusal {
    // The table holds the accessor function, and the loop calls it to reach the unit.
    const Unit& (*unit)();
    Operation_Key key;
    MemberOperands ops;
    const char* message;
  };
  // Zero divisors appear with variable and constant dividends, in place and into another variable,
  // so the check must come before folding and before any shortcut for constants.
  const Refusal refusals[] = {
      {Integer_mulhigh, BTBIWR, {"BY", 0, "FL", 3, "", 0},
       "This type of expression not supported in MULTIPLY HIGH"},
      {Integer_divide, BTBIBT, {"BY", 0, "FL", 3, "CY", 0},
       "This type of expression not supported in DIVIDE"},
      {Integer_modulus, BIBTWD, {"FL", 3, "BY", 0, "WV", 0},
       "This type of expression not supported in MODULUS"},
      {Integer_divide, BTNMBT, {"BY", 0, "0", 0, "CY", 0}, "Division by Zero error"},
      {Integer_divide, NMNMWD, {"7", 0, "0", 0, "WV", 0}, "Division by Zero error"},
      {Integer_modulus, WDNMWD, {"WV", 0, "0", 0, "WV", 0}, "Division by Zero error"},
      {Integer_modulus, DWNMDW, {"DV", 0, "0", 0, "DX", 0}, "Division by Zero error"},
  };
  // The errors are expected in pass 3. The accepted case after the loop goes back to pass 4, the
  // pass that writes lines.
  ctx.drv.Compile_Pass = 3;
  for (const Refusal& r : refusals) {
    // The memo and the flag are reset for every row, so the count of 1 below belongs to this row
    // alone.
    ctx.buf.ErrorMemo.clear();
    ctx.diag.Line_Error_Reported = false;
    EXPECT_TRUE(lines_on(14, r.unit(), r.key, r.ops).empty());
    // This has to be an ASSERT, because the next line reads the first entry.
    ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u) << r.message;
    EXPECT_NE(ctx.buf.ErrorMemo[0].find(r.message), std::string::npos) << ctx.buf.ErrorMemo[0];
  }
  // A WORD modulo a BIT into W is computed.
  ctx.drv.Compile_Pass = 4;
  // The last refusal is still in the memo and would fail the check for an empty one.
  ctx.buf.ErrorMemo.clear();
  EXPECT_FALSE(lines_on(14, Integer_modulus(), WDBIWR, {"WV", 0, "FL", 3, "", 0}).empty());
  EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
}

// The work registers, in the order the 12-bit core places them.
TEST(RoutineRequests, DeclareTheirRegistersInOrder) {
  // Each call uses a new context, so the records hold just what that one request declares, in the
  // order it declares them.
  const auto declared = [](int core, void (*require)(CompileContext&)) {
    CompileContext ctx;
    ctx.dev.Device_Core = core;
    require(ctx);
    std::vector<std::string> names;
    for (const auto& r : ctx.sym.Var_Records) names.push_back(r.Var_Name);
    return names;
  };
  using Names = std::vector<std::string>;
  // The cores differ in the last register: PP4 here, PP6H on the 14-bit core.
  EXPECT_EQ(declared(12, Require_MULTIPLY),
            (Names{"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H", "PP4"}));
  EXPECT_EQ(declared(14, Require_MULTIPLY),
            (Names{"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H", "PP6H"}));
  EXPECT_EQ(declared(14, Require_DIVIDE),
            (Names{"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3"}));
  // The long routine works on four-byte values, so PP0, PP2 and PPZ each take four names, with the
  // single byte PP3 declared between them.
  EXPECT_EQ(declared(12, Require_LONG_MULTIPLY),
            (Names{"PP0", "PP0H", "PP0HH", "PP0HHH", "PP2", "PP2H", "PP2HH", "PP2HHH", "PP3",
                   "PPZ", "PPZH", "PPZHH", "PPZHHH"}));
  // The two requests share registers PP0 to PP3. Made in one context, neither may clear or raise
  // the other's flag.
  CompileContext ctx;
  Require_MULTIPLY(ctx);
  Require_DIVIDE(ctx);
  EXPECT_EQ(ctx.requests.Need_MULTIPLY, 1);
  EXPECT_EQ(ctx.requests.Need_DIVIDE, 1);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
