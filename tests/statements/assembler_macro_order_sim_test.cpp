// A macro of the program's own assembler text used above its definition:
// the assembler refuses such a use (or takes a lone name in the first
// column for a label, and the body never runs), so the compiler refuses it
// at the use's line, in an "@" line or an ASM block, with or without
// operands. Used after its definition, the body runs where it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

TEST(AssemblerMacroOrder, UseBeforeDefinitionRefusedUseAfterRuns) {
  const Lines definitions = {"ASM", "bumpa macro", "  incf VA, f", "  endm", "bumpb macro", "  incf VA, f",
                             "  endm", "bumpr macro R", "  incf R, f", "  endm", "ENDASM"};
  for (const char* device : {"16F877A", "18F452", "16F505", "12F509"}) {
    Lines program = {std::string("DEVICE ") + device, "DIM VA AS BYTE", "DIM VB AS BYTE", "VA = 0",
                     "@ bumpa", "ASM", "bumpb", "  bumpr VB", "ENDASM", "STOP"};
    program.insert(program.end(), definitions.begin(), definitions.end());
    const auto error = [](int line, const char* name) {
      return testing_support::Error_Line(line, "PROG.bas", std::string("Macro '") + name + "' not found");
    };
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report,
              (Lines{"ERROR", error(5, "BUMPA"), error(7, "BUMPB"), error(8, "BUMPR")}))
        << device;
  }
  std::vector<sim::TextProgram> runs;
  for (const char* device : {"16F877A", "18F452", "16F505", "12F509"}) {
    Lines lines = {"DIM VA AS BYTE", "DIM VB AS BYTE", "VA = 0 : VB = 5"};
    lines.insert(lines.end(), definitions.begin(), definitions.end());
    lines.insert(lines.end(), {"@ bumpa", "ASM", "bumpb", "  bumpr VB", "ENDASM"});
    runs.push_back(sim::device_program(std::string("macro_after_") + device + ".bas", device, lines,
                                       {{"VA", 1, 2}, {"VB", 1, 6}}, 100000));
  }
  sim::expect_all_pass(runs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
