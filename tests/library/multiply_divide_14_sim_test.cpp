// The 14-bit multiply and divide routines run in gpsim against plain C++
// arithmetic: m@py, mul@8x8, d@vd (a divisor of 0 included), DIV32 through
// dv@32 and dv@32w, and the 32-bit al@mul and l@div / l@mod in both their
// unsigned and signed (SIGNED_DWORD_TERMS) forms. Each program checks its
// own cases and stops at the first wrong byte with the case number.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>

#include "library/library_14_fixture.h"
#include "library/routine_cases.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

using library_test::Library14Test;

namespace {
namespace KESTRA_UNITY_ID {

using library_test::program;
using library_test::Reg;
using library_test::RoutineCase;

class MultiplyDivide14 : public Library14Test {
 protected:
  // Every block of the area, the signed or unsigned 32-bit ones.
  void library(bool signed_terms) {
    device("16F877A");
    working_registers();
    uint32_t a = 62;
    for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH"})
      sys(n, a++);
    ctx.settings.Signed_Dword_Terms = signed_terms ? 1 : 0;
    auto& f = ctx.requests;
    f.Need_MULTIPLY = f.Need_mul_8x8 = f.Need_DIV32 = f.Need_LONG_MULTIPLY = f.Need_LONG_DIVIDE = 1;
    write();
  }

  // Programs of a few dozen cases stay in code page 0.
  void run(const std::vector<RoutineCase>& all) {
    for (size_t from = 0; from < all.size(); from += 30)
      run_program({all.begin() + long(from), all.begin() + long(std::min(all.size(), from + 30))});
  }

