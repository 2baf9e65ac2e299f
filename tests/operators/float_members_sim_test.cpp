// The float operator members in BASIC programs run in gpsim: each kind of
// operand and destination, the swap forms, integer pairs, constants (also
// with a fraction) and folds, against the float model of the library. On
// the 16F877A the many variables spread over its banks; the 16F84 runs the
// same cases a few per program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/pic_float_model.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace pf = pic_float;

enum class K { BT, BI, WD, DW, FL, NM };

struct Operand {
  K kind;
  const char* value;  // decimal text
};

struct FloatCase {
  char op;  // + - * /
  Operand left, right;
  K dest;
  // Integer pairs: the integer operation's width (BT, WD or DW); the rest
  // go through the float routines.
  K integer_width = K::FL;
};

const std::vector<FloatCase>& Cases() {
  static const std::vector<FloatCase> list = {
      // Routine forms into a FLOAT, each operand kind on each side.
      {'+', {K::FL, "1.5"}, {K::FL, "2.25"}, K::FL},
      {'-', {K::FL, "1.5"}, {K::FL, "2.25"}, K::FL},
      {'*', {K::FL, "-1.5"}, {K::FL, "2.25"}, K::FL},
      {'/', {K::FL, "1"}, {K::FL, "3"}, K::FL},
      {'+', {K::BT, "200"}, {K::FL, "0.5"}, K::FL},
      {'+', {K::FL, "0.5"}, {K::BT, "200"}, K::FL},
      {'-', {K::FL, "0.5"}, {K::BT, "200"}, K::FL},
      {'-', {K::BT, "200"}, {K::FL, "0.5"}, K::FL},
      {'/', {K::WD, "50000"}, {K::FL, "8"}, K::FL},
      {'/', {K::FL, "8"}, {K::WD, "50000"}, K::FL},
      {'*', {K::DW, "4294967295"}, {K::FL, "3"}, K::FL},  // -1 * 3
      {'-', {K::FL, "3"}, {K::DW, "4294967291"}, K::FL},  // 3 - -5
      {'+', {K::BI, "1"}, {K::FL, "0.25"}, K::FL},
      {'-', {K::FL, "0.25"}, {K::BI, "1"}, K::FL},
      // Constants: loaded as floats, fractions kept.
      {'+', {K::BT, "7"}, {K::NM, "2.5"}, K::FL},
      {'-', {K::NM, "2.5"}, {K::BT, "7"}, K::FL},
      {'*', {K::NM, "0.125"}, {K::WD, "1000"}, K::FL},
      {'/', {K::DW, "100"}, {K::NM, "8"}, K::FL},
      {'-', {K::NM, "10"}, {K::FL, "0.75"}, K::FL},
      {'/', {K::FL, "0.75"}, {K::NM, "4"}, K::FL},
      {'+', {K::NM, "3"}, {K::BI, "1"}, K::FL},
      // Into integer destinations: cut toward zero, the low bytes kept.
      {'*', {K::FL, "150"}, {K::FL, "2"}, K::BT},             // 300: 44
      {'-', {K::FL, "0.5"}, {K::NM, "3"}, K::WD},             // -2.5: 65534
      {'+', {K::FL, "100000.5"}, {K::WD, "1"}, K::DW},
      {'/', {K::NM, "-7"}, {K::FL, "2"}, K::DW},             // -3.5: -3
      {'+', {K::BT, "3"}, {K::FL, "1.5"}, K::WD},
      {'*', {K::FL, "2147483648.0"}, {K::NM, "2"}, K::DW},      // 2^32: saturated
      // Integer pairs: the integer member, then the conversion.
      {'+', {K::BT, "200"}, {K::BT, "100"}, K::FL, K::WD},
      {'+', {K::WD, "65535"}, {K::WD, "1"}, K::FL, K::DW},
      {'+', {K::BT, "255"}, {K::WD, "65535"}, K::FL, K::DW},
      {'+', {K::BI, "1"}, {K::BI, "1"}, K::FL, K::BT},
      {'+', {K::DW, "4294967295"}, {K::BT, "2"}, K::FL, K::DW},
      {'-', {K::BT, "5"}, {K::BT, "7"}, K::FL, K::WD},          // 65534.0
      {'-', {K::WD, "5"}, {K::WD, "7"}, K::FL, K::WD},          // 65534.0
      {'-', {K::BT, "5"}, {K::WD, "7"}, K::FL, K::DW},          // -2.0
      {'-', {K::DW, "5"}, {K::DW, "7"}, K::FL, K::DW},          // -2.0
      {'-', {K::BI, "1"}, {K::BT, "3"}, K::FL, K::BT},          // 254.0
  };
  return list;
}

