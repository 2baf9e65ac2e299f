// Conditions whose operands must be computed before the compare, run in
// gpsim: expressions at the kind of their widest operand (DWORD, FLOAT, a
// floating constant beside integers), constants with a fraction facing a
// BYTE or WORD (compared by value), in IF (jump when false), compound
// conditions and NOT (the value in W), WHILE and REPEAT loops; and the
// assignments of integer operands beside a floating constant, computed by
// value, also in three-operand expressions (the partial result in FLOAT).
// Each condition is written beside its value as C++ computes it;
// the program stores 1 when the condition held and 2 when it did not.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// One IF to try. The text is pasted unchanged between IF and THEN, while holds is the same
// comparison computed by the C++ compiler. Nothing ties the two together, so a change to one must
// be made to the other.
struct Condition {
  const char* text;
  bool holds;
};

// A variable to check at the end: its name, its width in bytes and its unsigned value. An array
// element is written BA#1, and a negative result has to be given as the bits that fit the width.
struct Expected_Value {
  const char* name;
  int bytes;
  uint64_t value;
};

struct Condition_Program {
  const char* name;
  // The first device goes into the DEVICE line and becomes the plan's device; the whole list is
  // handed to the plan as well.
  std::vector<std::string> devices;
  const char* declarations;  // DIM lines and the operands' values
  std::vector<Condition> conditions;
  const char* tail;  // statements after the conditions (loops, assignments)
  std::vector<Expected_Value> values;
};

// Operands of the wide programs.
constexpr uint8_t kB = 3;
constexpr uint16_t kW = 500;
// kD2 is negative although its variable is a DWORD, so the rows using it need a signed compare:
// -10 < -8 holds, but the same bits read as unsigned would not.
constexpr int32_t kD = 100000, kD2 = -5;
// 0.75 is exact in binary, so F * 2 is exactly 1.5 and the rows for > 1.5 and >= 1.5 must give
// opposite results.
constexpr float kF = 0.75f;

// WHILE D * 2 < 300000: D = D * 2, from 1000.
uint32_t doublings() {
  // After eight doublings d is 256000, whose double 512000 ends the loop, so the result is 8. The
  // last products lie well above 65535, so a compare on the low word alone would miscount.
  uint32_t d = 1000, n = 0;
  while (uint64_t(d) * 2 < 300000) d *= 2, ++n;
  return n;
}
// REPEAT F = F + 0.25 UNTIL F * 2 >= 3.5, from 0.1.
uint32_t quarter_steps() {
  // The body runs before the test, as in REPEAT. Six steps give about 1.6, doubled 3.2; the
  // seventh gives about 1.85, doubled 3.7, so the result is 7. Neither value is near 3.5, so small
  // rounding differences cannot change the count.
  float f = 0.1f;
  uint32_t n = 0;
  do f += 0.25f, ++n;
  while (!(f * 2 >= 3.5f));
  return n;
}

// The assignments at the end must match kB, kW, kD, kD2 and kF, from which the expected results
// are computed. FB is bit 1 of FLG, so a bit assignment can be checked through the whole byte.
const char* kWideDeclarations =
    "DIM B AS BYTE\nDIM W AS WORD\nDIM D AS DWORD\nDIM D2 AS DWORD\nDIM F AS FLOAT\n"
    "DIM LD AS DWORD\nDIM LF AS FLOAT\nDIM NDBL AS BYTE\nDIM NQTR AS BYTE\n"
    "DIM XB AS BYTE\nDIM XW AS WORD\nDIM XD AS DWORD\nDIM XS AS BYTE\n"
    "DIM BA[4] AS BYTE\nDIM WA[4] AS WORD\nDIM IX AS BYTE\nDIM FLG AS BYTE\nDIM FB AS FLG.1\n"
    "B = 3\nW = 500\nD = 100000\nD2 = -5\nF = 0.75\n";

// The loops work on LD and LF and leave D and F as they were, since XD is computed from D
// afterwards. BA is written through a constant index and through IX, which must be set first. FLG
// is cleared before FB so that its other bits are known.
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

// Were 3.5 cut to 3, B = 3.5 would hold and neither loop would ever end. Compared by value, REPEAT
// leaves after one pass and WHILE is never entered, giving 1 and 0.
const char* kFractionTail =
    "KTRUE = 0\nREPEAT\nKTRUE = KTRUE + 1\nUNTIL B <> 3.5\n"
    "KFALSE = 0\nWHILE B = 3.5\nKFALSE = KFALSE + 1\nWEND\n";

