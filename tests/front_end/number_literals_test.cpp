// Integer literals, constant signs and the 32-bit float encoding, checked
// against values worked out here independently of the compiler.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "state/context.h"
#include "state/operand.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// Reference for an integer literal: the digits after the notation's prefix in
// their base, kept to the low 32 bits.
uint32_t reference_value(const std::string& literal) {
  // With no prefix recognised below, the whole text is read as decimal.
  std::string digits = literal;
  int base = 10;
  if (literal.rfind("0X", 0) == 0) digits = literal.substr(2), base = 16;
  else if (literal.rfind("0B", 0) == 0) digits = literal.substr(2), base = 2;
  else if (literal[0] == '$') digits = literal.substr(1), base = 16;
  else if (literal[0] == '%') digits = literal.substr(1), base = 2;
  unsigned long long v = 0;
  for (char c : digits) {
    // Only capital letters work out here: 'A' gives 10 and 'F' gives 15, so literals in the table
    // must be in upper case.
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
    // Masking after each digit gives the same low 32 bits as masking once at the end, and it keeps
    // v small enough that the next multiplication can't overflow 64 bits. 4294967296 ends as 0 and
    // $1FFFFFFFF as 0xFFFFFFFF.
    v = (v * unsigned(base) + unsigned(d)) & 0xFFFFFFFFull;
  }
  return uint32_t(v);
}

// One literal with everything Parse_Number leaves behind. The field high is the value shifted
// right by 8, not a single byte, so it may exceed 255: 70000 is 273 * 256 + 112, giving 273 and
// 112.
struct IntegerCase {
  const char* text;
  uint32_t value;
  const char* number_text;
  uint32_t high, low;
};

