// Variables AT another variable's name in gpsim: an alias shares the bytes
// the RAM arrangement finally gives what it names, through chains, SYMBOL
// names and offsets, and owns no RAM of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

sim::TextProgram program(const std::string& device, const std::vector<std::string>& lines,
                         const std::vector<sim::Expect>& expects, const std::string& tag = "") {
  return sim::device_program("alias_" + device + tag + ".bas", device, lines, expects, 300000);
}

// A chain QC AT QB AT QA, a name AT a SYMBOL name and a byte AT a WORD's
// high byte, after a multiplication whose system variables move QA up:
// each reads what QA and QW finally hold, and a write through the end of
// the chain lands in QA.
TEST(AtNameAliasesSim, ChainsAndOffsetsFollowTheFinalBytes) {
  const std::vector<std::string> lines = {
      "DIM QW AS WORD",       "DIM QA AS BYTE",      "DIM QB AS BYTE AT QA",
      "DIM QC AS BYTE AT QB", "SYMBOL QS = QB",      "DIM QD AS BYTE AT QS",
      "DIM QO AS BYTE AT QW + 1",
      "DIM VC AS BYTE",       "DIM VD AS BYTE",      "DIM VO AS BYTE", "DIM VA AS BYTE",
      "QA = 55",              "QW = 300",            "QW = QW * QW",
      "VC = QC",              "VD = QD",             "VO = QO",
      "QD = 77",              "VA = QA"};
  // 300 * 300 = 90000, $5F90 in 16 bits.
  const std::vector<sim::Expect> expects = {{"VC", 1, 55}, {"VD", 1, 55}, {"VO", 1, 0x5F},
                                            {"VA", 1, 77}, {"QA", 1, 77}, {"QC", 1, 77}};
  sim::expect_all_pass({program("16F877A", lines, expects), program("18F452", lines, expects),
                   program("16F505", lines, expects), program("12F510", lines, expects)});
}

// AT name + k is byte k of what the name finally holds: on the 16F690 an
// array read while the program is read around the bank gap, then laid in
// one run; on the 18F2550 one after a long array. A WORD into a DWORD that
// the arrangement moves to the next bank keeps its bytes there (16F876A).
TEST(AtNameAliasesSim, OffsetsIntoArraysTheArrangementLaysAgain) {
  auto offset = [](const std::string& device, const std::vector<std::string>& before,
                   int k) {
    std::vector<std::string> lines = before;
    const std::string at = std::to_string(k);
    for (const std::string& l :
         {"DIM QX AS BYTE AT QA + " + at, std::string("DIM VX AS BYTE"), std::string("DIM QI AS BYTE"),
          std::string("QA[2] = 102"), "QA[" + at + "] = 134", std::string("VX = QX"),
          std::string("QX = 99"), "QI = " + at, std::string("QA[QI] = QA[QI] + 1")})
      lines.push_back(l);
    return program(device, lines, {{"VX", 1, 134}, {"QX", 1, 100}, {"QA#" + at, 1, 100}});
  };
  sim::expect_all_pass({
      offset("16F690", {"DIM QW AS WORD", "DIM QP[92] AS BYTE", "DIM QA[35] AS BYTE"}, 34),
      offset("18F2550", {"DIM QF[240] AS BYTE", "DIM QA[49] AS BYTE"}, 17),
      offset("16F877A", {"DIM QW AS WORD", "DIM QA[20] AS BYTE"}, 17),
      offset("18F452", {"DIM QW AS WORD", "DIM QA[20] AS BYTE"}, 17),
      offset("16F505", {"DIM QW AS WORD", "DIM QA[20] AS BYTE"}, 17),
      program("16F876A",
              {"DIM QF[95] AS BYTE", "DIM QD AS DWORD", "DIM QX AS WORD AT QD",
               "DIM VX AS WORD", "QD = $11223344", "VX = QX", "QX = $5566"},
              {{"VX", 2, 0x3344}, {"QD", 4, 0x11225566}}),
  });
}

