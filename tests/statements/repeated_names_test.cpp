// Names the assembler would see twice, refused at their line with the
// compiler's duplicate messages; the same names where the assembler sees
// them once stay accepted.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using declaration_test::Lines;

class RepeatedNames : public declaration_test::DeclarationTest {};

std::string label_line(int line) {
  return "Error at Line [" + std::to_string(line) +
         "]\tIn file [PROG.bas]\t*** Duplicate Label Name Found! ***";
}

// A label named like a routine the library writes for the program, a
// label twice in assembler text where no branch keeps the two apart, a
// label named like a working register the program's routines use, and a
// SYSTEM declaration whose part name is taken.
TEST_F(RepeatedNames, NamesTheAssemblerWouldSeeTwiceAreRefusedAtTheirLine) {
  auto variable = [](int line, const std::string& name) {
    return error(line, "Duplicate LABEL and VARIABLE name found '" + name + "' ");
  };
  auto declared = [](int line, const std::string& name) {
    return error(line, "Duplicate Variable '" + name + "' ");
  };
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    SCOPED_TRACE(device);
    const std::string head = std::string("DEVICE ") + device;
    const std::string lcd = "DECLARE LCD_DTPIN PORTC.0 : DECLARE LCD_RSPIN PORTC.4 : DECLARE LCD_ENPIN PORTC.5";
    const bool twelve = std::string(device) == "16F505";
    struct Case {
      Lines program;
      std::string refusal;
      bool on12 = true;  // no DWORD or FLOAT on the 12-bit core
    } cases[] = {
        {{head, lcd, "PRINT \"A\"", "@print nop"}, label_line(4)},
        {{head, lcd, "ASM", "PRINT", "ENDASM", "PRINT \"A\""}, label_line(4)},
        {{head, "@dl@ms nop", "DELAYMS 5"}, label_line(2)},
        {{head, "ASM", "Twice nop", "ENDASM", "ASM", "TWICE: nop", "ENDASM"}, label_line(6)},
        {{head, "ASM", "twice nop", "ENDASM", "@twice nop"}, label_line(5)},
        {{head, "ASM", " if 1", "twice nop", "twice nop", " endif", "ENDASM"}, label_line(5)},
        {{head, "DIM WA AS WORD", "PP0:", "WA = WA / 3"}, variable(3, "PP0")},
        {{head, "DIM WA AS WORD", "@pp0 nop", "WA = WA / 3"}, variable(3, "PP0")},
        {{head, "DIM QXH AS BYTE", "DIM QX AS WORD SYSTEM"}, declared(3, "QXH")},
        {{head, "DIM QXHH AS WORD", "DIM QX AS DWORD SYSTEM"}, declared(3, "QXHH"), false},
        {{head, "DIM QXHHH AS BYTE", "DIM QX AS FLOAT SYSTEM"}, declared(3, "QXHHH"), false},
    };
    for (const Case& c : cases) {
      if (twelve && !c.on12) continue;
      SCOPED_TRACE(c.program.back());
      EXPECT_FALSE(compile(c.program));
      EXPECT_EQ(report(), (Lines{"ERROR", c.refusal}));
    }
  }
}

// The same names where the assembler never sees both: a routine's name in a
// program that does not use the routine, a SYSTEM name declared again,
// labels in arms of one conditional, a label inside a conditional beside a
// variable, a macro's calls and the labels of its body.
TEST_F(RepeatedNames, NamesTheAssemblerSeesOnceAreAccepted) {
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    SCOPED_TRACE(device);
    const std::string head = std::string("DEVICE ") + device;
    const Lines cases[] = {
        {head, "@print nop", "@dl@ms nop"},
        {head, "DIM QX AS WORD SYSTEM", "DIM QX AS WORD SYSTEM"},
        {head, "#IFDEF NEVER", "ASM", "PULSE nop", "ENDASM", "#ELSE", "PULSE:", "#ENDIF"},
        {head, "ASM", " ifdef NEVER", "again nop", " else", "again nop", " endif", "ENDASM"},
        {head, "DIM CNT AS BYTE", "ASM", " if 0", "CNT nop", " endif", "ENDASM"},
        {head, "ASM", " if 0", "Cnt:", " endif", "ENDASM", "DIM CNT AS BYTE"},
        {head, "ASM", "BUMP macro", " local inner", "inner nop", " endm", "ENDASM", "@ BUMP",
         "@ BUMP"},
    };
    for (const Lines& program : cases) {
      SCOPED_TRACE(program[2]);
      EXPECT_TRUE(compile(program)) << ::testing::PrintToString(report());
    }
  }
}

