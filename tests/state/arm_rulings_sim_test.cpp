// The compiler's rulings on arms of conditional assembly, against the arm
// gpasm keeps: a table of condition forms read always, never or maybe; the
// check each ruling leaves for the assembler, made to fail on purpose; and
// programs that once ran wrong or were refused, run in gpsim on the 14-,
// 16- and 12-bit cores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "support/memory_compile.h"
#include "support/arm_verdict.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

using testing_support::Verdict;
using testing_support::Verdict_Of;
using testing_support::Verdict_Name;

std::string error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

std::string dropped(const std::string& name) {
  return "'" + name + "' is defined only in conditional assembly that no build keeps: define it outside #IF, or "
                      "in an arm kept with this line";
}

// Each form of condition: the lines before it, the condition, the ruling
// the compiler must make, and the arm gpasm keeps (1 the first, 2 the
// else). A ruling always or never agrees with gpasm; maybe leaves it to it.
TEST(ArmRulings, EachConditionFormAgreesWithTheArmTheAssemblerKeeps) {
  sim::TempDir dir;
  const fs::path as_line = dir.path() / "board_defs.inc";
  const fs::path in_place = dir.path() / "board_wdt.inc";
  testing_support::Write_File(as_line, "#define BOARD_REV2\n");
  // A clrwdt beside which the compiler writes: the file is written in place.
  testing_support::Write_File(in_place, "#define BOARD_REV3\n clrwdt\n");
  struct Case {
    Lines before;
    std::string condition;
    Verdict verdict;
    int kept;
  };
  const Case cases[] = {
      {{"#DEFINE FLAG_A"}, "#IFDEF FLAG_A", Verdict::Always, 1},
      {{"#DEFINE FLAG_A 1"}, "#IFNDEF FLAG_A", Verdict::Never, 2},
      {{}, "#IFDEF FLAG_NONE", Verdict::Never, 2},
      {{}, "#IFNDEF FLAG_NONE", Verdict::Always, 1},
      {{"#DEFINE FLAG_U", "#UNDEFINE FLAG_U"}, "#IFDEF FLAG_U", Verdict::Never, 2},
      {{"#DEFINE FLAG_U 1", "VB = 1", "#UNDEFINE FLAG_U"}, "#IFNDEF FLAG_U", Verdict::Always, 1},
      {{"@ QE equ 3"}, "#IF QE == 3", Verdict::Always, 1},
      {{"@ QE equ (2 + 1) * 4"}, "#IF QE == 12", Verdict::Always, 1},
      {{"@ QS set 2"}, "#IF QS != 2", Verdict::Never, 2},
      {{"@ QS set 2", "@ QS set QS * 4 + 1"}, "#IF QS == 9", Verdict::Maybe, 1},
      {{"@ QA = 0"}, "#IF QA", Verdict::Never, 2},
      {{"@ QA = 5 - 5"}, "#IF QA == 0", Verdict::Always, 1},
      // A set or #define below the conditional: not yet read there.
      {{}, "#IFDEF FLAG_LATE", Verdict::Never, 2},
      // A macro's body: defines its names where it is used.
      {{"SETQ MACRO", "@ QM equ 1", "ENDM"}, "#IFDEF QM", Verdict::Maybe, 2},
      {{"SETU MACRO", "@ QU equ 1", "ENDM", "SETU"}, "#IFDEF QU", Verdict::Maybe, 1},
      {{"ASM", "setw macro", "qw equ 1", "  endm", "ENDASM"}, "#IFDEF QW", Verdict::Maybe, 2},
      // An included file's #define: left as an include line, or written in
      // place.
      {{"@ #include \"" + as_line.string() + "\""}, "#IFDEF BOARD_REV2", Verdict::Maybe, 1},
      {{"@ #include \"" + in_place.string() + "\""}, "#IFDEF BOARD_REV3", Verdict::Always, 1},
      {{"@ #include \"" + as_line.string() + "\""}, "#IFDEF BOARD_REV9", Verdict::Never, 2},
      // Names made with #v.
      {{"@tbl#v(1) equ 5"}, "#IFDEF TBL1", Verdict::Maybe, 1},
      {{"@tbl#v(1) equ 5"}, "#IFDEF TBL2", Verdict::Maybe, 2},
      // The device's own names.
      {{}, "#IFDEF __16F877A", Verdict::Always, 1},
      {{}, "#IFNDEF __16F877A", Verdict::Never, 2},
      {{}, "#IFDEF __18F4520", Verdict::Maybe, 2},
      {{}, "#IFDEF ADCON1", Verdict::Always, 1},
      // Names shaped like the compiler's own, which neither it nor its
      // library defines; one its library does.
      {{}, "#IFDEF DEBUG_BUILD", Verdict::Never, 2},
      {{}, "#IFDEF DEBUG", Verdict::Never, 2},
      {{}, "#IFDEF LCD_TEST", Verdict::Never, 2},
      {{}, "#IFDEF SERIAL_TRACE", Verdict::Never, 2},
      {{}, "#IFDEF RSOUT_PIN", Verdict::Maybe, 2},
      // Operators on values the compiler reads.
      {{"#DEFINE BRD 2"}, "#IF BRD * 2 + 1 == 5", Verdict::Always, 1},
      {{"#DEFINE BRD 2"}, "#IF BRD - 2", Verdict::Never, 2},
      {{"#DEFINE BRD 2"}, "#IF BRD == 2 && 1", Verdict::Maybe, 1},
      {{"#DEFINE BRD 2"}, "#IF (BRD << 1) != 4", Verdict::Never, 2},
      {{"@ QE equ 6"}, "#IF QE > 5 || QE < 2", Verdict::Maybe, 1},
      {{"#DEFINE BRD 2"}, "#IF !(BRD == 2)", Verdict::Maybe, 2},
      {{}, "#IF 0", Verdict::Never, 2},
      // What the compiler cannot read: a variable, $.
      {{}, "#IF VB == 0", Verdict::Maybe, 2},
  };
  std::vector<sim::TextProgram> runs;
  std::vector<const Case*> ran;
  for (const Case& c : cases) {
    Lines lines = {"DIM VA AS BYTE", "DIM VB AS BYTE", "VB = 0"};
    lines.insert(lines.end(), c.before.begin(), c.before.end());
    lines.insert(lines.end(), {c.condition, "VA = 1", "#ELSE", "VA = 2", "#ENDIF", "#DEFINE FLAG_LATE"});
    Lines program = {"DEVICE 16F877A"};
    program.insert(program.end(), lines.begin(), lines.end());
    program.push_back("STOP");
    const auto compiled = testing_support::Compile_In_Memory(program);
    ASSERT_FALSE(compiled.report.empty());
    EXPECT_NE(compiled.report[0], "ERROR") << c.condition << testing::PrintToString(compiled.report);
    EXPECT_EQ(Verdict_Name(Verdict_Of(compiled.program)), std::string(Verdict_Name(c.verdict))) << c.condition;
    runs.push_back(sim::device_program("form" + std::to_string(runs.size()) + ".bas", "16F877A", lines,
                                       {{"VA", 1, uint64_t(c.kept)}}, 20000));
    ran.push_back(&c);
  }
  const std::vector<sim::Outcome> outcomes = sim::run_texts(runs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << ran[i]->condition << "\n" << outcomes[i].report;
}

// A ruling made wrong on purpose: the assembler keeps the arm the compiler
// ruled never kept, or leaves out the one it ruled always kept. The
// compile fails at the conditional's line with the compiler's message and
// leaves no HEX.
TEST(ArmRulings, AWrongRulingFailsAtTheConditionalsLine) {
  struct Case {
    Lines lines;
    int line;
    std::string message;
  };
  const std::string advice =
      ". Write the condition so that the compiler can read it: give its names with #DEFINE above the "
      "conditional, outside #IF";
  const Case cases[] = {
      {{"#DEFINE FLAG_A", "#IFDEF FLAG_A", "VA = 1", "#ELSE", "VA = 2", "#ENDIF"}, 4,
       "Conditional assembly 'ifdef FLAG_A' read as its first arm left out in every build, but the assembler "
       "keeps that arm" + advice},
      {{"#IF 0", "VA = 1", "#ENDIF"}, 3,
       "Conditional assembly 'if 0' read as its first arm kept in every build, but the assembler leaves that "
       "arm out" + advice},
      {{"ASM", "  ifndef NOWHERE_NAMED", "  nop", "  endif", "ENDASM"}, 4,
       "Conditional assembly 'ifndef NOWHERE_NAMED' read as its first arm left out in every build, but the "
       "assembler keeps that arm" + advice},
  };
  for (const Case& c : cases) {
    sim::TempDir dir;
    Lines program = {"DEVICE 16F877A", "DIM VA AS BYTE"};
    program.insert(program.end(), c.lines.begin(), c.lines.end());
    std::string text;
    for (const std::string& l : program) text += l + "\r\n";
    testing_support::Write_File(dir.path() / "PROG.bas", text);
    kestra::CompileContext ctx;
    kestra::Form_Create(ctx, {(dir.path() / "PROG.bas").string()}, KESTRA_EXE);
    ctx.switches.Misread_Arm_Line = uint64_t(c.line);
    EXPECT_EQ(kestra::Compile_Program(ctx), 0);
    EXPECT_EQ(testing_support::Split_Lines(testing_support::Read_File(dir.path() / "PROG.KVR")),
              (Lines{"ERROR", error(c.line, c.message)}));
    EXPECT_FALSE(fs::exists(dir.path() / "PROG.HEX"));
    // Read as it stands, the same program compiles.
    kestra::CompileContext plain;
    kestra::Form_Create(plain, {(dir.path() / "PROG.bas").string()}, KESTRA_EXE);
    EXPECT_EQ(kestra::Compile_Program(plain), 1) << testing_support::Read_File(dir.path() / "PROG.KVR");
    EXPECT_TRUE(fs::exists(dir.path() / "PROG.HEX"));
  }
}

struct Chip {
  std::string device;
  std::string bank1;  // a byte of RAM outside bank 0
};
const Chip kChips[] = {{"16F877A", "$A0"}, {"18F4520", "$100"}, {"16F505", "$30"}};

// What once ran wrong or was refused runs right on each core: a name
// #UNDEFINE'd, one defined only in a macro's body never used, a macro in
// an arm a #v name or an included file's #define keeps, SYMBOL and DIM in
// arms never kept (a shared header included twice among them), a debug
// switch named like the compiler's own.
TEST(ArmRulings, ProgramsOnceReadWrongRunRight) {
  sim::TempDir dir;
  std::vector<sim::TextProgram> runs;
  for (const Chip& c : kChips) {
    const fs::path header = dir.path() / ("HDR" + c.device + ".BAS");
    const fs::path other = dir.path() / ("OTHER" + c.device + ".BAS");
    const fs::path defs = dir.path() / ("defs" + c.device + ".inc");
    testing_support::Write_File(header, "#IFNDEF HDR_H\r\n#DEFINE HDR_H\r\nSYMBOL HK = 7\r\nDIM HV AS BYTE\r\n#ENDIF\r\n");
    testing_support::Write_File(other, "INCLUDE \"" + header.string() + "\"\r\n");
    testing_support::Write_File(defs, "#define BOARD_REV2\n");
    const Lines head = {"DIM VB AS BYTE AT " + c.bank1, "DIM VC AS BYTE", "DIM VD AS BYTE", "VC = 0"};
    auto program = [&](const std::string& name, const Lines& body, const std::vector<sim::Expect>& expects) {
      Lines lines = head;
      lines.insert(lines.end(), body.begin(), body.end());
      runs.push_back(sim::device_program(name + "_" + c.device + ".bas", c.device, lines, expects, 30000));
    };
    // The dropped arm's bank is none after it.
    for (const char* word : {"#IFDEF", "#IFNDEF"}) {
      const bool first = std::string(word) == "#IFNDEF";
      program(std::string("undefine") + (first ? "n" : "d"),
              {"#DEFINE DEBUGBUILD 1", "VD = 3", "#UNDEFINE DEBUGBUILD", std::string(word) + " DEBUGBUILD",
               "XTAL 8", "VB = 11", "VC = 1", "#ELSE", "XTAL 4", "VC = 2", "#ENDIF", "VC = VC + 10", "VB = 101"},
              {{"VB", 1, 101}, {"VC", 1, first ? 11u : 12u}});
    }
    program("unused_macro", {"SETQ MACRO", "@ QM equ 1", "ENDM", "#IFDEF QM", "VB = 11", "VC = 1", "#ELSE",
                             "VC = 2", "#ENDIF", "VB = 101"},
            {{"VB", 1, 101}, {"VC", 1, 2}});
    program("v_name", {"@tbl#v(1) equ 5", "ASM", " ifdef tbl1", "SETR macro", " movlw 7", " endm", " endif",
                       "ENDASM", "@ SETR", "@ movwf VD"},
            {{"VD", 1, 7}});
    program("include_define", {"@ #include \"" + defs.string() + "\"", "#IFDEF BOARD_REV2", "ASM", "SETS macro",
                               " movlw 9", " endm", "ENDASM", "#ENDIF", "@ SETS", "@ movwf VD"},
            {{"VD", 1, 9}});
    program("symbol_dim", {"#IF 0", "SYMBOL SK = 5", "DIM SV AS WORD", "SV = SK", "#ENDIF", "SYMBOL SK = 3",
                           "DIM SV AS BYTE", "#IFDEF __" + c.device, "SYMBOL PK = 4", "#ELSE", "SYMBOL PK = 6",
                           "DIM SV AS BYTE", "#ENDIF", "SV = SK + PK", "VD = SV"},
            {{"VD", 1, 7}});
    // What a dropped arm declares holds in the other dropped arms, whose
    // lines are still written.
    program("dropped_use", {"#IF 0", "SYMBOL NK = 4", "DIM NV AS BYTE", "#ENDIF", "VD = 5", "#IFDEF NOWHERE_NAMED",
                            "NV = NK", "VD = NV", "#ENDIF", "#IF 0", "VD = NK", "#ENDIF"},
            {{"VD", 1, 5}});
    program("header_twice", {"INCLUDE \"" + header.string() + "\"", "INCLUDE \"" + other.string() + "\"",
                             "HV = HK + 1", "VD = HV"},
            {{"VD", 1, 8}});
    for (const char* name : {"DEBUG_BUILD", "DEBUG", "LCD_TEST", "SERIAL_TRACE"})
      program(std::string("switch_") + name,
              {std::string("#IFDEF ") + name, "XTAL 8", "VD = 1", "#ELSE", "XTAL 4", "VD = 2", "#ENDIF"},
              {{"VD", 1, 2}});
  }
  const std::vector<sim::Outcome> outcomes = sim::run_texts(runs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << runs[i].name << "\n" << outcomes[i].report;
}

// What only an arm no build keeps defines is refused at the line that uses
// it, by the compiler: a SYMBOL, a #DEFINE read by assembler text or an
// assembler if, a BASIC macro. A DECLARE in an arm the compiler cannot
// rule on is refused as in any such arm.
TEST(ArmRulings, WhatOnlyADroppedArmDefinesIsRefusedWhereUsed) {
  sim::TempDir dir;
  const fs::path defs = dir.path() / "defs.inc";
  testing_support::Write_File(defs, "#define BOARD_REV2\n");
  struct Case {
    Lines lines;  // from line 3, after "DIM VD AS BYTE"
    Lines errors;
  };
  const Case cases[] = {
      {{"#IF 0", "SYMBOL HK = 5", "#ENDIF", "VD = HK"}, {error(6, dropped("HK"))}},
      {{"#IFDEF DEBUG_BUILD", "DIM FIN AS BYTE", "#ENDIF", "FIN = 1", "VD = FIN"}, {error(6, dropped("FIN")), error(7, dropped("FIN"))}},
      {{"#IF 0", "#DEFINE DBGV 5", "#ENDIF", "@ movlw DBGV"}, {error(6, dropped("DBGV"))}},
      {{"#IFDEF NOWHERE_NAMED", "#DEFINE DBGV 5", "#ENDIF", "@ if DBGV == 5", "@ nop", "@ endif"},
       {error(6, dropped("DBGV"))}},
      {{"#IFDEF NOWHERE_NAMED", "#DEFINE DBGV 5", "#ENDIF", "#IF DBGV == 5", "VD = 1", "#ENDIF"},
       {error(6, dropped("DBGV"))}},
      {{"#IF 0", "SETQ MACRO", "@ nop", "ENDM", "#ENDIF", "SETQ"}, {error(8, dropped("SETQ"))}},
      {{"@ #include \"" + defs.string() + "\"", "#IFDEF BOARD_REV2", "DECLARE XTAL 20", "#ENDIF", "DELAYMS 1"},
       {error(5,
              "DECLARE XTAL given in only some arms of conditional assembly: the builds that drop it would keep "
              "its value too. Give it outside #IF, or in every arm with one value")}},
  };
  for (const Case& c : cases) {
    for (const Chip& chip : kChips) {
      Lines p = {"DEVICE " + chip.device, "DIM VD AS BYTE"};
      p.insert(p.end(), c.lines.begin(), c.lines.end());
      Lines errors;
      for (const auto& l : testing_support::Compile_In_Memory(p).report)
        if (l.find("Error") != std::string::npos) errors.push_back(l);
      EXPECT_EQ(errors, c.errors) << chip.device << testing::PrintToString(p);
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
