// Operator units run in gpsim against their models: one row per unit, with
// the devices it runs on and the cases of its own (member_program.h for
// what every row's cases cover). A new unit adds a row: the unit, a model
// written here from the operator's meaning, its devices.
#include <gtest/gtest.h>

#include <algorithm>

#include "operators/member_program.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace member_sim;
using namespace kestra::keys;
using kestra::Tag;

// "+": the 32-bit sum; NEXT reads the carry out of bit 31, IJZ and IJNZ
// the zero flag of a byte stepped by 1.
Expected sum(const Case& c, uint32_t l, uint32_t r) {
  Expected e{l + r};
  if (Next_Step(c)) e.carry = int((uint64_t(l) + r) >> 32);
  if (Byte_Step_By_One(c)) e.zero = int(((l + r) & 255) == 0);
  return e;
}

// "-": the 32-bit difference; after a NEXT step the carry means no borrow.
Expected difference(const Case& c, uint32_t l, uint32_t r) {
  Expected e{l - r};
  if (Next_Step(c)) e.carry = int(l >= r);
  if (Byte_Step_By_One(c)) e.zero = int(((l - r) & 255) == 0);
  return e;
}

// "*": the low 32 bits of the product.
Expected product(const Case&, uint32_t l, uint32_t r) { return {l * r}; }

// "**" and "*/": bits 16 to 31 and 8 to 23 of the product of two 16-bit
// operands; two constants fold with all their 32 bits.
uint32_t product_of_16(const Case& c, uint32_t l, uint32_t r) {
  if (c.key.left == kestra::Tag::NM && c.key.right == kestra::Tag::NM) return l * r;
  return (l & 0xFFFF) * (r & 0xFFFF);
}
Expected high_word(const Case& c, uint32_t l, uint32_t r) { return {product_of_16(c, l, r) >> 16}; }
Expected middle_word(const Case& c, uint32_t l, uint32_t r) {
  return {product_of_16(c, l, r) >> 8};
}

// "/" and "//": unsigned; at run time a divisor of 0 gives a quotient of
// all ones and leaves the dividend as the remainder.
Expected quotient(const Case&, uint32_t l, uint32_t r) { return {r ? l / r : 0xFFFFFFFFu}; }
Expected remainder(const Case&, uint32_t l, uint32_t r) { return {r ? l % r : l}; }

const TestedUnit kAddition{"Add", kestra::Integer_addition, sum};
const TestedUnit kSubtraction{"Sub", kestra::Integer_subtraction, difference};
const TestedUnit kMultiply{"Mul", kestra::Integer_multiply, product, true};
const TestedUnit kMulHigh{"MulHigh", kestra::Integer_mulhigh, high_word, true};
const TestedUnit kMulMiddle{"MulMiddle", kestra::Integer_mulmiddle, middle_word, true};
const TestedUnit kDivide{"Div", kestra::Integer_divide, quotient, true};
const TestedUnit kModulus{"Mod", kestra::Integer_modulus, remainder, true};

// Named results, the sequences that once lost them, and the flags the
// statements read.
const NamedCase kSums[] = {
    // Sums into a DWORD keep all their bits.
    {WDNMDW, "65535", "1"}, {WDWDDW, "40000", "40000"}, {BTWDDW, "1", "65535"},
    {NMWDDW, "255", "65535"}, {BTNMDW, "200", "65500"}, {BTNMDW, "200", "100"},
    {WDNMDW, "65535", "256"}, {NMBTDW, "65536", "255"}, {WDNMDW, "65535", "0"},
    // BIT carries.
    {NMBIWD, "255", "1"}, {NMBIWD, "65535", "1"}, {BIBIBI, "1", "0"},
    // NEXT: the carry after the in-place DWORD steps.
    {DWNMDW, "4294967295", "1", InPlace::Left}, {DWBTDW, "4294967295", "1", InPlace::Left},
    {DWWDDW, "4294967040", "256", InPlace::Left},
    {DWDWDW, "16777215", "4278190081", InPlace::Left},
    // IJZ: the zero flag after a byte stepped by 1.
    {BTNMBT, "255", "1", InPlace::Left},
};

