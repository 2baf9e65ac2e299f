// Code that a table guard or ORG moves past the end of program memory is
// the code-size error, whatever the count of words used says.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {

const std::string kTooBig =
    "ERROR\r\nThe program code does not fit in the PICmicro. Reduce the program size, or switch "
    "to a larger device.\r\n";

struct SizeCase {
  const char* name;
  const char* device;
  const char* place;  // puts the statement where the guard moves it
  const char* statement;
  bool fits;
};

const char* const kBranch = "BRANCH I, [L0, L1, L0, L1, L0, L1, L0, L1, L0, L1, L0, L1]";
const char* const kLookup = "LOOKUP I, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], B";
const char* const kLookdown = "LOOKDOWNL W, [1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000], B";

class CodeSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CodeSize, ReportedByTheCompiler) {
  const SizeCase& c = GetParam();
  const fs::path dir = Make_Temp_Dir("code_size");
  Write_File(dir / "PROG.bas", std::string("DEVICE ") + c.device +
                                   "\r\nDIM I AS BYTE\r\nDIM B AS BYTE\r\nDIM W AS WORD\r\nI = 1\r\n" +
                                   c.place + "\r\n" + c.statement + "\r\nL0: B = I\r\nL1: STOP\r\n");
  auto r = Run_Process({KESTRA_EXE, (dir / "PROG.bas").string()}, dir);
  const std::string report = Read_File(dir / "PROG.KVR");
  if (c.fits) {
    EXPECT_EQ(r.status, 0) << report;
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
  } else {
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(report, kTooBig);
    EXPECT_FALSE(fs::exists(dir / "PROG.HEX"));
  }
  if (!HasFailure()) fs::remove_all(dir);
}

// 12-bit: the fetch code and a jump table keep to the lower half of a
// 512-word page; from the upper half they move to the next page, which a
// 512-word part lacks, and a 1024-word part lacks past its second.
INSTANTIATE_TEST_SUITE_P(
    Guards, CodeSize,
    ::testing::Values(SizeCase{"Branch12F508", "12F508", "@ org 400", kBranch, false},
                      SizeCase{"Lookup12F508", "12F508", "@ org 400", kLookup, false},
                      SizeCase{"Branch16F505SecondPage", "16F505", "@ org 400", kBranch, true},
                      SizeCase{"Branch16F505", "16F505", "@ org 900", kBranch, false},
                      SizeCase{"Lookup12F509", "12F509", "@ org 900", kLookup, false},
                      SizeCase{"Branch12F509", "12F509", "@ org 900", kBranch, false},
                      // The ORG statement: the program's end past memory.
                      SizeCase{"Org12F508", "12F508", "ORG 505", "B = 1\r\nB = 2", false},
                      SizeCase{"Org12F508Fits", "12F508", "ORG 490", "B = 1", true},
                      // 14-bit: a table crossing a 256-word boundary moves up.
                      SizeCase{"Lookdownl16F84", "16F84", "@ org 1000", kLookdown, false},
                      SizeCase{"Lookdownl16F84Fits", "16F84", "@ org 700", kLookdown, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
