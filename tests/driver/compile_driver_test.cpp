// The program as a user runs it: command line, outputs, report, exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

// A source folder and, when asked, a private copy of the compiler with its
// own INC folder.
class KestraRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Make_Temp_Dir("driver"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // A copy of the compiler whose INC folder holds only the 16F84's
  // description and the library's register include.
  fs::path private_compiler(const std::string& folder = "bin") {
    fs::path bin = dir_ / folder;
    fs::create_directories(bin / "INC");
    fs::copy_file(fs::path(KESTRA_INC_DIR) / "REG_LD14.INC", bin / "INC" / "REG_LD14.INC");
    fs::copy_file(KESTRA_EXE, bin / "kestra");
    fs::copy_file(fs::path(KESTRA_INC_DIR) / "P16F84.INF", bin / "INC" / "P16F84.INF");
    return bin / "kestra";
  }

  testing_support::ProcessResult run(const std::vector<std::string>& args,
                                     const fs::path& exe = KESTRA_EXE) {
    std::vector<std::string> argv = {exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, dir_);
  }

  fs::path source(const std::string& text, const std::string& name = "PROG.bas") {
    Write_File(dir_ / name, text);
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(KestraRun, NoArgumentShowsNoFileLoadedAndCompilesNothing) {
  auto r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("NO BASIC FILE LOADED"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(KestraRun, MissingSourceIsAClearErrorNotACrash) {
  auto r = run({(dir_ / "nothere.bas").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Cannot open file"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "nothere.KVR"));
}

TEST_F(KestraRun, CleanCompileWritesFrameLibraryHexAndReport) {
  auto src = source("' nothing but a comment\r\n");
  auto r = run({src.string()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(dir_ / "PROG.HEX"));
  EXPECT_TRUE(fs::exists(dir_ / "PROG.KVL"));
  std::string kvr = Read_File(dir_ / "PROG.KVR");
  EXPECT_EQ(kvr,
            "16F84,1,0,\r\n"
            "\tPROGRAM COMPILED OK. 1 Words used\r\n"
            "\t0 Variables used in the DEFAULT 16F84 from a possible 68\r\n");
  std::string asm_text = Read_File(dir_ / "PROG.ASM");
  std::string lib = (dir_ / "PROG.KVL").string();
  std::string star(55, '*');
  EXPECT_EQ(asm_text.substr(0, 58), ";" + star + "\r\n");
  EXPECT_NE(asm_text.find("\r\nNOLIST\r\n\r\n\t#include \"" + lib + "\" \r\n\r\nLIST\r\n"),
            std::string::npos)
      << asm_text;
  EXPECT_EQ(asm_text.substr(asm_text.size() - 8), "\tEND\r\n\r\n");
  // Every banner line is 56 characters wide.
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    size_t end = asm_text.find("\r\n", pos);
    EXPECT_EQ(end - pos, 56u) << asm_text.substr(pos, end - pos);
    pos = end + 2;
  }
  EXPECT_NE(r.out.find("COMPILE SUCCESSFUL"), std::string::npos) << r.out;
}

// A compile that fails before the assembler runs leaves no HEX (nor
// listing or debug file) of an earlier compile for a programmer to take.
TEST_F(KestraRun, FailedCompileRemovesTheOutputsOfAnEarlierOne) {
  auto src = source("DIM A AS BYTE\r\nA = 5\r\n");
  ASSERT_EQ(run({src.string(), "-q"}).status, 0);
  for (const char* ext : {".HEX", ".LST", ".COD"})
    ASSERT_TRUE(fs::exists(dir_ / (std::string("PROG") + ext))) << ext;
  source("DIM A AS BYTE\r\nA = 5 6\r\n");
  EXPECT_EQ(run({src.string(), "-q"}).status, 1);
  for (const char* ext : {".HEX", ".LST", ".COD"})
    EXPECT_FALSE(fs::exists(dir_ / (std::string("PROG") + ext))) << ext;
}

TEST_F(KestraRun, QuietSwitchLeavesNothingAfterACleanCompile) {
  auto src = source("\r\n");
  auto r = run({src.string(), "-q"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

// Switches go before or after the file; anything else that looks like one,
// or a second file, prints the usage and compiles nothing.
TEST_F(KestraRun, SwitchesBeforeOrAfterTheFileAndUnknownOnesRefused) {
  const std::string src = source("\r\n").string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-q", src}, {src, "-q"}, {"-m", src, "-q"}, {"-q", "--", src}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    auto r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
  }
  struct Refused {
    std::vector<std::string> args;
    std::string why;
  };
  const Refused refused[] = {
      {{src, "-x"}, "unknown option -x"},
      {{"-x", src}, "unknown option -x"},
      {{src, "-Q"}, "unknown option -Q"},
      {{src, "other.bas"}, "more than one source file: " + src + " and other.bas"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    fs::remove(dir_ / "PROG.KVR");
    auto r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("kestra: " + c.why + "\nusage: kestra SOURCE.bas [-q] [-m]\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "PROG.KVR"));
  }
}

// A stand-in assembler in the INC folder, so failures can be injected.
void fake_assembler(const fs::path& exe, const std::string& script) {
  fs::path p = exe.parent_path() / "INC" / "gpasm";
  Write_File(p, "#!/bin/sh\n" + script);
  chmod(p.c_str(), 0755);
}

TEST_F(KestraRun, AssemblerErrorsAreReportedLineByLine) {
  fs::path exe = private_compiler();
  // gpasm's error file: the first line is already an error.
  fake_assembler(exe,
                 "for a; do out=$a; done\n"
                 "base=${out%.*}\n"
                 "printf 'Error[113]   %s 3 : Symbol not previously defined (FOO)\\n"
                 "Warning[202] %s 4 : Argument out of range.\\n"
                 "Error[181]   %s 5 : Unknown opcode: \"BAR\"\\n' $out $out $out > $base.err\n"
                 "exit 1\n");
  auto src = source("\r\n");
  auto r = run({src.string()}, exe);
  EXPECT_EQ(r.status, 1);
  std::string asm_name = (dir_ / "PROG.ASM").string();
  EXPECT_EQ(Read_File(dir_ / "PROG.KVR"),
            "ASSEMBLER ERRORS\r\n"
            "Error[113]   " + asm_name + " 3 : Symbol not previously defined (FOO)\r\n"
            "Warning[202] " + asm_name + " 4 : Argument out of range.\r\n"
            "Error[181]   " + asm_name + " 5 : Unknown opcode: \"BAR\"\r\n");
  EXPECT_NE(r.out.find("ASSEMBLER ERRORS"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "PROG.LST"));
}

TEST_F(KestraRun, FailingAssemblerIsNeverSuccess) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"non-zero exit, empty error file", "for a; do out=$a; done\n: > ${out%.*}.err\nexit 1\n"},
      {"clean exit but no HEX", "for a; do out=$a; done\n: > ${out%.*}.err\nexit 0\n"},
      {"killed by a signal", "kill -9 $$\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path exe = dir_ / "bin" / "kestra";
    if (!fs::exists(exe)) exe = private_compiler();
    fake_assembler(exe, c.script);
    auto src = source("\r\n");
    auto r = run({src.string()}, exe);
    EXPECT_EQ(r.status, 1) << r.out;
    std::string kvr = Read_File(dir_ / "PROG.KVR");
    EXPECT_EQ(kvr.rfind("ASSEMBLER ERRORS\r\n", 0), 0u) << kvr;
  }
  // The signal is named in the report.
  EXPECT_NE(Read_File(dir_ / "PROG.KVR").find("Error: the assembler stopped on signal 9"),
            std::string::npos);
}

// The real assembler failing on a device file: an error in it, and gpasm
// itself crashing (a macro called whose ENDM follows its header), which is
// an assembler error too, not an assembler that could not be started.
TEST_F(KestraRun, RealAssemblerErrorsFromABrokenDeviceFile) {
  struct Case {
    const char* kxd;
    const char* error;
  } cases[] = {
      {"\tnot_an_opcode 1, 2\r\n", "not_an_opcode"},
      {"EMPTY macro\r\n\tendm\r\n\tEMPTY\r\n", "Error: the assembler stopped on signal 11"},
  };
  fs::path exe = private_compiler();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kxd);
    Write_File(exe.parent_path() / "INC" / "P16F84.kxd", c.kxd);
    auto src = source("\r\n");
    auto r = run({src.string(), "-q"}, exe);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("Unable to Run"), std::string::npos) << r.out;
    const std::string kvr = Read_File(dir_ / "PROG.KVR");
    EXPECT_EQ(kvr.rfind("ASSEMBLER ERRORS\r\nError", 0), 0u) << kvr;
    EXPECT_NE(kvr.find(c.error), std::string::npos) << kvr;
    EXPECT_FALSE(fs::exists(dir_ / "PROG.HEX"));
  }
}

// A file the program's text includes that the compiler writes in place
// of its include line (it holds a CLRWDT): an assembler error about one
// of its lines, in a macro of it too, names the file and its line, as it
// does for a file the assembler includes itself.
TEST_F(KestraRun, AssemblerErrorsInAnIncludedFileNameItsLine) {
  Write_File(dir_ / "subs.inc", "; clears\r\nclrsub: clrwdt\r\n        not_an_opcode\r\n        return\r\n"
                                "TWICE   macro\r\n        clrwdt\r\n        bad_in_macro\r\n        endm\r\n");
  auto src = source("DEVICE 16F877A\r\nDECLARE WATCHDOG ON\r\nDIM A AS BYTE\r\nA = STATUS.4\r\nSTOP\r\n"
                    "@ include \"subs.inc\"\r\n@ TWICE\r\n");
  auto r = run({src.string(), "-q"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string kvr = Read_File(dir_ / "PROG.KVR");
  const std::string inc = (dir_ / "subs.inc").lexically_normal().string();
  EXPECT_NE(kvr.find(inc + " 3 : "), std::string::npos) << kvr << Read_File(dir_ / "PROG.ASM");
  EXPECT_NE(kvr.find(inc + " 7 : "), std::string::npos) << kvr;
  EXPECT_EQ(kvr.find("PROG.ASM"), std::string::npos) << kvr;
}

// Such a file that includes, on its last line, a file the assembler
// cannot find: refused at that line of the file, before gpasm runs.
TEST_F(KestraRun, AMissingFileIncludedOnAnIncludedFilesLastLineIsNamedInThatFile) {
  Write_File(dir_ / "err_missing.inc", "; clears\r\nclrsub: clrwdt\r\n        return\r\n        nop\r\n"
                                       "        nop\r\n        #include \"no_such_file.inc\"\r\n");
  auto src = source("DEVICE 16F877A\r\nDIM A AS BYTE\r\nA = 1\r\nSTOP\r\n@ include \"err_missing.inc\"\r\n");
  auto r = run({src.string(), "-q"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(Read_File(dir_ / "PROG.KVR"),
            "ERROR\r\nError at Line [6]\tIn file [err_missing.inc]\t\t*** Include file no_such_file.inc Cannot be "
            "found! ***\r\n");
}

// Such a file that includes itself is refused where its nesting passes
// what the compiler writes.
TEST_F(KestraRun, AnIncludedFileNestedTooDeepIsRefusedAtItsIncludeLine) {
  Write_File(dir_ / "self.inc", "\tclrwdt\r\n\tinclude \"self.inc\"\r\n");
  auto src = source("DEVICE 16F877A\r\n@ include \"self.inc\"\r\nSTOP\r\n");
  auto r = run({src.string(), "-q"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(Read_File(dir_ / "PROG.KVR"),
            "ERROR\r\nError at Line [2]\tIn file [self.inc]\t\t*** self.inc cannot be written in place of its "
            "include line: the files it includes nest more than 16 deep! ***\r\n");
}

TEST_F(KestraRun, HideReportSwitchHidesTheReportWithoutWarnings) {
  fs::path exe = private_compiler();
  fake_assembler(exe, "for a; do out=$a; done\necho 'Error[1] x' > ${out%.*}.err\nexit 1\n");
  auto src = source("\r\n");
  auto shown = run({src.string()}, exe);
  EXPECT_NE(shown.out.find("Error[1] x"), std::string::npos) << shown.out;
  auto hidden = run({src.string(), "-m"}, exe);
  EXPECT_EQ(hidden.out.find("Error[1] x"), std::string::npos) << hidden.out;
  EXPECT_EQ(hidden.status, 1);
  EXPECT_NE(Read_File(dir_ / "PROG.KVR").find("Error[1] x"), std::string::npos);
}

TEST_F(KestraRun, ReportWindowPlaceIsKeptInTheSettingsFile) {
  fs::path exe = private_compiler();
  fs::path ini = exe.parent_path() / "INC" / "KVL.INI";
  Write_File(ini, "[REPORT_FORM]\r\nREPORT_LEFT=321\r\n");
  auto src = source("\r\n");
  run({src.string(), "-q"}, exe);
  std::string text = Read_File(ini);
  EXPECT_NE(text.find("REPORT_LEFT=321"), std::string::npos) << text;
  EXPECT_NE(text.find("REPORT_WIDTH=100"), std::string::npos) << text;
  // A read-only INC folder is not an error.
  chmod((exe.parent_path() / "INC").c_str(), 0555);
  fs::remove(ini);
  auto r = run({src.string(), "-q"}, exe);
  chmod((exe.parent_path() / "INC").c_str(), 0755);
  EXPECT_EQ(r.status, 0) << r.out;
}

// An output that cannot be written fails the compile, naming the file, and
// leaves no HEX and no report that could pass for this compile's: gpasm is
// never run on the program of an earlier compile. A folder in the output's
// place cannot be created, /dev/full takes nothing; a read-only file (not
// read-only for root) cannot be replaced.
TEST_F(KestraRun, OutputThatCannotBeWrittenFailsTheCompile) {
  std::vector<std::pair<std::string, std::string>> cases;
  for (const char* ext : {".ASM", ".KVL", ".KVR"})
    for (const char* how : {"folder", "full", "read-only"})
      if (std::string(how) != "read-only" || geteuid() != 0) cases.emplace_back(ext, how);
  const fs::path root = dir_;
  for (const auto& [ext, how] : cases) {
    SCOPED_TRACE(ext + " " + how);
    dir_ = root / (ext.substr(1) + "_" + how);
    fs::create_directories(dir_);
    auto src = source("DIM A AS BYTE\r\nA = 11\r\n");
    ASSERT_EQ(run({src.string(), "-q"}).status, 0);
    ASSERT_TRUE(fs::exists(dir_ / "PROG.HEX"));
    source("DIM A AS BYTE\r\nA = 22\r\n");
    const fs::path out = dir_ / ("PROG" + ext);
    if (how == "read-only") {
      chmod(out.c_str(), 0444);
    } else {
      fs::remove(out);
      if (how == "folder") fs::create_directory(out);
      else fs::create_symlink("/dev/full", out);
    }
    auto r = run({src.string(), "-q"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Unable to"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(out.string()), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("COMPILE SUCCESSFUL"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "PROG.HEX"));
    const fs::path kvr = dir_ / "PROG.KVR";
    if (fs::is_regular_file(fs::symlink_status(kvr))) {
      EXPECT_EQ(Read_File(kvr).find("COMPILED OK"), std::string::npos) << Read_File(kvr);
    }
  }
  dir_ = root;
}

// A full disk, at every size from too small for the program file to large
// enough for every output, on a small file system of its own (mounted in a
// user namespace; skipped where that is not allowed). Each compile either
// succeeds with the new program's HEX and report, or fails naming a file
// and leaves no HEX and no report of success. The outputs of an earlier
// compile of another program lie there at the start.
TEST_F(KestraRun, FullDiskIsNeverReportedAsSuccess) {
  const std::string program =
      "DEVICE 16F877A\r\nDIM A AS BYTE\r\nDIM W AS WORD\r\nW = W * 3 / 7\r\n"
      "PRINT AT 1,1, DEC W\r\nDELAYMS 10\r\nA = ";
  const fs::path old_dir = dir_ / "old", ref_dir = dir_ / "ref";
  for (const auto& [folder, value] : {std::pair{old_dir, "11"}, std::pair{ref_dir, "22"}}) {
    fs::create_directories(folder);
    Write_File(folder / "PROG.bas", program + value + "\r\n");
    ASSERT_EQ(Run_Process({KESTRA_EXE, (folder / "PROG.bas").string(), "-q"}, folder).status, 0);
  }
  const std::string new_hex = Read_File(ref_dir / "PROG.HEX");
  ASSERT_NE(Read_File(old_dir / "PROG.HEX"), new_hex);
  // The old program's small outputs, then the new source.
  const std::string script =
      "exe=$1 old=$2 ref=$3 out=$4\n"
      "for size in $(seq 4 4 120); do\n"
      "  m=$out/$size; mkdir -p $m\n"
      "  mount -t tmpfs -o size=${size}k tmpfs $m || exit 77\n"
      "  for e in ASM KVL HEX KVR ERR; do cp $old/PROG.$e $m/ 2>/dev/null; done\n"
      "  cp $ref/PROG.bas $m/ 2>/dev/null || rm -f $m/PROG.bas\n"
      "  if [ -f $m/PROG.bas ]; then $exe $m/PROG.bas -q > $out/$size.log 2>&1;"
      " echo $? > $out/$size.status; fi\n"
      "  mkdir $out/$size.files; cp -a $m/. $out/$size.files/ 2>/dev/null\n"
      "  umount $m\n"
      "done\n";
  const fs::path out = dir_ / "runs";
  fs::create_directories(out);
  auto r = Run_Process({"unshare", "-rm", "sh", "-c", script, "sh", KESTRA_EXE, old_dir.string(),
                        ref_dir.string(), out.string()},
                       dir_);
  if (r.status != 0) GTEST_SKIP() << "no small file system to fill: " << r.out;
  const std::string new_report = Read_File(ref_dir / "PROG.KVR");
  int failed = 0, succeeded = 0;
  for (int size = 4; size <= 120; size += 4) {
    const std::string tag = std::to_string(size);
    if (!fs::exists(out / (tag + ".status"))) continue;  // no room for the source
    SCOPED_TRACE(tag + " KB");
    const std::string log = Read_File(out / (tag + ".log"));
    const fs::path files = out / (tag + ".files");
    if (std::stoi(Read_File(out / (tag + ".status"))) == 0) {
      ++succeeded;
      EXPECT_EQ(Read_File(files / "PROG.HEX"), new_hex);
      EXPECT_EQ(Read_File(files / "PROG.KVR"), new_report);
      continue;
    }
    ++failed;
    EXPECT_EQ(std::stoi(Read_File(out / (tag + ".status"))), 1) << log;
    EXPECT_TRUE(log.find("Unable to") != std::string::npos ||
                log.find("incomplete") != std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(files / "PROG.HEX")) << log;
    EXPECT_EQ(Read_File(files / "PROG.KVR").find("COMPILED OK"), std::string::npos) << log;
  }
  EXPECT_GT(failed, 5);
  EXPECT_GT(succeeded, 0);
}

// A source whose path is one of its own outputs' (letter case ignored) is
// refused before anything is written or deleted: the BASIC text is kept.
TEST_F(KestraRun, SourceNamedLikeItsOutputIsRefused) {
  const std::string text = "DIM A AS BYTE\r\nA = 5\r\n";
  const fs::path root = dir_;
  for (const char* name : {"PROG.ASM", "PROG.KVL", "PROG.KVR", "PROG.HEX", "PROG.LST",
                           "PROG.COD", "PROG.ERR", "prog.asm", "Prog.Hex", "prog.err"}) {
    SCOPED_TRACE(name);
    dir_ = root / (std::string(name) + ".d");
    fs::create_directories(dir_);
    auto src = source(text, name);
    auto r = run({src.string(), "-q"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Cannot compile \"" + src.string() + "\""), std::string::npos) << r.out;
    EXPECT_EQ(Read_File(src), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
  dir_ = root;
}

// A double quote in the folder or file name: the library is included all
// the same, and the HEX is the one the same program gets elsewhere. A path
// that holds both '"' and '>' cannot be included, and is refused at once.
TEST_F(KestraRun, DoubleQuoteInThePath) {
  const std::string text = "DEVICE 16F877A\r\nDIM A AS BYTE\r\nA = 22\r\nDELAYMS 5\r\n";
  auto plain = source(text);
  ASSERT_EQ(run({plain.string(), "-q"}).status, 0);
  const fs::path quoted = dir_ / "a\"b";
  fs::create_directories(quoted);
  Write_File(quoted / "p\"q.bas", text);
  auto r = run({(quoted / "p\"q.bas").string(), "-q"});
  EXPECT_EQ(r.status, 0) << r.out << Read_File(quoted / "p\"q.KVR");
  EXPECT_EQ(Read_File(quoted / "p\"q.HEX"), Read_File(dir_ / "PROG.HEX"));

  const fs::path both = dir_ / "c>d";
  fs::create_directories(both);
  Write_File(both / "p\"q.bas", text);
  r = run({(both / "p\"q.bas").string(), "-q"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Cannot compile"), std::string::npos) << r.out;
  EXPECT_EQ(std::distance(fs::directory_iterator(both), fs::directory_iterator()), 1);
}

const char* const kOutputRefused = "The source has the name of one of its own output files; rename it";

// A source reached through a link to one of its outputs, of either kind,
// is that output all the same: refused before anything is written or
// deleted, the BASIC text kept.
TEST_F(KestraRun, SourceLinkedToItsOutputIsRefused) {
  const std::string text = "DIM A AS BYTE\r\nA = 5\r\n";
  const fs::path root = dir_;
  for (const char* output : {"q.ASM", "q.KVL", "q.KVR", "q.HEX", "q.LST", "q.ERR", "q.COD",
                             "q.hex", "q.lst"}) {
    for (const bool hard : {false, true}) {
      SCOPED_TRACE(std::string(output) + (hard ? " hard" : " symbolic"));
      dir_ = root / (std::string(output) + (hard ? ".h" : ".s"));
      fs::create_directories(dir_);
      const fs::path target = source(text, output);
      const fs::path src = dir_ / "q.bas";
      if (hard) fs::create_hard_link(target, src);
      else fs::create_symlink(output, src);
      auto r = run({src.string(), "-q"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.out.find("Cannot compile \"" + src.string() + "\"\n" + kOutputRefused + "\n"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(Read_File(target), text);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    }
  }
  dir_ = root;
}

// An INCLUDE file that is one of the outputs, by its name or through a link,
// directly or from an included file: refused at the INCLUDE line before
// anything is written or deleted.
TEST_F(KestraRun, IncludeFileThatIsAnOutputIsRefused) {
  const std::string included = "A = 6\r\n";
  // How p.bas reaches the output: INCLUDE names it, or names lib.inc, a link
  // to it, or names a.inc, which names it.
  enum class Via { Name, Symbolic, Hard, Nested };
  struct Case {
    const char* output;
    Via via;
  };
  const Case cases[] = {
      {"p.ASM", Via::Name},     {"p.kvl", Via::Name},   {"p.KVR", Via::Name},
      {"p.HEX", Via::Name},     {"p.LST", Via::Name},   {"p.ERR", Via::Name},
      {"p.COD", Via::Name},     {"p.hex", Via::Name},   {"p.KVR", Via::Symbolic},
      {"p.HEX", Via::Symbolic}, {"p.KVL", Via::Hard},   {"p.LST", Via::Hard},
      {"p.ASM", Via::Nested},
  };
  const fs::path root = dir_;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " via " + std::to_string(int(c.via)));
    dir_ = root / std::to_string(n++);
    fs::create_directories(dir_);
    const std::string named = c.via == Via::Name     ? c.output
                              : c.via == Via::Nested ? "a.inc"
                                                     : "lib.inc";
    const std::string text = "DIM A AS BYTE\r\nINCLUDE \"" + named + "\"\r\nA = 5\r\n";
    const fs::path src = source(text, "p.bas");
    // The output as it is named, in upper case for "p.kvl".
    const fs::path target = source(included, c.output == std::string("p.kvl") ? "p.KVL" : c.output);
    if (c.via == Via::Symbolic) fs::create_symlink(c.output, dir_ / "lib.inc");
    if (c.via == Via::Hard) fs::create_hard_link(target, dir_ / "lib.inc");
    if (c.via == Via::Nested) source("\r\nINCLUDE \"" + std::string(c.output) + "\"\r\n", "a.inc");
    const std::string line =
        c.via == Via::Nested ? "[2]\tIn file [A.INC]" : "[2]\tIn file [p.bas]";
    const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    auto r = run({src.string(), "-q"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Cannot compile \"" + src.string() + "\"\nError at Line " + line +
                         "\t\t*** " + kOutputRefused + "! ***\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Read_File(target), included);
    EXPECT_EQ(Read_File(src), text);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before);
  }
  dir_ = root;
}

// A path through a symbolic link and "..": the file read is the one the
// system resolves (b/src/p.bas, its INCLUDE beside it), and so are the
// folder the outputs go to and the files they are compared with. a/src,
// which the path names as text, is another project's and is left as it
// was; without it the compile succeeds all the same.
TEST_F(KestraRun, OutputsLieBesideTheFileThePathResolvesTo) {
  const fs::path real = dir_ / "b" / "src", a = dir_ / "a";
  fs::create_directories(real);
  fs::create_directories(a);
  fs::create_symlink("../b/src", a / "ln");
  const std::string program = "DEVICE 16F877A\r\nINCLUDE \"v.inc\"\r\nQV = 5\r\n";
  Write_File(real / "p.bas", program);
  Write_File(real / "v.inc", "DIM QV AS BYTE\r\n");
  const std::string given = (a / "ln" / ".." / "src" / "p.bas").string();
  const std::string other = "; the other project's program\r\n";
  const char* const outputs[] = {"p.ASM", "p.KVL", "p.KVR", "p.HEX", "p.LST", "p.COD", "p.ERR"};
  for (const bool other_project : {true, false}) {
    SCOPED_TRACE(other_project ? "beside a/src" : "without a/src");
    if (other_project) {
      fs::create_directories(a / "src");
      Write_File(a / "src" / "p.ASM", other);
    } else {
      fs::remove_all(a / "src");
    }
    for (const char* output : outputs) fs::remove(real / output);
    auto r = run({given, "-q"});
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* output : outputs) EXPECT_TRUE(fs::exists(real / output)) << output;
    EXPECT_NE(Read_File(real / "p.ASM").find("QV Equ"), std::string::npos);
    if (other_project) {
      EXPECT_EQ(Read_File(a / "src" / "p.ASM"), other);
      EXPECT_EQ(std::distance(fs::directory_iterator(a / "src"), fs::directory_iterator()), 1);
    } else {
      EXPECT_FALSE(fs::exists(a / "src"));
    }
  }
  // An INCLUDE of an output is found through the same folder: refused.
  Write_File(real / "p.bas", "DEVICE 16F877A\r\nINCLUDE \"p.ASM\"\r\n");
  fs::create_directories(a / "src");
  Write_File(a / "src" / "p.ASM", other);
  auto r = run({given, "-q"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(kOutputRefused), std::string::npos) << r.out;
  EXPECT_EQ(Read_File(a / "src" / "p.ASM"), other);
}

// A line feed or carriage return in the source's or the compiler's folder
// would cut an include line of the library in two: refused at once. A tab
// is no trouble.
TEST_F(KestraRun, LineEndInTheFolderNameIsRefused) {
  const std::string text = "DIM A AS BYTE\r\nA = 5\r\n";
  for (const char* end : {"\n", "\r"}) {
    for (const bool compiler_folder : {false, true}) {
      SCOPED_TRACE(std::string(end == std::string("\n") ? "LF" : "CR") +
                   (compiler_folder ? " in the compiler's folder" : " in the source's folder"));
      const std::string name = std::string("a") + end + "b";
      const fs::path d = dir_ / (compiler_folder ? "src" + std::to_string(int(end[0])) : name);
      fs::create_directories(d);
      Write_File(d / "p.bas", text);
      auto r = run({(d / "p.bas").string(), "-q"},
                   compiler_folder ? private_compiler("bin" + name) : fs::path(KESTRA_EXE));
      EXPECT_EQ(r.status, 1) << r.out;
      // The message box drops carriage returns, the path's among them.
      std::string shown = (d / "p.bas").string();
      std::erase(shown, '\r');
      EXPECT_NE(r.out.find("Cannot compile \"" + shown +
                           "\"\nA path that holds a line feed or a carriage return cannot be "
                           "included by the assembler\n"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
    }
  }
  const fs::path tab = dir_ / "a\tb";
  fs::create_directories(tab);
  Write_File(tab / "p.bas", text);
  auto r = run({(tab / "p.bas").string(), "-q"}, private_compiler("bin\tc"));
  EXPECT_EQ(r.status, 0) << r.out << Read_File(tab / "p.KVR");
  EXPECT_TRUE(fs::exists(tab / "p.HEX"));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
