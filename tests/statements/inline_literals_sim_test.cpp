// The literal operands of in-line mnemonics, read whole as the assembler
// reads them: each case leaves W in a byte of its own, checked in gpsim on
// the three cores (a form the 12-bit core lacks is left out there), with
// the code moved past the first page where the part has more than one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Literal {
  std::string statements;  // leave the value in W
  uint8_t value;
  bool on_12_bit = true;
};

// clang-format off
const Literal kLiterals[] = {
    {"MOVLW 53 : ADDLW -\"0\"", 5, false},
    {"MOVLW -\"A\"", uint8_t(-65)},
    {"MOVLW ~\"A\"", uint8_t(~65)},
    {"GOSUB Letter", uint8_t(-65)},
};
// clang-format on

struct Part {
  std::string device;
  std::string org;  // the code moved there, past the first page
};

sim::TextProgram literals_program(const Part& p, bool core12) {
  Lines lines;
  if (!p.org.empty()) lines = {"GOTO Moved", "@ ORG " + p.org, "Moved:"};
  std::vector<sim::Expect> expects;
  int n = 0;
  for (const Literal& c : kLiterals) {
    if (core12 && !c.on_12_bit) continue;
    const std::string var = "L" + std::to_string(n++);
    lines.push_back("DIM " + var + " AS BYTE");
    lines.push_back(c.statements + " : MOVWF " + var);
    expects.push_back({var, 1, c.value});
  }
  for (const std::string& l : Lines{"GOTO Past", "Letter:", "RETLW -\"A\"", "Past:"})
    lines.push_back(l);
  return sim::device_program("literals_" + p.device + ".bas", p.device, lines, expects, 100000);
}

TEST(InlineLiteralsSim, LiteralOperandsOnEachCore) {
  sim::expect_all_pass({literals_program({"16F877A", "2048"}, false),
                        literals_program({"18F452", ""}, false),
                        literals_program({"16F505", "512"}, true)});
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