const NamedCase kDifferences[] = {
    // BIT borrows.
    {BTBIWD, "5", "0"}, {WDBIWD, "256", "0"}, {WDBIWD, "256", "0", InPlace::Left},
    {BIBTWD, "1", "0"}, {BIWDWD, "1", "256"}, {BINMWD, "1", "256"}, {WDNMDW, "300", "0"},
    // Differences into a DWORD are signed 32-bit values.
    {BTBTDW, "3", "5"}, {WDWDDW, "3", "5"}, {NMWDDW, "3", "40000"}, {BTWDDW, "0", "65535"},
    // NEXT: the carry (no borrow) after the in-place DWORD steps.
    {DWNMDW, "0", "1", InPlace::Left}, {DWNMDW, "65535", "65536", InPlace::Left},
    {DWBTDW, "255", "255", InPlace::Left}, {DWWDDW, "65535", "65535", InPlace::Left},
    {DWDWDW, "0", "4278190081", InPlace::Left},
    {DWDWDW, "4278190081", "4278190081", InPlace::Left},
    {BTDWDW, "5", "65536", InPlace::Right},
    // DJZ: the zero flag after a byte stepped by 1.
    {BTNMBT, "1", "1", InPlace::Left},
};

// "&", "|", "^": bit by bit on the 32-bit values.
Expected conjunction(const Case&, uint32_t l, uint32_t r) { return {l & r}; }
Expected disjunction(const Case&, uint32_t l, uint32_t r) { return {l | r}; }
Expected exclusion(const Case&, uint32_t l, uint32_t r) { return {l ^ r}; }

// "<<" and ">>": the value at its own width (a constant's 32 bits) moved
// by the whole count, zeros entering.
Expected left_shift(const Case&, uint32_t v, uint32_t n) { return {n >= 32 ? 0 : v << n}; }
Expected right_shift(const Case&, uint32_t v, uint32_t n) { return {n >= 32 ? 0 : v >> n}; }

std::vector<std::string> shift_counts(Tag t) {
  switch (t) {
    case Tag::NM:
      return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
              "12", "13", "14", "15", "16", "17", "24", "31", "32", "33", "255"};
    case Tag::BT: return {"0", "1", "7", "8", "15", "16", "31", "32", "255"};
    case Tag::WD: return {"0", "1", "8", "16", "31", "32", "256", "65535"};
    case Tag::DW: return {"0", "1", "8", "16", "31", "32", "256", "65536", "4294967295"};
    default: return {};
  }
}

// MAX and MIN compare 16-bit values: a constant or a DWORD gives its low
// WORD; MAX of two constants folds on all 32 bits.
uint32_t low_word(Tag t, uint32_t v) { return t == Tag::NM || t == Tag::DW ? v & 0xFFFF : v; }
Expected larger(const Case& c, uint32_t l, uint32_t r) {
  if (c.key.left == Tag::NM && c.key.right == Tag::NM) return {std::max(l, r)};
  return {std::max(low_word(c.key.left, l), low_word(c.key.right, r))};
}
Expected smaller(const Case& c, uint32_t l, uint32_t r) {
  return {std::min(low_word(c.key.left, l), low_word(c.key.right, r))};
}

// REV: the n low bits of x in reverse order, kept to the routine's width;
// the count is a byte. Past the width zeros enter.
uint32_t reversed(uint32_t x, uint32_t n, int width) {
  uint64_t r = 0;
  for (uint32_t i = 0; i < n; ++i)
    r = ((r << 1) | (i < uint32_t(width) ? (x >> i) & 1 : 0)) & 0xFFFFFFFFu;
  return width == 16 ? uint32_t(r & 0xFFFF) : uint32_t(r);
}
// The 32-bit reversal serves a DWORD operand, but where the destination
// is narrower than the DWORD value's low WORD reversal needs, or the DWORD
// is only the count.
bool reverses_32_bits(const Operation_Key& k) {
  if (k.left == Tag::DW) return !(k.right == Tag::BT && k.result != Tag::WR && k.result != Tag::DW);
  if (k.right != Tag::DW) return false;
  if (k.left == Tag::BT) return k.result == Tag::DW;
  if (k.left == Tag::BI) return false;
  return k.result == Tag::WR || k.result == Tag::DW;
}
Expected reversal(const Case& c, uint32_t x, uint32_t n) {
  const bool wide = reverses_32_bits(c.key);
  return {reversed(wide ? x : x & 0xFFFF, n & 255, wide ? 32 : 16)};
}

