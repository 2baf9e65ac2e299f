// The FOR programs of tests/programs/for_next written for the 16F877A
// (variables over banks 1 to 3, four code pages) run again on the 16F84
// (one bank, one page, where NEXT steps by increment-and-skip); the
// program runner runs them as written.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/context.h"
#include "statements/program_file_harness.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

std::vector<std::string> programs_for_16f877a() {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(fs::path(TEST_PROGRAMS_DIR) / "for_next"))
    if (e.path().extension() == ".bas" && e.path().stem().string().ends_with("16f877a"))
      found.push_back(e.path().stem().string());
  std::sort(found.begin(), found.end());
  return found;
}

class ForProgramsOn16F84 : public testing::TestWithParam<std::string> {};

TEST_P(ForProgramsOn16F84, CountAsOnThe16F877A) {
  const sim::Outcome o = program_file::Run_On_16F84("for_next/" + GetParam() + ".bas");
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, ForProgramsOn16F84, testing::ValuesIn(programs_for_16f877a()),
                         [](const auto& info) { return info.param; });

// The 12-bit core has no library to assemble with yet. Its NEXT code needs
// none: the program file is assembled on its own, with the page macros as
// plain jumps and the system variables as equates, and run.
TEST(ForOn12BitCore, WordStepsCarryAndBorrowThroughTheHighByte) {
  const fs::path dir = testing_support::Make_Temp_Dir("for12");
  const std::string program =
      "DEVICE 16F505\r\nDIM W1 AS WORD\r\nDIM SW AS WORD\r\nDIM B AS BYTE\r\n"
      "DIM C AS BYTE\r\nDIM R1 AS BYTE\r\nDIM R2 AS BYTE\r\nDIM R3 AS BYTE\r\n"
      "DIM R4 AS BYTE\r\nDIM R5 AS BYTE\r\nDIM R6 AS BYTE\r\nDIM R7 AS BYTE\r\n"
      "DIM R8 AS BYTE\r\n"
      "SW = 20000\r\nC = 0\r\nFOR W1 = 0 TO 65535 STEP SW : C = C + 1 : NEXT\r\nR1 = C\r\n"
      "SW = 65535\r\nC = 0\r\nFOR W1 = 65535 TO 65535 STEP SW : C = C + 1 : NEXT\r\nR2 = C\r\n"
      "C = 0\r\nFOR W1 = 65000 TO 65535 STEP 300 : C = C + 1 : NEXT\r\nR3 = C\r\n"
      "C = 0\r\nFOR W1 = 0 TO 65535 STEP 65280 : C = C + 1 : NEXT\r\nR4 = C\r\n"
      "C = 0\r\nFOR W1 = 65535 TO 0 STEP -65280 : C = C + 1 : NEXT\r\nR5 = C\r\n"
      "SW = 40000\r\nC = 0\r\nFOR W1 = 65535 TO 0 STEP -SW : C = C + 1 : NEXT\r\nR6 = C\r\n"
      "SW = 65535\r\nC = 0\r\nFOR W1 = 65535 TO 0 STEP -SW : C = C + 1 : NEXT\r\nR7 = C\r\n"
      "C = 0\r\nFOR B = 250 TO 255 : C = C + 1 : NEXT\r\nR8 = C\r\n"
      "test_done:\r\nEND\r\n";
  testing_support::Write_File(dir / "PROG.bas", program);
  kestra::CompileContext ctx;
  kestra::Form_Create(ctx, {(dir / "PROG.bas").string()}, KESTRA_EXE);
  kestra::Compile_Program(ctx);

  sim::Plan plan;
  plan.device = "16F505";
  plan.expects = {{"R1", 1, 4}, {"R2", 1, 1}, {"R3", 1, 2}, {"R4", 1, 2},
                  {"R5", 1, 2}, {"R6", 1, 2}, {"R7", 1, 2}, {"R8", 1, 6}};
  const sim::Outcome o = program_file::Run_12_Bit(ctx, dir / "PROG.ASM", plan);
  EXPECT_TRUE(o.passed) << o.report;
  if (o.passed) fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
