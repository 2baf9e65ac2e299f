// Assignment as the user meets it: the refusals and the overflow warnings in
// the report, and label addresses loaded into variables at run time.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/sim.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

// Each test has a temporary folder of its own, where the compiler runs as a separate process and
// is judged by the report file it leaves. The folder outlives the test only after a failure, so
// that source and report can be looked at.
class AssignmentReport : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Make_Temp_Dir("assignment"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  // Compiles the program and returns its report.
  std::string compile(const std::string& source) {
    Write_File(dir_ / "PROG.bas", source);
    Run_Process({KESTRA_EXE, (dir_ / "PROG.bas").string(), "-q"}, dir_);
    return Read_File(dir_ / "PROG.KVR");
  }
  fs::path dir_;
};

TEST_F(AssignmentReport, RefusedDestinationsAndValues) {
  const std::string kvr = compile(
      "DEVICE 16F84\r\n"
      "DIM B1 AS BYTE\r\n"
      "SYMBOL K = 5\r\n"
      "LBL:\r\n"
      "LBL = 1\r\n"
      "K = 2\r\n"
      "B1 5\r\n"
      "B1 =\r\n"
      "B1 = NOPE\r\n");
  auto line = [](int n, const std::string& text) {
    return "Error at Line [" + std::to_string(n) + "]\tIn file [PROG.bas]\t\t*** " + text +
           " ***\r\n";
  };
  EXPECT_EQ(kvr, "ERROR\r\n" + line(5, "Assignment variable cannot be a LABEL!") +
                     line(6, "Cannot assign a Variable to a Numeric constant!") +
                     line(7, "Assignment operator '=' missing!") +
                     line(8, "Variable or Value is Missing!") +
                     line(9, " Variable ' NOPE ' not defined!"));
}

// Too wide for a BYTE or a WORD: loaded all the same, with a warning; a
// DWORD and the widest values that fit give none.
TEST_F(AssignmentReport, OverflowWarnings) {
  const std::string kvr = compile(
      "DEVICE 16F84\r\n"
      "DIM B1 AS BYTE\r\n"
      "DIM W1 AS WORD\r\n"
      "DIM D1 AS DWORD\r\n"
      "B1 = 300\r\n"
      "W1 = 70000\r\n"
      "D1 = 4294967295\r\n"
      "B1 = 255\r\n"
      "W1 = 65535\r\n");
  // The count of 17 words is part of the text, so a change in the size of the generated code fails
  // this test even if the warnings stay right.
  EXPECT_EQ(kvr,
            "16F84,17,7,\r\n"
            "Warning! Line [5]\tIn file [PROG.bas]\t\t*** Value will overflow a BYTE size "
            "variable! ***\r\n"
            "Warning! Line [6]\tIn file [PROG.bas]\t\t*** Value will overflow a WORD size "
            "variable! ***\r\n"
            "\tPROGRAM COMPILED WITH WARNINGS. 17 Words used\r\n"
            "\t7 Variables used in the 16F84 from a possible 68\r\n"
            "\tTHERE ARE WARNINGS!\r\n");
}

TEST(AssignmentRun, LabelAddressesIntoEveryWidth) {
  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 20000;
  sim::Outcome o = sim::run_text(
      "DEVICE 16F877A\r\n"
      "DIM B1 AS BYTE\r\n"
      "DIM W1 AS WORD\r\n"
      "DIM D1 AS DWORD\r\n"
      "DIM T1 AS BIT\r\n"
      "B1 = THERE\r\n"
      "W1 = THERE\r\n"
      "D1 = 4294967295\r\n"
      "D1 = THERE\r\n"
      "T1 = THERE\r\n"
      "test_done:\r\n"
      "STOP\r\n"
      "THERE:\r\n"
      "STOP\r\n",
      "prog.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  ASSERT_TRUE(o.build.symbols.contains("THERE"));
  // Taken from the build's own symbols, so the test holds wherever the generated code puts THERE.
  const uint32_t there = o.build.symbols.at("THERE");
  EXPECT_EQ(o.value("B1"), there & 255);
  EXPECT_EQ(o.value("W1", 2), there);
  // D1 held all ones before the label was loaded, so an upper byte left uncleared would show here.
  EXPECT_EQ(o.value("D1", 4), there);
  // T1 is the program's one BIT: it is read from bit 0 of _B#VR1 and takes the lowest bit of the
  // address.
  EXPECT_EQ(o.value("_B#VR1").value_or(0) & 1, there & 1);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