std::vector<std::string> reverse_counts(Tag t) {
  switch (t) {
    case Tag::NM:
    case Tag::BT: return {"0", "1", "3", "8", "15", "16", "17", "31", "32", "40"};
    case Tag::WD: return {"0", "5", "16", "256", "272"};
    case Tag::DW: return {"0", "1", "16", "32", "65537"};
    default: return {};
  }
}

// DIG: decimal digit n of the value's low WORD, 0 beyond its digits.
Expected digit(const Case&, uint32_t x, uint32_t n) {
  uint32_t v = x & 0xFFFF;
  for (n &= 255; n > 0 && v > 0; --n) v /= 10;
  return {v % 10};
}

std::vector<std::string> digit_numbers(Tag t) {
  switch (t) {
    case Tag::NM:
    case Tag::BT: return {"0", "1", "2", "3", "4", "5", "6"};
    case Tag::WD: return {"0", "1", "4", "256", "261"};
    case Tag::DW: return {"0", "2", "65536"};
    default: return {};
  }
}

// Into a FLOAT: the integer member's result as a WORD or a DWORD, through
// the harness's stand-in conversion. The DWORD form serves two constants
// and a DWORD operand, but for a BYTE beside a DWORD count or partner of
// the units whose result it keeps to a WORD.
template <Model integer, bool byte_dword_as_word>
Expected into_float(const Case& c, uint32_t l, uint32_t r) {
  const Operation_Key& k = c.key;
  const bool dword = (k.left == Tag::NM && k.right == Tag::NM) ||
                     ((k.left == Tag::DW || k.right == Tag::DW) &&
                      !(byte_dword_as_word && k.left == Tag::BT && k.right == Tag::DW));
  Case inner = c;
  inner.key.result = dword ? Tag::DW : Tag::WD;
  const uint32_t v = integer(inner, l, r).value;
  return {Float_Stand_In(dword ? v : v & 0xFFFF, dword)};
}

const TestedUnit kAnd{"And", kestra::Integer_and, conjunction};
const TestedUnit kOr{"Or", kestra::Integer_or, disjunction};
const TestedUnit kXor{"Xor", kestra::Integer_xor, exclusion};
const TestedUnit kShiftLeft{"ShiftLeft", kestra::Integer_shiftleft, left_shift, true, shift_counts};
const TestedUnit kShiftRight{"ShiftRight", kestra::Integer_shiftright, right_shift, true,
                             shift_counts};
const TestedUnit kMax{"Max", kestra::Integer_maximum, larger, true};
const TestedUnit kMin{"Min", kestra::Integer_minimum, smaller, true};
const TestedUnit kReverse{"Rev", kestra::Integer_reversebits, reversal, true, reverse_counts};
const TestedUnit kDig{"Dig", kestra::Integer_dig, digit, true, digit_numbers};
const TestedUnit kFloatAnd{"FloatAnd", kestra::Float_and, into_float<conjunction, false>, true,
                           nullptr, Float_Result_Keys};
const TestedUnit kFloatOr{"FloatOr", kestra::Float_or, into_float<disjunction, false>, true,
                          nullptr, Float_Result_Keys};
const TestedUnit kFloatXor{"FloatXor", kestra::Float_xor, into_float<exclusion, false>, true,
                           nullptr, Float_Result_Keys};
const TestedUnit kFloatShiftLeft{"FloatShiftLeft", kestra::Float_shiftleft,
                                 into_float<left_shift, true>, true, shift_counts,
                                 Float_Result_Keys};
