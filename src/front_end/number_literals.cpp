/*
 * Turns the text of number literals into 32-bit integers or four-byte floats and leaves the pieces
 * in ctx.num for later use. Parse_Number picks a notation by prefix, checks that the digits end
 * properly, warns when the value was cut to 32 bits and then fills the Number_ results. Floating
 * constants take their own path: the text is measured by hand, converted by strtod and passed to
 * Encode_Pic_Float, which checks the range and gives the bytes. The two assembler tests near the
 * end convert nothing; they look at the characters at the scan position.
 */
#include "front_end/number_literals.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "front_end/scanner.h"
#include "state/source_state.h"

namespace kestra {

namespace {

// Gives -1 for a character that is no hex digit, so callers test for >= 0 before they shift the
// result into a value.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

size_t skip_blanks(const std::string& text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// Where the digits of a literal ended: at the end of the text, at trailing
// blanks, or at a "-" or "~" that the scanner took into the word (A-B is one
// word). Anything else means letters or digits of no notation: 12XYZ, 1E3.
bool digits_end_the_number(const std::string& text, size_t i, size_t first_digit) {
  // No digits at all is a failure, so an empty text or a lone "-" is reported instead of passing
  // as 0.
  if (i == first_digit) return false;
  if (i < text.size() && (text[i] == '-' || text[i] == '~')) return true;
  return skip_blanks(text, i) == text.size();
}

// Unsigned arithmetic makes the wrap modulo 2^32 well defined: "4294967297" gives 1, and "-1"
// becomes 0u - 1, which is 4294967295. In "12-5" the loop stops at the inner minus and the result
// is 12.
uint32_t parse_decimal(CompileContext& ctx, const std::string& text) {
  size_t i = skip_blanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t first = i;
  uint32_t value = 0;
  for (; i < text.size() && Is_Digit(text[i]); ++i) value = value * 10u + uint32_t(text[i] - '0');
  if (!digits_end_the_number(text, i, first)) {
    Report_Error(ctx, Message::Not_Valid_Decimal_Number);
    return 0;
  }
  return negative ? 0u - value : value;
}

// The digits after "$" or "0X", checked as the decimal ones are.
uint32_t parse_hex(CompileContext& ctx, const std::string& text) {
  size_t i = skip_blanks(text, 0);
  const size_t first = i;
  while (i < text.size() && hex_value(text[i]) >= 0) ++i;
  if (!digits_end_the_number(text, i, first)) {
    Report_Error(ctx, Message::Not_Valid_Hexadecimal_Number);
    return 0;
  }
  // Only the check above can report; the conversion itself stops quietly at the first character
  // that is no hex digit.
  return Parse_Hex_Digits(text);
}

// A digit's value in base 10, 16 or 2; -1 for a character of no digit.
int digit_value(char c, int base) {
  if (base == 16) return hex_value(c);
  if (base == 2) return c == '0' || c == '1' ? c - '0' : -1;
  return Is_Digit(c) ? c - '0' : -1;
}

// True when the digits at the start of text (after blanks and a sign) hold
// more than 32 bits in their base.
bool wider_than_32_bits(const std::string& text, int base) {
  size_t i = skip_blanks(text, 0);
  if (base == 10 && i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Leading zeros are left out, so the number of digits kept decides the width: "$00000000FF"
  // (with its "$" already removed) counts as two digits.
  std::string digits;
  for (; i < text.size() && digit_value(text[i], base) >= 0; ++i)
    if (!digits.empty() || text[i] != '0') digits += text[i];
  if (base == 16) return digits.size() > 8;
  if (base == 2) return digits.size() > 32;
  // Two texts of ten digits compare as strings in the same order as their numbers, so "4294967295"
  // fits and "4294967296" does not.
  return digits.size() > 10 || (digits.size() == 10 && digits > "4294967295");
}

// The decimal number at the start of text: blanks, sign, digits with an
// optional point, an optional exponent. Anything after it is ignored.
double parse_decimal_float(const std::string& text) {
  size_t i = skip_blanks(text, 0);
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && Is_Digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && Is_Digit(text[i])) ++i, ++digits;
  }
  // Without a digit in the mantissa there is no number, so "." or "-" gives 0.
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent is taken only when a digit follows the E and its sign; "1.5E+" therefore reads
    // as 1.5.
    if (j < text.size() && Is_Digit(text[j])) {
      while (j < text.size() && Is_Digit(text[j])) ++j;
      i = j;
    }
  }
  // strtod sees just the part measured above, so forms it would accept by itself, such as
  // hexadecimal floats or "INF", never reach it.
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

// Blanks replace the prefix, and the digit parsers skip them: "0X2A" becomes two blanks and "2A".
std::string with_prefix_blanked(const std::string& text, size_t prefix) {
  return std::string(prefix, ' ') + text.substr(prefix);
}

}  // namespace

Pic_Float_Format Encode_Pic_Float(double value, bool* out_of_range) {
  if (out_of_range) *out_of_range = false;
  float x = static_cast<float>(value);
  if (std::isinf(x) || std::isnan(x)) {
    if (out_of_range) *out_of_range = true;
    x = std::signbit(value) ? -FLT_MAX : FLT_MAX;
  }
  const bool negative = x < 0.0f;
  const float a = std::fabs(x);
  // Below the smallest normal single the exponent byte has no room.
  if (a < FLT_MIN) return {};

  // Here a is finite and at least FLT_MIN, so n lies in -126 to 127 and the exponent byte n + 127
  // in 1 to 254. That leaves 0 free to mean zero.
  const int n = std::ilogb(a);  // floor(log2 a), exactly
  float m = std::ldexp(a, -n);  // 1 <= m < 2
  uint32_t f = 0;
  // Takes one bit of m per turn, highest weight first, and shifts f left after each. For -10, n is
  // 3 and m is 1.25, so f ends as 0xA00000, giving E = 130, H = 0xA0 and zeros in HH and HHH.
  for (int i = 0; i >= -22; --i) {
    const float weight = std::ldexp(1.0f, i);
    if (m >= weight) {
      f += 1;
      m -= weight;
    }
    f *= 2;
  }
  // Bit 23 of f is the leading 1, bits 22 to 1 the fraction, bit 0 is 0.
  Pic_Float_Format out;
  out.E = uint8_t(n + 127);
  // The mask drops the leading 1 of the mantissa, which is implied, and the sign takes its place
  // in bit 7.
  out.H = uint8_t((negative ? 0x80 : 0) | ((f >> 16) & 0x7F));
  out.HH = uint8_t((f >> 8) & 0xFF);
  out.HHH = uint8_t(f & 0xFF);
  return out;
}

namespace {

// The digits of an integer literal and their base.
std::pair<std::string, int> digits_of(const std::string& text) {
  if (text.rfind("0X", 0) == 0 || text.rfind("0B", 0) == 0)
    return {text.substr(2), text[1] == 'X' ? 16 : 2};
  if (!text.empty() && (text[0] == '$' || text[0] == '%'))
    return {text.substr(1), text[0] == '$' ? 16 : 2};
  return {text, 10};
}

}  // namespace

bool Literal_Wider_Than_32_Bits(const std::string& text) {
  const auto [digits, base] = digits_of(text);
  return wider_than_32_bits(digits, base);
}

void Warn_If_Literal_Cut(CompileContext& ctx, const std::string& text) {
  const auto [digits, base] = digits_of(text);
  if (!wider_than_32_bits(digits, base)) return;
  auto& num = ctx.num;
  // The key holds the pass as well as the line, so the list of literals already warned about
  // starts afresh when either changes.
  const std::string line = std::to_string(ctx.drv.Compile_Pass) + ":" +
                           std::to_string(ctx.drv.Current_Line_Index);
  if (num.Cut_Warning_Line != line) {
    num.Cut_Warning_Line = line;
    num.Cut_Warning_Literals.clear();
  }
  auto& warned = num.Cut_Warning_Literals;
  if (std::find(warned.begin(), warned.end(), text) != warned.end()) return;
  warned.push_back(text);
  size_t i = skip_blanks(digits, 0);
  const bool negative = base == 10 && i < digits.size() && digits[i] == '-';
  if (base == 10 && i < digits.size() && (digits[i] == '-' || digits[i] == '+')) ++i;
  // Repeats the wrapping conversion to show the value that remains: "$1FFFFFFFF" is reported as
  // cut to 4294967295.
  uint32_t value = 0;
  for (; i < digits.size() && digit_value(digits[i], base) >= 0; ++i)
    value = value * uint32_t(base) + uint32_t(digit_value(digits[i], base));
  if (negative) value = 0u - value;
  Report_Warning(ctx, Warning_Kind::Text, "Value will be truncated to " + std::to_string(value) +
                             " in order to fit 32 bits");
}

uint32_t Parse_Hex_Digits(const std::string& text) {
  size_t i = skip_blanks(text, 0);
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    i += 2;
  // Each digit shifts the earlier ones up by four bits, so of more than eight digits the last
  // eight remain. No digits give 0.
  uint32_t value = 0;
  for (; i < text.size() && hex_value(text[i]) >= 0; ++i)
    value = (value << 4) | uint32_t(hex_value(text[i]));
  return value;
}

uint32_t Parse_Binary_Digits(CompileContext& ctx, const std::string& text) {
  uint32_t value = 0;
  const size_t length = text.size();
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '1') {
      // Digits beyond the 32nd from the right fall off the top.
      const size_t position = length - 1 - i;
      if (position < 32) value += uint32_t(1) << position;
    } else if (c != '0' && c != ' ') {
      Report_Error(ctx, Message::Not_Valid_Binary_Number);
      return 0;
    }
  }
  return value;
}

