// Every compare member runs in gpsim through the real compiler: generated
// BASIC programs compare operands of every pair of kinds (BYTE, constant,
// BIT, WORD, DWORD) with boundary values, by all six relations, in the
// three compare modes (IF: jump when false; a compound condition: the value
// in W; UNTIL: jump when true), and check each outcome against a model
// written here. On the 16F877A and the 18F452 the operands lie in banks 0
// to 3, left and right in different banks or the same one, one layout per
// program; on the 18F452 also all within its first 256 bytes (the access
// bank and bank 0), where the one-bank forms are written; on the 16F505 (no
// DWORD) in banks 1 to 3.
//
// Each case stores its outcome and compares it with the model's; a
// mismatch leaves the case number in BAD, and RUNS counts the cases run.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

enum class K { BT, NM, BI, WD, D };
constexpr std::array<K, 5> kKinds = {K::BT, K::NM, K::BI, K::WD, K::D};
const char* kind_name(K k) {
  static const char* names[] = {"BT", "NM", "BI", "WD", "D"};
  return names[int(k)];
}

enum class Rel { EQ, NE, GT, LT, GE, LE };
constexpr std::array<Rel, 6> kRels = {Rel::EQ, Rel::NE, Rel::GT, Rel::LT, Rel::GE, Rel::LE};
const char* rel_text(Rel r) {
  static const char* texts[] = {"=", "<>", ">", "<", ">=", "<="};
  return texts[int(r)];
}
bool ordering(Rel r) { return r != Rel::EQ && r != Rel::NE; }

// How the relation is compiled: IF (jump when false), in a compound
// condition (value in W), UNTIL (jump when true).
enum class Mode { If, Value, Until };

bool holds(Rel r, int64_t a, int64_t b) {
  switch (r) {
    case Rel::EQ: return a == b;
    case Rel::NE: return a != b;
    case Rel::GT: return a > b;
    case Rel::LT: return a < b;
    case Rel::GE: return a >= b;
    case Rel::LE: return a <= b;
  }
  return false;
}

// The numbers an operand of the kind holds. A constant's set depends on
// its partner; a negative one faces an unsigned kind only in = and <>.
std::vector<int64_t> variable_values(K k) {
  switch (k) {
    case K::BT: return {0, 1, 2, 44, 127, 128, 254, 255};
    case K::BI: return {0, 1};
    case K::WD: return {0, 1, 2, 253, 254, 255, 256, 257, 300, 511, 512, 4660, 65534, 65535};
    case K::D:
      return {0, 1, 255, 256, 4660, 65535, 65536, 16777216, -1, -5, 2147483647, -2147483648LL};
    default: return {};
  }
}

std::vector<int64_t> constant_values(K partner) {
  switch (partner) {
    case K::BT: return {0, 1, 2, 127, 128, 254, 255, 256, 300, -5, -1};
    case K::BI: return {0, 1, 2, 255, 256, -1};
    case K::WD:
      return {0,   1,   2,    253,   254,   255,   256,   257,   511,
              512, 513, 767,  4660,  65279, 65534, 65535, 65536, 70000, -1};
    case K::D:
      return {0, 1, 255, 256, 65535, 65536, 16777216, -1, -5, 2147483647, -2147483648LL};
    default: return {};
  }
}

bool is_unsigned(K k) { return k == K::BT || k == K::BI || k == K::WD; }

// What the comparison sees of a value: a negative constant facing a BYTE,
// BIT or WORD is its two's complement at that width.
int64_t seen(K self, K partner, int64_t v) {
  if (self != K::NM || v >= 0) return v;
  if (partner == K::BT || partner == K::BI) return v + 256;
  if (partner == K::WD) return v + 65536;
  return v;
}

struct Case {
  K lk, rk;
  Rel rel;
  Mode mode;
  int64_t l, r;
  // UNTIL: values that make the relation hold, set on the second round.
  bool has_true = false;
  int64_t tl = 0, tr = 0;

  bool expected() const { return holds(rel, seen(lk, rk, l), seen(rk, lk, r)); }
  std::string describe() const {
    static const char* modes[] = {"IF", "value", "UNTIL"};
    std::ostringstream s;
    s << kind_name(lk) << " " << l << " " << rel_text(rel) << " " << kind_name(rk) << " " << r
      << " (" << modes[int(mode)] << ")";
    return s.str();
  }
};

bool allowed(Rel rel, K lk, K rk, int64_t l, int64_t r) {
  // A negative constant in an ordering with an unsigned kind is refused.
  if (!ordering(rel)) return true;
  if (lk == K::NM && l < 0 && is_unsigned(rk)) return false;
  if (rk == K::NM && r < 0 && is_unsigned(lk)) return false;
  return true;
}

std::vector<std::pair<int64_t, int64_t>> value_pairs(K lk, K rk) {
  if (lk == K::NM && rk == K::NM)
    return {{5, 5},         {5, 7},     {7, 5},     {-5, 3},        {3, -5},
            {0, 0},         {65536, 65535}, {256, 255},
            // Apart by less than single precision resolves.
            {16777217, 16777216}, {16777216, 16777217}};
  const auto side = [](K self, K partner) {
    return self == K::NM ? constant_values(partner) : variable_values(self);
  };
  std::vector<std::pair<int64_t, int64_t>> out;
  for (int64_t a : side(lk, rk))
    for (int64_t b : side(rk, lk)) out.push_back({a, b});
  return out;
}

