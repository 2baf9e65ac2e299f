// The value-function programs of tests/programs/value_functions, written for
// the 16F877A with their variables over banks 1 to 3, run again on the
// 16F84 with one RAM bank and one code page. A variable at a fixed address
// both parts have ($4E, for VARPTR) keeps it; the expectations stay.
#include <gtest/gtest.h>

#include <string>

#include "statements/program_file_harness.h"

namespace {
namespace KESTRA_UNITY_ID {

class ValueFunctionsOn16F84 : public testing::TestWithParam<const char*> {};

TEST_P(ValueFunctionsOn16F84, SameResults) {
  const std::string name = GetParam();
  const sim::Outcome o = program_file::Run_On_16F84(
      "value_functions/" + name + "_16f877a.bas", R"( AT \$(A|1)[0-9A-F]+)");
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, ValueFunctionsOn16F84,
                         testing::Values("abs", "roots", "trig", "random", "digits_memory", "str",
                                         "div32_digits"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