const char* type_name(K k) {
  switch (k) {
    case K::BT: return "BYTE";
    case K::BI: return "BIT";
    case K::WD: return "WORD";
    case K::DW: return "DWORD";
    default: return "FLOAT";
  }
}

pf::Bytes float_of(const Operand& o) {
  if (o.kind == K::FL || o.kind == K::NM) {
    const float f = std::strtof(o.value, nullptr);
    return pf::from_double(double(f));
  }
  const uint32_t v = uint32_t(std::strtoul(o.value, nullptr, 10));
  return pf::from_int32(int32_t(v));
}

uint32_t packed(const pf::Bytes& b) {
  return b.e | uint32_t(b.h) << 8 | uint32_t(b.hh) << 16 | uint32_t(b.hhh) << 24;
}

// What the destination holds, by the model.
uint32_t Expected_Value(const FloatCase& c) {
  pf::Bytes result;
  if (c.integer_width != K::FL) {
    const uint32_t l = uint32_t(std::strtoul(c.left.value, nullptr, 10));
    const uint32_t r = uint32_t(std::strtoul(c.right.value, nullptr, 10));
    uint32_t v = c.op == '+' ? l + r : l - r;
    if (c.integer_width == K::BT) v &= 0xFF;
    if (c.integer_width == K::WD) v &= 0xFFFF;
    result = pf::from_int32(int32_t(v));
  } else if (c.left.kind == K::NM && c.right.kind == K::NM) {
    const float l = std::strtof(c.left.value, nullptr), r = std::strtof(c.right.value, nullptr);
    const float v = c.op == '*' ? l * r : c.op == '/' ? l / (r == 0 ? 1 : r) : c.op == '+' ? l + r : l - r;
    result = pf::from_double(double(v));
  } else {
    const pf::Bytes a = float_of(c.left), b = float_of(c.right);
    switch (c.op) {
      case '+': result = pf::add(a, b).value; break;
      case '-': result = pf::subtract(a, b).value; break;
      case '*': result = pf::multiply(a, b).value; break;
      default: result = pf::divide(a, b).value; break;
    }
  }
  if (c.dest == K::FL) return packed(result);
  const uint32_t i = pf::to_int32_bits(result);
  switch (c.dest) {
    case K::BT: return i & 0xFF;
    case K::WD: return i & 0xFFFF;
    default: return i;
  }
}

int width_of(K k) {
  switch (k) {
    case K::BT: return 1;
    case K::WD: return 2;
    default: return 4;
  }
}

// The cases [from, to) in one program.
sim::Outcome run_cases(const std::string& device, size_t from, size_t to) {
  std::string decl, code;
  sim::Plan plan;
  plan.device = device;
  plan.cycles = 400000;
  auto operand = [&](const Operand& o, const std::string& name) {
    if (o.kind == K::NM) return std::string(o.value);
    decl += "DIM " + name + " AS " + type_name(o.kind) + "\n";
    code += name + " = " + o.value + "\n";
    return name;
  };
  for (size_t i = from; i < to; ++i) {
    const FloatCase& c = Cases()[i];
    const std::string n = std::to_string(i);
    const std::string l = operand(c.left, "L" + n), r = operand(c.right, "R" + n);
    decl += "DIM D" + n + " AS " + type_name(c.dest) + "\n";
    code += "D" + n + " = " + l + " " + c.op + " " + r + "\n";
    plan.expects.push_back({"D" + n, width_of(c.dest), Expected_Value(c)});
  }
  const std::string source = "DEVICE " + device + "\n" + decl + code + "STOP\n";
  return sim::run_text(source, "floats.bas", plan);
}

class FloatMembers : public ::testing::TestWithParam<const char*> {};

TEST_P(FloatMembers, MatchTheModel) {
  const std::string device = GetParam();
  const size_t per = device == "16F84" ? 3 : Cases().size();
  for (size_t from = 0; from < Cases().size(); from += per) {
    const sim::Outcome out = run_cases(device, from, std::min(Cases().size(), from + per));
    EXPECT_TRUE(out.passed) << out.report;
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FloatMembers, ::testing::Values("16F877A", "16F84"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
