// RAM arrangement in gpsim: programs that fill a part's RAM, where the
// variables that no longer fit in declaration order take the bytes left.
// Every byte is written with a value of its own and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// A declaration: a BYTE array of `count` elements, or a BYTE, WORD or
// DWORD variable (count 0, `bytes` wide); `at` its AT address ("": none).
struct Decl {
  std::string name;
  int count = 0;
  int bytes = 1;
  std::string at;
};
Decl array(const std::string& name, int count, const std::string& at = "") {
  return {name, count, 1, at};
}
Decl scalar(const std::string& name, int bytes, const std::string& at = "") {
  return {name, 0, bytes, at};
}

// The program declares the variables in order and sets every element and
// variable from a running count; the expectations read each one back.
sim::TextProgram filled(const std::string& device, const std::vector<Decl>& decls) {
  sim::TextProgram p;
  p.name = "ram_" + device + ".bas";
  p.plan.device = device;
  p.plan.cycles = 100000;
  std::string dims, sets;
  uint64_t next = 1;
  for (const Decl& d : decls) {
    const char* type = d.bytes == 4 ? "DWORD" : d.bytes == 2 ? "WORD" : "BYTE";
    dims += "DIM " + d.name + (d.count ? "[" + std::to_string(d.count) + "]" : "") + " AS " +
            type + (d.at.empty() ? "" : " AT " + d.at) + "\r\n";
    if (d.count == 0) {
      // Each byte of the value differs from the others.
      uint64_t value = 0;
      for (int b = 0; b < d.bytes; ++b) value |= (next++ % 251 + 1) << (8 * b);
      sets += d.name + " = " + std::to_string(value) + "\r\n";
      p.plan.expects.push_back({d.name, d.bytes, value});
    }
    for (int i = 0; i < d.count; ++i) {
      const uint64_t value = next++ % 251 + 1;
      const std::string element = d.name + "[" + std::to_string(i) + "]";
      sets += element + " = " + std::to_string(value) + "\r\n";
      p.plan.expects.push_back({d.name + "#" + std::to_string(i), 1, value});
    }
  }
  p.source = "DEVICE " + device + "\r\n" + dims + sets + "STOP\r\n";
  return p;
}