// A floating constant in three-operand expressions: the partial result is
// FLOAT; RAW = 200, W = 10, B = 10.
constexpr uint16_t kRaw = 200, kTW = 10;
constexpr uint8_t kTB = 10;

// QUARTER brings in the floating constant through a SYMBOL name instead of a literal.
const char* kThreeDeclarations =
    "SYMBOL QUARTER = 0.25\n"
    "DIM RAW AS WORD\nDIM W AS WORD\nDIM B AS BYTE\nDIM T AS FLOAT\nDIM F AS FLOAT\n"
    "DIM RT AS WORD\nDIM RF AS WORD\nDIM A2 AS WORD\nDIM A5 AS WORD\nDIM A6 AS WORD\n"
    "DIM A7 AS WORD\nDIM A8 AS WORD\nDIM BY AS BYTE\nDIM BM AS BYTE\nDIM BQ AS BYTE\n"
    "DIM DV AS DWORD\nRAW = 200\nW = 10\nB = 10\n";

// T must keep its fraction: 200 * 0.125 - 19.75 is 5.25, and times 4 gives 21. A7 passes through a
// negative partial result, -5, before reaching 15.
const char* kThreeTail =
    "T = RAW * 0.125 - 19.75\nRT = T * 4\n"
    "F = W * 12.5 - 1\nRF = F\n"
    "A2 = W * 2.5 - 1\nA5 = 2.5 * W + B\nA6 = W / 4.0 * 10\nA7 = W * -0.5 + 20\n"
    "A8 = (W + 2.5) * 2\nBY = B * 2.5 - 1\nBM = B * 0.25 - 4\nBQ = B * QUARTER + 1\n"
    "DV = W * 2.5 - 1\n";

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
  // Fractions are cut off, not rounded: B + 2.5 is 5.5 and stores 5, B * 1.5 is 4.5 and stores 4.
  // FB receives the low bit of 1, so FLG ends as 2.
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
  // The 3.5 rows catch a constant cut to an integer: B < 3.5 holds for 3, but B < 3 does not. The
  // 10000000000.5 rows use a constant beyond 32 bits, which must still compare as larger than W.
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
  // W / 4.0 - 2 is 0.5 and exceeds 0.4; an integer division would leave 0 and fail the row.
  const std::vector<Condition> three = {
      {"B * 0.5 + 1 = 6", kTB * 0.5f + 1 == 6},
      {"B * 0.5 + 1 <> 6", kTB * 0.5f + 1 != 6},
      {"6 = B * 0.5 + 1", 6 == kTB * 0.5f + 1},
      {"W / 4.0 - 2 > 0.4", kTW / 4.0f - 2 > 0.4f},
      {"2.5 * W - 1 = 24", 2.5f * kTW - 1 == 24},
      {"B * 2 + 0.5 > 20", kTB * 2 + 0.5f > 20},
      {"B + W * 0.25 < 12.6", kTB + kTW * 0.25f < 12.6f},
  };
  // BM is -1.5, cut to -1 and stored as 255. The cast goes through int because converting a
  // negative float straight to an unsigned type is undefined in C++.
  const std::vector<Expected_Value> three_values = {
      {"RT", 2, uint16_t((kRaw * 0.125f - 19.75f) * 4)},
      {"RF", 2, uint16_t(kTW * 12.5f - 1)},
      {"A2", 2, uint16_t(kTW * 2.5f - 1)},
      {"A5", 2, uint16_t(2.5f * kTW + kTB)},
      {"A6", 2, uint16_t(kTW / 4.0f * 10)},
      {"A7", 2, uint16_t(kTW * -0.5f + 20)},
      {"A8", 2, uint16_t((kTW + 2.5f) * 2)},
      {"BY", 1, uint8_t(kTB * 2.5f - 1)},
      {"BM", 1, uint8_t(int(kTB * 0.25f - 4))},
      {"BQ", 1, uint8_t(kTB * 0.25f + 1)},
      {"DV", 4, uint32_t(kTW * 2.5f - 1)},
  };
  // Only the fractions program also runs on the 12-bit devices, as it compares with floating
  // constants but never calculates with them.
  return {
      {"wide", {"16F877A", "18F452"}, kWideDeclarations, wide, kWideTail, wide_values},
      {"three_operands", {"16F877A", "18F452"}, kThreeDeclarations, three, kThreeTail,
       three_values},
      {"fractions",
       {"16F877A", "18F452", "16F505", "12F509"},
       kFractionDeclarations,
       fractions,
       kFractionTail,
       {{"KTRUE", 1, 1}, {"KFALSE", 1, 0}}},
  };
}