TEST(ParseNumber, LiteralFormsGiveTheirValueAndByteResults) {
  const IntegerCase cases[] = {
      {"0", 0, "0", 0, 0},
      {"255", 255, "255", 0, 255},
      {"256", 256, "256", 1, 0},
      {"1000", 1000, "1000", 3, 232},
      {"65535", 65535, "65535", 255, 255},
      {"65536", 65536, "65536", 256, 0},
      {"70000", 70000, "70000", 273, 112},
      {"2147483648", 2147483648u, "2147483648", 8388608, 0},
      {"4294967295", 4294967295u, "4294967295", 16777215, 255},
      {"4294967296", 0, "0", 0, 0},  // wraps
      {"$FF", 255, "255", 0, 255},
      {"0XFF", 255, "255", 0, 255},
      {"$100", 256, "256", 1, 0},
      {"$FFFF", 65535, "65535", 255, 255},
      {"$10000", 65536, "65536", 256, 0},
      {"$FFFFFFFF", 4294967295u, "4294967295", 16777215, 255},
      {"$1FFFFFFFF", 4294967295u, "4294967295", 16777215, 255},  // wraps
      {"$ABCDEF", 0xABCDEF, "11259375", 0xABCD, 0xEF},
      {"%101", 5, "5", 0, 5},
      {"0B101", 5, "5", 0, 5},
      {"%11111111", 255, "255", 0, 255},
      {"%100000000", 256, "256", 1, 0},
      {"%11111111111111111111111111111111", 4294967295u, "4294967295", 16777215, 255},
      {"%111111111111111111111111111111111", 4294967295u, "4294967295", 16777215, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new context for each literal keeps the number fields and the error list of the one before
    // from making this one pass.
    CompileContext ctx;
    // Pass 3 records errors, as the refused literals further down show, so the empty list expected
    // at the end of the loop is a real check.
    ctx.drv.Compile_Pass = 3;
    EXPECT_EQ(Parse_Number(ctx, c.text), c.value);
    // This tests the table rather than the compiler: a mistyped value is caught by the reference.
    EXPECT_EQ(c.value, reference_value(c.text));
    // The text is the decimal form of the wrapped value, not the literal as written, so $FF gives
    // 255.
    EXPECT_EQ(ctx.num.Number_Text, c.number_text);
    EXPECT_EQ(ctx.num.Number_High_Byte, c.high);
    EXPECT_EQ(ctx.num.Number_Low_Byte, c.low);
    EXPECT_EQ(ctx.num.Number_High_Text, std::to_string(c.high));
    EXPECT_EQ(ctx.num.Number_Low_Text, std::to_string(c.low));
    EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
  }
}

// Letters or digits of no notation after the digits are reported and give
// 0; a "-" or "~" there is the next operator of a word such as 5-3.
TEST(ParseNumber, DigitsOfNoNotationAreReportedAndGiveZero) {
  // The value for a refused literal is 0 even where good digits come first: 12AB doesn't yield 12.
  // For an accepted one, reading stops at the operator, so 5-3 yields 5.
  const struct {
    const char* text;
    uint32_t value;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"12AB", 0, "Not a Valid decimal number"},
      {"1E3", 0, "Not a Valid decimal number"},
      {"ABC", 0, "Not a Valid decimal number"},
      {"$1G", 0, "Not a Valid hexadecimal number"},
      {"0X", 0, "Not a Valid hexadecimal number"},
      {"-5", 0u - 5u, nullptr},
      {"5-3", 5, nullptr},
      {"$F~1", 15, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CompileContext ctx;
    ctx.drv.Compile_Pass = 3;
    EXPECT_EQ(Parse_Number(ctx, c.text), c.value);
    if (!c.error) {
      EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
      continue;
    }
    // Exactly one report is wanted, although 12AB has two characters that don't belong.
    ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
    EXPECT_NE(ctx.buf.ErrorMemo[0].find(std::string("*** ") + c.error + "! ***"),
              std::string::npos)
        << ctx.buf.ErrorMemo[0];
  }
  CompileContext ctx;
  EXPECT_EQ(Parse_Number(ctx, "-5"), 0u - 5u);
  // The returned value is the 32-bit wrap, 4294967291, while the text keeps the minus sign as
  // written.
  EXPECT_EQ(ctx.num.Number_Text, "-5");
  // Leading blanks and a lower-case 0x are passed over here, and text without a hex digit gives 0.
  EXPECT_EQ(Parse_Hex_Digits("  0x1F"), 31u);
  EXPECT_EQ(Parse_Hex_Digits("G"), 0u);
}

TEST(ParseNumber, BadBinaryDigitIsReportedAndGivesZero) {
  CompileContext ctx;
  ctx.drv.Compile_Pass = 3;
  // The valid start "10" is not kept as 2; one bad digit voids the whole literal.
  EXPECT_EQ(Parse_Number(ctx, "%102"), 0u);
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("*** Not a Valid binary number! ***"), std::string::npos)
      << ctx.buf.ErrorMemo[0];
  // The counter has to move together with the error list.
  EXPECT_EQ(ctx.drv.Error_Count, 1u);
}

// Signs in front of a constant operand: byte, word or 32-bit width by size.
TEST(ConstantOperands, NegatedAndComplementedAtTheWidthOfTheValue) {
  struct Case {
    const char* text;
    // Sixty-four bits are needed to hold both 4294967295 and negative results such as -70000 in
    // one column.
    int64_t expected;
  };
  // The width comes from the size of the value before its sign is applied. Up to 255 it wraps in a
  // byte, so -5 is 256 - 5 = 251; up to 65535 in a word, so -300 is 65536 - 300 = 65236. From
  // 65536 on the result is written as a signed number, so ~65536 is -65537. The pairs at 255 and
  // 256 and at 65535 and 65536 pin both edges.
  const Case cases[] = {
      {"5", 5},         {"-5", 251},       {"~5", 250},        {"-0", 0},
      {"~0", 255},      {"-1", 255},       {"-255", 1},        {"~255", 0},
      {"-256", 65280},  {"~256", 65279},   {"-300", 65236},    {"-65535", 1},
      {"~65535", 0},    {"-65536", -65536}, {"~65536", -65537}, {"-70000", -70000},
      {"-$FF", 1},      {"~%1111", 240},   {"4294967295", 4294967295},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CompileContext ctx;
    ctx.drv.Compile_Pass = 3;
    const auto o = Lookup_Operand(ctx, true, c.text);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->kind, kind::CONSTANT);
    EXPECT_EQ(o->name, std::to_string(c.expected));
  }
}

