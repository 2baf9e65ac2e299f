// Conditions on the assembler's own values, read as gpasm reads them:
// signed 32-bit values, division and remainder truncating toward zero, a
// right shift that copies the sign, and what the compiler cannot tell
// left to the assembler. Each ruling is checked against the arm gpasm's
// own `if` keeps; programs with such conditions run in gpsim on the 14-,
// 16- and 12-bit cores.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/arm_verdict.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

using testing_support::Verdict;
using testing_support::Verdict_Of;
using testing_support::Verdict_Name;

// Which of `conditions` gpasm's own `if` keeps, QQ and QN defined as in
// the programs.
std::vector<bool> kept_by_gpasm(const std::vector<std::string>& conditions) {
  sim::TempDir dir;
  std::string text = "\tlist p=16f877a, r=dec\nQQ equ -7\nQN equ -100\n";
  for (size_t i = 0; i < conditions.size(); ++i)
    text += " if " + conditions[i] + "\n messg \"kept " + std::to_string(i) + ";\"\n endif\n";
  text += " end\n";
  testing_support::Write_File(dir.path() / "probe.asm", text);
  const sim::ProcessResult r =
      sim::run_process({"gpasm", "-c", "probe.asm"}, dir.path(), std::chrono::seconds(30));
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::vector<bool> kept;
  for (size_t i = 0; i < conditions.size(); ++i)
    kept.push_back(r.output.find("\"kept " + std::to_string(i) + ";\"") != std::string::npos);
  return kept;
}

// Every operator on negative values, the values gpasm reads above 2^31 as
// negative ones, and shifts whose count lies outside 0 to 31, which the
// compiler leaves to the assembler.
TEST(AssemblerArithmetic, ConditionsOnNegativeValuesRuleAsGpasmKeeps) {
  struct Case {
    std::string condition;
    bool known;
  };
  const Case cases[] = {
      {"QQ / 2 == -3", true},          {"QQ / 2 == -4", true},         {"7 / -2 == -3", true},
      {"QQ / -2 == 3", true},          {"QN / 7 == -14", true},        {"QQ % 2 == -1", true},
      {"7 % -2 == 1", true},           {"QN % -7 == -2", true},        {"QQ >> 1 == -4", true},
      {"QQ >> 1 == 2147483644", true}, {"QN >> 3 == -13", true},       {"QN >> 31 == -1", true},
      {"QQ << 2 == -28", true},        {"QQ << 31 == 0x80000000", true}, {"QQ * 3 == -21", true},
      {"QQ * -3 == 21", true},         {"QQ + 10 == 3", true},         {"QQ - 10 == -17", true},
      {"(QQ & 0xFF) == 249", true},    {"(QQ | 1) == -7", true},       {"(QQ ^ -1) == 6", true},
      {"~QQ == 6", true},              {"-QQ == 7", true},             {"QQ < 0", true},
      {"QQ > -8", true},               {"QQ <= -7", true},             {"QQ >= -6", true},
      {"QQ != -7", true},              {"QQ / 2 != -3", true},         {"0xFFFFFFFF / 2 == 0", true},
      {"0xFFFFFFFF == -1", true},      {"4000000000 / 3 < 0", true},   {"2147483647 + 1 < 0", true},
      {"(QN >> 2) / 3 == -8", true},   {"QQ / 2 * 2 == -6", true},     {"-QQ / 2 == 3", true},
      {"QQ >> 32 == -1", false},       {"1 << 40 == 0", false},        {"QQ << -1 == 0", false},
  };
  std::vector<std::string> conditions;
  for (const Case& c : cases) conditions.push_back(c.condition);
  const std::vector<bool> kept = kept_by_gpasm(conditions);
  ASSERT_EQ(kept.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Lines program = {"DEVICE 16F877A", "DIM VA AS BYTE", "@ QQ equ -7", "@ QN equ -100",
                           "#IF " + c.condition, "VA = 1", "#ELSE", "VA = 2", "#ENDIF", "STOP"};
    const auto compiled = testing_support::Compile_In_Memory(program);
    ASSERT_FALSE(compiled.report.empty());
    EXPECT_NE(compiled.report[0], "ERROR") << c.condition << testing::PrintToString(compiled.report);
    const Verdict expected = !c.known ? Verdict::Maybe : kept[i] ? Verdict::Always : Verdict::Never;
    EXPECT_STREQ(Verdict_Name(Verdict_Of(compiled.program)), Verdict_Name(expected)) << c.condition;
  }
}

// The conditions once refused run right: in #IF, #WHILE, an "@" line, an
// ASM block and an included BASIC file, on each core.
TEST(AssemblerArithmetic, ProgramsWithNegativeConditionsRunRight) {
  sim::TempDir dir;
  std::vector<sim::TextProgram> runs;
  for (const char* device : {"16F877A", "18F452", "12F509", "16F505"}) {
    const auto inc = dir.path() / (std::string("NEG") + device + ".BAS");
    testing_support::Write_File(inc, "#IF QQ % 2 == -1\r\nVC = VC + 8\r\n#ENDIF\r\n");
    const Lines lines = {"DIM VC AS BYTE", "DIM VD AS BYTE", "@ QQ equ -7", "VC = 0", "VD = 0",
                         "#IF QQ / 2 == -3", "VC = 1", "#ENDIF",
                         "#IF QQ >> 1 != -4", "VC = VC + 64", "#ELSE", "VC = VC + 2", "#ENDIF",
                         "#WHILE 7 / -2 != -3", "VC = VC + 128", "#ENDW",
                         "@ if 7 / -2 == -3", "@ incf VD, F", "@ endif",
                         "ASM", " if QQ >> 1 == -4", " incf VD, F", " endif", "ENDASM",
                         "INCLUDE \"" + inc.string() + "\"",
                         "#IF QQ * 2 == -14", "VC = VC + 4", "#ENDIF"};
    runs.push_back(sim::device_program(std::string("neg_") + device + ".bas", device, lines,
                                       {{"VC", 1, 15}, {"VD", 1, 2}}, 20000));
  }
  sim::expect_all_pass(runs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
