// Settings in a whole compile by the kestra program: the defaults folder
// beside the executable, found whatever its case, and the report's lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

class SettingsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::Make_Temp_Dir("settings_program");
    fs::create_directories(dir_ / "bin" / "inc" / "defaults");
    fs::copy_file(KESTRA_EXE, dir_ / "bin" / "kestra");
    fs::copy_file(fs::path(KESTRA_INC_DIR) / "P16F84.INF", dir_ / "bin" / "inc" / "P16F84.INF");
    fs::copy_file(fs::path(KESTRA_INC_DIR) / "REG_LD14.INC",
                  dir_ / "bin" / "inc" / "REG_LD14.INC");
  }
  void TearDown() override {
    // A failed test leaves its directory behind, with the source and reports to look at.
    if (!HasFailure()) fs::remove_all(dir_);
  }
  testing_support::ProcessResult compile(const std::string& source) {
    Write_File(dir_ / "PROG.bas", source);
    // Runs inside dir_ with a bare file name, which is why the reports say [PROG.bas] without a
    // path and PROG.KVR and PROG.ASM are read from dir_.
    return Run_Process({(dir_ / "bin" / "kestra").string(), "PROG.bas"}, dir_);
  }
  fs::path dir_;
};

// The source says BOARD, the disk has Board.ini. The bad crystal value proves that the file was
// opened and read, and the message must give the name as it is on disk.
TEST_F(SettingsProgram, DefaultsFileIsFoundWhateverItsCase) {
  Write_File(dir_ / "bin" / "inc" / "defaults" / "Board.ini", "[General]\r\nXtal=0\r\n");
  auto r = compile("SET_DEFAULTS BOARD\r\n");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(Read_File(dir_ / "PROG.KVR"),
            "ERROR\r\nError at Line [1]\tIn file [PROG.bas]\t\t*** DEFAULT file 'Board.ini': "
            "XTAL 0 is not a supported crystal frequency! ***\r\n");
}

TEST_F(SettingsProgram, MissingFileUnknownKeyAndRepeatWarning) {
  auto r = compile(
      "DECLARE XTAL 8\r\n"
      "DECLARE MY_OPTION 5\r\n"
      "XTAL 4\r\n"
      "SET_DEFAULTS NOPE\r\n");
  EXPECT_EQ(r.status, 0) << r.out;
  // The missing file is looked for in the program's output, the repeat in PROG.KVR.
  EXPECT_NE(r.out.find("Unrecognised DEFAULT file 'NOPE'"),
            std::string::npos)
      << r.out;
  std::string kvr = Read_File(dir_ / "PROG.KVR");
  // The match runs on into the closing line, so this must be the last warning in the report.
  EXPECT_NE(kvr.find("\r\nWarning! Line [3]\tIn file [PROG.bas]\t\t*** Declare 'XTAL' Has "
                     "already been used in the program. This declaration will be ignored! "
                     "***\r\n\tPROGRAM COMPILED WITH WARNINGS."),
            std::string::npos)
      << kvr;
  // A key the compiler does not know is passed on to the assembler source as a define.
  EXPECT_NE(Read_File(dir_ / "PROG.ASM").find("\r\n\t#Define MY_OPTION 5\r\n"),
            std::string::npos);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
