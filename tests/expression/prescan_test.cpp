// The operand prescan: counts, flags and the end of the expression.
#include "expression/expression_fixture.h"
#include "expression/expression_internal.h"
#include "state/context.h"
#include "state/source_state.h"

namespace expression_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// Runs the operand count over a line before any code is generated and checks what it leaves for
// the parser: the number of operands, flags about their types and the position where the
// expression ends. The count on a full expression looks ahead only and puts the scan back at the
// start, while the one for a sub-expression leaves the terminating character ready to read.
// Results are kept in the expression state, so the tests also check which of them survive a
// further count.
class PrescanTest : public ExpressionTest {};

TEST_F(PrescanTest, CountsAndFlags) {
  struct Case {
    const char* line;
    int count;
    // The first two flags exclude each other and need constants throughout; a single floating one,
    // as in LIMIT + HALF, is enough to choose all_float.
    bool all_int, all_float, has_dword, has_float;
    const char* end;  // the text from the terminating character on
  };
  const Case cases[] = {
      {"2 + 3 * 4", 3, true, false, false, false, ""},
      {"2.5 * 4", 2, false, true, false, false, ""},
      {"1.0E-3 * 1000", 2, false, true, false, false, ""},
      {"_A + 1", 2, false, false, false, false, ""},
      {"5", 1, true, false, false, false, ""},
      {"-5", 1, true, false, false, false, ""},
      {"LIMIT + HALF", 2, false, true, false, false, ""},
      {"_A", 1, false, false, false, false, ""},
      {"(_A + _B) * _C", 3, false, false, false, false, ""},
      {"_A + 1 < _B", 2, false, false, false, false, "< _B"},
      {"_A << 1 < _B", 2, false, false, false, false, "< _B"},
      {"_A + 1, 7", 2, false, false, false, false, ", 7"},
      {"_A + 1 TO 10", 2, false, false, false, false, "TO 10"},
      {"DA + 1", 2, false, false, true, false, ""},
      {"FA * 2", 2, false, false, false, true, ""},
      {"_A + SIN DA", 2, false, false, true, false, ""},  // inside a function's argument
      {"RANDOM", 2, false, false, false, false, ""},
      {"SIN _A", 2, false, false, false, false, ""},  // any function makes an expression
      {"BUSIN 1, 2 + 3", 2, false, false, false, false, ""},
      {"VAL(ARR, DEC) + 1", 2, false, false, false, false, ""},
      {"ARR[_A + 1] + 2", 2, false, false, false, false, ""},
      {"_A B", 1, false, false, false, false, "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    set_line(c.line);
    EXPECT_EQ(Count_Expression_Operands(ctx), c.count);
    EXPECT_EQ(ctx.expr.Expr_All_Int_Const, c.all_int);
    EXPECT_EQ(ctx.expr.Expr_All_Const_Float, c.all_float);
    EXPECT_EQ(ctx.expr.Expr_Has_Dword, c.has_dword);
    EXPECT_EQ(ctx.expr.Expr_Has_Float, c.has_float);
    // The position must be back at the start, because the parser reads the same text again.
    EXPECT_EQ(ctx.scan.Line_Pos, 0u);
    EXPECT_EQ(std::string(c.line).substr(ctx.expr.Expr_End_Pos), c.end);
    EXPECT_EQ(ctx.expr.Expr_End_Next, ctx.expr.Expr_End_Pos + 1);
  }
}

// The label flag is sticky: a later count without a label does not lower it, so the test clears it
// first to begin from a known state.
TEST_F(PrescanTest, LabelsSetTheirFlagAndCountAsVariables) {
  ctx.expr.Expr_Has_Label = false;
  set_line("LOOP + 1");
  EXPECT_EQ(Count_Expression_Operands(ctx), 2);
  EXPECT_TRUE(ctx.expr.Expr_Has_Label);
  EXPECT_FALSE(ctx.expr.Expr_All_Int_Const);
  // Only its reader clears it.
  set_line("1 + 1");
  Count_Expression_Operands(ctx);
  EXPECT_TRUE(ctx.expr.Expr_Has_Label);
}

// Malformed lines are passed over silently.
TEST_F(PrescanTest, ReportsNothing) {
  for (const char* line : {"_A + )", "(_A + 1", "+", "_A MOD 3", "[]"}) {
    SCOPED_TRACE(line);
    set_line(line);
    Count_Expression_Operands(ctx);
    EXPECT_EQ(ctx.scan.Line_Pos, 0u);
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(PrescanTest, SubExpressionKeepsTheOuterCounts) {
  set_line("_A + _B * 2 , 9");
  // These values are planted as markers that the inner count must leave alone.
  ctx.expr.Expr_Operand_Index = 5;
  ctx.expr.Prescan_Operand_Kinds = {kind::BYTE, kind::WORD, kind::CONSTANT};
  // The sub-expression count starts from a character already read, so the first one is fetched
  // here.
  Expr_Next_Char(ctx);
  EXPECT_EQ(Count_Sub_Expression(ctx), 3);
  EXPECT_EQ(ctx.expr.Expr_Operand_Index, 5u);
  EXPECT_EQ(ctx.expr.Prescan_Operand_Kinds.size(), 3u);
  EXPECT_EQ(ctx.expr.Parse_Char, ',');
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace expression_test
