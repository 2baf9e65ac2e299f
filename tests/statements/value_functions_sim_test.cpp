// The value-function programs of tests/programs/value_functions, written for
// the 16F877A with their variables over banks 1 to 3, run again on the
// 16F84 with one RAM bank and one code page. A variable at a fixed address
// both parts have ($4E, for VARPTR) keeps it; the expectations stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "sim/sim.h"
#include "support/process.h"

namespace {

class ValueFunctionsOn16F84 : public testing::TestWithParam<const char*> {};

TEST_P(ValueFunctionsOn16F84, SameResults) {
  const std::string name = GetParam();
  std::string text = testing_support::Read_File(std::string(TEST_PROGRAMS_DIR) +
                                                "/value_functions/" + name + "_16f877a.bas");
  text = std::regex_replace(text, std::regex(R"( AT \$(A|1)[0-9A-F]+)"), "");
  text = std::regex_replace(text, std::regex("16F877A"), "16F84");
  const sim::Outcome o = sim::run_text(text, name + "_16f84.bas");
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, ValueFunctionsOn16F84,
                         testing::Values("abs", "roots", "trig_random", "digits_memory", "str"));

}  // namespace
