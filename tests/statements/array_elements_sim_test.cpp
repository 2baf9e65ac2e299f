// Array element writes and reads run in gpsim, as BASIC programs: every
// value form into BYTE and WORD elements by every index form, and every
// element read back into BYTE, WORD, DWORD, BIT and W destinations, with
// the array in each RAM bank and across each bank boundary. Writes are
// checked on the element's own RAM byte (its address from the listing,
// which the declarations placed, not the code under test); reads start
// from elements written through their own names.
//
// Every device runs with the library the compile wrote; a 12-bit array
// across banks reaches its elements through find@address.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "statements/compiled_program.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Compile;
using compiled_program::Lines;

enum class Index { Const, Byte, Word, Dword, Bit, Expr };
enum class Value { Const, Byte, Word, Dword, Bit };
enum class Dest { Byte, Word, Dword, Bit, W };

constexpr Index kIndexes[] = {Index::Const, Index::Byte, Index::Word,
                              Index::Dword, Index::Bit,  Index::Expr};
constexpr Value kValues[] = {Value::Const, Value::Byte, Value::Word, Value::Dword, Value::Bit};
constexpr Dest kDests[] = {Dest::Byte, Dest::Word, Dest::Dword, Dest::Bit, Dest::W};

const char* name_of(Index i) {
  static const char* n[] = {"constant", "BYTE", "WORD", "DWORD", "BIT", "expression"};
  return n[int(i)];
}
const char* name_of(Value v) {
  static const char* n[] = {"constant", "BYTE", "WORD", "DWORD", "BIT"};
  return n[int(v)];
}
const char* name_of(Dest d) {
  static const char* n[] = {"BYTE", "WORD", "DWORD", "BIT", "W"};
  return n[int(d)];
}

// Where the array lies: the declarations before the program's scalars
// (padding, then ARR), its element count, and the banks its first and last
// element must be in.
struct Layout {
  std::string name;
  std::string padding;  // a DIM line, or empty
  std::string place;    // " AT $110", or empty: after the padding
  int bytes;            // of the array: element count x element size
  int first_bank, last_bank;
  // The RAM left beside a WORD array does not let it lie where the
  // layout says.
  bool bytes_only = false;
};

struct Device {
  std::string name;
  int core;
  std::vector<std::pair<uint32_t, uint32_t>> banks;  // RAM banks, in order
  std::vector<Layout> layouts;
  int dest_budget;  // destination bytes per read program
  bool library_paths_run;  // arrays across banks run (the core's library exists)
};

const std::vector<Device>& Devices() {
  static const std::vector<Device> devices{
      {"16F877A", 14,
       {{0x20, 0x7F}, {0xA0, 0xEF}, {0x110, 0x16F}, {0x190, 0x1EF}},
       {{"bank0", "", "", 24, 0, 0},
        {"bank1", "", " AT $C0", 48, 1, 1},
        {"bank2", "", " AT $110", 80, 2, 2},
        {"bank3", "", " AT $190", 80, 3, 3},
        {"across0to1", "DIM PAD[40] AS BYTE", "", 80, 0, 1},
        {"across1to2", "DIM PAD[100] AS BYTE", "", 80, 1, 2},
        {"across2to3", "DIM PAD[200] AS BYTE", "", 80, 2, 3}},
       24, true},
      {"16F84", 14, {{0x0C, 0x4F}}, {{"bank0", "", "", 8, 0, 0}}, 10, true},
      {"18F452", 18,
       {{0x000, 0x0FF}, {0x100, 0x1FF}, {0x200, 0x2FF}, {0x300, 0x3FF}},
       {{"bank0", "", " AT $80", 32, 0, 0},
        {"bank2", "", " AT $200", 80, 2, 2},
        {"across1to2", "", " AT $1E0", 80, 1, 2}},
       24, true},
      {"16F505", 12,
       {{0x08, 0x1F}, {0x30, 0x3F}, {0x50, 0x5F}, {0x70, 0x7F}},
       {{"bank2", "", " AT $50", 16, 2, 2},
        {"bank3", "", " AT $70", 16, 3, 3},
        {"across0to1", "DIM PAD[8] AS BYTE", "", 16, 0, 1},
        {"across1to2", "DIM PAD[16] AS BYTE\r\nDIM PAD2[12] AS BYTE", "", 8, 1, 2, true}},
       6, true},
  };
  return devices;
}

// The 12-bit core has no DWORD variables.
bool dwords(const Device& d) { return d.core != 12; }

int bank_of(const Device& d, uint32_t a) {
  for (size_t k = 0; k < d.banks.size(); ++k)
    if (a >= d.banks[k].first && a <= d.banks[k].second) return int(k);
  return -1;
}

struct Param {
  const Device* device;
  const Layout* layout;
  bool words;
};

std::string param_name(const Param& p) {
  return p.device->name + "_" + p.layout->name + (p.words ? "_word" : "_byte");
}

void PrintTo(const Param& p, std::ostream* os) { *os << param_name(p); }