// Where only the assembler knows which arm it keeps: the build that keeps a
// name twice, or a reference without its label (whatever statement names
// it), stops at the BASIC line of the second definition or of the
// reference; the other build compiles.
TEST_F(RepeatedNames, TheBuildThatCannotWorkStopsAtTheBasicLine) {
  for (const char* device : {"16F877A", "18F452", "16F505"}) {
    SCOPED_TRACE(device);
    const bool twelve = std::string(device) == "16F505";
    struct Case {
      Lines lines;  // after the DEVICE line and the line that defines BOARD or not
      std::string refusal;  // with BOARD defined
      bool on12 = true;
    } cases[] = {
        {{"DIM CNT AS BYTE", "#IFDEF BOARD", "CNT:", "#ENDIF", "CNT = 1"},
         error(5, "Duplicate LABEL and VARIABLE name found 'CNT' ")},
        {{"HERE:", "#IFDEF BOARD", "HERE:", "#ENDIF", "GOTO HERE"}, label_line(5)},
        {{"#IFDEF BOARD", "ASM", "here nop", "ENDASM", "#ENDIF", "HERE:", "GOTO HERE"}, label_line(8)},
        {{"#IFDEF BOARD", "AGAIN:", "#ENDIF", "#IFNDEF OTHER", "@again nop", "#ENDIF", "GOTO AGAIN"},
         label_line(7)},
        {{"DIM WA AS WORD", "#IFDEF BOARD", "PP0:", "#ENDIF", "WA = WA / 3"},
         error(5, "Duplicate LABEL and VARIABLE name found 'PP0' ")},
        {{"GOTO PULSE", "#IFNDEF BOARD", "PULSE:", "#ENDIF"},
         error(3, "Label 'PULSE' lies only in conditional assembly that this build leaves out")},
        {{"ON_INTERRUPT GOTO ISR", "STOP", "#IFNDEF BOARD", "ISR:", "CONTEXT RESTORE", "#ENDIF"},
         error(3, "Label 'ISR' lies only in conditional assembly that this build leaves out"), false},
    };
    // Every statement that names such a label, however it reads it: as a
    // label, as assembler text, as a literal or an address.
    const struct {
      const char* statement;
      bool on12;
    } references[] = {
        {"CALL PULSE", true},       {"JUMP PULSE", true},         {"BRA PULSE", true},
        {"MOVLW LOW PULSE", true},  {"W1 = PULSE + 1", true},     {"GOSUB PULSE", true},
        {"B = CREAD PULSE", false}, {"CWRITE PULSE, [B]", false}, {"B = LREAD PULSE", false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const auto& r : references)
      all.push_back({{"DIM B AS BYTE", "DIM W1 AS WORD", r.statement, "STOP", "#IFNDEF BOARD", "PULSE:",
                      "RETURN", "#ENDIF"},
                     error(5, "Label 'PULSE' lies only in conditional assembly that this build leaves out"),
                     r.on12});
    for (const Case& c : all) {
      if (twelve && !c.on12) continue;
      for (bool board : {true, false}) {
        Lines program = {std::string("DEVICE ") + device, board ? "#DEFINE BOARD" : "' no board"};
        program.insert(program.end(), c.lines.begin(), c.lines.end());
        SCOPED_TRACE(::testing::PrintToString(program));
        if (!board) {
          EXPECT_TRUE(compile(program)) << ::testing::PrintToString(report());
          continue;
        }
        EXPECT_FALSE(compile(program));
        EXPECT_EQ(report(), (Lines{"ERROR", c.refusal}));
      }
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
