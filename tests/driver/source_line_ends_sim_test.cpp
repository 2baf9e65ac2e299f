// A source saved with CR-only line ends (old Mac editors, serial terminals)
// compiles line by line: the device it names, and every statement runs.
#include <gtest/gtest.h>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

TEST(SourceLineEnds, CrOnlySourceRunsEveryStatement) {
  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 2000;
  plan.expects = {{"FIRST", 1, 22}, {"SECOND", 1, 23}, {"THIRD", 1, 24}};
  // The first line a comment; CR alone, then LF and CR LF further on.
  const std::string text =
      "' line ends of CR alone\r"
      "DEVICE 16F877A\r"
      "DIM FIRST AS BYTE\rDIM SECOND AS BYTE\rDIM THIRD AS BYTE\r"
      "FIRST = 22\r"
      "SECOND = FIRST + 1\n"
      "THIRD = SECOND + 1\r\n"
      "END\r";
  const sim::Outcome o = sim::run_text(text, "cr_only.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