uint32_t Parse_Number(CompileContext& ctx, const std::string& text) {
  // A failed parse returns 0, just like a valid zero, so the error count tells them apart and a
  // rejected literal gets no warning about its width.
  const uint32_t errors = ctx.diag.Errors_Raised;
  uint32_t value;
  if (text.rfind("0X", 0) == 0)
    value = parse_hex(ctx, with_prefix_blanked(text, 2));
  else if (text.rfind("0B", 0) == 0)
    value = Parse_Binary_Digits(ctx, with_prefix_blanked(text, 2));
  else if (text.rfind("$", 0) == 0)
    value = parse_hex(ctx, with_prefix_blanked(text, 1));
  else if (text.rfind("%", 0) == 0)
    value = Parse_Binary_Digits(ctx, with_prefix_blanked(text, 1));
  else
    value = parse_decimal(ctx, text);
  if (ctx.diag.Errors_Raised == errors) Warn_If_Literal_Cut(ctx, text);

  auto& num = ctx.num;
  // Unsigned as written; a text with its own minus sign signed.
  num.Number_Text = !text.empty() && text[0] == '-' ? std::to_string(int32_t(value))
                                                     : std::to_string(value);
  // The shift is not masked here: 70000 gives 273, with 112 as the low byte.
  num.Number_High_Byte = value >> 8;
  num.Number_Low_Byte = value & 255u;
  num.Number_High_Text = std::to_string(num.Number_High_Byte);
  num.Number_Low_Text = std::to_string(num.Number_Low_Byte);
  return value;
}

