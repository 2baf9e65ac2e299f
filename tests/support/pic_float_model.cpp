/*
 * Computes the float operations in 128-bit integers. Zero operands are dealt with first; the
 * others are unpacked into sign, 24-bit mantissa and exponent byte e, worth mantissa * 2^(e -
 * 150), where 150 is the bias 127 plus 23 fraction bits. Sums, products, quotients and converted
 * integers become one integer magnitude with a power of two, which round_pack rounds and checks
 * for range.
 */
#include "support/pic_float_model.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace pic_float {

namespace {

using u128 = unsigned __int128;

struct Unpacked {
  bool negative;
  uint32_t mantissa;  // with its leading 1: 2^23 .. 2^24 - 1
  int e;              // the exponent byte
};

// Wants a nonzero float: the leading 1 is set whatever the exponent byte, so a zero would come out
// as a mantissa of 2^23 or more.
Unpacked unpack(const Bytes& b) {
  return {(b.h & 0x80) != 0,
          0x800000u | uint32_t(b.h & 0x7F) << 16 | uint32_t(b.hh) << 8 | b.hhh, b.e};
}

int top_bit(u128 v) {
  int p = -1;
  while (v) {
    v >>= 1;
    ++p;
  }
  return p;
}

Result saturated(bool negative, uint8_t flags) {
  return {{255, uint8_t(negative ? 0xFF : 0x7F), 0xFF, 0xFF}, flags};
}

// magnitude * 2^exp2 (magnitude > 0), rounded to 24 bits, nearest even.
Result round_pack(bool negative, u128 magnitude, int exp2) {
  int p = top_bit(magnitude);
  const int shift = p - 23;
  u128 kept;
  if (shift > 0) {
    kept = magnitude >> shift;
    const u128 rest = magnitude & ((u128(1) << shift) - 1), half = u128(1) << (shift - 1);
    // A tie goes to the even neighbour: 2^24 + 1 leaves kept at 0x800000 with rest == half and
    // stays, 2^24 + 3 leaves 0x800001 and goes up to 0x800002.
    if (rest > half || (rest == half && (kept & 1))) ++kept;
    // 0xFFFFFF rounded up needs a 25th bit; halving it loses nothing and the exponent goes up by
    // one instead.
    if (kept == (u128(1) << 24)) {
      kept >>= 1;
      ++p;
    }
  } else {
    kept = magnitude << -shift;
  }
  const int biased = p + exp2 + 127;
  if (biased < 1) return {{}, Underflow};
  if (biased > 255) return saturated(negative, Overflow);
  const uint32_t m = uint32_t(kept);
  return {{uint8_t(biased), uint8_t((negative ? 0x80 : 0) | ((m >> 16) & 0x7F)),
           uint8_t(m >> 8), uint8_t(m)},
          None};
}

bool magnitude_less(const Unpacked& x, const Unpacked& y) {
  return x.e != y.e ? x.e < y.e : x.mantissa < y.mantissa;
}

}  // namespace

std::string to_string(const Bytes& b) {
  char text[80];
  std::snprintf(text, sizeof text, "%u,%u,%u,%u (%.9g)", b.e, b.h, b.hh, b.hhh, to_double(b));
  return text;
}

bool is_zero(const Bytes& b) { return b.e == 0; }

double to_double(const Bytes& b) {
  if (is_zero(b)) return 0.0;
  const Unpacked u = unpack(b);
  const double v = std::ldexp(double(u.mantissa), u.e - 150);
  return u.negative ? -v : v;
}

Bytes from_double(double v) {
  if (v == 0.0) return {};
  int e = 0;
  const double f = std::frexp(std::fabs(v), &e);  // 0.5 <= f < 1
  const double scaled = std::ldexp(f, 24);
  // Refuses a value with bits below the 24th, or with an exponent byte, e + 126, outside 1..255;
  // 1.0 has e = 1 and gives 127.
  if (scaled != std::floor(scaled) || e + 126 < 1 || e + 126 > 255)
    throw std::invalid_argument("not a float of the format");
  const Result r = round_pack(v < 0, u128(scaled), e - 24);
  return r.value;
}

