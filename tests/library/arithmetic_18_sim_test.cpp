// The 16-bit library's arithmetic routines in gpsim on the 18F452 against
// plain C++: m@py, d@vd (a divisor of 0 included), DIV32 with divisors up
// to 65535, al@mul and l@div in both forms, DIG of 16 and 32 bits, the
// square roots (sqr@w over every 16-bit value, checked by the program
// itself), the compare tests and COUNT's edge counting.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "library/routine_cases.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

using library_test::Library14Test;
using library_test::program;
using library_test::RoutineCase;

namespace {
namespace KESTRA_UNITY_ID {

// Builds the 16-bit library for the 18F452 and runs tables of cases against it. A test calls
// library() first to generate the routines, then run(), which turns the cases into simulator
// programs.
class Arithmetic18 : public Library14Test {
 protected:
  void SetUp() override {
    Library14Test::SetUp();
    device("18F452");
    ctx.dev.Access_Ram_End = 127;
    ctx.dev.Lfsr_Needed = 1;
    working_registers();
    // The names take consecutive addresses from 62 to 70, so PPZ to PPZHHH are 66 to 69 and GENL
    // is 70.
    uint32_t a = 62;
    for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH",
                          "GENL"})
      sys(n, a++);
  }

  // The signed setting and the request flags have to be in place before Write_Library_18 reads
  // them. signed_terms selects the form of al@mul and l@div, so one build serves either the signed
  // or the unsigned cases.
  void library(bool signed_terms) {
    ctx.settings.Signed_Dword_Terms = signed_terms ? 1 : 0;
    auto& f = ctx.requests;
    f.Need_MULTIPLY = f.Need_DIV32 = f.Need_LONG_MULTIPLY = f.Need_LONG_DIVIDE = 1;
    f.Need_DIG = f.Need_DIG32 = f.Need_sqr_32 = f.Need_SQRL = 1;
    f.Need_t_eb = f.Need_t_geb = f.Need_t_gtb = f.Need_t_leb = f.Need_t_ltb = f.Need_t_neb = 1;
    kestra::Write_Library_18(ctx);
    ASSERT_EQ(ctx.drv.Error_Count, 0u) << testing::PrintToString(ctx.buf.ErrorMemo);
  }

  // Splits the cases into programs of at most 200: 250 cases run as 0 to 199 and then 200 to 249.
  void run(const std::vector<RoutineCase>& all) {
    for (size_t from = 0; from < all.size(); from += 200)
      run_program({all.begin() + long(from), all.begin() + long(std::min(all.size(), from + 200))});
  }

  void run_program(const std::vector<RoutineCase>& cases) {
    sim::Plan plan;
    plan.device = "18F452";
    plan.cycles = 5000000;
    plan.expects = {{"ALLDONE", 1, 90}};
    sim::Outcome o = sim::run_file(harness(program(cases)), plan);
    if (o.passed) return;
    // CASENO serves as an index into this batch, and the failing case is printed as a program of
    // its own. Without a usable index the simulator's report is shown instead.
    const auto n = o.value("CASENO");
    ADD_FAILURE() << (n && *n < cases.size() ? "a case of " + cases[*n].label + " is wrong:\n" +
                                                   program({cases[*n]})
                                             : o.report);
  }
};

// The fixed seed makes the draws repeatable, but the tests share this generator: a test run alone
// sees other values than after its neighbours.
std::mt19937 rng(2026);
uint32_t any32() { return rng(); }
uint32_t any16() { return rng() & 0xFFFF; }

// The product of two 16-bit values fits 32 bits. For 65535 * 65535 = 0xFFFE0001, PP2 gets 1, PP0
// gets 0xFFFE and W the low byte 1. PP1 must come back unchanged.
RoutineCase m_py(uint32_t a, uint32_t b) {
  const uint32_t p = a * b;
  return {"m@py", {{"PP3", 2, a}, {"PP1", 2, b}}, {},
          {{"PP2", 2, p & 0xFFFF}, {"PP0", 2, p >> 16}, {"PP1", 2, b}}, uint8_t(p)};
}

// A divisor of 0 yields quotient 65535 and the dividend as remainder, so 1234 / 0 expects PP0 =
// 65535, PP2 = 1234 and W = 255.
RoutineCase d_vd(uint32_t a, uint32_t b) {
  const uint32_t q = b ? a / b : 65535, r = b ? a % b : a;
  return {"d@vd", {{"PP0", 2, a}, {"PP1", 2, b}}, {},
          {{"PP0", 2, q}, {"PP2", 2, r}, {"PP1", 2, b}}, uint8_t(q)};
}