std::vector<Param> Params() {
  std::vector<Param> out;
  for (const auto& d : Devices())
    for (const auto& l : d.layouts)
      for (bool words : {false, true})
        if (!(words && l.bytes_only)) out.push_back({&d, &l, words});
  return out;
}

// Distinct values with changing bit 0 and bytes.
uint32_t value_for(int n) { return (0x9E3779B1u * uint32_t(n + 3)) >> 5; }

// A program under construction: its statements, the scalars it declares
// and what the run must show.
class Program {
 public:
  Program(const Param& p) : p_(p) {
    count_ = p.words ? p.layout->bytes / 2 : p.layout->bytes;
  }
  int count() const { return count_; }
  bool words() const { return p_.words; }

  void line(const std::string& l) { body_.push_back(l); }
  void expect(const std::string& name, int bytes, uint64_t v) {
    plan_.expects.push_back({name, bytes, v});
  }
  void describe(const std::string& what) { cases_.push_back(what); }

  // The element reference for index form `i` choosing element e (the index
  // variable set first).
  std::string element(Index i, int e) {
    switch (i) {
      case Index::Const: return "ARR[" + std::to_string(e) + "]";
      case Index::Byte: line("IB = " + std::to_string(e)); return "ARR[IB]";
      case Index::Word: line("IW = " + std::to_string(e)); return "ARR[IW]";
      case Index::Dword: line("ID = " + std::to_string(e)); return "ARR[ID]";
      case Index::Bit: line("IT = " + std::to_string(e)); return "ARR[IT]";
      case Index::Expr: line("IB = " + std::to_string(e + 3)); return "ARR[IB - 3]";
    }
    return "";
  }

  // A value of form v made from x; returns its text and the element's
  // content afterwards.
  std::pair<std::string, uint32_t> value(Value v, uint32_t x) {
    const uint32_t element_mask = words() ? 0xFFFF : 0xFF;
    switch (v) {
      case Value::Const:
        x &= 0xFFFF;  // above 255 into a BYTE element: its low byte
        return {std::to_string(x), x & element_mask};
      case Value::Byte: line("VB = " + std::to_string(x & 255)); return {"VB", x & 255};
      case Value::Word: line("VW = " + std::to_string(x & 0xFFFF)); return {"VW", x & element_mask};
      case Value::Dword: line("VD = " + std::to_string(x)); return {"VD", x & element_mask};
      case Value::Bit: line("VT = " + std::to_string(x & 1)); return {"VT", x & 1};
    }
    return {};
  }

  // A destination of kind d named after the read's number: its text and
  // its expected bytes.
  void read_into(Dest d, const std::string& element, uint32_t content, int n) {
    const std::string r = "R" + std::to_string(n);
    switch (d) {
      case Dest::Byte:
        scalar(r, "BYTE");
        line(r + " = " + element);
        return expect(r, 1, content & 255);
      case Dest::Word:
        scalar(r, "WORD");
        line(r + " = " + element);
        return expect(r, 2, content);
      case Dest::Dword:
        scalar(r, "DWORD");
        line(r + " = 3735928559");  // upper bytes that the read must clear
        line(r + " = " + element);
        return expect(r, 4, content);
      case Dest::Bit: {
        scalar(r, "BYTE");
        // Bit 3 of a byte whose other bits must stay.
        const uint32_t other = (content & 1) ? 0xA4 : 0xAD;
        line(r + " = " + std::to_string(other));
        line(r + ".3 = " + element);
        return expect(r, 1, (other & ~8u) | ((content & 1) << 3));
      }
      case Dest::W:
        scalar(r, "BYTE");
        line("POKE " + r + ", " + element);
        return expect(r, 1, content & 255);
    }
  }
  static int dest_bytes(Dest d) { return d == Dest::Word ? 2 : d == Dest::Dword ? 4 : 1; }

  Lines text() const {
    Lines t{"DEVICE " + p_.device->name};
    if (!p_.layout->padding.empty()) t.push_back(p_.layout->padding);
    t.push_back("DIM ARR[" + std::to_string(count_) + "] AS " + (p_.words ? "WORD" : "BYTE") +
                p_.layout->place);
    for (const char* s : {"DIM IB AS BYTE", "DIM IW AS WORD", "DIM ID AS DWORD", "DIM IT AS BIT",
                          "DIM VB AS BYTE", "DIM VW AS WORD", "DIM VD AS DWORD", "DIM VT AS BIT"})
      if (dwords(*p_.device) || std::string(s).find("DWORD") == std::string::npos) t.push_back(s);
    t.insert(t.end(), scalars_.begin(), scalars_.end());
    t.insert(t.end(), body_.begin(), body_.end());
    t.push_back("test_done:");
    t.push_back("STOP");
    return t;
  }

