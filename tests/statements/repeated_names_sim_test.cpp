// A label defined once in each arm of a conditional, in BASIC and in
// assembler text, and a label beside a variable of its name inside a
// branch the assembler drops: the program runs the definition the
// assembler keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// PULSE is an ASM block's label (adds 2) when USE_ASM_PULSE is defined,
// and a BASIC label (adds 1) otherwise; CNT is a variable and, inside
// "if 0", a label of the assembler's. `org`: the code moved there, past the
// first page.
sim::TextProgram pulse(const std::string& device, bool asm_pulse, const std::string& org = "") {
  std::vector<std::string> lines = {
      "DIM RV AS BYTE",
      "DIM CNT AS BYTE",
      asm_pulse ? "#DEFINE USE_ASM_PULSE" : "",
      org.empty() ? "" : "GOTO MOVED",
      org.empty() ? "" : "@ ORG " + org,
      org.empty() ? "" : "MOVED:",
      "RV = 5 : CNT = 0",
      "GOSUB PULSE",
      "GOSUB PULSE",
      "CNT = CNT + 3",
      "GOTO FIN",
      "#IFDEF USE_ASM_PULSE",
      "ASM",
      "PULSE",
      "  incf RV, f",
      "  incf RV, f",
      "ENDASM",
      "  RETURN",
      "#ELSE",
      "PULSE:",
      "  RV = RV + 1",
      "  RETURN",
      "#ENDIF",
      "ASM",
      "  if 0",
      "CNT",
      "  endif",
      "ENDASM",
      "FIN:"};
  return sim::device_program("pulse_" + device + (asm_pulse ? "_asm" : "_basic") + org + ".bas", device,
                             lines, {{"RV", 1, asm_pulse ? 9u : 7u}, {"CNT", 1, 3}}, 100000);
}

TEST(RepeatedNamesSim, EachArmsDefinitionRuns) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "18F452", "16F505", "12F509"})
    for (bool asm_pulse : {true, false}) programs.push_back(pulse(device, asm_pulse));
  for (bool asm_pulse : {true, false}) {
    programs.push_back(pulse("16F505", asm_pulse, "512"));
    programs.push_back(pulse("16F877A", asm_pulse, "2048"));
  }
  sim::expect_all_pass(programs);
}

// A SYSTEM name declared before the SYSTEM variable whose part it names is
// that part: a write through either is read through the other.
TEST(RepeatedNamesSim, SystemPartDeclaredFirstIsThePart) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    const bool wide = std::string(device) != "16F505";
    std::vector<std::string> lines = {
        "DIM RV AS BYTE", "DIM QXH AS BYTE SYSTEM", "DIM QX AS WORD SYSTEM",
        "QX = $1234", "RV = QXH", "QXH = $56"};
    std::vector<sim::Expect> expects = {{"RV", 1, 0x12}, {"QX", 2, 0x5634}};
    if (wide) {
      for (const char* line : {"DIM DVHH AS WORD SYSTEM", "DIM DV AS DWORD SYSTEM",
                               "DV = $12345678", "DVHH = $ABCD"})
        lines.push_back(line);
      expects.push_back({"DV", 4, 0xABCD5678});
    }
    programs.push_back(sim::device_program(std::string("system_parts_") + device + ".bas", device,
                                           lines, expects, 100000));
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
