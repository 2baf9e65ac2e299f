// Arms of conditional assembly the compiler knows the assembler always or
// never keeps: an include guard read once and twice, a name #DEFINE'd
// above, a constant condition, an assembler variable's value, a loop that
// runs no round. An arm always kept counts as no conditional, a line in an
// arm never kept as never read; where a build may keep either arm the
// rules stay as they were. Run in gpsim on the 14-, 16- and 12-bit cores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Chip {
  std::string device;
  std::string pin;       // a serial pin of its own
  std::string sim_pin;   // as gpsim names it
};

const Chip kChips[] = {{"16F877A", "PORTC.1", "portc1"},
                       {"18F4520", "PORTC.1", "portc1"},
                       {"16F505", "PORTC.1", "portc1"}};

std::string text_of(const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

sim::Plan sends(const std::string& device, const std::string& pin) {
  sim::Plan plan;
  plan.device = device;
  plan.cycles = 60000;
  plan.usart = sim::Serial{pin, 9600, false};
  plan.expect_usart = "OK";
  return plan;
}

std::string error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

const std::string kDiffers =
    " given another value where conditional assembly may keep only one of them. The code is "
    "written for one value: declare it once, outside #IF";

bool has_error(const Lines& report) { return !report.empty() && report[0] == "ERROR"; }

// The guarded DECLAREs hold in every build, the file read once or twice;
// a DECLARE in a loop that runs no round rules nothing.
TEST(KnownArms, IncludeGuardAndLoopWithoutRoundRunRight) {
  sim::TempDir dir;
  std::vector<sim::TextProgram> runs;
  for (const Chip& c : kChips) {
    const auto board = dir.path() / ("BOARD" + c.device + ".BAS");
    testing_support::Write_File(board, "#IFNDEF BOARD_H\r\n#DEFINE BOARD_H 1\r\nDECLARE RSOUT_PIN " + c.pin +
                                           "\r\nDECLARE RSOUT_MODE TRUE\r\n#ENDIF\r\n");
    const std::string include = "INCLUDE \"" + board.string() + "\"";
    for (int times : {1, 2}) {
      Lines p = {"DEVICE " + c.device, "XTAL 4"};
      for (int i = 0; i < times; ++i) p.push_back(include);
      p.insert(p.end(), {"HIGH " + c.pin, "DELAYMS 2", "RSOUT \"OK\"", "test_done:", "STOP"});
      runs.push_back({text_of(p), "guard" + std::to_string(times) + "_" + c.device + ".bas", sends(c.device, c.sim_pin)});
    }
    // The loop's DECLARE of another pin is never read.
    const Lines loop = {"DEVICE " + c.device, "XTAL 4", "DECLARE RSOUT_PIN " + c.pin, "DECLARE RSOUT_MODE TRUE",
                        "#WHILE 0", "DECLARE RSOUT_MODE FALSE", "#ENDW", "HIGH " + c.pin, "DELAYMS 2",
                        "RSOUT \"OK\"", "test_done:", "STOP"};
    runs.push_back({text_of(loop), "while0_" + c.device + ".bas", sends(c.device, c.sim_pin)});
    // A key given again with its value, in an arm either build may keep,
    // before or after it.
    const Lines again = {"DEVICE " + c.device, "XTAL 4", "DIM BRD AS BYTE", "#IF BRD == 1",
                         "DECLARE RSOUT_PIN " + c.pin, "#ENDIF", "DECLARE RSOUT_PIN " + c.pin,
                         "DECLARE RSOUT_MODE TRUE", "#IFDEF BRD", "DECLARE RSOUT_MODE TRUE", "#ENDIF",
                         "HIGH " + c.pin, "DELAYMS 2", "RSOUT \"OK\"", "test_done:", "STOP"};
    runs.push_back({text_of(again), "again_" + c.device + ".bas", sends(c.device, c.sim_pin)});
  }
  const std::vector<sim::Outcome> outcomes = sim::run_texts(runs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << runs[i].name << "\n" << outcomes[i].report;
}

// A key with one value in every build is accepted however it is written;
// two values in builds that can both be made are refused at the second,
// whatever the value's form; a key that changes nothing on the device is
// not refused; SET_DEFAULTS where a build may drop it is refused.
TEST(KnownArms, KeysGivenAgainAndTwoValuesAndSetDefaults) {
  struct Case {
    std::string device;
    Lines lines;  // from line 3, after "DIM BRD AS BYTE"
    Lines report;  // the errors; empty: compiles
  };
  const std::string set_defaults =
      "SET_DEFAULTS inside conditional assembly that a build may drop: the settings hold one value for "
      "every build. Give it outside #IF";
  const Case cases[] = {
      {"16F877A", {"DECLARE ADIN_TAD 8_FOSC", "#IF BRD == 1", "DECLARE ADIN_TAD 8_FOSC", "#ENDIF"}, {}},
      {"18F452", {"OPTIMISE_BIT_TEST ON", "#IF BRD == 1", "OPTIMISE_BIT_TEST ON", "#ENDIF"}, {}},
      {"16F887", {"#IF BRD == 1", "DECLARE ADIN_TAD FRC", "#ENDIF", "DECLARE ADIN_TAD FRC"}, {}},
      {"16F628A", {"#IF BRD == 1", "DECLARE ADIN_TAD FRC", "#ENDIF"}, {}},
      {"16F877A", {"#IF BRD == 1", "DECLARE ADIN_TAD FRC", "#ELSE", "DECLARE ADIN_TAD 8_FOSC", "#ENDIF"},
       {error(6, "DECLARE ADIN_TAD" + kDiffers)}},
      {"18F4520", {"#IF BRD == 1", "DECLARE ADIN_TAD 32_FOSC", "#ELSE", "DECLARE ADIN_TAD 1", "#ENDIF"},
       {error(6, "DECLARE ADIN_TAD" + kDiffers)}},
      {"16F877A", {"#IF BRD == 1", "OPTIMISE_BIT_TEST ON", "#ELSE", "OPTIMISE_BIT_TEST OFF", "#ENDIF"},
       {error(6, "DECLARE OPTIMISE_BIT_TEST" + kDiffers)}},
      {"16F877A", {"#IF BRD == 1", "SET_DEFAULTS BOARD1", "#ENDIF"}, {error(4, set_defaults)}},
      {"16F505", {"#IFDEF BRD", "SET_DEFAULTS BOARD1", "#ENDIF"}, {error(4, set_defaults)}},
      // Never read: neither refused nor taken.
      {"16F877A", {"#IF 0", "SET_DEFAULTS BOARD1", "#ENDIF", "#WHILE 0", "SET_DEFAULTS BOARD2", "#ENDW"}, {}},
  };
  for (const Case& c : cases) {
    Lines p = {"DEVICE " + c.device, "DIM BRD AS BYTE"};
    p.insert(p.end(), c.lines.begin(), c.lines.end());
    p.insert(p.end(), {"BRD = 1", "STOP"});
    const Lines report = testing_support::Compile_In_Memory(p).report;
    Lines errors;
    for (const auto& l : report)
      if (l.find("Error") != std::string::npos) errors.push_back(l);
    EXPECT_EQ(errors, c.report) << testing::PrintToString(p);
  }
}

// Each build the compiler knows takes its own arm's value: the converter's
// clock in ADCON0 (FRC $C1, 8 Fosc $41 with the converter on).
TEST(KnownArms, EachKnownBuildTakesItsArmsValue) {
  std::vector<sim::TextProgram> runs;
  for (int board : {1, 2}) {
    const Lines lines = {"#DEFINE BRD " + std::to_string(board), "#IF BRD == 1", "DECLARE ADIN_TAD FRC", "#ELSE",
                         "DECLARE ADIN_TAD 8_FOSC", "#ENDIF", "DIM V AS WORD", "V = ADIN 0"};
    runs.push_back(sim::device_program("adin_tad_" + std::to_string(board) + ".bas", "16F877A", lines,
                                       {{"ADCON0", 1, board == 1 ? 0xC1u : 0x41u}}, 200000));
  }
  sim::expect_all_pass(runs);
}

// A macro used above its definition where the assembler never reads the
// use compiles and runs; a macro or #DEFINE given only there and used
// outside is refused at the use. An assembler if right after a skip, on a value the
// compiler holds or a constant, counts only the arm kept.
TEST(KnownArms, MacrosAndSkipsCountOnlyTheKeptArm) {
  const Lines defined = {"ASM", "mlate macro", "  incf VA, f", "  incf VA, f", "  endm", "ENDASM"};
  const Lines unread[] = {
      {"ASM", "  if 0", "  mlate", "  endif", "ENDASM"},
      {"ASM", "  ifdef NOWHERE_DEFINED", "  mlate", "  endif", "ENDASM"},
      {"@ if 0", "@ mlate", "@ endif"},
      {"#IF 0", "@ mlate", "#ENDIF"},
      {"#WHILE 0", "@ mlate", "VA = 1", "#ENDW"},
  };
  for (const Chip& c : kChips) {
    for (const Lines& u : unread) {
      Lines p = {"DEVICE " + c.device, "DIM VA AS BYTE"};
      p.insert(p.end(), u.begin(), u.end());
      p.insert(p.end(), defined.begin(), defined.end());
      p.push_back("STOP");
      const Lines report = testing_support::Compile_In_Memory(p).report;
      EXPECT_FALSE(has_error(report)) << c.device << testing::PrintToString(p) << testing::PrintToString(report);
    }
    const Lines dropped = {"DEVICE " + c.device, "DIM VA AS BYTE", "#IF 0", "ASM", "mgone macro", "  nop",
                           "  endm", "ENDASM", "#ENDIF", "@ mgone", "STOP"};
    EXPECT_EQ(testing_support::Compile_In_Memory(dropped).report,
              (Lines{"ERROR", error(10, "Macro 'MGONE' not found")}))
        << c.device;
    const Lines define = {"DEVICE " + c.device, "#IFDEF NOWHERE_DEFINED", "#DEFINE KV 5", "#ENDIF", "MOVLW KV",
                          "STOP"};
    EXPECT_EQ(testing_support::Compile_In_Memory(define).report,
              (Lines{"ERROR", error(5, " Variable ' KV ' not defined")}))
        << c.device;
  }
  std::vector<sim::TextProgram> runs;
  for (const Chip& c : kChips) {
    Lines lines = {"DIM VA AS BYTE", "DIM VB AS BYTE", "VA = 5 : VB = 0", "@ qq set 0"};
    lines.insert(lines.end(), defined.begin(), defined.end());
    // Z set: the skip passes over the kept arm's one instruction; Z clear:
    // it runs.
    for (const char* z : {"@ bsf STATUS, 2", "@ bcf STATUS, 2"}) {
      lines.insert(lines.end(), {z, "SKPZ", "@ if qq == 0", "@ incf VB, f", "@ else", "@ mlate", "@ endif"});
      lines.insert(lines.end(), {z, "SKPZ", "ASM", "  if 0", "  mlate", "  else", "  incf VB, f", "  endif",
                                 "ENDASM"});
    }
    lines.insert(lines.end(), {"#IF 0", "@ mlate", "#ENDIF"});
    for (const Lines& u : unread) lines.insert(lines.end(), u.begin(), u.end());
    std::vector<sim::Expect> expects = {{"VA", 1, 5}, {"VB", 1, 2}};
    // The bank an arm never kept selects is none the code after it is in.
    if (c.device == "16F877A") {
      lines.insert(lines.end(), {"DIM VC AS BYTE AT $A0", "DIM VD AS BYTE", "#IF 0", "VC = 1", "#ENDIF", "VD = 9",
                                 "#WHILE 0", "VC = 2", "#ENDW", "VD = VD + 1"});
      expects.push_back({"VD", 1, 10});
    }
    runs.push_back(sim::device_program("known_skip_" + c.device + ".bas", c.device, lines, expects, 100000));
  }
  sim::expect_all_pass(runs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