// A character constant reaches lookup as its code, the scanner's decimal text.
TEST(ConstantOperands, CharacterConstantsGiveTheirCode) {
  struct Case {
    std::string line;
    std::string code;
  };
  const Case cases[] = {{"\"A\"", "65"}, {"\"a\"", "97"}, {"\" \"", "32"}, {"\"0\"", "48"},
                        {"\"\xE9\"", "233"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CompileContext ctx;
    ctx.drv.Compile_Pass = 3;
    // The scanner is given two forms of the line, one in capitals and one as written. The code
    // must come from the second, or "a" would give 65 instead of 97.
    std::string upper = c.line;
    // The cast is needed because a byte such as 0xE9 may be negative as a plain char, which
    // toupper doesn't accept.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    ctx.scan.Line_Text = upper;
    ctx.scan.Source_Line_Raw = c.line;
    ctx.scan.Line_Length = uint32_t(c.line.size());
    ctx.scan.Line_Pos = 0;
    // Read_Word leaves the decimal code in Current_Word, and the lookup then treats it like any
    // other number.
    Read_Word(ctx);
    const auto o = Lookup_Operand(ctx, true, ctx.scan.Current_Word);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->kind, kind::CONSTANT);
    EXPECT_EQ(o->name, c.code);
  }
}

// The device format from the IEEE single: same exponent byte, the sign over
// the top fraction bits, the lowest fraction bit dropped.
Pic_Float_Format reference_encoding(float x) {
  uint32_t bits;
  // Copying the bytes reads the float's bit pattern without breaking the aliasing rules, as a
  // pointer cast would.
  std::memcpy(&bits, &x, sizeof bits);
  uint32_t exponent = (bits >> 23) & 0xFF, fraction = bits & 0x7FFFFF;
  // An exponent of 0 covers zero and the subnormal singles; both become four zero bytes.
  if (exponent == 0) return {};
  Pic_Float_Format f;
  f.E = uint8_t(exponent);
  // The sign goes into bit 7, above the top seven fraction bits. For -2.5 the fraction is
  // 0x200000, so this byte is 128 + 32 = 160.
  f.H = uint8_t(((bits >> 31) << 7) | (fraction >> 16));
  f.HH = uint8_t(fraction >> 8);
  // Clearing bit 0 cuts the value and doesn't round it: 0.1 ends in 205 as a single and in 204
  // here.
  f.HHH = uint8_t(fraction & 0xFE);
  return f;
}

// The order, exponent first, matches Float_Const_Texts, so the two can be compared as one string.
std::string bytes(const Pic_Float_Format& f) {
  return std::to_string(f.E) + "," + std::to_string(f.H) + "," + std::to_string(f.HH) + "," +
         std::to_string(f.HHH);
}

TEST(FloatConstants, EncodingOfTheDeviceFormat) {
  struct Case {
    const char* text;
    const char* expected;  // E,H,HH,HHH; empty: only the reference
    // The integer part is cut toward zero, so -2.5 gives -2. Values beyond 32 bits stop at the
    // limits: 1E38 gives 2147483647 and -3.4E38 gives INT32_MIN.
    int32_t integer;
  };
  const Case cases[] = {
      {"0", "0,0,0,0", 0},
      {"0.0", "0,0,0,0", 0},
      {"1.0", "127,0,0,0", 1},
      {"-1.0", "127,128,0,0", -1},
      {"0.5", "126,0,0,0", 0},
      {"3.0", "128,64,0,0", 3},
      {"100.25", "133,72,128,0", 100},
      {"-2.5", "128,160,0,0", -2},
      {"0.1", "123,76,204,204", 0},
      {"-0.1", "123,204,204,204", 0},
      {"2.0", "128,0,0,0", 2},
      {"255.0", "", 255},
      {"65535.5", "", 65535},
      {"16777215.0", "150,127,255,254", 16777215},  // just below 2^24
      {"0.99999994", "126,127,255,254", 0},         // just below 1
      {"3.14159265", "", 3},
      {"1E38", "", 2147483647},
      {"3.4E38", "", 2147483647},
      {"-3.4E38", "", INT32_MIN},
      {"1.5E-38", "", 0},  // just above the smallest normal
      {"1.17549435E-38", "1,0,0,0", 0},
      {"1E-30", "", 0},
      {"123456.789", "", 123456},
      {"-98765.4321", "", -98765},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CompileContext ctx;
    ctx.drv.Compile_Pass = 3;
    EXPECT_EQ(Parse_Float_Constant(ctx, c.text), c.integer);
    const Pic_Float_Format ref = reference_encoding(std::strtof(c.text, nullptr));
    // A listed encoding checks the reference function itself, so that it and the compiler can't
    // agree on a wrong layout unnoticed.
    if (*c.expected) {
      EXPECT_EQ(bytes(ref), c.expected);
    }
    const auto& t = ctx.num.Float_Const_Texts;
    EXPECT_EQ(t[0] + "," + t[1] + "," + t[2] + "," + t[3], bytes(ref));
    EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
  }
}