const TestedUnit kFloatShiftRight{"FloatShiftRight", kestra::Float_shiftright,
                                  into_float<right_shift, true>, true, shift_counts,
                                  Float_Result_Keys};
const TestedUnit kFloatMax{"FloatMax", kestra::Float_max, into_float<larger, true>, true, nullptr,
                           Float_Result_Keys};
const TestedUnit kFloatMin{"FloatMin", kestra::Float_min, into_float<smaller, true>, true, nullptr,
                           Float_Result_Keys};
const TestedUnit kFloatReverse{"FloatRev", kestra::Float_reverse, into_float<reversal, true>, true,
                               reverse_counts, Float_Result_Keys};
const TestedUnit kFloatDig{"FloatDig", kestra::Float_dig, into_float<digit, false>, true,
                           digit_numbers, Float_Result_Keys};

// Results that once went wrong.
const NamedCase kConjunctions[] = {
    {NMDWDW, "256", "4294967295", InPlace::Right}, {NMDWDW, "65536", "4294967295"},
};
const NamedCase kDisjunctions[] = {
    // A constant keeps its upper bytes in a DWORD.
    {NMWDDW, "65536", "1"}, {BTNMDW, "1", "16777216"}, {NMBIDW, "-2", "1"},
};
const NamedCase kExclusions[] = {
    {NMWDDW, "16777216", "65535"}, {BINMDW, "1", "-1"}, {BTDWDW, "5", "4294967295", InPlace::Right},
};
const NamedCase kLeftShifts[] = {
    // Into a DWORD every bit stays; a BYTE into a WORD keeps 16 bits.
    {BTNMDW, "255", "8"}, {BTBTDW, "255", "8"}, {BTBTDW, "200", "1"}, {NMBTDW, "40000", "4"},
    {BTNMWD, "255", "4"}, {WDBTDW, "65535", "8"}, {WDNMDW, "40000", "12"},
    // A count of 0 is a plain move; a BIT destination takes bit 0.
    {BTNMBT, "200", "0"}, {BTBTBI, "1", "0"}, {WDNMBI, "1", "0"},
};
const NamedCase kRightShifts[] = {
    // Logical, in place or not, folded or not.
    {DWNMDW, "4294967295", "1", InPlace::Left}, {DWNMDW, "2147483648", "8", InPlace::Left},
    {DWNMDW, "2147483648", "16", InPlace::Left}, {DWDWDW, "2147483648", "1", InPlace::Left},
    {NMBTDW, "40000", "1"}, {NMNMDW, "-1", "4"},
    // The full width shifted, then cut to the destination.
    {WDBTBT, "65535", "8"}, {DWBTWD, "4294967295", "8"}, {DWNMBT, "305419896", "12"},
    {DWNMWD, "305419896", "8"}, {DWNMBI, "2147483648", "31"}, {NMBTWD, "70000", "1"},
};
const NamedCase kMaxima[] = {{BTNMDW, "5", "300"}, {BTBTDW, "5", "200"}, {BIBIDW, "1", "0"}};
const NamedCase kMinima[] = {{BTNMDW, "255", "300"}, {NMNMDW, "70000", "300"}};
const NamedCase kReversals[] = {{BTNMDW, "1", "16"}, {BTBTDW, "3", "10"}, {WDNMWD, "4660", "20"}};

// A BYTE times a constant above 256 into a BYTE keeps the low byte of the
// product; the multiplier's sequences, in place and not.
const NamedCase kProducts[] = {
    {BTNMBT, "3", "257"}, {BTNMBT, "5", "300"}, {NMBTBT, "600", "7"}, {WDNMBT, "1000", "257"},
    {BTNMBT, "200", "7", InPlace::Left}, {BTNMBT, "200", "259", InPlace::Left},
    {BTNMWD, "200", "600"}, {BTNMWD, "200", "300"}, {BTNMWD, "255", "65791"},
    {WDNMWD, "40000", "300", InPlace::Left}, {WDNMWD, "1234", "3", InPlace::Left},
    {WDNMWD, "1234", "2048", InPlace::Left}, {WDNMWD, "1234", "2048"},
    {WDNMWD, "65535", "65535", InPlace::Left}, {BTWDWD, "200", "40000", InPlace::Right},
    {BIBIBI, "1", "1"}, {BIDWBT, "1", "70000"}, {DWBTWD, "4294967295", "255"},
};