double Float_Text_Value(const std::string& text) { return parse_decimal_float(text); }

double Float_Constant_Value(CompileContext& ctx, const std::string& text) {
  const double d = parse_decimal_float(text);
  bool out_of_range = false;
  // Encoded only for the range test; the bytes are discarded and the double is returned unchanged,
  // even after an error.
  Encode_Pic_Float(d, &out_of_range);
  if (out_of_range) Report_Error(ctx, Message::Floating_Point_Value_Out_Range, {text});
  return d;
}

int32_t Parse_Float_Constant(CompileContext& ctx, const std::string& text) {
  const double d = Float_Constant_Value(ctx, text);
  const Pic_Float_Format f = Encode_Pic_Float(d);
  ctx.num.Float_Const_Texts = {std::to_string(f.E), std::to_string(f.H), std::to_string(f.HH),
                               std::to_string(f.HHH)};
  const double cut = std::trunc(d);
  // Both limits are tested before the cast, because converting a double outside the int32_t range
  // is undefined.
  if (!(cut > double(INT32_MIN))) return INT32_MIN;
  if (cut >= double(INT32_MAX)) return INT32_MAX;
  return int32_t(cut);
}

bool Assembler_Number_Starts(CompileContext& ctx) {
  const char c = Peek_Nonblank_Char(ctx);
  // Must follow the peek, which is relied on to leave Line_Pos at the non-blank character.
  const char next = Char_At(ctx, ctx.scan.Line_Pos + 1);
  if (c == '.') return next >= '0' && next <= '9';
  if (next == '\'') return c == 'H' || c == 'D' || c == 'B' || c == 'O';
  return Is_Number_Start(c);
}

bool Assembler_Byte_Operator_Starts(CompileContext& ctx) {
  // Called for its effect on Line_Pos; the character it returns is not needed.
  Peek_Nonblank_Char(ctx);
  const uint32_t at = ctx.scan.Line_Pos;
  for (const std::string_view word : {"HIGH", "LOW", "UPPER"}) {
    const uint32_t n = uint32_t(word.size());
    // The character after the word is tested first, so a longer name such as HIGHER does not match
    // HIGH.
    bool match = !Is_Word_Char(Char_At(ctx, at + n));
    for (uint32_t i = 0; match && i < n; ++i) match = Char_At(ctx, at + i) == word[i];
    if (match) return true;
  }
  return false;
}

// Unlike Parse_Number, this reports nothing and leaves the Number_ results in ctx.num untouched.
uint32_t Decimal_Text_Value(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    v = v * 10 + uint32_t(text[i] - '0');
  return negative ? 0u - v : v;
}

}  // namespace kestra
