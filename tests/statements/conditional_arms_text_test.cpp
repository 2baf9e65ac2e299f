// What only the compiler can decide about conditional-assembly arms: a
// BASIC #IF nest that does not close, a DECLARE whose value differs where
// the assembler may keep one line without the other, and a skip of the
// program's own that an arm leaves pending in one build only. Each is
// refused at its line; the forms that assemble as written are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        "DECLARE WATCHDOG ON", "#IFNDEF FAST", "DECLARE WATCHDOG OFF", "#ENDIF", "DELAYMS 10"},
       {"ERROR", error(5, "DECLARE XTAL" + kDeclare), error(10, "DECLARE HSERIAL_BAUD" + kDeclare),
        error(13, "DECLARE WATCHDOG" + kDeclare)}},
      // A bank switch for an arm's instruction cannot go in front of the
      // skip, out of the arm.
      {{"DEVICE 16F877A", "DIM A0 AS BYTE AT $40", "DIM C1 AS BYTE AT $C0", "C1 = 1",
        "@ btfss STATUS, 2", "#IFDEF PRODN", "INCF A0, F", "#ENDIF"},
       {"ERROR",
        error(7, "A skip cannot pass over INCF: the bank switch makes it more than one instruction")}},
      // Where the arm is dropped, the skip passes over what follows #ENDIF.
      {{"DEVICE 18F452", "DIM A0 AS BYTE", "BTFSS STATUS, 2", "#IFDEF PRODN", "INCF A0, F",
        "#ENDIF", "A0 = 7"},
       {"ERROR", error(7,
                       "A skip cannot pass over the assignment to A0: its code makes it more than "
                       "one instruction")}},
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

}  // namespace KESTRA_UNITY_ID
}  // namespace
