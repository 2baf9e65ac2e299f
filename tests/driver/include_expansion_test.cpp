// The merged source: tagged lines, file markers, the INCLUDE search order and
// the errors that end the compile before pass 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "driver/assembler_run.h"
#include "driver/include_expansion.h"
#include "driver/passes.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Write_File;

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

class MergedSource : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make_Temp_Dir("merge");
    fs::create_directories(dir_ / "src");
    fs::create_directories(dir_ / "bin" / "INC");
    ctx_.files.Source_File_Name = (dir_ / "src" / "PROG.BAS").string();
    ctx_.files.Exe_Folder = (dir_ / "bin").string() + "/";
    ctx_.files.Inc_Folder = (dir_ / "bin" / "INC").string() + "/";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  void file(const fs::path& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    Write_File(dir_ / rel, text);
  }
  void main_file(const std::string& text) { file("src/PROG.BAS", text); }

  fs::path dir_;
  CompileContext ctx_;
};

TEST_F(MergedSource, IncludedFilesSitBetweenTheirMarkersAfterTheirIncludeLine) {
  main_file("X = 1\r\n  INCLUDE \"a.inc\"\r\nY = 2\r\n");
  file("src/a.inc", "A1\r\ninclude \"B.INC\" ' comment\r\n");
  file("bin/INC/b.inc", "\tB1\n");
  ASSERT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
  EXPECT_EQ(ctx_.buf.workfile, (std::vector<std::string>{
                                   "[][][0]FILE_REF S 1,PROG.BAS",
                                   "[][][0]X = 1",
                                   "[][][1]  INCLUDE \"a.inc\"",
                                   "[1][A.INC][0]FILE_REF S 2,A.INC",
                                   "[1][A.INC][0]A1",
                                   "[1][A.INC][1]include \"B.INC\" ' comment",
                                   "[2][B.INC][0]FILE_REF S 3,B.INC",
                                   "[2][B.INC][0]\tB1",
                                   "[2][B.INC][1]FILE_REF E 3,B.INC",
                                   "[1][A.INC][2]FILE_REF E 2,A.INC",
                                   "[][][2]Y = 2",
                                   "[][][3]",
                                   "[][][0]FILE_REF E 1,PROG.BAS",
                               }));
  EXPECT_EQ(ctx_.sources.Source_File_Count, 3u);
  ASSERT_EQ(ctx_.sources.Source_File_List.size(), 3u);
  EXPECT_EQ(ctx_.sources.Source_File_List[1], (dir_ / "src" / "a.inc").string());
  EXPECT_EQ(ctx_.sources.Source_File_List[2], (dir_ / "bin" / "INC" / "b.inc").string());
  EXPECT_TRUE(ctx_.buf.loadfile.empty());
}

TEST_F(MergedSource, EmptyMainFileGivesMarkersAndOneEmptyLine) {
  main_file("");
  ASSERT_TRUE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.buf.workfile,
            (std::vector<std::string>{"[][][0]FILE_REF S 1,PROG.BAS", "[][][0]",
                                      "[][][0]FILE_REF E 1,PROG.BAS"}));
}

TEST_F(MergedSource, AFileIncludedTwiceGetsTwoNumbers) {
  main_file("INCLUDE \"T.INC\"\nINCLUDE \"t.inc\"\n");
  file("src/T.INC", "T\n");
  ASSERT_TRUE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.sources.Source_File_Count, 3u);
  EXPECT_EQ(ctx_.buf.workfile[4], "[1][T.INC][1]FILE_REF E 2,T.INC");
  EXPECT_EQ(ctx_.buf.workfile[6], "[2][T.INC][0]FILE_REF S 3,T.INC");
}