Result add(const Bytes& a, const Bytes& b) {
  if (is_zero(b)) return {is_zero(a) ? Bytes{} : a, None};
  if (is_zero(a)) return {b, None};
  Unpacked big = unpack(a), small = unpack(b);
  if (magnitude_less(big, small)) std::swap(big, small);
  const int d = big.e - small.e;
  const bool subtract = big.negative != small.negative;
  u128 magnitude;
  int exp2;
  // A 24-bit mantissa shifted by up to 100 takes 124 bits, so the sum still fits and is exact.
  if (d <= 100) {
    magnitude = (u128(big.mantissa) << d);
    magnitude = subtract ? magnitude - small.mantissa : magnitude + small.mantissa;
    exp2 = small.e - 150;
  } else {
    // Far below: what is left of it rounds like any amount under one unit
    // of the 40 bits kept below the larger mantissa.
    magnitude = u128(big.mantissa) << 40;
    magnitude = subtract ? magnitude - 1 : magnitude + 1;
    exp2 = big.e - 150 - 40;
  }
  // Equal magnitudes of opposite sign; round_pack needs a magnitude above 0.
  if (magnitude == 0) return {};
  return round_pack(big.negative, magnitude, exp2);
}

Result subtract(const Bytes& a, const Bytes& b) {
  Bytes minus_b = b;
  minus_b.h ^= 0x80;
  return add(a, minus_b);
}

Result multiply(const Bytes& a, const Bytes& b) {
  if (is_zero(a) || is_zero(b)) return {};
  const Unpacked x = unpack(a), y = unpack(b);
  return round_pack(x.negative != y.negative, u128(x.mantissa) * y.mantissa,
                    (x.e - 150) + (y.e - 150));
}

Result divide(const Bytes& a, const Bytes& b) {
  if (is_zero(a)) return {};
  const Unpacked x = unpack(a);
  if (is_zero(b)) return saturated(x.negative != ((b.h & 0x80) != 0), Zero_Divisor);
  const Unpacked y = unpack(b);
  // The 64 extra bits give a quotient of at least 64 bits, far more than the 24 kept, so the
  // remainder's bit can only break a tie, never make one.
  const u128 dividend = u128(x.mantissa) << 64;
  const u128 q = dividend / y.mantissa, r = dividend % y.mantissa;
  // One more bit for what the remainder leaves: it rounds the same.
  return round_pack(x.negative != y.negative, (q << 1) | (r != 0 ? 1 : 0),
                    (x.e - 150) - (y.e - 150) - 65);
}

Bytes from_int32(int32_t v) {
  if (v == 0) return {};
  const bool negative = v < 0;
  // Widened before the negation, since 2^31 does not fit an int32_t.
  const uint64_t magnitude = negative ? uint64_t(-int64_t(v)) : uint64_t(v);
  return round_pack(negative, magnitude, 0).value;
}

uint32_t to_int32_bits(const Bytes& b) {
  if (is_zero(b) || b.e < 127) return 0;
  const Unpacked u = unpack(b);
  // Exponent byte 159 means 2^32 or more; below it the left shift is at most 8 and the magnitude
  // fits 32 bits.
  if (u.e >= 159) return u.negative ? 0x80000000u : 0xFFFFFFFFu;
  const int shift = u.e - 150;
  const uint64_t magnitude =
      shift >= 0 ? uint64_t(u.mantissa) << shift : uint64_t(u.mantissa) >> -shift;
  if (!u.negative) return uint32_t(magnitude);
  if (magnitude >= 0x80000000u) return 0x80000000u;
  // Two's complement by wrapping: -2.5 is cut to magnitude 2 and gives 0xFFFFFFFE.
  return uint32_t(-int64_t(magnitude));
}

bool equal(const Bytes& a, const Bytes& b) { return to_double(a) == to_double(b); }
bool greater(const Bytes& a, const Bytes& b) { return to_double(a) > to_double(b); }
bool greater_equal(const Bytes& a, const Bytes& b) { return to_double(a) >= to_double(b); }

}  // namespace pic_float