struct Budget {
  int per_if, per_value, per_until;
};

std::vector<Case> all_cases(const Budget& budget) {
  std::vector<Case> cases;
  size_t spin = 0;
  for (K lk : kKinds)
    for (K rk : kKinds) {
      const auto pairs = value_pairs(lk, rk);
      for (Rel rel : kRels) {
        std::vector<std::pair<int64_t, int64_t>> usable;
        for (const auto& p : pairs)
          if (allowed(rel, lk, rk, p.first, p.second)) usable.push_back(p);
        for (Mode mode : {Mode::If, Mode::Value, Mode::Until}) {
          const int n = mode == Mode::If ? budget.per_if
                        : mode == Mode::Value ? budget.per_value
                                              : budget.per_until;
          // A spread of the pairs, starting further on for each run so
          // that the relations and modes together see most of them.
          const size_t count = std::min(usable.size(), size_t(n));
          const size_t stride = std::max<size_t>(1, usable.size() / std::max<size_t>(1, count));
          for (size_t i = 0; i < count; ++i) {
            const auto& p = usable[(i * stride + spin) % usable.size()];
            Case c{lk, rk, rel, mode, p.first, p.second};
            if (mode == Mode::Until) {
              for (const auto& q : usable) {
                // The constant side cannot change.
                if (lk == K::NM && q.first != c.l) continue;
                if (rk == K::NM && q.second != c.r) continue;
                Case t = c;
                t.l = q.first, t.r = q.second;
                if (t.expected()) {
                  c.has_true = true, c.tl = q.first, c.tr = q.second;
                  break;
                }
              }
              if (!c.expected() && !c.has_true) continue;
            }
            cases.push_back(c);
          }
          spin += 7;
        }
      }
    }
  return cases;
}

// ---- the programs ---------------------------------------------------------------

struct Device {
  std::string name;
  std::string layout;  // told apart in the test's name when a device has two
  std::vector<uint32_t> bank_base;  // where the test's operands may go
  size_t program_weight;  // what one program holds, in case weights
  Budget budget;
  bool dwords = true;            // the core has DWORD variables
  uint32_t right_offset = 0x10;  // of the right operands from their bank's base
};

const Device& device_16f877a() {
  static const Device d{"16F877A", "", {0x50, 0xA0, 0x110, 0x190}, 300, {10, 5, 3}};
  return d;
}
const Device& device_18f452() {
  static const Device d{"18F452", "", {0x80, 0x120, 0x250, 0x390}, 300, {10, 5, 3}};
  return d;
}
// Every variable in the first 256 bytes (the access bank and bank 0): the
// 18F452's one-bank compare forms.
const Device& device_18f452_one_bank() {
  static const Device d{"18F452", "one_bank", {0x20, 0x80}, 600, {2, 1, 1}};
  return d;
}
const Device& device_16f84() {
  static const Device d{"16F84", "", {0x38}, 55, {2, 1, 1}};
  return d;
}
// 12-bit core: no DWORD; the operands in the 16-byte windows of banks 1
// to 3, left and right 8 bytes apart.
const Device& device_16f505() {
  static const Device d{"16F505", "", {0x30, 0x50, 0x70}, 36, {2, 1, 1}, false, 8};
  return d;
}

std::string var(K k, bool left) {
  const std::string side = left ? "AA" : "BB";
  switch (k) {
    case K::BT: return side + "B";
    case K::BI: return side + "F";
    case K::WD: return side + "W";
    case K::D: return side + "D";
    default: return "";
  }
}

std::string text(int64_t v) { return std::to_string(v); }

// The operand as written in the condition.
std::string operand(K k, bool left, int64_t v) { return k == K::NM ? text(v) : var(k, left); }

// A DWORD gets its 32-bit pattern: the assignment of a negated constant is
// not what these programs test.
void assign(std::ostringstream& s, K k, bool left, int64_t v) {
  if (k == K::NM) return;
  s << var(k, left) << " = " << (k == K::D ? int64_t(uint32_t(v)) : v) << "\n";
}

