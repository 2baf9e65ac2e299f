// Code that a table guard or ORG moves past the end of program memory, or
// that runs over what the compiler placed at the top, is the code-size
// error, whatever the count of words used says; a moved table and an ORG
// are named at their statement's line. BRANCH or CALL to a label it does
// not reach is an error at its line, as a program-memory read, write or
// erase past the first 64K bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace {
namespace KESTRA_UNITY_ID {

const std::string kTooBig =
    "ERROR\r\nThe program code does not fit in the PICmicro. Reduce the program size, or switch "
    "to a larger device.\r\n";

// The report line of a table moved past memory by the statement at line 7.
const std::string kMovedTable =
    "Error at Line [7]\tIn file [PROG.bas]\t\t*** Table moved past the end of program memory! "
    "***\r\n";
// The report line of an ORG at `line` whose code reaches the end of memory.
std::string org_cause(int line) {
  return "Error at Line [" + std::to_string(line) +
         "]\tIn file [PROG.bas]\t\t*** Code placed by ORG reaches the end of program "
         "memory! ***\r\n";
}

struct SizeCase {
  const char* name;
  const char* device;
  const char* place;  // puts the statement where the guard moves it
  const char* statement;
  bool fits;
  std::string cause = kMovedTable;  // the report's line after the code-size error
};

// A report line as the terminal shows it: tabs as spaces, no line end.
std::string as_shown(std::string line) {
  for (size_t tab; (tab = line.find('\t')) != std::string::npos;) line.replace(tab, 1, "    ");
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// A compile of the program in a fresh folder: its exit status, terminal
// output and report.
struct Compile {
  fs::path dir;
  int status;
  std::string out, report;
  bool hex;
};
Compile compile(const std::string& program) {
  const fs::path dir = Make_Temp_Dir("code_size");
  Write_File(dir / "PROG.bas", program);
  auto r = Run_Process({KESTRA_EXE, (dir / "PROG.bas").string()}, dir);
  return {dir, r.status, r.out, Read_File(dir / "PROG.KVR"), fs::exists(dir / "PROG.HEX")};
}

const char* const kBranch = "BRANCH I, [L0, L1, L0, L1, L0, L1, L0, L1, L0, L1, L0, L1]";
const char* const kLookup = "LOOKUP I, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], B";
const char* const kLookdown = "LOOKDOWNL W, [1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000], B";

class CodeSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CodeSize, ReportedByTheCompiler) {
  const SizeCase& c = GetParam();
  const Compile r = compile(std::string("DEVICE ") + c.device +
                            "\r\nDIM I AS BYTE\r\nDIM B AS BYTE\r\nDIM W AS WORD\r\nI = 1\r\n" +
                            c.place + "\r\n" + c.statement + "\r\nL0: B = I\r\nL1: STOP\r\n");
  if (c.fits) {
    EXPECT_EQ(r.status, 0) << r.report;
    EXPECT_EQ(r.report.find("ERROR"), std::string::npos) << r.report;
  } else {
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.report, kTooBig + c.cause);
    EXPECT_FALSE(r.hex);
    // The terminal shows the report's lines, tabs as spaces.
    if (!c.cause.empty()) {
      EXPECT_NE(r.out.find(as_shown(c.cause)), std::string::npos) << r.out;
    }
  }
  if (!HasFailure()) fs::remove_all(r.dir);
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
                      SizeCase{"Org12F508", "12F508", "ORG 505", "B = 1\r\nB = 2", false,
                               org_cause(6)},
                      SizeCase{"Org12F508Fits", "12F508", "ORG 490", "B = 1", true},
                      // 14-bit: a table crossing a 256-word boundary moves up.
                      // Code that runs past memory without a table moved.
                      SizeCase{"Lookdownl16F84", "16F84", "@ org 1000", kLookdown, false,
                               org_cause(6)},
                      SizeCase{"Lookdownl16F84Moved", "16F84", "@ org 975", kLookdown, false},
                      SizeCase{"Lookdownl16F84Fits", "16F84", "@ org 700", kLookdown, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A program grown one word at a time: it fits while two words of program
// memory stay free (the count of words used), and is the code-size error
// from the next word on, also where its code runs over what the compiler
// placed at the top (the configuration word, the 12-bit GOSUB return stubs).
struct FillCase {
  const char* name;
  const char* device;
  uint32_t words;  // program memory
  const char* head;  // before the fill
  const char* tail;  // after it, from STOP on
  int overshoot;     // statements past the fit that reach the compiler's code
};

std::string fill_program(const FillCase& c, int n) {
  std::string p = std::string("DEVICE ") + c.device + "\r\nDIM B AS BYTE\r\n" + c.head;
  p.reserve(p.size() + size_t(n) * 7 + 64);
  for (int i = 0; i < n; ++i) p += "B = 0\r\n";  // one word: Clrf
  return p + "STOP\r\n" + c.tail;
}

// The words used that a successful compile reports, -1 for a failed one.
long words_used(const Compile& r) {
  const std::string key = "PROGRAM COMPILED";
  const size_t at = r.report.find(key);
  if (r.status != 0 || at == std::string::npos) return -1;
  const size_t dot = r.report.find(". ", at);
  return dot == std::string::npos ? -1 : std::stol(r.report.substr(dot + 2));
}

class CodeFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(CodeFill, FitsToTheLastWordsThenTooBig) {
  const FillCase& c = GetParam();
  const long fit = long(c.words) - 2;
  const Compile empty = compile(fill_program(c, 0));
  long used = words_used(empty);
  ASSERT_GT(used, 0) << empty.report;
  fs::remove_all(empty.dir);
  // Page selections may add a word here and there: close in on the fit
  // from below.
  int n = int(fit - used) - 16;
  for (int tries = 0; tries < 6 && used != fit; ++tries) {
    const Compile r = compile(fill_program(c, n));
    used = words_used(r);
    fs::remove_all(r.dir);
    if (used < 0) n -= 4;
    else if (used != fit) n += int(fit - used);
  }
  ASSERT_EQ(used, fit) << n << " statements";
  for (const int more : {1, c.overshoot}) {
    const Compile r = compile(fill_program(c, n + more));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.report, kTooBig) << more << " more";
    // No HEX of a program that does not fit, whether the assembler made one.
    EXPECT_FALSE(r.hex) << more << " more";
    if (!HasFailure()) fs::remove_all(r.dir);
  }
}

const char* const kSubroutine = "S1: B = 1\r\nRETURN\r\n";

INSTANTIATE_TEST_SUITE_P(
    Devices, CodeFill,
    ::testing::Values(
        // Just below the ID and configuration area; then over the configuration word.
        FillCase{"Pic16F877A", "16F877A", 8192, "", "", 30},
        FillCase{"Pic16F57", "16F57", 2048, "", "", 2100},
        // The return stubs below the reset vector: the code runs into them, or
        // a GOSUB after the code places them over it.
        FillCase{"Gosub12F509", "12F509", 1024, "GOSUB S1\r\n", kSubroutine, 4},
        FillCase{"Gosub16F505", "16F505", 1024, "GOSUB S1\r\n", kSubroutine, 4},
        FillCase{"GosubAfter12F509", "12F509", 1024, "", "GOSUB S1\r\nSTOP\r\nS1: RETURN\r\n",
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrgCase {
  const char* name;
  const char* device;
  const char* org;  // from line 4 on
  int org_line;     // the line named; 0: the program fits
  // The program ends with what the ORG placed (no statement after it).
  bool ends_there = false;
  // It lies past program memory, outside what the device holds there.
  bool outside = false;
};

// The report line of an ORG at `line` that placed something past program
// memory where the device holds no EEPROM data, ID or configuration.
std::string outside_cause(int line) {
  return "Error at Line [" + std::to_string(line) +
         "]\tIn file [PROG.bas]\t\t*** Code placed by ORG lies outside the device's memory! "
         "***\r\n";
}

class OrgPastEnd : public ::testing::TestWithParam<OrgCase> {};

// Code that an ORG of the program's own puts past program memory is the
// code-size error naming the ORG's line; an ORG past memory for EEPROM
// data, ID locations or configuration within the device's own, or code
// that ends within memory, compiles.
TEST_P(OrgPastEnd, NamedAtItsLine) {
  const OrgCase& c = GetParam();
  const Compile r = compile(std::string("DEVICE ") + c.device +
                            "\r\nDIM B AS BYTE\r\nB = 1\r\n" + c.org +
                            (c.ends_there ? "\r\n" : "\r\nB = 2\r\nB = 3\r\nSTOP\r\n"));
  if (c.org_line == 0) {
    EXPECT_EQ(r.status, 0) << r.report;
    EXPECT_NE(r.report.find("PROGRAM COMPILED OK"), std::string::npos) << r.report;
    EXPECT_TRUE(r.hex);
  } else {
    const std::string cause = c.outside ? outside_cause(c.org_line) : org_cause(c.org_line);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.report, kTooBig + cause);
    EXPECT_FALSE(r.hex);
    EXPECT_NE(r.out.find(as_shown(cause)), std::string::npos) << r.out;
  }
  if (!HasFailure()) fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cores, OrgPastEnd,
    ::testing::Values(OrgCase{"At8190_16F877A", "16F877A", "@ ORG 8190", 4},
                      OrgCase{"At1022_16F84", "16F84", "@ ORG 1022", 4},
                      OrgCase{"At1022_12F509", "12F509", "@ ORG 1022", 4},
                      OrgCase{"At32766_18F452", "18F452", "@ ORG 32766", 4},
                      // Statements past program memory, where only data belongs.
                      OrgCase{"Past_16F877A", "16F877A", "@ ORG 8200", 4, false, true},
                      OrgCase{"Past_18F452", "18F452", "@ ORG 0xF00000", 4, false, true},
                      OrgCase{"AfterStatement_16F84", "16F84", "B = 0 : @ ORG 1022", 4},
                      OrgCase{"InAsmBlock_16F877A", "16F877A",
                              "ASM\r\n nop\r\nlbl ORG 8190\r\nENDASM", 6},
                      OrgCase{"SecondOrg_16F877A", "16F877A", "@ ORG 8190\r\nB = 0\r\n@ ORG 40", 4},
                      OrgCase{"Fits_16F84", "16F84", "@ ORG 1010", 0},
                      OrgCase{"Fits_18F452", "18F452", "@ ORG 32740", 0},
                      // EEPROM data, then the code goes on where it was.
                      OrgCase{"EepromData_16F877A", "16F877A",
                              "Here: @ ORG 0x2100\r\n@ DE 1, 2, 3\r\n@ ORG Here", 0},
                      // In-line assembler past program memory, the program's last lines.
                      OrgCase{"AsmBlockAt0F00_16F628A", "16F628A",
                              "STOP\r\nASM\r\n ORG 0x0F00\r\nLook retlw 1\r\nENDASM", 6, true, true},
                      OrgCase{"At240_12F508", "12F508", "STOP\r\n@ ORG 0x240\r\n@ retlw 1", 5, true, true},
                      OrgCase{"AsmBlockAt8000_18F452", "18F452",
                              "STOP\r\nASM\r\n ORG 0x8000\r\n nop\r\nENDASM", 6, true, true},
                      OrgCase{"At1024_12F509", "12F509", "STOP\r\n@ ORG 1024 + 8\r\n@ retlw 1", 5, true, true},
                      // In an ASM block's macro, used further down: named at the ORG.
                      OrgCase{"InAsmMacro_16F84", "16F84",
                              "STOP\r\nASM\r\nMOVEIT macro\r\n ORG 0x200 + 0x200\r\n nop\r\n endm\r\n"
                              "ENDASM\r\n@ MOVEIT",
                              7, true, true},
                      // Past the ID locations that follow program memory on the 12-bit core.
                      OrgCase{"At2056_16F57", "16F57", "STOP\r\n@ ORG 2048 + 8\r\n@ retlw 1", 5, true, true},
                      OrgCase{"At2010_16F876A", "16F876A", "STOP\r\n@ ORG 0x2010\r\n@ retlw 1", 5, true, true},
                      OrgCase{"At131072_18F8722", "18F8722", "STOP\r\n@ ORG 131072\r\n@ DB 1, 2",
                              5, true, true},
                      // Then back below the end: the block past it is still refused.
                      OrgCase{"AtThenBack_16F877A", "16F877A",
                              "Back: @ ORG 8200\r\n@ retlw 1\r\n@ ORG Back", 4, false, true},
                      // EEPROM data past the EEPROM's end (64 bytes from 0x2100).
                      OrgCase{"EepromPastEnd_16F84", "16F84", "STOP\r\n@ ORG 0x2140\r\n@ DE 1", 5, true, true},
                      OrgCase{"EepromRunsPastEnd_18F452", "18F452",
                              "STOP\r\n@ ORG 0xF000FF\r\n@ DE 1, 2", 5, true, true},
                      OrgCase{"EepromPastEnd_18F452", "18F452",
                              "STOP\r\n@ ORG 0xF00100\r\n@ DE 1, 2", 5, true, true},
                      // Past the ID locations (0x2000-0x2003).
                      OrgCase{"PastId_16F877A", "16F877A", "STOP\r\n@ ORG 0x2004\r\n@ DW 1", 5, true, true},
                      // What the device holds past program memory compiles: EEPROM
                      // data to its last byte, ID locations, configuration.
                      OrgCase{"EepromLastByte_16F84", "16F84", "STOP\r\n@ ORG 0x213F\r\n@ DE 1", 0,
                              true},
                      OrgCase{"Id_16F877A", "16F877A", "STOP\r\n@ ORG 0x2000\r\n@ DW 1, 2, 3, 4", 0,
                              true},
                      OrgCase{"Id_12F509", "12F509", "STOP\r\n@ ORG 0x400\r\n@ DW 1, 2, 3, 4", 0,
                              true},
                      // The 16F88's second configuration word (the library writes the first).
                      OrgCase{"Config_16F88", "16F88", "STOP\r\n@ ORG 0x2008\r\n@ DW 0x3FFF", 0,
                              true},
                      OrgCase{"IdAndEeprom_18F452", "18F452",
                              "STOP\r\n@ ORG 0x200000\r\n@ DB 1, 2\r\n@ ORG 0xF00000\r\n@ DE 1, 2",
                              0, true},
                      // A routine on the last usable bytes, then EEPROM data.
                      OrgCase{"LastBytesThenEeprom_18F452", "18F452",
                              "STOP\r\n@ ORG 32762\r\n@ nop\r\n@ nop\r\n@ ORG 0xF00000\r\n@ DE 1",
                              0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two writes to one address that are no code (a second configuration
// word: the program's own word replaces the default's, so the program gives
// it twice) stay the assembler's error.
TEST(CodeSizeNot, SecondConfigurationWord) {
  for (const char* program :
       {"DEVICE 16F877A\r\nDIM B AS BYTE\r\n@ __config 0x3F39\r\n@ __config 0x3F39\r\nB = 1\r\n"
        "STOP\r\n",
        // After an ORG of the program's own too.
        "DEVICE 16F877A\r\nDIM B AS BYTE\r\n@ __config 0x3F39\r\nB = 1\r\nSTOP\r\n@ ORG 0x2100\r\n"
        "@ DE 1\r\n@ __config 0x3F39\r\n"}) {
    const Compile r = compile(program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.report.find("does not fit"), std::string::npos) << r.report;
    EXPECT_EQ(r.report.find("ORG"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("Error[118]"), std::string::npos) << r.report;
    if (!HasFailure()) fs::remove_all(r.dir);
  }
}

// Code run from an ORG inside program memory past its end does not fit,
// whatever it then runs over (here the configuration word at $2007): the
// code-size error, as without the ORG, naming the ORG.
TEST(OrgPastEndCode, NotNamedForTheConfigurationItRunsOver) {
  std::string program = "DEVICE 16F877A\r\nDIM W AS WORD\r\nGOTO START\r\n@ ORG 2048\r\nSTART:\r\n";
  for (int i = 0; i < 2200; ++i) program += "W = W + " + std::to_string(300 + i) + "\r\n";
  const Compile r = compile(program + "STOP\r\n");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.report, kTooBig + org_cause(4));
  EXPECT_FALSE(r.hex);
  if (!HasFailure()) fs::remove_all(r.dir);
}

// Data an ORG of the program's own places over the configuration the
// library writes is refused at the ORG's line, whatever follows it.
TEST(OrgOverConfiguration, RefusedAtTheOrg) {
  const std::string set = "Configuration words are set with CONFIG: ORG places data over them at $";
  const std::string held =
      "Configuration words hold the default configuration (CONFIG is not supported with 16-bit "
      "core devices): ORG places data over them at $";
  const struct {
    const char* device;
    const char* org;  // from line 5 on
    int line;
    std::string text;
  } cases[] = {
      {"16F877A", "@ ORG 0x2007\r\n@ DW 0x3F32", 5, set + "2007"},
      {"16F877A", "ASM\r\n ORG 0x2007\r\n DW 0x3F32\r\nENDASM", 6, set + "2007"},
      // Statements after it: code past program memory too, named for the data.
      {"16F877A", "@ ORG 0x2007\r\n@ DW 0x3F32\r\nB = 2\r\nEND", 5, set + "2007"},
      {"16F505", "ORG 0xFFF\r\n@ DW 0xFF2", 5, set + "FFF"},
      {"12F509", "ASM\r\nHere ORG 0xFFF\r\n DW 0xFF2\r\nENDASM", 6, set + "FFF"},
      // The first configuration byte the library writes is the second.
      {"18F452", "ORG 0x300000\r\n@ DB 0xFF, 0x22", 5, held + "300001"},
      {"18F452", "@ ORG 0x30000C\r\n@ DB 0x0F, 0x40", 5, held + "30000C"},
      {"18F452", "ASM\r\n ORG 0x300008\r\n DB 0x0F, 0xC0\r\nENDASM", 6, held + "300008"},
  };
  for (const auto& c : cases) {
    const Compile r = compile(std::string("DEVICE ") + c.device +
                              "\r\nDIM B AS BYTE\r\nB = 1\r\nSTOP\r\n" + c.org + "\r\n");
    EXPECT_NE(r.status, 0) << c.org;
    EXPECT_EQ(r.report, "ERROR\r\nError at Line [" + std::to_string(c.line) +
                            "]\tIn file [PROG.bas]\t\t*** " + c.text + "! ***\r\n")
        << c.device << " " << c.org;
    EXPECT_FALSE(r.hex) << c.org;
    if (!HasFailure()) fs::remove_all(r.dir);
  }
}

struct ReachCase {
  const char* name;
  const char* device;
  const char* org;       // the start of the second code page, or past it
  bool branch_far;       // BRANCH past the ORG, its labels before it
  // Why the label is out of reach: another page, or past a Bra's reach.
  const char* why = "in another code page";
};

class BranchReach : public ::testing::TestWithParam<ReachCase> {};

// A BRANCH label in another page than the table, or past a Bra's reach,
// is refused at the statement's line, naming that label only; BRANCHL
// takes it.
TEST_P(BranchReach, LabelInAnotherPageRefused) {
  const ReachCase& c = GetParam();
  const std::string branch = "BRANCH I, [N0, F1, N0, F1]\r\n";
  const std::string head = std::string("DEVICE ") + c.device +
                           "\r\nDIM I AS BYTE\r\nDIM B AS BYTE\r\nI = 1\r\n";
  const std::string program =
      c.branch_far ? head + "GOTO START\r\n" + "N0: B = 1\r\nSTOP\r\n" + c.org +
                         "\r\nSTART: " + branch + "F1: STOP\r\n"
                   : head + branch + "N0: B = 1\r\nSTOP\r\n" + c.org + "\r\nF1: STOP\r\n";
  const int line = c.branch_far ? 9 : 5;
  const std::string refusal = "Error at Line [" + std::to_string(line) +
                              "]\tIn file [PROG.bas]\t\t*** BRANCH cannot reach label '" +
                              std::string(c.branch_far ? "N0" : "F1") + "' " + c.why +
                              ". Use BRANCHL instead! ***";
  const Compile r = compile(program);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.report, "ERROR\r\n" + refusal + "\r\n");
  EXPECT_FALSE(r.hex);
  std::string shown = refusal;
  for (size_t tab; (tab = shown.find('\t')) != std::string::npos;) shown.replace(tab, 1, "    ");
  EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
  if (!HasFailure()) fs::remove_all(r.dir);

  std::string longer = program;
  longer.replace(longer.find("BRANCH"), 6, "BRANCHL");
  const Compile l = compile(longer);
  EXPECT_EQ(l.status, 0) << l.report;
  EXPECT_TRUE(l.hex);
  if (!HasFailure()) fs::remove_all(l.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BranchReach,
    ::testing::Values(ReachCase{"ToPage1_16F877A", "16F877A", "@ ORG 2100", false},
                      ReachCase{"ToPage0_16F877A", "16F877A", "@ ORG 2100", true},
                      ReachCase{"ToPage3_16F877A", "16F877A", "@ ORG 6200", false},
                      ReachCase{"ToPage1_16F505", "16F505", "@ ORG 600", false},
                      ReachCase{"ToPage0_16F505", "16F505", "@ ORG 512", true},
                      // 16-bit: a Bra reaches 1K words either way.
                      ReachCase{"Forward3000Words_18F452", "18F452", "@ ORG 6100", false,
                                "more than 1K words away"},
                      ReachCase{"Back3000Words_18F452", "18F452", "@ ORG 6100", true,
                                "more than 1K words away"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CallCase {
  const char* name;
  const char* device;
  const char* org;   // where the routine lies
  const char* call;  // the statement that calls BUMP, at line 8
  bool refused;
  const char* word = "CALL";   // the message's
  const char* label = "BUMP";  // as the message quotes it
};

class CallReach : public ::testing::TestWithParam<CallCase> {};

// On the 12-bit core a Call reaches the first 256 words of a page only: a
// label in the upper half is refused at the statement's line, named
// without the blanks after it.
TEST_P(CallReach, UpperHalfOfAPageRefused) {
  const CallCase& c = GetParam();
  const Compile r = compile(std::string("DEVICE ") + c.device +
                            "\r\nDIM B AS BYTE\r\nGOTO MAIN\r\n" + c.org +
                            "\r\nBUMP:\r\n@ retlw 0\r\nMAIN:\r\n" + c.call + "\r\nSTOP\r\n");
  if (!c.refused) {
    EXPECT_EQ(r.status, 0) << r.report;
    EXPECT_TRUE(r.hex);
  } else {
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.report, "ERROR\r\nError at Line [8]\tIn file [PROG.bas]\t\t*** " +
                            std::string(c.word) +
                            " cannot reach label '" + c.label +
                            "' in the upper half of a code page. Place "
                            "it in the first 256 words of a page! ***\r\n");
    EXPECT_FALSE(r.hex);
  }
  if (!HasFailure()) fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CallReach,
    ::testing::Values(CallCase{"UpperHalfPage0_16F505", "16F505", "@ ORG 302", "CALL BUMP", true},
                      CallCase{"UpperHalfPage0_12F509", "12F509", "@ ORG 302", "CALL BUMP", true},
                      CallCase{"UpperHalfPage1_12F509", "12F509", "@ ORG 800", "CALL BUMP", true},
                      CallCase{"UpperHalf_12C508", "12C508", "@ ORG 302", "CALL BUMP", true},
                      CallCase{"Scall_16F505", "16F505", "@ ORG 302", "SCALL BUMP", true, "SCALL"},
                      // The text form is the same plain Call.
                      CallCase{"TextForm_12F509", "12F509", "@ ORG 300", "CALL (BUMP)", true},
                      CallCase{"TextFormExpression_12F509", "12F509", "@ ORG 200",
                               "CALL (BUMP + 60)", true, "CALL", "BUMP + 60"},
                      // A comment or a statement after the label.
                      CallCase{"Comment_12F509", "12F509", "@ ORG 300", "CALL BUMP   ' beep", true},
                      CallCase{"ScallThenStatement_12F509", "12F509", "@ ORG 300",
                               "SCALL BUMP : B = 2", true, "SCALL"},
                      CallCase{"LowerHalfPage1_16F505", "16F505", "@ ORG 520", "CALL BUMP", false},
                      CallCase{"LowerHalfPage0_12F509", "12F509", "@ ORG 200", "CALL BUMP", false},
                      CallCase{"TextFormLowerHalf_12F509", "12F509", "@ ORG 200", "CALL (BUMP)",
                               false},
                      // The 14-bit Call reaches its whole page.
                      CallCase{"AnyWhere_16F877A", "16F877A", "@ ORG 302", "CALL BUMP", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Code that grows into a block an ORG places further up is named at the
// ORG's line, not the code-size error: a larger device would not help.
TEST(OrgOverlap, NamedAtTheOrg) {
  const auto program = [](int statements) {
    std::string p = "DEVICE 16F628A\r\nDIM B AS BYTE\r\n";
    for (int i = 0; i < statements; ++i) p += "B = 0\r\n";
    return p + "STOP\r\nASM\r\n ORG 0x100\r\nSine\r\n retlw 0\r\n retlw 49\r\nENDASM\r\n";
  };
  const int org_line = 2 + 300 + 3;
  const Compile r = compile(program(300));
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.report, "ERROR\r\nError at Line [" + std::to_string(org_line) +
                          "]\tIn file [PROG.bas]\t\t*** Code before the ORG reaches the ORG's "
                          "address! ***\r\n");
  EXPECT_FALSE(r.hex);
  if (!HasFailure()) fs::remove_all(r.dir);

  const Compile l = compile(program(150));
  EXPECT_EQ(l.status, 0) << l.report;
  EXPECT_TRUE(l.hex);
  if (!HasFailure()) fs::remove_all(l.dir);
}

// The 18F8722's table pointer statements load 16 bits of an address: a
// table at or past 64K bytes is refused at the statement's line, reached
// bytes counted; below, the same program compiles.
struct HighCase {
  const char* name;
  const char* table;      // after "TBL: "
  const char* statement;  // line 8
  const char* refusal;    // the text before " past the first ..."
  int high_org, low_org;
  const char* moved = "table";  // what the message says to place lower
  int line = 8;                  // the statement's line
};

class TableAbove64K : public ::testing::TestWithParam<HighCase> {};

std::string high_program(const char* device, const HighCase& c, int org) {
  return std::string("DEVICE ") + device +
         "\r\nDIM B AS BYTE\r\nDIM W AS WORD\r\nDIM D AS DWORD\r\nGOTO START\r\n@ ORG " +
         std::to_string(org) + "\r\nTBL: " + c.table + "\r\nSTART: " + c.statement +
         "\r\nSTOP\r\n";
}

TEST_P(TableAbove64K, RefusedAtItsLine) {
  const HighCase& c = GetParam();
  const std::string refusal = "Error at Line [" + std::to_string(c.line) +
                              "]\tIn file [PROG.bas]\t\t*** " +
                              c.refusal +
                              " past the first 64K bytes of program memory. Place the " + c.moved +
                              " in the first 64K bytes of program memory! ***";
  const Compile r = compile(high_program("18F8722", c, c.high_org));
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.report, "ERROR\r\n" + refusal + "\r\n");
  EXPECT_FALSE(r.hex);
  if (!HasFailure()) fs::remove_all(r.dir);

  const Compile l = compile(high_program("18F8722", c, c.low_org));
  EXPECT_EQ(l.status, 0) << l.report;
  EXPECT_TRUE(l.hex);
  if (!HasFailure()) fs::remove_all(l.dir);
}

// A part of 64K bytes has nothing past them: its program has no check.
TEST_P(TableAbove64K, NoCheckOn64KPart) {
  const Compile r = compile(high_program("18F4620", GetParam(), 60000));
  EXPECT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(Read_File(r.dir / "PROG.ASM").find("64K"), std::string::npos);
  if (!HasFailure()) fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TableAbove64K,
    ::testing::Values(
        HighCase{"Cread", "CDATA 1, 2", "B = CREAD TBL", "CREAD cannot reach label 'TBL'", 65536,
                 65534},
        // c@read takes two bytes; a DWORD two more.
        HighCase{"CreadWord", "CDATA 1, 2", "W = CREAD TBL", "CREAD cannot reach label 'TBL'",
                 65536, 65534},
        HighCase{"CreadDword", "CDATA 1, 2, 3, 4", "D = CREAD TBL",
                 "CREAD cannot reach label 'TBL'", 65534, 65532},
        HighCase{"CreadSum", "CDATA 1, 2", "B = CREAD TBL + B", "CREAD cannot reach label 'TBL'",
                 65536, 60000},
        HighCase{"ReadStatement", "DATA 1, 2, 3, 4", "READ B",
                 "READ cannot reach the DATA table", 65536, 60000, "DATA table"},
        HighCase{"ReadFunction", "DATA 1, 2, 3, 4", "B = READ 2",
                 "READ cannot reach the DATA table", 65536, 60000, "DATA table"},
        HighCase{"Lread", "LDATA 1, 2", "W = LREAD TBL", "LREAD cannot reach label 'TBL'", 65536,
                 65534},
        HighCase{"LreadSum", "LDATA 1, 2", "B = LREAD TBL + B", "LREAD cannot reach label 'TBL'",
                 65536, 60000},
        HighCase{"Hserout", "CDATA \"AB\", 0, 0", "HSEROUT [CSTR TBL]",
                 "CSTR cannot reach label 'TBL'", 65536, 60000, "string"},
        HighCase{"Hrsout", "CDATA \"AB\", 0, 0", "HRSOUT CSTR TBL",
                 "CSTR cannot reach label 'TBL'", 65536, 60000, "string"},
        HighCase{"Print", "CDATA \"AB\", 0, 0", "PRINT \"A\", CSTR TBL",
                 "CSTR cannot reach label 'TBL'", 65536, 60000, "string"},
        // A string from below 64K to its zero byte past them.
        HighCase{"CstrAcross", "CDATA \"HELLO WORLD\", 0", "HSEROUT [CSTR TBL]",
                 "CSTR cannot reach label 'TBL'", 65530, 65500, "string"},
        // The same string over two CDATA lines, and its label on a line
        // of its own above another.
        HighCase{"CstrAcrossLines", "CDATA \"HELLO \"\r\nCDATA \"WORLD\", 0",
                 "HSEROUT [CSTR TBL]", "CSTR cannot reach label 'TBL'", 65530, 65500, "string",
                 9},
        HighCase{"CstrLabelAbove", "\r\nTB2: CDATA \"HELLO WORLD\", 0", "HSEROUT [CSTR TBL]",
                 "CSTR cannot reach label 'TBL'", 65530, 65500, "string", 9},
        // A label plus a constant, and a constant sum: the address reached.
        HighCase{"CreadLabelPlus", "CDATA 1, 2", "B = CREAD TBL + 600",
                 "CREAD cannot reach address TBL + 600", 65000, 60000},
        HighCase{"CreadLabelPlusWord", "CDATA 1, 2", "W = CREAD TBL + 535",
                 "CREAD cannot reach address TBL + 535", 65000, 64998},
        HighCase{"LreadLabelPlus", "LDATA 1, 2", "W = LREAD TBL + 8190",
                 "LREAD cannot reach address TBL + 8190", 60000, 50000},
        HighCase{"CwriteLabelPlus", "CDATA 0, 0", "CWRITE TBL + 4096, [1]",
                 "CWRITE cannot reach address TBL + 4096", 61440, 57344},
        HighCase{"CeraseLabelPlus", "CDATA 0, 0", "CERASE TBL + 4096",
                 "CERASE cannot reach address TBL + 4096", 61440, 57344},
        HighCase{"CreadLabelExpression", "CDATA 1, 2", "B = CREAD (TBL + 1000) * 2 - TBL",
                 "CREAD cannot reach address (TBL + 1000) * 2 - TBL", 65000, 60000},
        // Three bytes written from 65534 reach 65536.
        HighCase{"Cwrite", "CDATA 0, 0, 0, 0", "CWRITE TBL, [1, W]",
                 "CWRITE cannot reach label 'TBL'", 65534, 65532},
        // The erased block of 64 lies with its address.
        HighCase{"Cerase", "CDATA 0, 0", "CERASE TBL", "CERASE cannot reach label 'TBL'", 65536,
                 65472}),
    [](const auto& info) { return std::string(info.param.name); });

// A constant address past 64K bytes is refused when compiled, a constant
// sum, or the last byte reached, when assembled; each compiles below.
TEST(ConstantAbove64K, RefusedAtItsLine) {
  const struct {
    const char* statement;
    const char* word;
    const char* address;  // as the message names it
    const char* below;    // the statement reaching the first 64K only
  } cases[] = {{"B = CREAD 65536", "CREAD", "65536", "B = CREAD 65534"},
               {"CWRITE 70000, [1]", "CWRITE", "70000", "CWRITE 65534, [1]"},
               {"CERASE 65536", "CERASE", "65536", "CERASE 65472"},
               {"W = LREAD 70000", "LREAD", "70000", "W = LREAD 65534"},
               {"B = CREAD 65530 + 10", "CREAD", "65530 + 10", "B = CREAD 65520 + 10"},
               {"B = LREAD $FFF0 + $10", "LREAD", "$FFF0 + $10", "B = LREAD $FFF0 + $0F"},
               // Two bytes from 65535, three from 65534.
               {"W = CREAD 65535", "CREAD", "65535", "W = CREAD 65534"},
               {"CWRITE 65534, [1, 2, 3]", "CWRITE", "65534", "CWRITE 65533, [1, 2, 3]"}};
  for (const auto& c : cases) {
    const std::string head = "DEVICE 18F8722\r\nDIM B AS BYTE\r\nDIM W AS WORD\r\n";
    const Compile r = compile(head + c.statement + "\r\nSTOP\r\n");
    EXPECT_NE(r.status, 0) << c.statement;
    EXPECT_EQ(r.report, std::string("ERROR\r\nError at Line [4]\tIn file [PROG.bas]\t\t*** ") +
                            c.word + " cannot reach address " + c.address +
                            " past the first 64K bytes of program memory. Use an address below "
                            "65536! ***\r\n");
    EXPECT_FALSE(r.hex) << c.statement;
    fs::remove_all(r.dir);

    const Compile l = compile(head + c.below + "\r\nSTOP\r\n");
    EXPECT_EQ(l.status, 0) << l.report;
    fs::remove_all(l.dir);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