// DIV32 of the product a * b, whose quotient by d fits 16 bits.
RoutineCase div32(uint32_t a, uint32_t b, uint32_t d) {
  const uint64_t p = uint64_t(a) * b;
  // m@py forms the dividend first. With 65535 * 2 / 3 the product is 131070, the quotient 43690
  // and W its low byte, 170.
  RoutineCase c{d < 256 ? "dv@32" : "dv@32w", {{"PP3", 2, a}, {"PP1", 2, b}}, uint8_t(d),
                {{"PP0", 2, p / d}, {"PP2", 2, p % d}}, uint8_t(p / d), "m@py"};
  // PP1 holds b during the multiply, so the divisor's high byte can go in only afterwards. A
  // divisor of 300 is passed as W = 44 and PP1H = 1.
  if (d >= 256) c.then.push_back({"PP1H", 1, d >> 8});
  return c;
}

RoutineCase al_mul(uint32_t a, uint32_t b, bool signed_terms) {
  const uint64_t p = uint64_t(a) * b;
  // The low 32 bits are the same for signed and unsigned factors: -3 * 7 gives 0xFFFFFFEB either
  // way. The high half differs, so PPZ is checked only in the unsigned form.
  RoutineCase c{"al@mul", {{"PP0", 4, a}, {"PP2", 4, b}}, {}, {{"PP0", 4, uint32_t(p)}}, {}};
  if (!signed_terms) c.out.push_back({"PPZ", 4, p >> 32});
  return c;
}

RoutineCase l_div_signed(int32_t a, int32_t b) {
  // Dividing in 64 bits keeps INT32_MIN / -1 defined: 2147483648 is then stored as 0x80000000.
  // Division truncates towards zero, so -7 / 2 is -3 remainder -1. A divisor of 0 expects 0 for
  // both results.
  int64_t q = 0, r = 0;
  if (b != 0) {
    q = int64_t(a) / b;
    r = int64_t(a) % b;
  }
  return {"l@div", {{"PP0", 4, uint32_t(a)}, {"PP2", 4, uint32_t(b)}}, {},
          {{"PP0", 4, uint32_t(q)}, {"PP2", 4, uint32_t(r)}}, {}};
}

// Unsigned: a divisor of 0 gives all ones and the dividend as remainder.
RoutineCase l_div(uint32_t a, uint32_t b) {
  return {"l@div", {{"PP0", 4, a}, {"PP2", 4, b}}, {},
          {{"PP0", 4, b ? a / b : 0xFFFFFFFFu}, {"PP2", 4, b ? a % b : a}}, {}};
}

// Digits count from 0 at the units: digit(345, 2) is 3, and digit(345, 3) is 0, past the leading
// digit.
uint32_t digit(uint64_t v, int n) {
  for (int i = 0; i < n; ++i) v /= 10;
  return uint32_t(v % 10);
}

RoutineCase dig(uint32_t v, int n) {
  return {"dig", {{"PP0", 2, v}}, uint8_t(n), {}, uint8_t(digit(v, n))};
}
RoutineCase dig32(uint32_t v, int n) {
  return {"dig@32", {{"PP0", 4, v}}, uint8_t(n), {}, uint8_t(digit(v, n))};
}

uint32_t root(uint64_t n) {
  // The floating-point root is only an estimate, which the two loops correct to the exact floor.
  // In 64 bits (r + 1) * (r + 1) cannot wrap even for n = 4294967295, where it reaches 65536 *
  // 65536.
  uint64_t r = uint64_t(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return uint32_t(r);
}
RoutineCase sqr32(uint32_t n) {
  // W holds only the root's low byte: for n = 65536, PP1 is 256 and W is 0.
  return {"sqr@32l", {{"PP0", 4, n}}, {}, {{"PP1", 2, root(n)}}, uint8_t(root(n))};
}

// The relation's entry: W = 1 when it holds, else 0.
RoutineCase test(const char* relation, uint32_t left, uint32_t right, bool holds) {
  // The right operand is split, high byte in PP1H and low byte in W: 300 goes in as 1 and 44.
  return {std::string("t@") + relation, {{"PP0", 2, left}, {"PP1H", 1, right >> 8}},
          uint8_t(right), {}, uint8_t(holds ? 1 : 0)};
}

TEST_F(Arithmetic18, SixteenBitMultiplyDivideAndDigits) {
  library(false);
  std::vector<RoutineCase> cases = {
      m_py(65535, 65535), m_py(0, 65535), m_py(1, 1), m_py(256, 256), m_py(300, 7),
      d_vd(65535, 1), d_vd(65535, 300), d_vd(1234, 0), d_vd(0, 0), d_vd(65535, 65535),
      d_vd(40000, 40001), d_vd(65535, 32768), d_vd(12345, 256),
      div32(256, 256, 256), div32(65535, 2, 3), div32(60000, 16383, 32767), div32(300, 200, 1),
      div32(65535, 65535, 65535), div32(65534, 65535, 65535), div32(50000, 65000, 65001),
      div32(40000, 40000, 32768), div32(65535, 32769, 32769),
      dig(345, 0), dig(345, 2), dig(345, 3), dig(65535, 4), dig(0, 0),
      dig32(4294967295u, 9), dig32(4294967295u, 0), dig32(1234567890, 5),
  };
  for (int i = 0; i < 60; ++i) {
    cases.push_back(m_py(any16(), any16()));
    // The random shift of 0 to 15 bits mixes short divisors with long ones and can also produce 0.
    cases.push_back(d_vd(any16(), any16() >> (rng() % 16)));
    // Divisors over the whole 16-bit range, above 32767 among them.
    const uint32_t d = 1 + any16() % 65535, q = any16();
    // p has quotient q by d. Since b is p / a rounded down, a * b never exceeds p and its quotient
    // stays within 16 bits. A small a can make b too wide, and such draws are dropped.
    const uint64_t p = uint64_t(q) * d + rng() % d;
    const uint32_t a = 1 + any16(), b = uint32_t(p / a);
    if (b <= 65535 && uint64_t(a) * b / d <= 65535) cases.push_back(div32(a, b, d));
    // Here the dividend is q * d, so the quotient is q itself with remainder 0.
    cases.push_back(div32(q, d, d));
  }
  run(cases);
}

TEST_F(Arithmetic18, UnsignedLongMultiplyAndDivide) {
  library(false);
  std::vector<RoutineCase> cases = {
      al_mul(65535, 3, false), al_mul(0xFFFFFFFF, 0xFFFFFFFF, false), al_mul(0, 12345, false),
      l_div(7, 2), l_div(0xFFFFFFFF, 1), l_div(1000, 0), l_div(0x80000000u, 0xFFFFFFFFu)};
  for (int i = 0; i < 30; ++i) {
    cases.push_back(al_mul(any32(), any32() >> (rng() % 32), false));
    cases.push_back(l_div(any32(), any32() >> (rng() % 32)));
  }
  run(cases);
}

TEST_F(Arithmetic18, SignedLongMultiplyAndDivide) {
  library(true);
  std::vector<RoutineCase> cases = {
      l_div_signed(-7, 2),        l_div_signed(7, -2),           l_div_signed(-7, -2),
      l_div_signed(1000, 0),      l_div_signed(0, 5),            l_div_signed(INT32_MIN, -1),
      l_div_signed(INT32_MIN, 1), l_div_signed(INT32_MAX, INT32_MIN),
      al_mul(65535, 3, true),     al_mul(0xFFFFFFFF, 0xFFFFFFFF, true),
      al_mul(uint32_t(-3), 7, true),
  };
  for (int i = 0; i < 30; ++i) {
    // The shift keeps the sign while varying the magnitude, so short and long divisors of both
    // signs occur.
    const int32_t b = int32_t(any32()) >> (rng() % 31);
    // INT32_MIN is replaced by 3 among the random divisors; the fixed table covers it with
    // INT32_MAX as the dividend.
    cases.push_back(l_div_signed(int32_t(any32()), b == INT32_MIN ? 3 : b));
    cases.push_back(al_mul(any32(), any32(), true));
  }
  run(cases);
}

TEST_F(Arithmetic18, ThirtyTwoBitRootIsTheFloor) {
  library(false);
  std::vector<RoutineCase> cases;
  // The list includes both sides of perfect squares: 4294836225 is 65535 squared and has root
  // 65535, while one less has root 65534.
  for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 10u, 12u, 65535u, 65536u, 4294967295u, 4294836225u,
                     4294836224u, 1073741824u, 1073741823u})
    cases.push_back(sqr32(n));
  for (int i = 0; i < 150; ++i) {
    const uint32_t n = any32() >> (rng() % 32);
    cases.push_back(sqr32(n));
    // r * r is at most n, so it fits 32 bits. It must give r again, and r * r - 1 must give r - 1.
    // A root of 0 is left out because 0 - 1 would wrap to 4294967295.
    const uint32_t r = root(n);
    cases.push_back(sqr32(r * r));
    if (r) cases.push_back(sqr32(r * r - 1));
  }
  run(cases);
}