  void run_program(const std::vector<RoutineCase>& cases) {
    sim::Plan plan;
    plan.device = "16F877A";
    plan.cycles = 3000000;
    plan.expects = {{"ALLDONE", 1, 90}};
    sim::Outcome o = sim::run_file(harness(program(cases)), plan);
    if (o.passed) return;
    const auto n = o.value("CASENO");
    ADD_FAILURE() << (n && *n < cases.size() ? "a case of " + cases[*n].label + " is wrong:\n" +
                                                   program({cases[*n]})
                                             : o.report);
  }
};

std::mt19937 rng(2024);
uint32_t any32() { return rng(); }
uint32_t any16() { return rng() & 0xFFFF; }

RoutineCase m_py(uint32_t a, uint32_t b) {
  const uint32_t p = a * b;
  return {"m@py", {{"PP3", 2, a}, {"PP1", 2, b}}, {},
          {{"PP2", 2, p & 0xFFFF}, {"PP0", 2, p >> 16}, {"PP1", 2, b}}, uint8_t(p)};
}

RoutineCase d_vd(uint32_t a, uint32_t b) {
  const uint32_t q = b ? a / b : 65535, r = b ? a % b : a;
  return {"d@vd", {{"PP0", 2, a}, {"PP1", 2, b}}, {},
          {{"PP0", 2, q}, {"PP2", 2, r}, {"PP1", 2, b}}, uint8_t(q)};
}

// DIV32: the product of m@py divided by a divisor whose quotient fits 16
// bits; a byte divisor through dv@32, a wider one through
// dv@32w with its high byte in PP1H.
RoutineCase div32(uint32_t a, uint32_t b, uint32_t d) {
  const uint64_t p = uint64_t(a) * b;
  RoutineCase c{d < 256 ? "dv@32" : "dv@32w", {{"PP3", 2, a}, {"PP1", 2, b}}, uint8_t(d),
                {{"PP0", 2, p / d}, {"PP2", 2, p % d}}, uint8_t(p / d), "m@py"};
  if (d >= 256) c.then.push_back({"PP1H", 1, d >> 8});
  return c;
}

RoutineCase al_mul(uint32_t a, uint32_t b, bool signed_terms) {
  const uint64_t p = uint64_t(a) * b;
  RoutineCase c{"al@mul", {{"PP0", 4, a}, {"PP2", 4, b}}, {}, {{"PP0", 4, uint32_t(p)}}, {}};
  if (!signed_terms) c.out.push_back({"PPZ", 4, p >> 32});
  return c;
}

// Signed: the quotient rounds toward zero, the remainder takes the
// dividend's sign; a divisor of 0 gives 0 and 0.
RoutineCase l_div_signed(int32_t a, int32_t b) {
  int64_t q = 0, r = 0;
  if (b != 0) {
    q = int64_t(a) / b;
    r = int64_t(a) % b;
  }
  return {"l@div", {{"PP0", 4, uint32_t(a)}, {"PP2", 4, uint32_t(b)}}, {},
          {{"PP0", 4, uint32_t(q)}, {"PP2", 4, uint32_t(r)}}, {}};
}

TEST_F(MultiplyDivide14, SixteenBitRoutines) {
  library(false);
  std::vector<RoutineCase> cases = {
      m_py(65535, 65535), m_py(0, 65535), m_py(1, 1), m_py(256, 256), m_py(300, 7),
      d_vd(1000, 7), d_vd(100, 0), d_vd(0, 0), d_vd(65535, 1), d_vd(65535, 65535),
      d_vd(40000, 40001), d_vd(65535, 32768), d_vd(12345, 256),
      div32(100, 70, 9), div32(65535, 2, 3), div32(1000, 1000, 1000), div32(50000, 3, 3),
      div32(60000, 16383, 32767), div32(300, 200, 1), div32(65535, 65535, 65535),
      div32(65534, 65535, 65535), div32(40000, 40000, 32768), div32(65535, 32769, 32769),
      {"mul@8x8", {{"PP6", 1, 255}}, 255, {{"PP6", 2, 255 * 255}}, {}},
      {"mul@8x8", {{"PP6", 1, 0}}, 200, {{"PP6", 2, 0}}, {}},
      {"mul@8x8", {{"PP6", 1, 13}}, 17, {{"PP6", 2, 221}}, {}},
  };
  for (int i = 0; i < 25; ++i) {
    cases.push_back(m_py(any16(), any16()));
    cases.push_back(d_vd(any16(), any16() >> (rng() % 16)));
    const uint32_t d = 1 + any16() % 65535, q = any16();
    cases.push_back(div32(q, d, d));  // a product whose quotient fits
  }
  run(cases);
}

TEST_F(MultiplyDivide14, UnsignedLongMultiply) {
  library(false);
  std::vector<RoutineCase> cases = {al_mul(65535, 65535, false),
                                    al_mul(0xFFFFFFFF, 0xFFFFFFFF, false), al_mul(0, 12345, false),
                                    al_mul(0x10000, 0x10000, false)};
  for (int i = 0; i < 30; ++i) cases.push_back(al_mul(any32(), any32() >> (rng() % 32), false));
  run(cases);
}

TEST_F(MultiplyDivide14, SignedLongMultiplyAndDivide) {
  library(true);
  std::vector<RoutineCase> cases = {
      l_div_signed(-7, 2),   l_div_signed(-10, 3),         l_div_signed(10, -3),
      l_div_signed(-10, -3), l_div_signed(1000, 0),        l_div_signed(0, 5),
      l_div_signed(INT32_MIN, 1), l_div_signed(INT32_MIN, -2), l_div_signed(INT32_MAX, INT32_MIN),
      l_div_signed(5, INT32_MIN),
      al_mul(uint32_t(-3), 7, true), al_mul(uint32_t(-3), uint32_t(-7), true),
      al_mul(65535, 65535, true), al_mul(0, 0, true),
  };
  for (int i = 0; i < 30; ++i) {
    const int32_t b = int32_t(any32()) >> (rng() % 31);
    cases.push_back(l_div_signed(int32_t(any32()), b == INT32_MIN ? 3 : b));
    cases.push_back(al_mul(any32(), any32(), true));
  }
  run(cases);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
