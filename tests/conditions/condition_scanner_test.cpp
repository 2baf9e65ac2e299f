// The condition's look-ahead scanner on a line of its own: the tokens it
// forms, that it never reads outside the line, and its error line.
#include <gtest/gtest.h>

#include "conditions/condition_parser.h"
#include "state/compile_state.h"
#include "state/condition_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

void set_line(CompileContext& ctx, const std::string& raw) {
  ctx.scan.Source_Line_Raw = raw;
  ctx.scan.Line_Text = raw;
  for (char& c : ctx.scan.Line_Text) c = char(std::toupper(static_cast<unsigned char>(c)));
  ctx.scan.Line_Length = uint32_t(raw.size());
  ctx.scan.Line_Pos = 0;
  Condition_Next_Char(ctx);
}

// Every token of the line, up to and including the end ("").
std::vector<std::string> tokens(const std::string& line) {
  CompileContext ctx;
  set_line(ctx, line);
  std::vector<std::string> out;
  do {
    Next_Token(ctx);
    out.push_back(ctx.cond.Cond_Token);
    EXPECT_LE(ctx.scan.Line_Pos, ctx.scan.Line_Length + 1) << line;
    EXPECT_LE(ctx.cond.Cond_Token_Start, ctx.scan.Line_Length) << line;
  } while (!ctx.cond.Cond_Token.empty() && out.size() < 20);
  return out;
}

using Tokens = std::vector<std::string>;

TEST(ConditionScanner, Tokens) {
  EXPECT_EQ(tokens("X<>5"), (Tokens{"X", "<", ">", "5", ""}));
  EXPECT_EQ(tokens("\"A\" = \"a\""), (Tokens{"65", "=", "97", ""}));
  EXPECT_EQ(tokens("$1F %101 -5 -1.5"), (Tokens{"31", "5", "-5", "-1.5", ""}));
  EXPECT_EQ(tokens("PORTB.3 AND NOT(B#1)"), (Tokens{"PORTB.3", "AND", "NOT", "(", "B#1", ")", ""}));
  EXPECT_EQ(tokens("X = 1 : Y"), (Tokens{"X", "=", "1", ":", "Y", ""}));
  EXPECT_EQ(tokens("\t Y 'c"), (Tokens{"Y", "'", "C", ""}));
  // A quote that ends the line holds no character beyond it.
  EXPECT_EQ(tokens("X = \""), (Tokens{"X", "=", "0", ""}));
}

TEST(ConditionScanner, StaysWithinTheLine) {
  CompileContext ctx;
  set_line(ctx, "AB");
  for (int i = 0; i < 5; ++i) Condition_Next_Char(ctx);
  EXPECT_EQ(ctx.cond.Cond_Look, '\0');
  EXPECT_EQ(ctx.scan.Line_Pos, 3u);
  set_line(ctx, "");
  Next_Token(ctx);
  EXPECT_EQ(ctx.cond.Cond_Token, "");
  EXPECT_EQ(ctx.cond.Cond_Token_Start, 0u);
}

TEST(ConditionScanner, ErrorLines) {
  CompileContext ctx;
  ctx.cond.Cond_Line_Number = 12;
  ctx.cond.Cond_File_Name = "MAIN.BAS";
  set_line(ctx, "IF X < -1 OR Y < -1 THEN");
  ctx.scan.Line_Pos = 5;
  // Pass 3 records each, keeps the scan where it is and leaves the line's
  // flag for the general errors.
  ctx.drv.Compile_Pass = 3;
  Report_Condition_Error(ctx, "first");
  Report_Condition_Error(ctx, "second");
  EXPECT_EQ(ctx.buf.ErrorMemo, (std::vector<std::string>{
                                   "Error at Line [12]\tIn file [MAIN.BAS]\t*** first ! ***",
                                   "Error at Line [12]\tIn file [MAIN.BAS]\t*** second ! ***"}));
  EXPECT_EQ(ctx.drv.Error_Count, 2u);
  EXPECT_EQ(ctx.scan.Line_Pos, 5u);
  EXPECT_FALSE(ctx.diag.Line_Error_Reported);
  // After a general error on the line, in other passes, or with 21 errors
  // recorded, it only skips the rest of the line.
  const auto skips = [&ctx](int pass, bool line_reported, uint32_t errors) {
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Compile_Pass = pass;
    ctx.diag.Line_Error_Reported = line_reported;
    ctx.drv.Error_Count = errors;
    ctx.scan.Line_Pos = 5;
    Report_Condition_Error(ctx, "third");
    return ctx.buf.ErrorMemo.empty() && ctx.scan.Line_Pos == ctx.scan.Line_Length &&
           ctx.drv.Error_Count == errors;
  };
  EXPECT_TRUE(skips(2, false, 0));
  EXPECT_TRUE(skips(4, false, 0));
  EXPECT_TRUE(skips(3, true, 0));
  EXPECT_TRUE(skips(3, false, 21));
  EXPECT_FALSE(skips(3, false, 20));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
