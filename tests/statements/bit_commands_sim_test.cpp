// The bit commands' program of tests/programs/bits, written for the 16F877A
// (four code pages, variables in banks 1 to 3), run again on the 16F84: one
// code page and one RAM bank, where the loops jump back by relative
// targets. Its expectations stay the same.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sim/sim.h"
#include "support/process.h"

TEST(BitCommandsOnOneCodePage, SameResultsOn16F84) {
  std::string text =
      testing_support::Read_File(std::string(TEST_PROGRAMS_DIR) + "/bits/bit_commands_16f877a.bas");
  text = std::regex_replace(text, std::regex(R"( AT \$[0-9A-F]+)"), "");
  text = std::regex_replace(text, std::regex("16F877A"), "16F84");
  ASSERT_NE(text.find("DEVICE 16F84"), std::string::npos);
  const sim::Outcome o = sim::run_text(text, "bits_16f84.bas");
  EXPECT_TRUE(o.passed) << o.report;
}
