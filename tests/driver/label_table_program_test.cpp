// Labels of whole programs: repetitions across included files and the table's
// limits, as the report file shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

class LabelProgram : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Make_Temp_Dir("labels"); }
  // A failed test keeps its directory, so the sources and the report can be inspected.
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Compiles PROG.bas and returns the report file.
  std::string compile(const std::string& text) {
    Write_File(dir_ / "PROG.bas", text);
    auto r = Run_Process({KESTRA_EXE, (dir_ / "PROG.bas").string()}, dir_);
    // Both tests compile faulty programs, hence status 1. An ASSERT can't be used in a function
    // that returns a value.
    EXPECT_EQ(r.status, 1) << r.out;
    return Read_File(dir_ / "PROG.KVR");
  }

  fs::path dir_;
};

TEST_F(LabelProgram, EveryRepetitionIsReportedWithItsLineAndFile) {
  Write_File(dir_ / "INC2.BAS", "' included\r\nDONE:\r\nAGAIN:\r\n");
  std::string kvr = compile("AGAIN:\r\nX:\r\nAGAIN:\r\nINCLUDE \"INC2.BAS\"\r\n");
  EXPECT_EQ(kvr,
            "ERROR\r\n"
            "Error at Line [3]\tIn file [PROG.bas]\t*** Duplicate Label Name Found! ***\r\n"
            "Error at Line [3]\tIn file [INC2.BAS]\t*** Duplicate Label Name Found! ***\r\n");
}

TEST_F(LabelProgram, TableLimitsAreErrorsOnTheirLines) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "L" + std::to_string(i) + ":\r\n";
  text += "ONE_TOO_MANY:\r\n";
  // One character over the limit of 32. The table is already full, yet the report gives the length
  // as the error.
  text += std::string(33, 'N') + ":\r\n";
  std::string kvr = compile(text);
  EXPECT_EQ(kvr,
            "ERROR\r\n"
            "Error at Line [1001]\tIn file [PROG.bas]\t\t*** Too many labels. The compiler's "
            "table holds 1000! ***\r\n"
            "Error at Line [1002]\tIn file [PROG.bas]\t\t*** Label name '" +
                std::string(33, 'N') +
                "' is too long. Labels can have up to 32 characters! ***\r\n");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
