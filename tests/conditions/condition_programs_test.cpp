// Conditions whose operands must be computed before the compare, run in
// gpsim: expressions at the kind of their widest operand (DWORD, FLOAT, a
// floating constant beside integers), constants with a fraction facing a
// BYTE or WORD (compared by value), in IF (jump when false), compound
// conditions and NOT (the value in W), WHILE and REPEAT loops; and the
// assignments of integer operands beside a floating constant, computed by
// value. Each condition is written beside its value as C++ computes it;
// the program stores 1 when the condition held and 2 when it did not.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {

struct Condition {
  const char* text;
  bool holds;
};

struct Expected_Value {
  const char* name;
  int bytes;
  uint64_t value;
};

struct Condition_Program {
  const char* name;
  std::vector<std::string> devices;
  const char* declarations;  // DIM lines and the operands' values
  std::vector<Condition> conditions;
  const char* tail;  // statements after the conditions (loops, assignments)
  std::vector<Expected_Value> values;
};

// Operands of the wide programs.
constexpr uint8_t kB = 3;
constexpr uint16_t kW = 500;
constexpr int32_t kD = 100000, kD2 = -5;
constexpr float kF = 0.75f;

// WHILE D * 2 < 300000: D = D * 2, from 1000.
uint32_t doublings() {
  uint32_t d = 1000, n = 0;
  while (uint64_t(d) * 2 < 300000) d *= 2, ++n;
  return n;
}
// REPEAT F = F + 0.25 UNTIL F * 2 >= 3.5, from 0.1.
uint32_t quarter_steps() {
  float f = 0.1f;
  uint32_t n = 0;
  do f += 0.25f, ++n;
  while (!(f * 2 >= 3.5f));
  return n;
}

const char* kWideDeclarations =
    "DIM B AS BYTE\nDIM W AS WORD\nDIM D AS DWORD\nDIM D2 AS DWORD\nDIM F AS FLOAT\n"
    "DIM LD AS DWORD\nDIM LF AS FLOAT\nDIM NDBL AS BYTE\nDIM NQTR AS BYTE\n"
    "DIM XB AS BYTE\nDIM XW AS WORD\nDIM XD AS DWORD\nDIM XS AS BYTE\n"
    "DIM BA[4] AS BYTE\nDIM WA[4] AS WORD\nDIM IX AS BYTE\nDIM FLG AS BYTE\nDIM FB AS FLG.1\n"
    "B = 3\nW = 500\nD = 100000\nD2 = -5\nF = 0.75\n";

const char* kWideTail =
    "LD = 1000\nNDBL = 0\nWHILE LD * 2 < 300000\nLD = LD * 2\nNDBL = NDBL + 1\nWEND\n"
    "LF = 0.1\nNQTR = 0\nREPEAT\nLF = LF + 0.25\nNQTR = NQTR + 1\nUNTIL LF * 2 >= 3.5\n"
    "XB = B + 2.5\nXW = W * 1.5\nXD = D / 2.5\nXS = B - 3.5\n"
    "IX = 2\nBA[1] = B + 2.5\nBA[IX] = B * 1.5\nWA[IX] = W * 1.5\nFLG = 0\nFB = B * 0.5\n";

// Fractional constants against BYTE and WORD operands; B = 3, W = 2.
constexpr uint8_t kFB = 3;
constexpr uint16_t kFW = 2;

const char* kFractionDeclarations =
    "DIM B AS BYTE\nDIM W AS WORD\nDIM KTRUE AS BYTE\nDIM KFALSE AS BYTE\nB = 3\nW = 2\n";

const char* kFractionTail =
    "KTRUE = 0\nREPEAT\nKTRUE = KTRUE + 1\nUNTIL B <> 3.5\n"
    "KFALSE = 0\nWHILE B = 3.5\nKFALSE = KFALSE + 1\nWEND\n";

