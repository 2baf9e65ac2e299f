// The programs under tests/programs/conditions/ take the right paths in
// gpsim: nested IF/ELSE, WHILE and REPEAT, compound conditions and the
// operand forms, each recording the path taken in RAM. They are compiled
// in-process with the real compare members where they exist and the tests'
// working members elsewhere, so they run unchanged as the members land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "conditions/condition_fixture.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"

namespace {

namespace fs = std::filesystem;

const fs::path kConditionPrograms = fs::path(TEST_PROGRAMS_DIR) / "conditions";

std::vector<fs::path> condition_programs() {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(kConditionPrograms))
    if (e.is_regular_file() && e.path().extension() == ".bas") found.push_back(e.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

sim::Compiled compile_in_process(const fs::path& source) {
  kestra::CompileContext ctx;
  kestra::Form_Create(ctx, {source.string(), "-q"}, KESTRA_EXE);
  ctx.cond.Compare_Members = &condition_test::Working_Members();
  return {kestra::Compile_Program(ctx) == 1 ? 0 : 1, {}};
}

std::string test_name(const testing::TestParamInfo<fs::path>& info) {
  std::string name;
  for (char c : info.param.stem().string()) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class ConditionPrograms : public testing::TestWithParam<fs::path> {};

TEST_P(ConditionPrograms, TakeTheRightPaths) {
  sim::Outcome o = sim::run_file(kConditionPrograms / GetParam(), compile_in_process);
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, ConditionPrograms, testing::ValuesIn(condition_programs()),
                         test_name);

}  // namespace