// An ASM block's lines are the assembler's: an include there stays as it
// is written (the assembler reads the file); after ENDASM, INCLUDE is the
// BASIC directive again.
TEST_F(MergedSource, AnIncludeInAnAsmBlockIsLeftToTheAssembler) {
  main_file("ASM\n  include \"A.INC\"\nENDASM\nasm-\nINCLUDE \"NOTHERE.INC\"\nENDASM-\n"
            "INCLUDE \"a.inc\"\n");
  file("src/A.INC", "A1\n");
  ASSERT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
  EXPECT_EQ(ctx_.buf.workfile, (std::vector<std::string>{
                                   "[][][0]FILE_REF S 1,PROG.BAS",
                                   "[][][0]ASM",
                                   "[][][1]  include \"A.INC\"",
                                   "[][][2]ENDASM",
                                   "[][][3]asm-",
                                   "[][][4]INCLUDE \"NOTHERE.INC\"",
                                   "[][][5]ENDASM-",
                                   "[][][6]INCLUDE \"a.inc\"",
                                   "[1][A.INC][0]FILE_REF S 2,A.INC",
                                   "[1][A.INC][0]A1",
                                   "[1][A.INC][1]FILE_REF E 2,A.INC",
                                   "[][][7]",
                                   "[][][0]FILE_REF E 1,PROG.BAS",
                               }));
}

// A block opened after THEN, ELSE, ':' or a label is a block all the
// same; ASM in a comment, a string or a name opens none.
TEST_F(MergedSource, AnAsmBlockOpensWhereverItsWordStartsAStatement) {
  struct Case {
    const char* line;
    bool opens;
  } cases[] = {
      {"IF B1 = 0 THEN ASM", true},
      {"if b1 = 0 then asm- ' no bank reset", true},
      {"IF B1 = 0 THEN GOTO L2 ELSE ASM", true},
      {"B1 = 1 : ASM", true},
      {"L1: ASM", true},
      {"PRINT \"X: ASM\"", false},
      {"B1 = 1 ' : ASM", false},
      {"REM THEN ASM", false},
      {"ASMX = 1", false},
      {"B1 = ASM_OK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    main_file(std::string(c.line) + "\n include \"NOTHERE.INC\"\nENDASM\n");
    ctx_.drv.Include_Error_Text.clear();
    EXPECT_EQ(Expand_Includes(ctx_), c.opens) << ctx_.drv.Include_Error_Text;
    if (!c.opens) EXPECT_EQ(ctx_.drv.Include_Error_Text, "\tInclude file NOTHERE.INC Cannot be found!");
  }
}

// The file an include of the program's assembler text names is the one
// gpasm reads, run as the compiler runs it: the exact name beside the
// program, then in INC, then the name in lower case; a name with a folder
// only from the program's folder. Each case is held against gpasm.
TEST_F(MergedSource, AnAssemblerIncludeIsTheFileGpasmReads) {
  ctx_.files.Asm_File_Name = (dir_ / "src" / "PROG.ASM").string();
  struct Case {
    std::vector<const char*> files;  // relative to the temp folder
    const char* name;                // as the include line gives it
    const char* read;                // the file read, "" for none
  } cases[] = {
      {{"src/mac.inc", "bin/INC/MAC.INC"}, "MAC.INC", "bin/INC/MAC.INC"},
      {{"src/X.INC", "bin/INC/X.INC"}, "X.INC", "src/X.INC"},
      {{"src/mac.inc"}, "MAC.INC", "src/mac.inc"},
      {{"bin/INC/mac.inc"}, "Mac.Inc", "bin/INC/mac.inc"},
      {{"src/Mac.inc"}, "MAC.INC", ""},
      {{"bin/INC/MAC.INC"}, "mac.inc", ""},
      {{"src/sub/m.inc"}, "sub/m.inc", "src/sub/m.inc"},
      {{"src/sub/m.inc"}, "SUB/M.INC", ""},
      {{"bin/INC/sub/m.inc"}, "sub/m.inc", ""},
  };
  const AssemblerFolders folders = Assembler_Folders(ctx_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : c.files) file(f, std::string("\tmessg \"FROM ") + f + "\"\n");
    std::vector<std::string> lines;
    const bool read = Read_Assembler_Include(ctx_, c.name, lines, nullptr);
    EXPECT_EQ(read ? lines.at(0) : "", *c.read ? std::string("\tmessg \"FROM ") + c.read + "\"" : "");
    file("src/T.ASM", std::string("\tinclude \"") + c.name + "\"\n\tend\n");
    std::vector<std::string> args = {"gpasm"};
    for (const std::string& f : folders.include) args.insert(args.end(), {"-I", f});
    args.push_back((dir_ / "src" / "T.ASM").string());
    const std::string out = testing_support::Run_Process(args, folders.work).out;
    if (*c.read) EXPECT_NE(out.find(std::string("\"FROM ") + c.read + "\""), std::string::npos) << out;
    else EXPECT_NE(out.find("not found"), std::string::npos) << out;
    for (const char* f : c.files) fs::remove(dir_ / f);
  }
}