std::vector<Condition_Program> programs() {
  const std::vector<Condition> wide = {
      {"W + 1 = 501", kW + 1 == 501},
      {"D + 1 > 70000", kD + 1 > 70000},
      {"D - 30001 < 70000", kD - 30001 < 70000},
      {"D * 2 = 200000", kD * 2 == 200000},
      {"70000 < D + 1", 70000 < kD + 1},
      {"D + 1 > W + 1", kD + 1 > kW + 1},
      {"(D + 1) > 70000", kD + 1 > 70000},
      {"D2 * 2 < -8", kD2 * 2 < -8},
      {"D > -2.5", kD > -2.5},
      {"D2 < -4.5", kD2 < -4.5},
      {"D2 >= -4.5", kD2 >= -4.5},
      {"D = 100000.0", kD == 100000.0},
      {"F * 2 > 1.25", kF * 2 > 1.25f},
      {"F * 2 > 1.5", kF * 2 > 1.5f},
      {"F * 2 >= 1.5", kF * 2 >= 1.5f},
      {"F + B > 3.5", kF + kB > 3.5f},
      {"B + 0.5 > 3.25", kB + 0.5f > 3.25f},
      {"B * 0.5 < 1.6", kB * 0.5f < 1.6f},
      {"W / 1000.0 > 0.4", kW / 1000.0f > 0.4f},
      {"5 / 2.0 > B", 5 / 2.0f > kB},
      {"B > 5 / 2.0", kB > 5 / 2.0f},
      {"D + 1 > 70000 AND F * 2 > 1.25", kD + 1 > 70000 && kF * 2 > 1.25f},
      {"D * 2 < 150000 OR F * 2 < 1.0", kD * 2 < 150000 || kF * 2 < 1.0f},
      {"NOT D + 1 > 70000", !(kD + 1 > 70000)},
  };
  const std::vector<Expected_Value> wide_values = {
      {"NDBL", 1, doublings()},
      {"NQTR", 1, quarter_steps()},
      {"XB", 1, uint8_t(kB + 2.5f)},
      {"XW", 2, uint16_t(kW * 1.5f)},
      {"XD", 4, uint32_t(kD / 2.5f)},
      {"XS", 1, uint8_t(int(kB - 3.5f))},
      {"BA#1", 1, uint8_t(kB + 2.5f)},
      {"BA#2", 1, uint8_t(kB * 1.5f)},
      {"WA#2", 2, uint16_t(kW * 1.5f)},
      {"FLG", 1, (uint32_t(kB * 0.5f) & 1) << 1},
  };
  const std::vector<Condition> fractions = {
      {"B >= 2.5", kFB >= 2.5},
      {"B > 3.5", kFB > 3.5},
      {"B > 2.5", kFB > 2.5},
      {"B <= 3.5", kFB <= 3.5},
      {"B <= 2.5", kFB <= 2.5},
      {"B < 3.5", kFB < 3.5},
      {"B < 2.5", kFB < 2.5},
      {"B = 3.5", kFB == 3.5},
      {"B <> 3.5", kFB != 3.5},
      {"2.5 < B", 2.5 < kFB},
      {"3.5 <= B", 3.5 <= kFB},
      {"W < 2.5", kFW < 2.5},
      {"W >= 2.5", kFW >= 2.5},
      {"W > 1.5", kFW > 1.5},
      {"W = 2.0", kFW == 2.0},
      {"B >= 3.0", kFB >= 3.0},
      {"W < 10000000000.5", kFW < 10000000000.5},
      {"W > 10000000000.5", kFW > 10000000000.5},
      {"B = 3.5 OR W = 2", kFB == 3.5 || kFW == 2},
      {"NOT B = 3.5", !(kFB == 3.5)},
      {"B <> 3.5 AND W > 2.5", kFB != 3.5 && kFW > 2.5},
  };
  return {
      {"wide", {"16F877A", "18F452"}, kWideDeclarations, wide, kWideTail, wide_values},
      {"fractions",
       {"16F877A", "18F452", "16F505", "12F509"},
       kFractionDeclarations,
       fractions,
       kFractionTail,
       {{"KTRUE", 1, 1}, {"KFALSE", 1, 0}}},
  };
}

std::string source(const Condition_Program& p, std::vector<sim::Expect>& expects) {
  std::ostringstream s;
  s << "DEVICE " << p.devices.front() << "\n" << p.declarations;
  for (size_t i = 0; i < p.conditions.size(); ++i) {
    const std::string t = "T" + std::to_string(i + 1);
    s << "DIM " << t << " AS BYTE\n";
    expects.push_back({t, 1, p.conditions[i].holds ? 1u : 2u});
  }
  for (size_t i = 0; i < p.conditions.size(); ++i) {
    const std::string t = "T" + std::to_string(i + 1);
    s << "IF " << p.conditions[i].text << " THEN\n" << t << " = 1\nELSE\n" << t << " = 2\nENDIF\n";
  }
  s << p.tail << "test_done:\nSTOP\n";
  for (const auto& v : p.values) expects.push_back({v.name, v.bytes, v.value});
  return s.str();
}

// Integer operands beside a floating constant need the floating-point
// routines, which the 12-bit core does not have: refused at the line.
struct Refusal {
  const char* name;
  const char* statement;
};

void PrintTo(const Condition_Program& p, std::ostream* os) { *os << p.name; }
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ConditionPrograms : public testing::TestWithParam<Condition_Program> {};

TEST_P(ConditionPrograms, ComputeWhatTheConditionsSay) {
  const Condition_Program& p = GetParam();
  sim::Plan plan;
  plan.devices = p.devices;
  plan.device = p.devices.front();
  plan.cycles = 400000;
  const std::string text = source(p, plan.expects);
  const sim::Outcome o = sim::run_text(text, p.name + std::string(".bas"), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, ConditionPrograms, testing::ValuesIn(programs()),
                         [](const auto& info) { return std::string(info.param.name); });

class FloatingConstantOn12Bit : public testing::TestWithParam<Refusal> {};

TEST_P(FloatingConstantOn12Bit, IsRefusedAtItsLine) {
  sim::Plan plan;
  plan.device = "16F505";
  plan.expect_fail = true;
  plan.expect_error = {"Line [4]", "FLOATS not supported with 12-bit core devices"};
  const std::string text = std::string("DEVICE 16F505\nDIM B AS BYTE\nDIM R AS BYTE\n") +
                           GetParam().statement + "\nSTOP\n";
  const sim::Outcome o = sim::run_text(text, "refused.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, FloatingConstantOn12Bit,
                         testing::Values(Refusal{"Assignment", "B = B + 2.5"},
                                         Refusal{"Condition", "IF B + 0.5 > 3 THEN R = 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