// After "AT name + k" the line goes on as after any other AT: a comment
// (' or ;), a further DIM item, a statement after ":". The name is a BYTE
// or WORD array, a scalar, or the target of an array AT it.
TEST(AtNameAliasesSim, TheLineGoesOnAfterAnOffset) {
  const std::vector<std::string> lines = {
      "DIM QW[3] AS WORD",
      "DIM QV AS WORD",
      "DIM QA[8] AS BYTE",
      "DIM QO AS BYTE AT QA + 2 ' third element",
      "DIM QP AS BYTE AT QA + 3 ; fourth",
      "DIM QR AS BYTE AT QA + 4, QS AS BYTE",
      "DIM QT AS BYTE AT QA + 5 : QS = 9",
      "DIM QU AS WORD AT QW + 2 ' second element",
      "DIM QB[2] AS BYTE AT QA + 6 ' the last two",
      "DIM QH AS BYTE AT QV + 1 ' high byte",
      "DIM QK AS BYTE AT QA ' the first",
      "QA[0] = 10 : QA[2] = 12 : QA[3] = 13 : QA[4] = 14",
      "QA[5] = 15 : QA[6] = 16 : QA[7] = 17",
      "QW[1] = 1234 : QV = $5A07",
      "QR = 40 : QB[1] = QB[1] + QT"};
  const std::vector<sim::Expect> expects = {
      {"QO", 1, 12}, {"QP", 1, 13}, {"QS", 1, 9},     {"QR", 1, 40},   {"QA#4", 1, 40},
      {"QT", 1, 15}, {"QU", 2, 1234}, {"QB#0", 1, 16}, {"QA#7", 1, 32}, {"QH", 1, 0x5A},
      {"QK", 1, 10}};
  sim::expect_all_pass({program("16F877A", lines, expects, "_rest"),
                        program("18F452", lines, expects, "_rest"),
                        program("16F505", lines, expects, "_rest")});
}

// An alias owns no RAM: programs that fill the part with their own
// variables still fit with aliases of arrays and scalars beside them.
TEST(AtNameAliasesSim, AliasesTakeNoRam) {
  sim::expect_all_pass({
      program("16F84",
              {"DIM QF[10] AS BYTE", "DIM QA[30] AS BYTE", "DIM QG[10] AS BYTE",
               "DIM QX[30] AS BYTE AT QA", "DIM V1 AS BYTE", "DIM V2 AS BYTE", "QA[29] = 7",
               "V1 = QX[29]", "QX[3] = 9", "V2 = QA[3]"},
              {{"V1", 1, 7}, {"V2", 1, 9}}),
  });
}

namespace property {

// A name of a random declaration list: a variable of its own (root ==
// its index) or one AT another name, which shares bytes [offset, offset +
// size) of its root. `width` is a scalar's bytes or an array element's.
struct Name {
  std::string name;
  int root = 0, offset = 0;
  int width = 1, count = 0;  // count 0: a scalar
  bool symbol = false;        // a SYMBOL name: no symbol of its own
  int size() const { return width * std::max(count, 1); }
};

const char* type_of(int width) { return width == 4 ? "DWORD" : width == 2 ? "WORD" : "BYTE"; }

// The listing symbol of byte j of a declaration.
std::string byte_symbol(const Name& n, int j) {
  static const char* const parts[] = {"", "H", "HH", "HHH"};
  if (n.count == 0) return n.name + parts[j];
  if (n.width == 1) return n.name + "#" + std::to_string(j);
  return n.name + "#" + std::to_string(j / 2) + (j % 2 ? "H" : "");
}

struct Generated {
  sim::TextProgram program;
  std::vector<Name> names;
};

// One program: a few variables (one AT an address), then aliases AT them,
// AT each other and AT SYMBOL names, with offsets; each alias read, written
// and its target read back, against a byte model of the roots.
Generated generate(const std::string& device, uint32_t seed, const std::string& at_address,
                   bool wide, bool banked, int aliases) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Generated g;
  std::vector<Name>& names = g.names;
  std::vector<std::vector<uint8_t>> model;  // each root's bytes
  std::string dims, code;
  int value = 1;
  auto next_byte = [&] { return uint8_t(value++ % 251 + 1); };

  const int bases = pick(3, 4);
  for (int b = 0; b < bases; ++b) {
    Name n;
    n.name = "VB" + std::to_string(b);
    n.root = int(names.size());
    switch (pick(0, 3)) {
      case 0: n.width = wide ? 4 : 2; break;
      case 1: n.width = 2; break;
      case 2: n.count = pick(2, 8); break;
      default: n.width = 2, n.count = pick(2, 4); break;
    }
    dims += "DIM " + n.name + (n.count ? "[" + std::to_string(n.count) + "]" : "") + " AS " +
            type_of(n.width) + (b == 1 ? " AT " + at_address : "") + "\r\n";
    std::vector<uint8_t> bytes(size_t(n.size()));
    for (auto& byte : bytes) byte = next_byte();
    for (int e = 0; e < std::max(n.count, 1); ++e) {
      uint64_t v = 0;
      for (int j = 0; j < n.width; ++j) v |= uint64_t(bytes[size_t(e * n.width + j)]) << (8 * j);
      code += n.name + (n.count ? "[" + std::to_string(e) + "]" : "") + " = " +
              std::to_string(v) + "\r\n";
    }
    model.push_back(bytes);
    names.push_back(n);
  }
  auto read = [&](const Name& n, int element) {
    uint64_t v = 0;
    for (int j = 0; j < n.width; ++j)
      v |= uint64_t(model[size_t(n.root)][size_t(n.offset + element * n.width + j)]) << (8 * j);
    return v;
  };
  // An element of a name as an operand: a variable index for arrays.
  auto operand = [&](const Name& n, int element) {
    if (n.count == 0) return n.name;
    code += "QI = " + std::to_string(element) + "\r\n";
    return n.name + "[QI]";
  };
  int checks = 0;
  auto check = [&](const Name& n, int element) {
    const std::string k = "KC" + std::to_string(checks++);
    dims += "DIM " + k + " AS " + type_of(n.width) + "\r\n";
    const std::string from = operand(n, element);
    code += k + " = " + from + "\r\n";
    g.program.plan.expects.push_back({k, n.width, read(n, element)});
  };

