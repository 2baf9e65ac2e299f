// The bit commands' program of tests/programs/bits, written for the 16F877A
// (four code pages, variables in banks 1 to 3), run again on the 16F84: one
// code page and one RAM bank, where the loops jump back by relative
// targets. Its expectations stay the same.
#include <gtest/gtest.h>

#include "statements/program_file_harness.h"

TEST(BitCommandsOnOneCodePage, SameResultsOn16F84) {
  const sim::Outcome o = program_file::Run_On_16F84("bits/bit_commands_16f877a.bas");
  EXPECT_TRUE(o.passed) << o.report;
}
