// What only the compiler can decide about conditional-assembly arms: a
// BASIC #IF nest that does not close, a DECLARE whose value differs where
// the assembler may keep one line without the other, a skip of the
// program's own before a conditional whose paths do not each write one
// instruction, a block
// statement and its end in different arms, and a statement in an
// assembler loop. Each is refused at its line; the forms that assemble as
// written are not.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "statements/core/settings_statements.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

std::string error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

bool has_error(const Lines& report) {
  for (const auto& l : report)
    if (l.find("Error at Line") != std::string::npos) return true;
  return false;
}

const std::string kDeclare =
    " given another value where conditional assembly may keep only one of them. The code is "
    "written for one value: declare it once, outside #IF";
const std::string kOneArm =
    " given in only some arms of conditional assembly: the builds that drop it would keep its "
    "value too. Give it outside #IF, or in every arm with one value";

TEST(ConditionalArmsText, RefusedAtTheirLinesOnly) {
  struct Case {
    Lines program;
    Lines report;
  };
  const Case cases[] = {
      {{"DEVICE 16F877A", "DIM A AS BYTE", "#ENDIF", "#ELSE", "#IFDEF X", "A = 1", "#ELSE", "A = 2",
        "#ELSE", "#ENDIF", "#IFNDEF Z", "@ ifdef W", "#ENDIF", "#IF A == 1", "A = 4"},
       {"ERROR", error(3, "#ENDIF without corresponding #IF"),
        error(4, "#ELSE without corresponding #IF"), error(9, "Second #ELSE for the same #IF"),
        error(11, "#IFNDEF without corresponding #ENDIF"),
        error(14, "#IF without corresponding #ENDIF")}},
      // The first of a key given once holds, the last of the others.
      {{"DEVICE 16F877A", "#IFDEF FAST", "DECLARE XTAL 20", "#ELSE", "DECLARE XTAL 4", "#ENDIF",
        "#IFDEF FAST", "HSERIAL_BAUD 19200", "#ENDIF", "HSERIAL_BAUD = 9600",
        "DECLARE WATCHDOG ON", "#IFNDEF FAST", "DECLARE WATCHDOG OFF", "#ENDIF", "DELAYMS 10",
        "DIM FAST AS BYTE"},
       {"ERROR", error(5, "DECLARE XTAL" + kDeclare), error(10, "DECLARE HSERIAL_BAUD" + kDeclare),
        error(13, "DECLARE WATCHDOG" + kDeclare), error(8, "DECLARE HSERIAL_BAUD" + kOneArm)}},
      // The arms after a skip are counted where they stand: a bank switch
      // for an arm's instruction, or an arm the assembler may drop, makes
      // a count that differs by path.
      {{"DEVICE 16F877A", "DIM A0 AS BYTE AT $40", "DIM C1 AS BYTE AT $C0", "C1 = 1",
        "@ btfss STATUS, 2", "#IFDEF PRODN", "INCF A0, F", "#ENDIF", "DIM PRODN AS BYTE"},
       {"ERROR", error(6, "A skip cannot pass over #IFDEF: the assembler may write it as more than one "
                          "instruction")}},
      {{"DEVICE 18F452", "DIM A0 AS BYTE", "BTFSS STATUS, 2", "#IFDEF PRODN", "INCF A0, F",
        "#ENDIF", "A0 = 7", "DIM PRODN AS BYTE"},
       {"ERROR", error(4, "A skip cannot pass over #IFDEF: the assembler may write it as more than one "
                          "instruction")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(testing_support::Compile_In_Memory(c.program).report, c.report) << c.program[2];
  // The forms the assembler takes as written compile.
  const Lines accepted[] = {
      // A conditional closed in another spelling than it opened.
      {"DEVICE 16F877A", "DIM A AS BYTE", "@ ifdef Y", "A = 1", "#ELSE", "A = 2", "@ endif",
       "#IFNDEF Y", "A = 3", "@ else", "A = 4", "#ENDIF"},
      // The same value in both arms; a second value given once is ignored
      // with a warning wherever it lies, as the first holds in every build.
      {"DEVICE 16F877A", "#IFDEF FAST", "DECLARE XTAL 20", "#ELSE", "XTAL = 20", "#ENDIF",
       "DECLARE SERIAL_BAUD 9600", "#IFDEF FAST", "DECLARE SERIAL_BAUD 2400", "#ENDIF",
       "DELAYMS 10"},
      // Both arms take the skip's one instruction.
      {"DEVICE 16F505", "DIM A0 AS BYTE", "BTFSS STATUS, 2", "#IFDEF PRODN", "INCF A0, F", "#ELSE",
       "DECF A0, F", "#ENDIF", "A0 = 7"},
  };
  for (const Lines& p : accepted) {
    const Lines report = testing_support::Compile_In_Memory(p).report;
    EXPECT_FALSE(has_error(report)) << testing::PrintToString(report);
  }
}

// A block statement whose ELSE or end lies in another arm than its head,
// whatever spells the conditional, and a BASIC statement between #WHILE
// and #ENDW, are refused at that line in either build, on the three cores.
// Blocks wholly inside one arm, and assembler text in #WHILE, are not.
TEST(ConditionalArmsText, BlocksAcrossArmsAndStatementsInWhileRefused) {
  const std::string apart =
      " lie in different arms of conditional assembly: both must lie in one arm, or both outside #IF";
  const std::string in_while =
      "BASIC statements cannot be used between #WHILE and #ENDW: the assembler would place their "
      "labels again on every round";
  struct Case {
    Lines lines;  // from line 5
    int line;
    std::string message;
  };
  const Case cases[] = {
      {{"REPEAT", "B = B + 1", "#IFDEF X", "UNTIL B = 3", "#ENDIF"}, 8, "REPEAT and its UNTIL" + apart},
      {{"WHILE B < 3", "B = B + 1", "#IFNDEF X", "WEND", "#ENDIF"}, 8, "WHILE and its WEND" + apart},
      {{"#IFDEF X", "WHILE B < 3", "#ENDIF", "B = B + 1", "WEND"}, 9, "WHILE and its WEND" + apart},
      {{"FOR I = 1 TO 3", "B = B + 1", "#IF X == 1", "NEXT", "#ENDIF"}, 8, "FOR and its NEXT" + apart},
      {{"#IFDEF X", "FOR I = 1 TO 3", "#ELSE", "B = 1", "#ENDIF", "NEXT"}, 10, "FOR and its NEXT" + apart},
      {{"IF B = 3 THEN", "B = 1", "#IFDEF X", "ELSE", "#ENDIF", "B = 2", "ENDIF"}, 8,
       "IF and its ELSE" + apart},
      {{"IF B = 3 THEN", "B = 1", "@ ifdef X", "ENDIF", "@ endif"}, 8, "IF and its ENDIF" + apart},
      {{"REPEAT", "ASM", " ifndef X", "ENDASM", "UNTIL B = 3", "ASM", " endif", "ENDASM"}, 9,
       "REPEAT and its UNTIL" + apart},
      {{"#WHILE I < 3", "@ nop", "B = B + 1", "#ENDW"}, 7, in_while},
      {{"@ while I < 3", "#IFDEF X", "GOTO THERE", "#ENDIF", "@ endw", "THERE:"}, 7, in_while},
  };
  const Lines accepted[] = {
      {"#IFDEF X", "REPEAT", "B = B + 1", "UNTIL B = 3", "#ELSE", "FOR I = 1 TO 3", "IF B = 1 THEN",
       "B = 2", "ELSE", "B = 3", "ENDIF", "NEXT", "#ENDIF"},
      {"WHILE B < 3", "#IFDEF X", "B = B + 1", "#ELSE", "B = B + 2", "#ENDIF", "WEND"},
      {"ASM", "w@c = 0", "ENDASM", "#WHILE w@c < 3", "@ nop", "#IFDEF X", "@ nop", "#ENDIF", "ASM",
       "w@c = w@c + 1", "ENDASM", "#ENDW", "B = 1"},
  };
  for (const char* device : {"16F877A", "16F505", "18F452"}) {
    // X a variable, or a symbol defined below (the assembler's first pass
    // lacks it): the compiler cannot tell which arm a build keeps.
    for (bool defined : {true, false}) {
      const Lines head = {std::string("DEVICE ") + device, defined ? "DIM X AS BYTE" : "' X defined below",
                          "DIM B AS BYTE", "DIM I AS BYTE"};
      const Lines tail = {defined ? "' X a variable" : "@ X equ 1"};
      for (const Case& c : cases) {
        Lines program = head;
        program.insert(program.end(), c.lines.begin(), c.lines.end());
        program.insert(program.end(), tail.begin(), tail.end());
        EXPECT_EQ(testing_support::Compile_In_Memory(program).report,
                  (Lines{"ERROR", error(c.line, c.message)}))
            << device << " " << testing::PrintToString(program);
      }
      for (const Lines& lines : accepted) {
        Lines program = head;
        program.insert(program.end(), lines.begin(), lines.end());
        program.insert(program.end(), tail.begin(), tail.end());
        const Lines report = testing_support::Compile_In_Memory(program).report;
        EXPECT_FALSE(has_error(report)) << device << " " << testing::PrintToString(report);
      }
    }
  }
}

// EDATA between #WHILE and #ENDW is refused at its line, inside an arm
// every build keeps or outside any: the assembler would place it again
// on every round, where the compiler counts its bytes once.
TEST(ConditionalArmsText, EdataInWhileRefused) {
  const std::string in_while =
      "BASIC statements cannot be used between #WHILE and #ENDW: the assembler would place their "
      "labels again on every round";
  for (const char* device : {"16F877A", "18F452"}) {
    for (bool armed : {false, true}) {
      Lines program = {std::string("DEVICE ") + device, "#DEFINE BRD 1", "EDATA 1"};
      if (armed) program.push_back("#IF BRD == 1");
      program.insert(program.end(), {"@ QQ = 0", "#WHILE QQ < 3", "EDATA 5", "@ QQ = QQ + 1", "#ENDW"});
      if (armed) program.push_back("#ENDIF");
      program.insert(program.end(), {"EDATA 9", "STOP"});
      EXPECT_EQ(testing_support::Compile_In_Memory(program).report,
                (Lines{"ERROR", error(armed ? 7 : 6, in_while)}))
          << device << " " << testing::PrintToString(program);
    }
  }
}

// Every DECLARE key given in an arm that a build drops: that build is
// refused at the line, or compiles to the very text it has without the
// line; the keys a build was seen to take from a dropped arm are refused
// with the rule's own message on each core. Given in both arms with one
// value, no key is refused by the rule.
TEST(ConditionalArmsText, DeclareInOneArmNeverReachesTheBuildThatDropsIt) {
  using kestra::DeclareValue;
  const std::set<std::string_view> seen_leaking = {
      "RSOUT_PIN", "RSIN_PIN", "RSOUT_MODE", "SERIAL_BAUD", "SDA_PIN", "SCL_PIN", "LCD_DTPIN",
      "LCD_RSPIN", "LCD_ENPIN", "LCD_LINES", "KEYPAD_PORT", "ADIN_RES", "BUTTON_DELAY",
      "SHIFT_DELAYUS", "PULSIN_MAXIMUM", "WATCHDOG", "XTAL", "HSERIAL_BAUD"};
  const std::map<std::string_view, std::string> own = {
      {"XTAL", "20"},           {"SERIAL_BAUD", "2400"},     {"SERIAL_DATA", "7"},
      {"LCD_INTERFACE", "8"},   {"LCD_LINES", "4"},          {"PULSIN_MAXIMUM", "100"},
      {"ADIN_RES", "8"},        {"HBUS_BITRATE", "100"},
      {"LCD_TYPE", "ALNUM"},    {"ADIN_TAD", "FRC"},         {"BOOTLOADER", "LOW"},
      {"HSERIAL_BAUD", "2400"}, {"RSOUT_MODE", "INVERTED"},  {"RSIN_MODE", "INVERTED"},
      {"HSERIAL_PARITY", "ODD"}};
  const std::string one_arm_text = kOneArm;
  auto errors = [](const Lines& report) {
    Lines out;
    for (const auto& l : report)
      if (l.find("Error") != std::string::npos) out.push_back(l);
    return out;
  };
  // BRD a variable, whose value the compiler does not read: either build
  // may be made. #DEFINE'd, the arm is never kept: the key is never read.
  for (const char* device : {"16F877A", "16F628A", "16F505", "18F452"})
  for (const bool known : {false, true}) {
    const bool twelve_bit = std::string_view(device) == "16F505";
    // A key that changes nothing on the device is not refused.
    const bool converter = std::string_view(device) != "16F505" && std::string_view(device) != "16F628A";
    auto program = [&](const Lines& arms) {
      Lines p = {std::string("DEVICE ") + device, known ? "#DEFINE BRD 2" : "DIM BRD AS BYTE", "#IF BRD == 1"};
      p.insert(p.end(), arms.begin(), arms.end());
      p.insert(p.end(), {"#ENDIF", "DIM A AS BYTE", "DELAYMS 10", "RSOUT \"A\""});
      if (!twelve_bit) p.insert(p.end(), {"PRINT \"A\"", "SEROUT PORTB.1, 84, [\"B\"]"});
      p.push_back("STOP");
      return p;
    };
    const auto without = testing_support::Compile_In_Memory(program({"' none"}));
    ASSERT_FALSE(has_error(without.report)) << device << testing::PrintToString(without.report);
    // A device fact the library lists ("BANK0_END = 127", "_CORE = 14"): the device's own value.
    auto value = [&](const kestra::DeclareKey& k) -> std::string {
      for (const std::string& listed : {std::string(k.name) + " = ", "_" + std::string(k.name) + " = "})
        for (const auto& l : without.library)
          if (k.value == DeclareValue::Constant && l.rfind(listed, 0) == 0)
            return l.substr(listed.size());
      if (const auto o = own.find(k.name); o != own.end()) return o->second;
      switch (k.value) {
        case DeclareValue::Constant: return "3";
        case DeclareValue::Pin: return "PORTB.3";
        case DeclareValue::Port: return "PORTB";
        case DeclareValue::FileName: return "\"DESC.INC\"";
        default: return "ON";
      }
    };
    for (const auto& k : kestra::Declare_Key_Table()) {
      const std::string line = "DECLARE " + std::string(k.name) + " " + value(k);
      const auto with = testing_support::Compile_In_Memory(program({line}));
      const Lines refused = {error(4, "DECLARE " + std::string(k.name) + one_arm_text)};
      if (known) {
        EXPECT_EQ(with.report, without.report) << device << " " << line;
        EXPECT_EQ(with.program, without.program) << device << " " << line;
        EXPECT_EQ(with.library, without.library) << device << " " << line;
      } else if (seen_leaking.contains(k.name) && (!k.name.starts_with("ADIN") || converter)) {
        EXPECT_EQ(errors(with.report), refused) << device << " " << line;
      } else if (with.report.empty() || with.report[0] != "ERROR") {
        EXPECT_EQ(with.program, without.program) << device << " " << line;
        EXPECT_EQ(with.library, without.library) << device << " " << line;
      } else {
        for (const auto& e : errors(with.report))
          EXPECT_NE(e.find("Line [4]"), std::string::npos) << device << " " << line << " " << e;
      }
      const auto both = testing_support::Compile_In_Memory(program({line, "#ELSE", line}));
      for (const auto& l : both.report)
        EXPECT_EQ(l.find(one_arm_text), std::string::npos) << device << " " << line << " " << l;
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
