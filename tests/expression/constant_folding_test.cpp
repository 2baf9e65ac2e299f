// The integer and floating-point constant evaluators, each against values
// worked out by hand.
#include <cstdint>

#include "expression/expression_fixture.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/source_state.h"

namespace expression_test {
namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

class IntegerFoldingTest : public ExpressionTest {};

// Each case evaluates one text from its start and compares both the 32-bit result and the exact
// error output, since a failing expression still returns a value.
TEST_F(IntegerFoldingTest, ValuesAndErrors) {
  struct Case {
    const char* text;
    uint32_t value;
    const char* error;  // "" for none
  };
  const Case cases[] = {
      {"1 + 2 * 3", 7, ""},
      {"(1 + 2) * 3", 9, ""},
      {"1 << 2 + 1", 8, ""},  // the shift count is a sum
      {"1 << 33", 0, ""},     // every bit shifted out, as at run time
      {"1 << 31", 0x80000000, ""},
      {"0 - 8 >> 1", 0x7FFFFFFC, ""},  // logical shift
      {"0 - 1", 4294967295u, ""},
      {"-1", 4294967295u, ""},
      {"~0", 4294967295u, ""},
      {"-(2 + 3)", 0u - 5, ""},
      {"-(2 - -3)", 0u - 5, ""},
      {"~(2 + 3)", ~5u, ""},
      {"- 7 + 10", 3, ""},
      {"300 */ 256", 300, ""},
      {"1000 ** 65536", 1000, ""},
      {"5 */ 0", 0, ""},
      {"5 ** 0", 0, ""},
      {"65536 * 65536 + 7", 7, ""},  // wraps modulo 2^32
      {"4294967296", 0, ""},
      {"4294967295 + 1", 0, ""},
      {"7 / 2", 3, ""},
      {"7 // 3", 1, ""},
      {"7 // 0", 0, "Division by Zero error"},
      {"7 / 0", 0, "Division by Zero error"},
      {"6 & 3 | 8 ^ 1", 11, ""},
      {"10 MAX 3", 10, ""},
      {"10 MIN 3", 3, ""},
      {"0 - 1 MIN 3", 3, ""},  // unsigned comparison
      {"10 MA X 3", 10, ""},
      {"$FF + %101", 260, ""},
      {"0X10 + 0B11", 19, ""},
      {"\"A\"", 65, ""},
      {"\"a\" + 1", 98, ""},  // the character as written
      {"LIMIT * 2", 200, ""},
      {"HALF * 2", 4, ""},  // a floating constant name gives its integer part
      {"_A + 1", 33, ""},   // a variable's name stands for its address
      {"2.7 * 2", 4, ""},
      {"-2.7 * 1", 0u - 2, ""},
      {"1.5E3 + 0", 1500, ""},
      {"5000000000.0 * 1", 0xFFFFFFFFu, ""},  // saturated, not undefined
      {"-3000000000.0 * 1", 1294967296u, ""},  // cut to 32 bits, then negated
      {"5 DIG 1", 0, "Unnecessary DIG expression of two constant values"},
      {"5 REV 1", 0, "Unnecessary REV expression of two constant values"},
      {"5 MOD 3", 5, "Expression Syntax error"},
      {"(1 + 2", 3, "Expression Syntax error"},
      {"1 + ", 1, "Value Expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Errors pile up in the context across cases, so both the text and the count are reset;
    // set_line resets the per-line flag.
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    set_line(c.text);
    EXPECT_EQ(Evaluate_Constant_Expression(ctx), c.value);
    EXPECT_EQ(errors(), *c.error ? error_line(c.error) : "");
  }
}

TEST_F(IntegerFoldingTest, EndsOnTheCharacterAfterTheExpression) {
  // A single "<" is no operator, so evaluation stops there with the left value and no comparison
  // is made.
  set_line("5 < 3");
  EXPECT_EQ(Evaluate_Constant_Expression(ctx), 5u);
  EXPECT_EQ(ctx.scan.Line_Pos - 1, 2u);  // one past the "<"
  set_line("12 , 3");
  EXPECT_EQ(Evaluate_Constant_Expression(ctx), 12u);
  // The terminator has already been read and is held in Parse_Char. Compile_Expression differs: it
  // leaves Line_Pos on the terminator itself.
  EXPECT_EQ(ctx.expr.Parse_Char, ',');
}

class FloatFoldingTest : public ExpressionTest {};

// The float evaluator is checked on three results: the value, its short text where one is given,
// and the error output.
TEST_F(FloatFoldingTest, ValuesTextsAndErrors) {
  struct Case {
    const char* text;
    float value;
    const char* operand_name;  // "" when not checked
    const char* error;
  };
  const Case cases[] = {
      {"10 / 4.0", 2.5f, "2.5", ""},
      {"1.5 + 2 * 3", 7.5f, "7.5", ""},
      {"(1.5 + 2) * 3", 10.5f, "10.5", ""},
      {"7.5 // 2", 1.5f, "", ""},
      {"-(1.5 + 1)", -2.5f, "-2.5", ""},
      {"~1.5", 4294967296.0f, "", ""},
      {"1.0 / 3", 1.0f / 3.0f, "0.3333333", ""},
      {"1.0E-3 * 2", 0.002f, "0.002", ""},  // the exponent's sign is the number's
      {"2.5E+2 + 0.5", 250.5f, "", ""},
      {"$FF + 0.5", 255.5f, "", ""},  // hexadecimal reads at its value
      {"%101 * 1.5", 7.5f, "", ""},
      {"\"A\" + 0.5", 65.5f, "", ""},
      {"HALF * LIMIT", 250.0f, "250", ""},
      {"1.0 / 0", 0.0f, "", "Floating Point Division by Zero error"},
      {"1.0 // 0", 0.0f, "", "Floating Point Division by Zero error"},
      {"2.5 DIG 1", 2.5f, "", "'DIG' is not supported with Floating Point values"},
      {"2.5 REV 1", 2.5f, "", "'REV' is not supported with Floating Point values"},
      {"2.5 MAX 1", 2.5f, "", "'MIN/MAX' are not supported with Floating Point values"},
      {"2.5 ^ 1", 2.5f, "", "'XOR' is not supported with Floating Point values"},
      {"2.5 | 1", 2.5f, "", "'OR' is not supported with Floating Point values"},
      {"2.5 & 1", 2.5f, "", "'AND' is not supported with Floating Point values"},
      {"2.5 */ 1", 0.0f, "", "'*/' is not supported with Floating Point values"},
      {"2.5 ** 1", 0.0f, "", "'**' is not supported with Floating Point values"},
      {"2.5 << 1", 2.5f, "", "'<<' is not supported with Floating Point values"},
      {"2.5 >> 1", 2.5f, "", "'>>' is not supported with Floating Point values"},
      {"1.0E30 * 1.0E30", 0.0f, "0", "Floating point value is out of range"},
      {"1.0E300 + 1", 0.0f, "0", "Floating point value is out of range"},
      {"_A * 1.5", 0.0f, "", "Expression Syntax error"},
      {"2.5 * ,", 0.0f, "", "Integer Expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ctx.buf.ErrorMemo.clear();
    ctx.drv.Error_Count = 0;
    set_line(c.text);
    // Evaluation moves the scan, so it runs once and the value is kept for both checks.
    const float v = Evaluate_Float_Constant_Expression(ctx);
    // This comparison allows a few units in the last place, which suits results such as 0.002 that
    // have no exact binary form.
    EXPECT_FLOAT_EQ(v, c.value);
    if (*c.operand_name) {
      EXPECT_EQ(Float_Short_Text(v), c.operand_name);
    }
    EXPECT_EQ(errors(), *c.error ? error_line(c.error) : "");
  }
}

// The accepted range joins the signed and unsigned ones, from -2147483648 to 4294967295. Negative
// values come back as two's complement bits, so -2.5 is cut to -2 and returned as 0xFFFFFFFE.
TEST(FloatToInteger, CutTowardZeroAndSaturated) {
  EXPECT_EQ(Float_To_Int32_Bits(7.9), 7u);
  EXPECT_EQ(Float_To_Int32_Bits(-2.5), 0u - 2);
  EXPECT_EQ(Float_To_Int32_Bits(4294967295.0), 4294967295u);
  // The first value past the range must stay at the maximum and not wrap to 0.
  EXPECT_EQ(Float_To_Int32_Bits(4294967296.0), 4294967295u);
  EXPECT_EQ(Float_To_Int32_Bits(-2147483648.0), 0x80000000u);
  EXPECT_EQ(Float_To_Int32_Bits(-1e30), 0x80000000u);
  // 0.0 / 0.0 is a NaN, which fails every ordered comparison, so range checks alone would not
  // settle its result.
  EXPECT_EQ(Float_To_Int32_Bits(0.0 / 0.0), 0u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace expression_test