  // Compiles and runs (or only assembles) the program; failures as text.
  std::string check() {
    const Device& d = *p_.device;
    auto c = Compile(text());
    std::ostringstream fail;
    auto listing = [&] { return "\nprogram:\n" + compiled_program::Text(text()); };
    if (!c.compiled()) {
      fail << "does not compile:";
      for (const auto& l : c.report()) fail << "\n  " << l;
      return fail.str() + listing();
    }
    const bool runs = d.library_paths_run || p_.layout->first_bank == p_.layout->last_bank;
    if (!runs) {
      const sim::AsmResult a = c.assemble();
      if (!a.ok) fail << "does not assemble:\n" << a.errors << listing();
      return fail.str();
    }
    sim::Plan plan = plan_;
    plan.device = d.name;
    const sim::Outcome o = c.run(plan);
    if (!o.passed) {
      fail << o.report << "cases:";
      for (const auto& w : cases_) fail << "\n  " << w;
      return fail.str() + listing();
    }
    // The array lies where the layout says.
    const auto first = o.build.symbols.find("ARR#0");
    const auto last = o.build.symbols.find("ARR#" + std::to_string(count_ - 1) +
                                           (p_.words ? "H" : ""));
    if (first == o.build.symbols.end() || last == o.build.symbols.end())
      return "array elements missing from the listing";
    if (bank_of(d, first->second) != p_.layout->first_bank ||
        bank_of(d, last->second) != p_.layout->last_bank)
      fail << "the array lies at " << first->second << " to " << last->second
           << ", not in the layout's banks";
    return fail.str();
  }

 private:
  void scalar(const std::string& name, const char* type) {
    scalars_.push_back("DIM " + name + " AS " + type);
  }

  Param p_;
  int count_;
  Lines scalars_, body_;
  sim::Plan plan_;
  std::vector<std::string> cases_;
};

class ArrayElements : public ::testing::TestWithParam<Param> {};

// Element numbers spread over the array (so both sides of a bank boundary
// are reached), BIT indexes taking 0 and 1.
class Elements {
 public:
  explicit Elements(int count) : count_(count) {}
  // The next free element for the index form; -1 when none is left.
  int take(Index i) {
    if (i == Index::Bit) {
      for (int e : {0, 1})
        if (!used_.count(e)) return used_.insert(e), e;
      return -1;
    }
    for (int tries = 0; tries < count_; ++tries) {
      const int e = 2 + (next_++ * 7) % std::max(count_ - 2, 1);
      if (e < count_ && !used_.count(e)) return used_.insert(e), e;
    }
    return -1;
  }

 private:
  int count_, next_ = 0;
  std::set<int> used_;
};

// Every index form with every value (or destination) form; no DWORD
// forms on the 12-bit core.
template <class Form, size_t N>
std::vector<std::pair<Index, Form>> pairs(const Device& d, const Form (&forms)[N], Form dword) {
  std::vector<std::pair<Index, Form>> out;
  for (Index i : kIndexes)
    for (Form f : forms)
      if (dwords(d) || (i != Index::Dword && f != dword)) out.push_back({i, f});
  return out;
}

TEST_P(ArrayElements, WritesReachTheirElement) {
  const Param& p = GetParam();
  const auto cases = pairs(*p.device, kValues, Value::Dword);
  int n = 0;
  size_t next = 0;
  while (next < cases.size()) {
    Program prog(p);
    Elements elements(prog.count());
    for (; next < cases.size(); ++next) {
      const auto [i, v] = cases[next];
      const int e = elements.take(i);
      if (e < 0) break;
      const std::string element = prog.element(i, e);
      const auto [text, content] = prog.value(v, value_for(n++));
      prog.line(element + " = " + text);
      prog.describe(std::string(name_of(v)) + " value by " + name_of(i) + " index: element " +
                    std::to_string(e) + " = " + std::to_string(content));
      const std::string record = "ARR#" + std::to_string(e);
      prog.expect(record, 1, content & 255);
      if (p.words) prog.expect(record + "H", 1, content >> 8);
    }
    ASSERT_EQ(prog.check(), "");
  }
}

TEST_P(ArrayElements, ReadsTakeTheirElement) {
  const Param& p = GetParam();
  const auto cases = pairs(*p.device, kDests, Dest::Dword);
  auto content_of = [&](int e) {
    return value_for(e + 100) & (p.words ? 0xFFFFu : 0xFFu);
  };
  size_t next = 0;
  while (next < cases.size()) {
    Program prog(p);
    for (int e = 0; e < prog.count(); ++e)
      prog.line("ARR[" + std::to_string(e) + "] = " + std::to_string(content_of(e)));
    Elements elements(prog.count());
    int bytes = 0, n = 0;
    for (; next < cases.size(); ++next) {
      const auto [i, d] = cases[next];
      if (bytes + Program::dest_bytes(d) > p.device->dest_budget && n > 0) break;
      int e = elements.take(i);
      if (e < 0) {
        elements = Elements(prog.count());  // reading an element twice is fine
        e = elements.take(i);
      }
      bytes += Program::dest_bytes(d);
      prog.describe(std::string(name_of(d)) + " from element " + std::to_string(e) + " by " +
                    name_of(i) + " index, R" + std::to_string(n));
      prog.read_into(d, prog.element(i, e), content_of(e), n++);
    }
    ASSERT_EQ(prog.check(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(All, ArrayElements, ::testing::ValuesIn(Params()),
                         [](const auto& info) { return param_name(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