// Decoding the four bytes gives the single-precision value less at most the
// dropped lowest fraction bit.
TEST(FloatConstants, BytesDecodeToTheValueCutTo22FractionBits) {
  for (double v : {1.0, -1.0, 0.1, 1e-20, 7.25e12, -123.456, 1e37, 1.0 / 3.0}) {
    SCOPED_TRACE(v);
    const Pic_Float_Format f = Encode_Pic_Float(v);
    // The leading 1 isn't stored. The 23 fraction bits are put together from three bytes and
    // divided by 2^23, and the mask keeps the sign out of them.
    const double fraction = 1.0 + ((f.H & 0x7F) * 65536.0 + f.HH * 256.0 + f.HHH) / 8388608.0;
    // The exponent is stored with 127 added, so 1.0 has E = 127 and scales by 2^0.
    double decoded = std::ldexp(fraction, int(f.E) - 127) * ((f.H & 0x80) ? -1 : 1);
    const float single = float(v);
    // Dropping a bit may only bring the magnitude closer to zero, for negative values too.
    EXPECT_LE(std::fabs(decoded), std::fabs(double(single)));
    // The dropped bit is worth 2^(e-23) for a value with binary exponent e, which bounds the loss;
    // the factor just above 1 allows for rounding in the comparison.
    EXPECT_LE(std::fabs(double(single) - decoded),
              std::ldexp(1.0, std::ilogb(single) - 23) * 1.0000001);
  }
}

// The exponent byte has no room below the smallest normal single or above
// the largest: tiny values are zero, huge ones an error.
TEST(FloatConstants, ExponentsBeyondTheByteAreNotWrapped) {
  CompileContext ctx;
  ctx.drv.Compile_Pass = 3;
  // This value lies below the smallest normal single, and it becomes zero without a report.
  Parse_Float_Constant(ctx, "1E-40");
  EXPECT_EQ(ctx.num.Float_Const_Texts, (std::array<std::string, 4>{"0", "0", "0", "0"}));
  EXPECT_TRUE(ctx.buf.ErrorMemo.empty());

  // An overflowing value is reported but still leaves usable bytes, the largest magnitude with its
  // sign: exponent 254, then 255 for the sign and seven ones, 255, and 254 because of the dropped
  // bit.
  Parse_Float_Constant(ctx, "-1E39");
  EXPECT_EQ(ctx.num.Float_Const_Texts, (std::array<std::string, 4>{"254", "255", "255", "254"}));
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_NE(ctx.buf.ErrorMemo[0].find("*** Floating point value -1E39 is out of range! ***"),
            std::string::npos)
      << ctx.buf.ErrorMemo[0];
}

TEST(FloatConstants, TextAfterTheNumberIsIgnored) {
  CompileContext ctx;
  // Parsing ends at the last character that continues the number. In 1.5E the E has no digits
  // after it and is left out, so the fraction byte is the 64 of 1.5.
  EXPECT_EQ(Parse_Float_Constant(ctx, "2.5XYZ"), 2);
  EXPECT_EQ(ctx.num.Float_Const_Texts[0], "128");
  EXPECT_EQ(Parse_Float_Constant(ctx, ".5"), 0);
  EXPECT_EQ(ctx.num.Float_Const_Texts[0], "126");
  EXPECT_EQ(Parse_Float_Constant(ctx, "1.5E"), 1);
  EXPECT_EQ(ctx.num.Float_Const_Texts[1], "64");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra
