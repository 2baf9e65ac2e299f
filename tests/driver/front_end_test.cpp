// The front end as a user meets it: the real compiler on small programs with
// INCLUDE files, errors, warnings and a stray block end; report text exact.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/report_lines.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

const fs::path kPrograms = fs::path(TEST_PROGRAMS_DIR) / "front_end";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A private copy of the compiler (with its INC folder) beside a source
// folder, so INCLUDE files can be put in each of the places searched.
class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make_Temp_Dir("frontend");
    fs::create_directories(dir_ / "src");
    fs::create_directories(bin() / "INC");
    if (fs::exists(KESTRA_INC_DIR))
      fs::copy(KESTRA_INC_DIR, bin() / "INC", fs::copy_options::recursive);
    fs::copy_file(KESTRA_EXE, bin() / "kestra");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path bin() const { return dir_ / "bin"; }

  // Copies a fixture to `to` (relative to the temp folder).
  void place(const std::string& fixture, const fs::path& to) {
    fs::create_directories((dir_ / to).parent_path());
    fs::copy_file(kPrograms / fixture, dir_ / to, fs::copy_options::overwrite_existing);
  }
  // Compiles src/<fixture>; returns the report file.
  std::string compile(const std::string& fixture) {
    place(fixture, fs::path("src") / fixture);
    auto r = Run_Process({(bin() / "kestra").string(), (dir_ / "src" / fixture).string()},
                         dir_ / "src");
    out_ = r.out;
    return Read_File(dir_ / "src" / fs::path(fixture).replace_extension(".KVR"));
  }
  std::string asm_text(const std::string& fixture) {
    return Read_File(dir_ / "src" / fs::path(fixture).replace_extension(".ASM"));
  }

  fs::path dir_;
  std::string out_;
};

TEST_F(FrontEnd, IncludeFileFoundInEachPlaceInAnotherLetterCase) {
  // INCLUDE "Helper.Inc" finds hELPER.INC.
  for (const char* folder : {"src", "bin", "bin/INC"}) {
    SCOPED_TRACE(folder);
    fs::path helper = fs::path(folder) / "hELPER.INC";
    place("helper.inc", helper);
    std::string report = compile("include_main.bas");
    auto lines = lines_of(report);
    ASSERT_EQ(lines.size(), 3u) << report << out_;
    EXPECT_EQ(lines[1].rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report;
    // Both files were compiled through pass 4, in order.
    std::string text = asm_text("include_main.bas");
    size_t helper_label = text.find("\r\nHELPER_START\r\n");
    EXPECT_NE(helper_label, std::string::npos) << text;
    EXPECT_NE(text.find("\r\nMAIN_LOOP\r\n", helper_label), std::string::npos) << text;
    fs::remove(dir_ / helper);
  }
}

TEST_F(FrontEnd, ErrorInAnIncludedFileNamesThatFileAndItsLine) {
  place("helper_error.inc", "bin/INC/helper.inc");
  EXPECT_EQ(compile("include_main.bas"),
            "ERROR\r\n"
            "Error at Line [3]\tIn file [HELPER.INC]\t\t*** Labels cannot start with a numeric "
            "value! ***\r\n"
            "Error at Line [3]\tIn file [include_main.bas]\t*** Duplicate Label Name Found! "
            "***\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "src" / "include_main.ASM"));
}

TEST_F(FrontEnd, MissingIncludeFileEndsTheCompileBeforePassOne) {
  EXPECT_EQ(compile("include_main.bas"),
            "ERROR\r\n\tInclude file HELPER.INC Cannot be found!\r\n");
}

TEST_F(FrontEnd, At21ErrorsTheRestAreNotRecorded) {
  std::string report = compile("many_errors.bas");
  std::string expected = "ERROR\r\n";
  for (int line = 3; line <= 23; ++line)
    expected += "Error at Line [" + std::to_string(line) +
                "]\tIn file [many_errors.bas]\t\t*** Labels cannot start with a numeric value! "
                "***\r\n";
  EXPECT_EQ(report, expected);
}

TEST_F(FrontEnd, LongLineWarnsOnceFromPassFour) {
  std::string report = compile("long_line.bas");
  auto lines = lines_of(report);
  ASSERT_EQ(lines.size(), 5u) << report << out_;
  EXPECT_EQ(lines[1],
            "Warning! Line [2]\tIn file [long_line.bas]\t\t*** Line longer than 250 characters. "
            "Any characters after 250 will be ignored! ***");
  EXPECT_EQ(lines[2].rfind("\tPROGRAM COMPILED WITH WARNINGS. ", 0), 0u) << report;
  EXPECT_EQ(lines[4], "\tTHERE ARE WARNINGS!");
}

TEST_F(FrontEnd, StrayBlockEndIsReportedAfterPassThree) {
  EXPECT_EQ(compile("stray_wend.bas"),
            "ERROR\r\n"
            "Error at Line [4]\tIn file [stray_wend.bas]\t*** Misplaced or Incorrect 'WEND'. "
            "Also check its corresponding WHILE Command! ***\r\n");
}

// A file the program's assembler text includes, named in upper case, lies
// beside the program in lower case and in INC as named: gpasm reads the
// one in INC, and the skip before a macro of it is judged on that file's
// macro, whichever of the two writes one instruction.
TEST_F(FrontEnd, AnAssemblerIncludeIsJudgedOnTheFileTheAssemblerReads) {
  const std::string one = "MACI macro R\n  incf R, f\n  endm\n";
  const std::string two = "MACI macro R\n  incf R, f\n  incf R, f\n  endm\n";
  Write_File(dir_ / "src" / "mac.bas",
             "DEVICE 16F877A\r\nDIM RA AS BYTE\r\n@ include \"MAC.INC\"\r\nSKPZ\r\n@ MACI RA\r\nSTOP\r\n");
  for (const bool inc_has_two : {true, false}) {
    SCOPED_TRACE(inc_has_two);
    Write_File(dir_ / "src" / "mac.inc", inc_has_two ? one : two);
    Write_File(bin() / "INC" / "MAC.INC", inc_has_two ? two : one);
    Run_Process({(bin() / "kestra").string(), (dir_ / "src" / "mac.bas").string(), "-q"}, dir_ / "src");
    const std::string report = Read_File(dir_ / "src" / "mac.KVR");
    if (inc_has_two)
      EXPECT_EQ(lines_of(report),
                (std::vector<std::string>{"ERROR", testing_support::Error_Line(
                                                       5, "mac.bas",
                                                       "A skip cannot pass over MACI: the assembler "
                                                       "writes it as 2 instructions")}));
    else
      EXPECT_EQ(lines_of(report).at(1).rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report;
  }
}

TEST_F(FrontEnd, SelfIncludeIsAnErrorNotAnEndlessExpansion) {
  Write_File(dir_ / "src" / "loop.bas", "' includes itself\r\nINCLUDE \"LOOP.BAS\"\r\n");
  auto r = Run_Process({(bin() / "kestra").string(), (dir_ / "src" / "loop.bas").string()},
                       dir_ / "src", 20);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(Read_File(dir_ / "src" / "loop.KVR"),
            "ERROR\r\nError at Line [2]\tIn file [loop.bas]\t\t*** Include file LOOP.BAS includes itself! ***\r\n");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