TEST_F(MergedSource, SearchOrderLetterCaseAndSeparators) {
  struct Case {
    const char* where;    // file on disk, relative to the temp folder
    const char* written;  // the name in the INCLUDE line
    const char* shown;    // the name in the tagged lines
  } cases[] = {
      {"src/lib/Util.bas", "LIB\\UTIL.BAS", "UTIL.BAS"},
      {"src/lib/Util.bas", "lib/util.BAS", "UTIL.BAS"},
      {"bin/util.bas", "Util.Bas", "UTIL.BAS"},
      {"bin/INC/sub/UTIL.BAS", "sub\\util.bas", "UTIL.BAS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    main_file(std::string("INCLUDE \"") + c.written + "\"\n");
    file(c.where, std::string("' from ") + c.where + "\n");
    ASSERT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
    EXPECT_EQ(ctx_.buf.workfile[3],
              std::string("[1][") + c.shown + "][0]' from " + c.where);
    fs::remove(dir_ / c.where);
  }
  // The source folder comes before the program folder, which comes before INC.
  main_file("INCLUDE \"x.bas\"\n");
  file("bin/INC/X.BAS", "' inc\n");
  file("bin/X.BAS", "' program\n");
  file("src/X.BAS", "' source\n");
  for (const char* expected : {"' source", "' program", "' inc"}) {
    ASSERT_TRUE(Expand_Includes(ctx_));
    EXPECT_EQ(ctx_.buf.workfile[3], std::string("[1][X.BAS][0]") + expected);
    fs::remove(ctx_.sources.Source_File_List[1]);
  }
}

TEST_F(MergedSource, FailedIncludesEndWithTheirErrorText) {
  file("src/SELF.BAS", "INCLUDE \"self.bas\"\n");
  file("src/A.BAS", "INCLUDE \"b.bas\"\n");
  file("src/B.BAS", "X = 1\nINCLUDE \"A.BAS\"\n");
  // Named at the line that would include the file again.
  const auto itself = [](int line, const char* file, const char* name) {
    return testing_support::Error_Line(line, file, std::string("Include file ") + name + " includes itself");
  };
  struct Case {
    const char* main;
    std::string error;
  } cases[] = {
      {"INCLUDE NOQUOTES.BAS", "\tQuotes missing in INCLUDE directive!"},
      {"include", "\tQuotes missing in INCLUDE directive!"},
      {"INCLUDE \"nothere.bas\" ' x", "\tInclude file NOTHERE.BAS Cannot be found!"},
      // Without a closing quote the name ends after an apostrophe.
      {"INCLUDE \"b.bas ' x", "\tInclude file B.BAS ' Cannot be found!"},
      {"INCLUDE \"\"", "\tInclude file  Cannot be found!"},
      {"INCLUDE \"src\"", "\tInclude file SRC Cannot be found!"},  // a folder
      // A file that includes itself, directly or through another.
      {"INCLUDE \"SELF.BAS\"", itself(1, "SELF.BAS", "SELF.BAS")},
      {"INCLUDE \"A.BAS\"", itself(2, "B.BAS", "A.BAS")},
      {"INCLUDE \"PROG.BAS\"", itself(2, "PROG.BAS", "PROG.BAS")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    main_file(std::string("X = 1\n") + c.main + "\n");
    ctx_.drv.Include_Error_Text.clear();
    EXPECT_FALSE(Expand_Includes(ctx_));
    EXPECT_EQ(ctx_.drv.Include_Error_Text, c.error);
    EXPECT_EQ(ctx_.buf.workfile.back(), "[][][0]FILE_REF E 1,PROG.BAS");
  }
  // Only the word INCLUDE itself is the directive.
  main_file("INCLUDE_X = 1\nINCLUDE2 = 1\nX = INCLUDE\n");
  EXPECT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
}

TEST_F(MergedSource, AtMost254IncludedFiles) {
  file("src/ONE.INC", "X = 1\n");
  std::string text;
  for (int i = 0; i < 254; ++i) text += "INCLUDE \"one.inc\"\n";
  main_file(text);
  ASSERT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
  EXPECT_EQ(ctx_.sources.Source_File_Count, 255u);
  EXPECT_EQ(ctx_.buf.workfile[ctx_.buf.workfile.size() - 3],
            "[254][ONE.INC][1]FILE_REF E 255,ONE.INC");
  main_file(text + "INCLUDE \"one.inc\"\n");
  EXPECT_FALSE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.drv.Include_Error_Text,
            "\tToo many INCLUDE files! At most 254 files can be included");
}