  for (int a = 0; a < aliases; ++a) {
    const Name t = names[size_t(pick(0, int(names.size()) - 1))];
    const bool scalar_root = names[size_t(t.root)].count == 0;
    Name n;
    n.root = t.root;
    if (t.count == 0 && pick(0, 2) == 0) {
      // A SYMBOL name for a scalar.
      n = t;
      n.name = "QS" + std::to_string(a);
      n.symbol = true;
      dims += "SYMBOL " + n.name + " = " + t.name + "\r\n";
      names.push_back(n);
      continue;
    }
    n.name = "QA" + std::to_string(a);
    const int form = pick(0, 2);
    // A multi-byte value where the core keeps values in one bank only
    // within a scalar, whose bytes share one.
    if (form == 0 && t.size() >= 2 && (scalar_root || !banked))
      n.width = t.size() >= 4 && wide && pick(0, 1) ? 4 : 2;
    else if (form == 1 && t.size() >= 2)
      n.count = pick(1, t.size() - 1);
    const int k = pick(0, t.size() - n.size());
    n.offset = t.offset + k;
    dims += "DIM " + n.name + (n.count ? "[" + std::to_string(n.count) + "]" : "") + " AS " +
            type_of(n.width) + " AT " + t.name + (k ? " + " + std::to_string(k) : "") + "\r\n";
    names.push_back(n);
    // Read through the alias, write through it, read its target back.
    const int element = pick(0, std::max(n.count, 1) - 1);
    check(n, element);
    uint64_t v = 0;
    const std::string through = operand(n, element);
    for (int j = 0; j < n.width; ++j) {
      const uint8_t byte = next_byte();
      model[size_t(n.root)][size_t(n.offset + element * n.width + j)] = byte;
      v |= uint64_t(byte) << (8 * j);
    }
    code += through + " = " + std::to_string(v) + "\r\n";
    const int first = n.offset - t.offset + element * n.width;
    check(t, t.count ? first / t.width : 0);
  }
  for (const Name& n : names)
    if (n.root == int(&n - names.data()))
      for (int j = 0; j < n.size(); ++j)
        g.program.plan.expects.push_back({byte_symbol(n, j), 1, model[size_t(n.root)][size_t(j)]});
  g.program.name = "aliases_" + device + "_" + std::to_string(seed) + ".bas";
  g.program.plan.device = device;
  g.program.plan.cycles = 300000;
  g.program.source = "DEVICE " + device + "\r\nDIM QI AS BYTE\r\nDIM PM AS WORD\r\n" + dims +
                     "PM = 300\r\nPM = PM * PM\r\n" + code + "STOP\r\n";
  return g;
}

}  // namespace property

// Random declaration lists with aliases on one part of each core: each
// alias's bytes are exactly its root's final bytes (from the listing), and
// a value written through one name reads back through the other.
TEST(AtNameAliasesSim, RandomAliasListsShareTheirTargetsBytes) {
  struct Part {
    const char* device;
    const char* at;
    bool wide, banked;
    int aliases;
  } const parts[] = {{"16F877A", "$A0", true, true, 7}, {"18F452", "$180", true, false, 7},
                     {"16F505", "$30", false, true, 5}};
  std::vector<property::Generated> generated;
  std::vector<sim::TextProgram> programs;
  uint32_t seed = 7919;
  for (const Part& p : parts)
    for (int n = 0; n < 3; ++n) {
      seed += 104729;
      generated.push_back(property::generate(p.device, seed, p.at, p.wide, p.banked, p.aliases));
      programs.push_back(generated.back().program);
    }
  const std::vector<sim::Outcome> outcomes = sim::run_texts(programs);
  ASSERT_EQ(outcomes.size(), programs.size());
  for (size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(programs[i].name + "\n" + programs[i].source);
    EXPECT_TRUE(outcomes[i].passed) << outcomes[i].report;
    const sim::Symbols& symbols = outcomes[i].build.symbols;
    const auto& names = generated[i].names;
    for (const property::Name& n : names) {
      if (n.symbol || n.root == int(&n - names.data())) continue;
      for (int j = 0; j < n.size(); ++j) {
        const auto alias = symbols.find(property::byte_symbol(n, j));
        const auto root =
            symbols.find(property::byte_symbol(names[size_t(n.root)], n.offset + j));
        ASSERT_TRUE(alias != symbols.end() && root != symbols.end()) << n.name << " " << j;
        EXPECT_EQ(alias->second, root->second) << n.name << " byte " << j;
      }
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
