// The entry's three routes: a constant expression becomes one constant load
// of the target's kind, whatever its operators; anything else is parsed.
#include "expression/expression_fixture.h"
#include "state/context.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace expression_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// The empty subclass only names the suite; each test still gets a newly built context, variable
// table and log from the fixture.
class CompileExpressionTest : public ExpressionTest {};

TEST_F(CompileExpressionTest, ConstantExpressionsBecomeOneConstantLoad) {
  struct Case {
    const char* line;
    int kind;
    const char* target;
    int bit;
    // The complete log expected, so an extra service or operator call fails the case just as a
    // missing one does.
    Lines load;
  };
  // Byte-wide targets get the value cut to 8 bits: 305 - 256 = 49, and -2 becomes 254. WORD and
  // DWORD get signed decimal text instead, so -(2 + 3) * LIMIT arrives as -500. 1.0E20 saturates
  // to 0xFFFFFFFF, which as signed text is -1. LABEL and INDEX_IN_W expect no call at all.
  const Case cases[] = {
      {"300 + 5", kind::BYTE, "_B", 0, {"Typed_Move(Const 49, Byte _B)"}},
      {"300 + 5", kind::WORD, "WA", 0, {"Typed_Move(Const 305, Word WA)"}},
      {"70000 * 2", kind::DWORD, "DA", 0, {"Typed_Move(Const 140000, Dword DA)"}},
      {"0 - 1", kind::DWORD, "DA", 0, {"Typed_Move(Const -1, Dword DA)"}},
      {"1 + 1", kind::BIT, "_B#VR1", 3, {"Typed_Move(Const 2, Bit _B#VR1.3)"}},
      {"300 + 5", kind::WREG, "WREG", 0, {"Typed_Move(Const 49, W)"}},
      {"300 + 5", kind::BYTE_ARRAY, "NONE", 0, {"Write_Byte_Array_Element(11, 49, 0)"}},
      {"300 + 5", kind::WORD_ARRAY, "NONE", 0, {"Write_Word_Array_Element(11, 305, 0)"}},
      {"3 * 4", kind::FLOAT, "FA", 0, {"Typed_Move(Const 12, Float FA)"}},
      {"0 - 3", kind::FLOAT, "FA", 0, {"Typed_Move(Const -3, Float FA)"}},
      {"-(2 + 3) * LIMIT", kind::WORD, "WA", 0, {"Typed_Move(Const -500, Word WA)"}},
      {"5", kind::WORD, "WA", 0, {"Typed_Move(Const 5, Word WA)"}},
      {"3 + 4", kind::LABEL, "X", 0, {}},
      {"3 + 4", kind::INDEX_IN_W, "X", 0, {}},
      // Constants with a floating constant fold in single precision.
      {"10 / 4.0", kind::FLOAT, "FA", 0, {"Load_Real_Const_To_Float(2.5, FA)"}},
      {"1.0 / 3", kind::FLOAT, "FA", 0, {"Load_Real_Const_To_Float(0.333333343267441, FA)"}},
      {"10 / 4.0", kind::WORD, "WA", 0, {"Typed_Move(Const 2, Word WA)"}},
      {"7.9 * 1", kind::BYTE, "_B", 0, {"Typed_Move(Const 7, Byte _B)"}},
      {"-2.5 * 1", kind::BYTE, "_B", 0, {"Typed_Move(Const 254, Byte _B)"}},
      {"1.5 + 0.5", kind::BIT, "_B#VR1", 3, {"Typed_Move(Const 2, Bit _B#VR1.3)"}},
      {"1.0E-3 * 1000", kind::WORD, "WA", 0, {"Typed_Move(Const 1, Word WA)"}},
      {"$FF * 1.0", kind::WORD, "WA", 0, {"Typed_Move(Const 255, Word WA)"}},
      {"1.0E20 * 1", kind::DWORD, "DA", 0, {"Typed_Move(Const -1, Dword DA)"}},
      {"-1.0E20 * 1", kind::DWORD, "DA", 0, {"Typed_Move(Const -2147483648, Dword DA)"}},
      {"2.5 * 3", kind::WORD_ARRAY, "NONE", 0, {"Write_Word_Array_Element(11, 7, 0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(compile(c.line, c.kind, c.target, c.bit), c.load);
    // The whole text must be consumed, also for the kinds that load nothing.
    EXPECT_EQ(ctx.scan.Line_Pos, ctx.scan.Line_Length);
  }
  // Compiling a line does not clear the recorded errors, so this one check after the loop covers
  // every case.
  EXPECT_EQ(errors(), "");
}

TEST_F(CompileExpressionTest, AVariableIsNeverFolded) {
  // One variable keeps even the leading 1 + 2 from folding: it goes to a member with two constant
  // operands and a WORD temporary, which the second addition then reads.
  EXPECT_EQ(compile("1 + 2 + _A", kind::WORD, "WA"),
            (Lines{"Integer_addition_NMNMWD(1, 2, PP7)", "Integer_addition_WDBTWD(PP7, _A, WA)"}));
  EXPECT_EQ(compile("_A", kind::WORD, "WA"), Lines{"Typed_Move(Byte _A, Word WA)"});
}

TEST_F(CompileExpressionTest, LeavesTheScanOnTheTerminatorAndTheTemporariesAsFound) {
  ctx.sym.Temp_Variable_Depth = 2;
  compile("3 + 4, _A", kind::BYTE, "_B");
  // Index 5 is the comma itself, which stays unread for the caller.
  EXPECT_EQ(ctx.scan.Line_Pos, 5u);
  compile("_A + SIN _B , 1", kind::BYTE, "_C");
  // The blank before the comma is skipped, so the scan rests on index 12 and not on 11.
  EXPECT_EQ(ctx.scan.Line_Pos, 12u);
  // The function is the first call logged, ahead of any operator that uses its value.
  EXPECT_EQ(log.front(), "Sin_Function(0, KVL@VAR2, 0)");
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 2);
  compile("1.5 * 2 : _A", kind::FLOAT, "FA");
  EXPECT_EQ(ctx.scan.Line_Pos, 8u);
}

TEST_F(CompileExpressionTest, ErrorsStillRestoreTheTemporaries) {
  // The function call comes before the missing operand, so the error strikes with work already
  // begun and a parenthesis open.
  compile("SIN _B + (", kind::WORD, "WA");
  EXPECT_EQ(errors(), error_line("Value Expected"));
  EXPECT_EQ(ctx.sym.Temp_Variable_Depth, 0);
  // A context left here by the failed parenthesis would leak into the next expression compiled.
  EXPECT_TRUE(ctx.expr.Saved_Contexts.empty());
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace expression_test