TEST_F(MergedSource, MoreLinesThanTheLineLimitAreRefused) {
  // The passes compile every merged line but the last two.
  const std::string too_long =
      "\tProgram too long! More than 100000 lines to compile after INCLUDE files are merged";
  std::string lines;
  for (int i = 0; i < 99999; ++i) lines += "X\n";
  main_file(lines);
  ASSERT_TRUE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.buf.workfile.size() - 2, 100000u);
  main_file(lines + "X\n");
  EXPECT_FALSE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.drv.Include_Error_Text, too_long);
  // The same through an included file.
  main_file("INCLUDE \"big.inc\"\n");
  file("src/BIG.INC", lines);
  EXPECT_FALSE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.drv.Include_Error_Text, too_long);
}

// What cannot be a source file is refused at once, without reading it:
// a device that never ends, a pipe, a file beyond the size limit.
TEST_F(MergedSource, IncludesThatAreNoRegularFileOrTooLargeAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "src" / "PIPE.INC").c_str(), 0600), 0);
  file("src/HUGE.INC", "");
  fs::resize_file(dir_ / "src" / "HUGE.INC", (16u << 20) + 1);
  file("src/FULL.INC", "");
  fs::resize_file(dir_ / "src" / "FULL.INC", 16u << 20);
  struct Case {
    const char* main;
    const char* error;
  } cases[] = {
      {"INCLUDE \"/dev/zero\"", "\tInclude file /DEV/ZERO is not a regular file!"},
      {"INCLUDE \"pipe.inc\"", "\tInclude file PIPE.INC is not a regular file!"},
      {"INCLUDE \"huge.inc\"", "\tInclude file HUGE.INC is larger than 16 MB!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    main_file(std::string("X = 1\n") + c.main + "\n");
    EXPECT_FALSE(Expand_Includes(ctx_));
    EXPECT_EQ(ctx_.drv.Include_Error_Text, c.error);
  }
  // 16 MB exactly is read (one line of NULs).
  main_file("INCLUDE \"full.inc\"\n");
  EXPECT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
  // The main file is held to the same limits.
  ctx_.files.Source_File_Name = "/dev/zero";
  EXPECT_FALSE(Expand_Includes(ctx_));
  EXPECT_EQ(ctx_.drv.Include_Error_Text, "\tSource file /dev/zero is not a regular file!");
}

TEST_F(MergedSource, AByteOrderMarkBeforeTheFirstLineIsDropped) {
  main_file("\xEF\xBB\xBFX = 1\r\n\xEF\xBB\xBFY = 2\r\nINCLUDE \"a.inc\"\r\n");
  file("src/a.inc", "\xEF\xBB\xBF" "A1\r\n");
  ASSERT_TRUE(Expand_Includes(ctx_)) << ctx_.drv.Include_Error_Text;
  EXPECT_EQ(ctx_.buf.workfile[1], "[][][0]X = 1");
  EXPECT_EQ(ctx_.buf.workfile[2], "[][][1]\xEF\xBB\xBFY = 2");  // only the first line's
  EXPECT_EQ(ctx_.buf.workfile[5], "[1][A.INC][0]A1");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra
