// RAM arrangement in gpsim: programs that fill a part's RAM, where the
// variables that no longer fit in declaration order take the bytes left.
// Every byte is written with a value of its own and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {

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

}  // namespace
