// Every key of Integer_addition and Integer_subtraction run in gpsim on the
// three cores, with boundary values, in-place forms (destination = left,
// an alias of left, right), both states of the flags before the member,
// operands in one bank, spread over four banks and scattered byte by byte,
// and the jump forms of several code pages. Results are checked against
// plain 32-bit arithmetic (Model).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "operators/member_program.h"
#include "operators/operator_steps.h"

namespace {

using namespace member_sim;
using kestra::Operation_Key;
using kestra::Operator_Unit;
using kestra::Tag;
using Arith_Unit = kestra::Operator_Unit;

// Values of variables by kind, smallest first, with the carry and borrow
// boundaries of every byte.
std::vector<std::string> values_of(Tag t, bool dword_context) {
  switch (t) {
    case Tag::BT: return {"0", "1", "127", "128", "200", "255"};
    case Tag::BI: return {"0", "1"};
    case Tag::WD: return {"0", "1", "255", "256", "32768", "40000", "65280", "65535"};
    case Tag::DW:
      return {"0", "1", "255", "256", "65535", "65536", "16777215", "16777216",
              "2147483648", "4294967040", "4294967295"};
    default:
      if (dword_context)
        return {"0", "1", "2", "255", "256", "257", "65535", "65536", "70000", "16777216",
                "-1", "-256", "-65536", "-2147483648", "2147483647"};
      return {"0", "1", "2", "255", "256", "257", "300", "511", "65535", "65536", "70000"};
  }
  return {};
}

bool has_dword(const Operation_Key& k) {
  return k.left == Tag::DW || k.right == Tag::DW || k.result == Tag::DW;
}

// The operand kind of a destination; none for W.
std::optional<Tag> dest_tag(Tag t) {
  switch (t) {
    case Tag::BT: return Tag::BT;
    case Tag::BI: return Tag::BI;
    case Tag::WD: return Tag::WD;
    case Tag::DW: return Tag::DW;
    default: return std::nullopt;
  }
}

// Value pairs of a key: `count` pairs walking both value lists (7 is prime
// to every list length, so the right side visits its whole list), then the
// carry and borrow edges: each side at its extremes against 1 and the top.
std::vector<std::pair<std::string, std::string>> pairs_of(const Operation_Key& k, size_t count,
                                                          bool all_edges) {
  const auto lv = values_of(k.left, has_dword(k)), rv = values_of(k.right, has_dword(k));
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < count; ++i)
    out.push_back({lv[i % lv.size()], rv[(i * 7 + 1) % rv.size()]});
  out.push_back({lv.back(), rv[1]});
  out.push_back({lv.front(), rv[1]});
  if (all_edges)
    for (const std::string& l : {lv[1], lv[lv.size() / 2], lv.back()})
      out.push_back({l, rv.back()});
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Members of their own code get the full set; swaps, narrowings, BIT
// widenings and folds pass their operands on and get a few cases.
bool own_code(Arith_Unit unit, const Operation_Key& k) {
  const kestra::Unit& t = unit == Operator_Unit::Integer_addition ? kestra::Integer_addition()
                                                               : kestra::Integer_subtraction();
  const kestra::Shape shape = t.member(k).shape;
  return shape == kestra::Shape::Own || shape == kestra::Shape::W_Form;
}

struct Suite {
  const char* name;
  const Device* device;
  Arith_Unit unit;
  bool full;     // the full set of values, else a few per key
  size_t chunks; // tests the cases are split into (the 12-bit programs are small)
};

// Named results, the sequences that once lost them, and the flags the
// statements read: each runs with the flags clear and set, in every placement.
struct Named {
  Arith_Unit unit;
  Operation_Key key;
  const char* left;
  const char* right;
  In_Place in_place;
};
constexpr Arith_Unit kAdd = Operator_Unit::Integer_addition, kSub = Operator_Unit::Integer_subtraction;
const Named kNamed[] = {
    // Sums into a DWORD keep all their bits.
    {kAdd, kestra::keys::WDNMDW, "65535", "1", In_Place::None},
    {kAdd, kestra::keys::WDWDDW, "40000", "40000", In_Place::None},
    {kAdd, kestra::keys::BTWDDW, "1", "65535", In_Place::None},
    {kAdd, kestra::keys::NMWDDW, "255", "65535", In_Place::None},
    {kAdd, kestra::keys::BTNMDW, "200", "65500", In_Place::None},
    {kAdd, kestra::keys::BTNMDW, "200", "100", In_Place::None},
    {kAdd, kestra::keys::WDNMDW, "65535", "256", In_Place::None},
    {kAdd, kestra::keys::NMBTDW, "65536", "255", In_Place::None},
    {kAdd, kestra::keys::WDNMDW, "65535", "0", In_Place::None},
    // BIT carries.
    {kAdd, kestra::keys::NMBIWD, "255", "1", In_Place::None},
    {kAdd, kestra::keys::NMBIWD, "65535", "1", In_Place::None},
    {kAdd, kestra::keys::BIBIBI, "1", "0", In_Place::None},
    {kSub, kestra::keys::BTBIWD, "5", "0", In_Place::None},
    {kSub, kestra::keys::WDBIWD, "256", "0", In_Place::None},
    {kSub, kestra::keys::WDBIWD, "256", "0", In_Place::Left},
    {kSub, kestra::keys::BIBTWD, "1", "0", In_Place::None},
    {kSub, kestra::keys::BIWDWD, "1", "256", In_Place::None},
    {kSub, kestra::keys::BINMWD, "1", "256", In_Place::None},
    {kSub, kestra::keys::WDNMDW, "300", "0", In_Place::None},
    // Differences into a DWORD are signed 32-bit values.
    {kSub, kestra::keys::BTBTDW, "3", "5", In_Place::None},
    {kSub, kestra::keys::WDWDDW, "3", "5", In_Place::None},
    {kSub, kestra::keys::NMWDDW, "3", "40000", In_Place::None},
    {kSub, kestra::keys::BTWDDW, "0", "65535", In_Place::None},
    // NEXT: the carry after the in-place DWORD steps.
    {kAdd, kestra::keys::DWNMDW, "4294967295", "1", In_Place::Left},
    {kAdd, kestra::keys::DWBTDW, "4294967295", "1", In_Place::Left},
    {kAdd, kestra::keys::DWWDDW, "4294967040", "256", In_Place::Left},
    {kAdd, kestra::keys::DWDWDW, "16777215", "4278190081", In_Place::Left},
    {kSub, kestra::keys::DWNMDW, "0", "1", In_Place::Left},
    {kSub, kestra::keys::DWNMDW, "65535", "65536", In_Place::Left},
    {kSub, kestra::keys::DWBTDW, "255", "255", In_Place::Left},
    {kSub, kestra::keys::DWWDDW, "65535", "65535", In_Place::Left},
    {kSub, kestra::keys::DWDWDW, "0", "4278190081", In_Place::Left},
    {kSub, kestra::keys::DWDWDW, "4278190081", "4278190081", In_Place::Left},
    {kSub, kestra::keys::BTDWDW, "5", "65536", In_Place::Right},
    // IJZ, DJZ: the zero flag after a byte stepped by 1.
    {kAdd, kestra::keys::BTNMBT, "255", "1", In_Place::Left},
    {kSub, kestra::keys::BTNMBT, "1", "1", In_Place::Left},
};

// Cases of one unit on one device. Wide devices take the three placements
// in turn; the 16F84 has one bank.
std::vector<Case> cases_for(const Suite& s) {
  std::vector<Case> out;
  const bool banks = s.device->banks.size() > 1;
  size_t n = 0;
  for (const Operation_Key& k : kestra::Integer_Unit_Keys()) {
    auto add = [&](const std::string& l, const std::string& r, In_Place ip) {
      Case c;
      c.unit = s.unit;
      c.key = k;
      c.left = l;
      c.right = r;
      c.in_place = ip;
      c.flags_set = n % 2 == 1;
      c.placement = banks ? Placement(n % 3) : Placement::Compact;
      c.pages = n % 7 == 3 && s.device->core != 18 ? 2 : 1;
      ++n;
      out.push_back(c);
    };
    const bool full = s.full && own_code(s.unit, k);
    // Every constant of the list: the members choose their code by it.
    const bool constant = k.left == Tag::NM || k.right == Tag::NM;
    const size_t count = constant ? values_of(Tag::NM, has_dword(k)).size() : 5;
    for (const auto& [l, r] : pairs_of(k, full ? count : 3, full))
      add(l, r, In_Place::None);
    const std::optional<Tag> d = dest_tag(k.result);
    if (d == k.left) {
      int j = 0;
      for (const auto& [l, r] : pairs_of(k, full ? count : 2, full))
        add(l, r, j++ % 2 ? In_Place::Left_Alias : In_Place::Left);
    }
    if (d == k.right)
      for (const auto& [l, r] : pairs_of(k, full ? count : 2, full))
        add(l, r, In_Place::Right);
  }
  for (const Named& x : kNamed) {
    if (x.unit != s.unit) continue;
    for (int variant = 0; variant < (banks ? 6 : 2); ++variant) {
      Case c;
      c.unit = x.unit;
      c.key = x.key;
      c.left = x.left;
      c.right = x.right;
      c.in_place = x.in_place;
      c.flags_set = variant % 2 == 1;
      c.placement = Placement(variant / 2);
      out.push_back(c);
    }
  }
  // Programs are made of runs of one placement and page count.
  std::stable_sort(out.begin(), out.end(), [](const Case& a, const Case& b) {
    return std::pair(int(a.placement), a.pages) < std::pair(int(b.placement), b.pages);
  });
  return out;
}

struct Param {
  Suite suite;
  size_t chunk;
};

// Shown in test listings instead of the parameter's raw bytes.
void PrintTo(const Param& p, std::ostream* os) { *os << p.suite.name << " part " << p.chunk; }

std::vector<Param> params() {
  std::vector<Param> out;
  const Suite suites[] = {
      {"Add_16F877A", &Device_16F877A(), Operator_Unit::Integer_addition, true, 4},
      {"Sub_16F877A", &Device_16F877A(), Operator_Unit::Integer_subtraction, true, 4},
      {"Add_16F84", &Device_16F84(), Operator_Unit::Integer_addition, false, 2},
      {"Sub_16F84", &Device_16F84(), Operator_Unit::Integer_subtraction, false, 2},
      {"Add_16F505", &Device_16F505(), Operator_Unit::Integer_addition, true, 10},
      {"Sub_16F505", &Device_16F505(), Operator_Unit::Integer_subtraction, true, 12},
      {"Add_18F452", &Device_18F452(), Operator_Unit::Integer_addition, true, 4},
      {"Sub_18F452", &Device_18F452(), Operator_Unit::Integer_subtraction, true, 4},
  };
  for (const Suite& s : suites)
    for (size_t c = 0; c < s.chunks; ++c) out.push_back({s, c});
  return out;
}

class MembersInGpsim : public ::testing::TestWithParam<Param> {};

TEST_P(MembersInGpsim, MatchTheModel) {
  const Param& p = GetParam();
  const std::vector<Case> all = cases_for(p.suite);
  const size_t per = (all.size() + p.suite.chunks - 1) / p.suite.chunks;
  const size_t from = p.chunk * per, to = std::min(all.size(), from + per);
  const std::vector<Case> mine(all.begin() + long(from), all.begin() + long(to));
  const std::vector<std::string> failures = Run_Cases(*p.suite.device, mine);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(All, MembersInGpsim, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                           return std::string(i.param.suite.name) + "_" +
                                  std::to_string(i.param.chunk);
                         });

}  // namespace
