// The FOR programs of tests/programs/for_next run in gpsim on the device
// they name; those for the 16F877A (variables over banks 1 to 3, four code
// pages) run again on the 16F84 (one bank, one page, where NEXT steps by
// increment-and-skip). They are
// compiled in-process with the real compare members where they exist and
// the tests' own elsewhere (for_loop_members.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/condition_state.h"
#include "state/context.h"
#include "statements/for_loop_members.h"
#include "statements/program_file_harness.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

const fs::path kForPrograms = fs::path(TEST_PROGRAMS_DIR) / "for_next";

sim::Compiled compile_with_loop_members(const fs::path& source) {
  kestra::CompileContext ctx;
  kestra::Form_Create(ctx, {source.string(), "-q"}, KESTRA_EXE);
  ctx.cond.Compare_Members = &for_test::For_Loop_Members();
  return {kestra::Compile_Program(ctx) == 1 ? 0 : 1, {}};
}

struct Run {
  std::string program;  // file stem, written for the 16F877A
  bool on_16f84;
};

void PrintTo(const Run& r, std::ostream* os) {
  *os << r.program << (r.on_16f84 ? " on the 16F84" : "");
}

std::vector<Run> runs() {
  std::vector<Run> found;
  for (const auto& e : fs::directory_iterator(kForPrograms))
    if (e.path().extension() == ".bas")
      for (bool f84 : {false, true})
        if (!f84 || e.path().stem().string().ends_with("16f877a"))
          found.push_back({e.path().stem().string(), f84});
  std::sort(found.begin(), found.end(),
            [](const Run& a, const Run& b) { return std::tie(a.program, a.on_16f84) < std::tie(b.program, b.on_16f84); });
  return found;
}

class ForPrograms : public testing::TestWithParam<Run> {};

TEST_P(ForPrograms, CountAsTheyMust) {
  std::string text = testing_support::Read_File(kForPrograms / (GetParam().program + ".bas"));
  std::string name = GetParam().program;
  if (GetParam().on_16f84) {
    text = std::regex_replace(text, std::regex(R"( AT \$[0-9A-F]+)"), "");
    text = std::regex_replace(text, std::regex("16F877A"), "16F84");
    name = std::regex_replace(name, std::regex("16f877a"), "16f84");
  }
  const fs::path dir = testing_support::Make_Temp_Dir("for");
  const fs::path file = dir / (name + ".bas");
  testing_support::Write_File(file, text);
  const sim::Outcome o = sim::run_file(file, compile_with_loop_members);
  EXPECT_TRUE(o.passed) << o.report;
  if (o.passed) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(All, ForPrograms, testing::ValuesIn(runs()), [](const auto& info) {
  return info.param.program + (info.param.on_16f84 ? "_on_16F84" : "");
});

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
  ctx.cond.Compare_Members = &for_test::For_Loop_Members();
  kestra::Compile_Program(ctx);

  sim::Plan plan;
  plan.device = "16F505";
  plan.expects = {{"R1", 1, 4}, {"R2", 1, 1}, {"R3", 1, 2}, {"R4", 1, 2},
                  {"R5", 1, 2}, {"R6", 1, 2}, {"R7", 1, 2}, {"R8", 1, 6}};
  const sim::Outcome o = program_file::Run_12_Bit(ctx, dir / "PROG.ASM", plan);
  EXPECT_TRUE(o.passed) << o.report;
  if (o.passed) fs::remove_all(dir);
}

}  // namespace
