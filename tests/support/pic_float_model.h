// A bit-exact model of the 32-bit float of the 14-bit library, written from
// the format alone: exponent byte E (biased by 127, 0 for zero), the sign in
// bit 7 of the H byte, 23 fraction bits below a hidden 1. Arithmetic is
// exact and then rounded once to nearest, ties to even; results below
// E = 1 are 0 (all bytes 0), above E = 255 the largest magnitude.
#pragma once

#include <cstdint>
#include <string>

namespace pic_float {

// A float as the four bytes of a FLOAT variable.
struct Bytes {
  uint8_t e = 0, h = 0, hh = 0, hhh = 0;
  friend bool operator==(const Bytes&, const Bytes&) = default;
};
std::string to_string(const Bytes& b);  // "E,H,HH,HHH (value)"

// Flags the routines leave in _FP_FLAGS bits 1 (overflow), 2 (underflow)
// and 3 (zero divisor).
enum Flag : uint8_t { None = 0, Overflow = 2, Underflow = 4, Zero_Divisor = 8 };

struct Result {
  Bytes value;
  uint8_t flags = None;
};

bool is_zero(const Bytes& b);
// The value, exact (every float fits a double).
double to_double(const Bytes& b);
// A double with at most 24 significant bits and in range, as its bytes.
Bytes from_double(double v);

Result add(const Bytes& a, const Bytes& b);
Result subtract(const Bytes& a, const Bytes& b);
Result multiply(const Bytes& a, const Bytes& b);
Result divide(const Bytes& a, const Bytes& b);
// A signed 32-bit integer, rounded.
Bytes from_int32(int32_t v);
// Cut toward zero; -2^31 and below 0x80000000, 2^31 .. 2^32-1 their
// unsigned bits, 2^32 and above 0xFFFFFFFF.
uint32_t to_int32_bits(const Bytes& b);

bool equal(const Bytes& a, const Bytes& b);
bool greater(const Bytes& a, const Bytes& b);
bool greater_equal(const Bytes& a, const Bytes& b);

}  // namespace pic_float