// 16-bit operands, and the folds.
const NamedCase kHighWords[] = {
    {WDWDWD, "65535", "65535"}, {NMNMWD, "65535", "65535"}, {NMWDWD, "70000", "65535"},
};
const NamedCase kMiddleWords[] = {
    {NMNMWD, "1000", "1000"}, {NMBIWR, "300", "1"}, {NMBIBI, "256", "1"}, {NMBIBI, "255", "1"},
    {WDBIWD, "65535", "1"},
};

// A DWORD divisor keeps all its bytes; a constant keeps all its bits; a
// divisor of 0 at run time.
const NamedCase kQuotients[] = {
    {BTDWBT, "200", "65536"}, {BTDWBT, "200", "65537"}, {WDDWWD, "65535", "65537"},
    {NMDWWR, "70000", "65536"}, {BTNMBT, "200", "65538"}, {WDNMWD, "65535", "65537"},
    {NMBTWD, "70000", "7"}, {NMWDWD, "100000", "3"}, {BINMBT, "1", "65537"},
    {BTBTBT, "200", "0"}, {WDWDWD, "1000", "0"}, {DWDWDW, "5", "0"}, {BTBIDW, "9", "0"},
    {WDNMBT, "65535", "8"}, {WDNMWD, "65535", "128", InPlace::Left},
};
const NamedCase kRemainders[] = {
    {BTDWBT, "100", "65537"}, {WDNMWD, "1000", "70000"}, {WDNMWD, "1000", "70000", InPlace::Left},
    {BTNMBT, "200", "65538"}, {NMWDWD, "100000", "7"}, {WDNMWR, "1000", "70000"},
    {BTBTBT, "200", "0"}, {WDBIWR, "1000", "0"}, {DWDWDW, "5", "0"}, {BTNMWR, "77", "65536"},
};

// A device a unit runs on: the full set of values, or a few per key; the
// number of tests its cases are split into (the 12-bit programs are small).
struct OnDevice {
  const Device& device;
  bool full;
  size_t chunks;
};

struct UnitRow {
  const TestedUnit& unit;
  std::span<const NamedCase> named;
  std::vector<OnDevice> devices;
  Extras extras = {};
};

