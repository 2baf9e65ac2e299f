// Operator units run in gpsim against their models: one row per unit, with
// the devices it runs on and the cases of its own (member_program.h for
// what every row's cases cover). A new unit adds a row: the unit, a model
// written here from the operator's meaning, its devices.
#include <gtest/gtest.h>

#include <algorithm>

#include "operators/member_program.h"

namespace {

using namespace member_sim;
using namespace kestra::keys;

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
        {Device_18F452(), true, 4}}},
      {kSubtraction, kDifferences,
       {{Device_16F877A(), true, 4}, {Device_16F84(), false, 2}, {Device_16F505(), true, 12},
        {Device_18F452(), true, 4}}},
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
  const std::vector<Case> all =
      Unit_Cases(p.row->unit, p.on->device, p.on->full, p.row->named, p.row->extras);
  const size_t per = (all.size() + p.on->chunks - 1) / p.on->chunks;
  const size_t from = p.chunk * per, to = std::min(all.size(), from + per);
  const std::vector<Case> mine(all.begin() + long(from), all.begin() + long(to));
  for (const std::string& f : Run_Cases(p.on->device, mine)) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(All, MembersInGpsim, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) { return name_of(i.param); });

}  // namespace
