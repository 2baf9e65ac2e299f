// TRIS's port read as every register operand is ($hex, the assembler's
// number forms, brackets, LOW, an expression, the port's name), run in
// gpsim: on the 16F877A each form's value lands in the port's direction
// register; on the 12F509, whose direction gpsim keeps out of RAM, GP0 made
// an output by each form drives GP1 through a wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

const char* const kForms[] = {"$06", "(6)", "3 + 3", "LOW 6", "H'06'", ".6"};

TEST(TrisOperandsSim, EveryFormSetsThePortsDirection) {
  Lines lines14, lines12 = {"GPIO = 1", "MOVLW $FF : TRIS GPIO : R0 = GPIO & 3"};
  std::vector<sim::Expect> expects14, expects12 = {{"R0", 1, 0}};
  for (size_t i = 0; i < std::size(kForms); ++i) {
    const std::string n = std::to_string(i + 1), form = kForms[i];
    lines14.push_back("DIM T" + n + " AS BYTE");
    lines14.push_back("MOVLW " + n + " : TRIS " + form + " : T" + n + " = TRISB");
    expects14.push_back({"T" + n, 1, i + 1});
    lines12.push_back("DIM R" + n + " AS BYTE");
    lines12.push_back("MOVLW $FF : TRIS 6 : MOVLW $FE : TRIS " + form + " : R" + n + " = GPIO & 3");
    expects12.push_back({"R" + n, 1, 3});
  }
  lines14.insert(lines14.end(), {"DIM TC AS BYTE", "MOVLW $7C : TRIS PORTC : TC = TRISC"});
  expects14.push_back({"TC", 1, 0x7C});
  lines12.insert(lines12.begin(), "DIM R0 AS BYTE");
  sim::TextProgram on12 = sim::device_program("tris_12F509.bas", "12F509", lines12, expects12, 100000);
  on12.plan.wires = {{"GP0", "GP1"}};
  sim::expect_all_pass({
      sim::device_program("tris_16F877A.bas", "16F877A", lines14, expects14, 100000),
      on12,
  });
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