const std::vector<UnitRow>& rows() {
  static const std::vector<UnitRow> table{
      {kAddition, kSums,
       {{Device_16F877A(), true, 4}, {Device_16F84(), false, 2}, {Device_16F505(), true, 10},
        {Device_18F452(), true, 4}},
       {.parts = true}},
      {kSubtraction, kDifferences,
       {{Device_16F877A(), true, 4}, {Device_16F84(), false, 2}, {Device_16F505(), true, 12},
        {Device_18F452(), true, 4}},
       {.parts = true}},
      {kAnd, kConjunctions,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_16F505(), true, 8},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kOr, kDisjunctions,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_16F505(), true, 8},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kXor, kExclusions,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_16F505(), true, 8},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kShiftLeft, kLeftShifts,
       {{Device_16F877A(), true, 8}, {Device_16F84(), false, 2}, {Device_16F505(), true, 8},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kShiftRight, kRightShifts,
       {{Device_16F877A(), true, 8}, {Device_16F84(), false, 2}, {Device_16F505(), true, 8},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kMax, kMaxima,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_18F452(), true, 3}},
       {.parts = true}},
      {kMin, kMinima,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_18F452(), true, 3}},
       {.parts = true}},
      {kReverse, kReversals,
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_16F505(), true, 4},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kDig, {},
       {{Device_16F877A(), true, 3}, {Device_16F84(), false, 1}, {Device_16F505(), true, 4},
        {Device_18F452(), true, 3}},
       {.parts = true}},
      {kFloatAnd, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatOr, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatXor, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatShiftLeft, {}, {{Device_16F877A(), true, 2}, {Device_16F84(), false, 1}}},
      {kFloatShiftRight, {}, {{Device_16F877A(), true, 2}, {Device_16F84(), false, 1}}},
      {kFloatMax, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatMin, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatReverse, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kFloatDig, {}, {{Device_16F877A(), true, 1}, {Device_16F84(), false, 1}}},
      {kMultiply, kProducts,
       {{Device_16F877A(), true, 6}, {Device_16F84(), true, 6}, {Device_16F505(), true, 6},
        {Device_18F452(), true, 4}},
       {.random = 4, .parts = true}},
      {kMulHigh, kHighWords,
       {{Device_16F877A(), true, 2}, {Device_16F84(), true, 2}, {Device_16F505(), true, 1},
        {Device_18F452(), true, 1}},
       {.random = 4, .parts = true}},
      {kMulMiddle, kMiddleWords,
       {{Device_16F877A(), true, 2}, {Device_16F84(), true, 2}, {Device_16F505(), true, 1},
        {Device_18F452(), true, 1}},
       {.random = 4, .parts = true}},
      {kDivide, kQuotients,
       {{Device_16F877A(), true, 6}, {Device_16F84(), true, 6}, {Device_16F505(), true, 4},
        {Device_18F452(), true, 2}},
       {.random = 4, .parts = true}},
      {kModulus, kRemainders,
       {{Device_16F877A(), true, 6}, {Device_16F84(), true, 6}, {Device_16F505(), true, 4},
        {Device_18F452(), true, 2}},
       {.random = 4, .parts = true}},
  };
  return table;
}

struct Param {
  const UnitRow* row;
  const OnDevice* on;
  size_t chunk;
};

std::string name_of(const Param& p) {
  return std::string(p.row->unit.name) + "_" + p.on->device.name + "_" + std::to_string(p.chunk);
}

// Shown in test listings instead of the parameter's raw bytes.
void PrintTo(const Param& p, std::ostream* os) { *os << name_of(p); }

std::vector<Param> params() {
  std::vector<Param> out;
  for (const UnitRow& row : rows())
    for (const OnDevice& on : row.devices)
      for (size_t c = 0; c < on.chunks; ++c) out.push_back({&row, &on, c});
  return out;
}

class MembersInGpsim : public ::testing::TestWithParam<Param> {};

TEST_P(MembersInGpsim, MatchTheModel) {
  const Param& p = GetParam();
  std::vector<Case> all =
      Unit_Cases(p.row->unit, p.on->device, p.on->full, p.row->named, p.row->extras);
  const size_t per = (all.size() + p.on->chunks - 1) / p.on->chunks;
  const size_t from = p.chunk * per, to = std::min(all.size(), from + per);
  const std::vector<Case> mine(all.begin() + long(from), all.begin() + long(to));
  for (const std::string& f : Run_Cases(p.on->device, mine)) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(All, MembersInGpsim, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) { return name_of(i.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// The 12- and 16-bit cores: every member of the units that call routines,
// assembled by gpasm with each routine a bare return (the 16-bit members
// also run in gpsim above, with the library's routines).
const TestedUnit* const kAssembledUnits[] = {
    &kShiftLeft, &kShiftRight, &kMax,      &kMin,      &kReverse,       &kDig,
    &kFloatAnd,  &kFloatOr,    &kFloatXor, &kFloatMax, &kFloatShiftLeft, &kFloatDig};

class MembersAssemble : public ::testing::TestWithParam<const TestedUnit*> {};

TEST_P(MembersAssemble, OnTheTwelveAndSixteenBitCores) {
  for (const Device* d : {&Device_16F505(), &Device_18F452()})
    for (const std::string& f : Assemble_Cases(*d, Unit_Cases(*GetParam(), *d, false, {})))
      ADD_FAILURE() << d->name << ": " << f;
}

INSTANTIATE_TEST_SUITE_P(All, MembersAssemble, ::testing::ValuesIn(kAssembledUnits),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