// Builds the program text and appends to expects: first the T1, T2... results, then the program's
// own values.
std::string source(const Condition_Program& p, std::vector<sim::Expect>& expects) {
  std::ostringstream s;
  s << "DEVICE " << p.devices.front() << "\n" << p.declarations;
  for (size_t i = 0; i < p.conditions.size(); ++i) {
    const std::string t = "T" + std::to_string(i + 1);
    s << "DIM " << t << " AS BYTE\n";
    expects.push_back({t, 1, p.conditions[i].holds ? 1u : 2u});
  }
  // ELSE stores 2 rather than leaving the variable alone, so a branch that stored nothing is not
  // mistaken for a false condition.
  for (size_t i = 0; i < p.conditions.size(); ++i) {
    const std::string t = "T" + std::to_string(i + 1);
    s << "IF " << p.conditions[i].text << " THEN\n" << t << " = 1\nELSE\n" << t << " = 2\nENDIF\n";
  }
  s << p.tail << "test_done:\nSTOP\n";
  for (const auto& v : p.values) expects.push_back({v.name, v.bytes, v.value});
  return s.str();
}

// Integer operands beside a floating constant need the floating-point
// routines, which the 12-bit core does not have: refused at the line. A
// floating constant counts as a FLOAT operand: more than three operands are
// refused on the other cores.
struct Refusal {
  const char* name;
  const char* device;
  const char* statement;
  const char* error;
};

constexpr const char* kNot12Bit = "FLOATS not supported with 12-bit core devices";
constexpr const char* kMultiPart =
    "FLOAT type variables not supported in multi-part expressions. i.e. More than 3 operands";

// GoogleTest finds these overloads by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const Condition_Program& p, std::ostream* os) { *os << p.name; }
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ConditionPrograms : public testing::TestWithParam<Condition_Program> {};

TEST_P(ConditionPrograms, ComputeWhatTheConditionsSay) {
  const Condition_Program& p = GetParam();
  sim::Plan plan;
  plan.devices = p.devices;
  plan.device = p.devices.front();
  plan.cycles = 400000;
  // This call fills plan.expects, so it must come before the run.
  const std::string text = source(p, plan.expects);
  const sim::Outcome o = sim::run_text(text, p.name + std::string(".bas"), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(All, ConditionPrograms, testing::ValuesIn(programs()),
                         [](const auto& info) { return std::string(info.param.name); });

class FloatingConstantRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(FloatingConstantRefusals, AreReportedAtTheirLine) {
  const Refusal& r = GetParam();
  sim::Plan plan;
  plan.device = r.device;
  plan.expect_fail = true;
  plan.expect_error = {"Line [5]", r.error};
  const std::string text = std::string("DEVICE ") + r.device +
                           "\nDIM B AS BYTE\nDIM R AS BYTE\nDIM W AS WORD\n" + r.statement +
                           "\nSTOP\n";
  const sim::Outcome o = sim::run_text(text, "refused.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// The four-operand rows put the constant second, first, inside an IF and on the right of a WHILE,
// where W, 0.5, B and 2 make four.
INSTANTIATE_TEST_SUITE_P(
    All, FloatingConstantRefusals,
    testing::Values(
        Refusal{"Assignment", "16F505", "B = B + 2.5", kNot12Bit},
        Refusal{"Condition", "16F505", "IF B + 0.5 > 3 THEN R = 1", kNot12Bit},
        Refusal{"ThreeOperands", "16F505", "B = B * 2.5 - 1", kNot12Bit},
        Refusal{"ThreeInCondition", "12F509", "IF B * 0.5 + 1 = 6 THEN R = 1", kNot12Bit},
        Refusal{"FourOperands", "16F877A", "W = W * 2.5 - 1 + B", kMultiPart},
        Refusal{"FourFirstConstant", "18F452", "B = 0.5 * W + B - 1", kMultiPart},
        Refusal{"FourInCondition", "16F877A", "IF B * 0.5 + 1 + W = 6 THEN R = 1", kMultiPart},
        Refusal{"FourInWhile", "18F452", "WHILE B < W - 0.5 + B * 2\nWEND", kMultiPart}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