std::string program(const Device& dev, const std::vector<Case>& cases, size_t layout) {
  std::ostringstream s;
  s << "DEVICE " << dev.name << "\n";
  // Left and right operands each in a bank of the layout (on the 16F877A
  // different banks, or one bank for both).
  static const std::pair<int, int> kLayouts[] = {{1, 2}, {2, 3}, {3, 0}, {0, 1}, {2, 2}, {3, 1}};
  const auto [lb, rb] = kLayouts[layout % 6];
  const uint32_t lbase = dev.bank_base[size_t(lb) % dev.bank_base.size()];
  uint32_t rbase = dev.bank_base[size_t(rb) % dev.bank_base.size()] + dev.right_offset;
  char buf[64];
  auto dim = [&](const char* name, const char* type, uint32_t at) {
    std::snprintf(buf, sizeof buf, "DIM %s AS %s AT $%X\n", name, type, at);
    s << buf;
  };
  dim("AAB", "BYTE", lbase), dim("AAW", "WORD", lbase + 1);
  if (dev.dwords) dim("AAD", "DWORD", lbase + 3);
  dim("AAFB", "BYTE", lbase + 7);
  dim("BBB", "BYTE", rbase), dim("BBW", "WORD", rbase + 1);
  if (dev.dwords) dim("BBD", "DWORD", rbase + 3);
  dim("BBFB", "BYTE", rbase + 7);
  s << "DIM AAF AS AAFB.3\nDIM BBF AS BBFB.5\n";
  s << "DIM OUTC AS BYTE\nDIM CNT AS BYTE\nDIM ONE AS BYTE\nDIM BAD AS WORD\nDIM RUNS AS WORD\n";
  s << "BAD = 0\nRUNS = 0\nONE = 1\nAAFB = 0\nBBFB = 0\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string n = text(int64_t(i + 1));
    const std::string cond =
        operand(c.lk, true, c.l) + " " + rel_text(c.rel) + " " + operand(c.rk, false, c.r);
    s << "' " << n << ": " << c.describe() << "\n";
    assign(s, c.lk, true, c.l);
    assign(s, c.rk, false, c.r);
    switch (c.mode) {
      case Mode::If:
        s << "OUTC = 0\nIF " << cond << " THEN OUTC = 1\n";
        s << "IF OUTC <> " << int(c.expected()) << " THEN BAD = " << n << "\n";
        break;
      case Mode::Value:
        s << "OUTC = 0\nIF " << cond << " AND ONE = 1 THEN OUTC = 1\n";
        s << "IF OUTC <> " << int(c.expected()) << " THEN BAD = " << n << "\n";
        break;
      case Mode::Until:
        s << "CNT = 0\nREPEAT\nCNT = CNT + 1\nIF CNT = 2 THEN\n";
        assign(s, c.lk, true, c.tl);
        assign(s, c.rk, false, c.tr);
        s << "ENDIF\nUNTIL " << cond << "\n";
        s << "IF CNT <> " << (c.expected() ? 1 : 2) << " THEN BAD = " << n << "\n";
        break;
    }
    s << "RUNS = RUNS + 1\n";
  }
  s << "test_done:\nSTOP\n";
  return s.str();
}

struct Param {
  const Device* dev;
  size_t chunk, chunks;
};

// Roughly the code a case takes: DWORD compares and UNTIL loops are longer.
size_t weight(const Case& c) {
  return 2 + (c.lk == K::D || c.rk == K::D ? 3 : 0) + (c.mode == Mode::Until ? 1 : 0);
}

// The cases of each program of the device, in order.
std::vector<std::vector<Case>> programs(const Device& dev) {
  std::vector<std::vector<Case>> out(1);
  size_t used = 0;
  for (const Case& c : all_cases(dev.budget)) {
    if (!dev.dwords && (c.lk == K::D || c.rk == K::D)) continue;
    if (used + weight(c) > dev.program_weight) out.emplace_back(), used = 0;
    out.back().push_back(c);
    used += weight(c);
  }
  return out;
}

std::vector<Case> chunk_cases(const Param& p) { return programs(*p.dev)[p.chunk]; }

std::vector<Param> params() {
  std::vector<Param> out;
  for (const Device* d : {&device_16f877a(), &device_16f84(), &device_18f452(),
                          &device_18f452_one_bank(), &device_16f505()}) {
    const size_t chunks = programs(*d).size();
    for (size_t c = 0; c < chunks; ++c) out.push_back({d, c, chunks});
  }
  return out;
}

std::string param_name(const Param& p) {
  const std::string layout = p.dev->layout.empty() ? "" : "_" + p.dev->layout;
  return p.dev->name + layout + "_" + std::to_string(p.chunk);
}

void PrintTo(const Param& p, std::ostream* os) { *os << param_name(p); }

class CompareMembersInGpsim : public ::testing::TestWithParam<Param> {};

TEST_P(CompareMembersInGpsim, MatchTheModel) {
  const Param& p = GetParam();
  const std::vector<Case> cases = chunk_cases(p);
  ASSERT_FALSE(cases.empty());
  const std::string source = program(*p.dev, cases, p.chunk);
  sim::Plan plan;
  plan.device = p.dev->name;
  plan.cycles = 3000000;
  plan.expects = {{"BAD", 2, 0}, {"RUNS", 2, cases.size()}};
  const sim::Outcome o = sim::run_text(source, "cmp.bas", plan);
  if (o.passed) return;
  std::string which;
  if (const auto bad = o.value("BAD", 2); bad && *bad >= 1 && *bad <= cases.size())
    which = "last failing case " + std::to_string(*bad) + ": " + cases[*bad - 1].describe();
  ADD_FAILURE() << which << "\n" << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, CompareMembersInGpsim, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                           return param_name(i.param);
                         });

}  // namespace KESTRA_UNITY_ID
}  // namespace
