// Number literals: decimal, "$"/"0X" hexadecimal and "%"/"0B" binary integers,
// and decimal floating-point constants in the device's 32-bit float format.
#pragma once

#include "state/number_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;


// Four bytes of a FLOAT: exponent (base-2 exponent + 127, 0 for zero), H (sign
// in bit 7, fraction 2^-1..2^-7), HH (2^-8..2^-15), HHH (2^-16..2^-22, bit 0
// clear). The fraction is cut to 22 bits, not rounded.
struct Pic_Float_Format {
  uint8_t E = 0, H = 0, HH = 0, HHH = 0;
  bool operator==(const Pic_Float_Format&) const = default;
};

// Encodes a value after rounding it to single precision. Values below the
// smallest normal single become 0; out_of_range is set for values that do
// not fit a single (they encode as the largest magnitude of their sign).
Pic_Float_Format Encode_Pic_Float(double value, bool* out_of_range = nullptr);

// Integer literal in any notation; wraps modulo 2^32. Sets the Number_ results.
// Letters or digits that belong to no notation (12XYZ, 1E3, $1G) are
// reported and give 0.
uint32_t Parse_Number(CompileContext& ctx, const std::string& text);
// A number in one of the assembler's forms starts at the scanner's next
// non-blank character: a BASIC notation, ".42", or H'2A', D'42', B'101',
// O'52' (a letter and a quote, not a name).
bool Assembler_Number_Starts(CompileContext& ctx);
// The assembler's byte operator HIGH, LOW or UPPER starts at the scanner's
// next non-blank character, a word of its own: the operand after it is
// the assembler's expression ("LOW SR", "HIGH(T)").
bool Assembler_Byte_Operator_Starts(CompileContext& ctx);
// Value of a decimal text modulo 2^32: optional sign, digits up to the first
// other character (none gives 0).
uint32_t Decimal_Text_Value(const std::string& text);
// Warns, once per line, when an integer literal holds more than 32 bits.
void Warn_If_Literal_Cut(CompileContext& ctx, const std::string& text);
bool Literal_Wider_Than_32_Bits(const std::string& text);
uint32_t Parse_Hex_Digits(const std::string& text);
// Reports a character other than "0", "1" or a blank and gives 0.
uint32_t Parse_Binary_Digits(CompileContext& ctx, const std::string& text);
// A floating constant's value: decimal digits with a point and an optional
// exponent; a text of another notation (such as $1.5) reads as 0.
double Float_Text_Value(const std::string& text);
// Float_Text_Value, reporting a value beyond the float's range.
double Float_Constant_Value(CompileContext& ctx, const std::string& text);
// Float_Constant_Value, and sets Float_Const_Texts; returns the value cut toward zero to 32 bits
// (saturated beyond the 32-bit range).
int32_t Parse_Float_Constant(CompileContext& ctx, const std::string& text);

}  // namespace kestra