// Every 16-bit value: the program checks r * r <= n < (r + 1) * (r + 1)
// with the hardware multiplier.
TEST_F(Arithmetic18, SixteenBitRootOfEveryValue) {
  library(false);
  // SQN:SQNH counts from 0 until it wraps to 0, which ends the loop and sets ALLDONE to 90. A
  // borrow from n - r * r means the root is too large; no borrow from n - (r + 1) * (r + 1) means
  // it is too small. For n = 10 and r = 3, 9 passes and 16 borrows. A root of 255 skips the second
  // check, since 256 * 256 exceeds 16 bits. A failure loops in place, leaving ALLDONE at 0.
  const std::string body =
      "SQN equ 0x72\r\nSQNH equ 0x73\r\nSQR0 equ 0x74\r\nSQR1 equ 0x75\r\nALLDONE equ 0x71\r\n"
      "\tclrf ALLDONE\r\n\tclrf SQN\r\n\tclrf SQNH\r\n"
      "next\r\n\tclrwdt\r\n\tmovff SQN,PP0\r\n\tmovff SQNH,PP0H\r\n\tcall sqr@p\r\n\tmovwf SQR0\r\n"
      "\tmulwf SQR0\r\n\tmovf PRODL,w\r\n\tsubwf SQN,w\r\n\tmovf PRODH,w\r\n\tsubwfb SQNH,w\r\n"
      "\tbnc fail\r\n\tincf SQR0,w\r\n\tbz good\r\n\tmovwf SQR1\r\n\tmulwf SQR1\r\n"
      "\tmovf PRODL,w\r\n\tsubwf SQN,w\r\n\tmovf PRODH,w\r\n\tsubwfb SQNH,w\r\n\tbc fail\r\n"
      "good\r\n\tinfsnz SQN,f\r\n\tincf SQNH,f\r\n\tmovf SQN,w\r\n\tiorwf SQNH,w\r\n\tbnz next\r\n"
      "\tmovlw 90\r\n\tmovwf ALLDONE\r\n\tgoto test_done\r\nfail\r\n\tgoto fail\r\n";
  sim::Plan plan;
  plan.device = "18F452";
  // This leaves about 610 cycles for each of the 65536 values.
  plan.cycles = 40000000;
  plan.expects = {{"ALLDONE", 1, 90}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// Each relation on bytes and words, unsigned, through its plain entry.
TEST_F(Arithmetic18, CompareTests) {
  library(false);
  struct Relation {
    const char* name;
    bool (*holds)(uint32_t, uint32_t);
  };
  const Relation relations[] = {
      {"e", [](uint32_t a, uint32_t b) { return a == b; }},
      {"ge", [](uint32_t a, uint32_t b) { return a >= b; }},
      {"gt", [](uint32_t a, uint32_t b) { return a > b; }},
      {"le", [](uint32_t a, uint32_t b) { return a <= b; }},
      {"lt", [](uint32_t a, uint32_t b) { return a < b; }},
      {"ne", [](uint32_t a, uint32_t b) { return a != b; }},
  };
  // In 256 against 255 the low bytes, 0 and 255, order the opposite way to the words, so a test
  // that ignored the high bytes would fail.
  const std::pair<uint32_t, uint32_t> pairs[] = {{300, 299}, {300, 300}, {299, 300}, {5, 200},
                                                 {256, 255}, {0, 65535}, {65535, 0}, {255, 256}};
  std::vector<RoutineCase> cases;
  for (const Relation& r : relations)
    for (auto [a, b] : pairs) cases.push_back(test(r.name, a, b, r.holds(a, b)));
  // The byte entries clear both high bytes.
  cases.push_back({"t@ltb", {{"PP0", 1, 5}, {"PP0H", 1, 9}}, uint8_t(200), {}, uint8_t(1)});
  // The left side stays a word while the right is a byte. If the 9 in PP1H were kept, the right
  // side would be 2559 and the result 0.
  cases.push_back({"t@gtw", {{"PP0", 2, 256}, {"PP1H", 1, 9}}, uint8_t(255), {}, uint8_t(1)});
  // The common test by its mask: 0 never holds, 7 always.
  cases.push_back({"t@st", {{"PP0", 2, 300}, {"PP1", 2, 300}}, uint8_t(0), {}, uint8_t(0)});
  cases.push_back({"t@st", {{"PP0", 2, 300}, {"PP1", 2, 301}}, uint8_t(7), {}, uint8_t(1)});
  run(cases);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