TEST(RamArrangementSim, VariablesLeftOverTakeBytesOfTheirOwn) {
  const std::vector<sim::TextProgram> programs = {
      // No AT: the DWORD starts bank 1 and leaves 126-127; the WORD that no
      // longer fits after the arrays takes them, the BYTE the last free
      // byte. Every byte of RAM in use.
      filled("16F628A", {array("QA", 94), scalar("QD", 4), array("QE", 123), scalar("QW", 2),
                         scalar("QX", 1)}),
      // Arrays AT fill banks 1 to 3 from $A4: the WORD and the BYTE go on
      // the bytes the DWORD left at bank 0's end.
      filled("16F877A", {array("H1", 76, "$A4"), array("H2", 96, "$110"),
                         array("H3", 96, "$190"), array("PAD", 93), scalar("DV", 4),
                         scalar("WV", 2), scalar("BV", 1)}),
      // 64 of 68 bytes round an AT byte: fits only with the largest array
      // placed first.
      filled("16F84", {scalar("QT", 1, "$20"), array("QS", 5), array("QB", 40), array("QC", 18)}),
  };
  const std::vector<sim::Outcome> outcomes = sim::run_texts(programs);
  ASSERT_EQ(outcomes.size(), programs.size());
  for (size_t i = 0; i < programs.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << programs[i].plan.device << "\n" << outcomes[i].report;
}

// A program given as its lines (after the DEVICE line), with the values it
// must leave.
sim::TextProgram program(const std::string& device, const std::vector<std::string>& lines,
                         const std::vector<sim::Expect>& expects, const std::string& tag = "") {
  return sim::device_program("ram_" + device + tag + ".bas", device, lines, expects, 200000);
}

// On the USB parts the context-save bytes (250-255) and the USB work block
// (713-766) are reserved: an array that would reach them lies after them
// in one run, as an index counts on from its head. QH would reach 250, WA's
// head 712.
TEST(RamArrangementSim, ArraysLieInOneRunPastReservedBytes) {
  std::vector<sim::Expect> expects;
  for (int i = 0; i < 30; ++i) expects.push_back({"QH#" + std::to_string(i), 1, uint64_t(i + 1)});
  for (int i = 0; i < 20; ++i) expects.push_back({"WA#" + std::to_string(i), 2, uint64_t(i * 300 + 7)});
  const std::vector<std::string> lines = {
      "DIM QF[230] AS BYTE", "DIM QH[30] AS BYTE", "DIM QG[250] AS BYTE",
      "DIM QK[176] AS BYTE", "DIM WA[20] AS WORD", "DIM QI AS BYTE",
      "FOR QI = 0 TO 29 : QH[QI] = QI + 1 : NEXT",
      "FOR QI = 0 TO 19 : WA[QI] = QI * 300 + 7 : NEXT"};
  sim::expect_all_pass({program("18F2455", lines, expects), program("18F4550", lines, expects)});
}

// A variable AT another variable's name shares that variable's bytes
// wherever the arrangement puts it: a BYTE AT a BYTE, a WORD AT a WORD, and
// a BYTE array AT a DWORD reached by a variable index.
TEST(RamArrangementSim, AVariableAtAVariablesNameFollowsIt) {
  const std::vector<std::string> scalars = {
      "DIM VB AS BYTE", "DIM QB AS BYTE AT VB", "DIM VW AS WORD", "DIM QW AS WORD AT VW",
      "DIM VX AS BYTE", "DIM VY AS WORD",
      "QB = 5", "VW = 1234", "VX = VB", "VY = QW", "QW = 4321"};
  const std::vector<sim::Expect> scalar_values = {
      {"VX", 1, 5}, {"VY", 2, 1234}, {"VW", 2, 4321}, {"QB", 1, 5}, {"QW", 2, 4321}};
  std::vector<std::string> with_array = scalars;
  for (const char* l : {"DIM VD AS DWORD", "DIM QD[4] AS BYTE AT VD", "DIM VI AS BYTE",
                        "VD = $11223344", "VI = 2", "QD[VI] = $AA", "VI = 0", "QD[VI] = $BB"})
    with_array.push_back(l);
  std::vector<sim::Expect> array_values = scalar_values;
  array_values.push_back({"VD", 4, 0x11AA33BB});
  sim::expect_all_pass({program("16F877A", with_array, array_values),
                   program("18F452", with_array, array_values),
                   program("16F505", scalars, scalar_values)});
}

// RAM maps as the parts have them: bank 3 of the 16F818 shows bank 0 from
// $20, so a variable AT $1A0 keeps the compiler's own variables off $20;
// the 16F873A has 192 bytes ($F0-$FF are bank 1's own, not a window onto
// $70), and a program of 185 bytes of arrays fits.
TEST(RamArrangementSim, RamMapsOfThePartsHold) {
  sim::expect_all_pass({
      program("16F818",
              {"DIM VM AS BYTE AT $1A0", "DIM VA AS BYTE", "DIM VX AS BYTE", "DIM VY AS BYTE",
               "VA = 5", "VM = 7", "VX = VA", "VY = VM"},
              {{"VA", 1, 5}, {"VX", 1, 5}, {"VY", 1, 7}}),
      filled("16F873A", {array("QA", 90), array("QB", 95)}),
  });
}

// What fits is not refused: a WORD array AT the top two bytes of the
// 12F509's bank 1; on the 16F505 a system variable of one byte takes the
// byte a WORD system variable left beside an AT byte.
TEST(RamArrangementSim, BytesBesideAtBytesAreUsed) {
  sim::expect_all_pass({
      program("12F509",
              {"DIM QW[1] AS WORD AT $3E", "DIM VX AS WORD", "QW[0] = 1234", "VX = QW[0]"},
              {{"QW#0", 2, 1234}, {"VX", 2, 1234}}),
      program("16F505",
              {"DIM QA AS BYTE AT $F", "DIM W1 AS WORD", "DIM W2 AS WORD", "DIM W3 AS WORD",
               "W1 = 1234", "W2 = 56",
               "W3 = ((W1 + 1) * (W2 + 2)) + ((W1 + 3) * (W2 + 4)) + ((W1 - 5) * ((W2 + 6) - "
               "((W1 & 7) * (W2 + 8))))",
               "DIM SV AS BYTE SYSTEM", "SV = 77", "QA = 9"},
              {{"W3", 2, 64736}, {"SV", 1, 77}, {"QA", 1, 9}}),
  });
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
