// BASIC macros and labels across conditional assembly: a macro defined in
// one arm and used in another runs in every build, a label with a macro's
// name is refused at its line, and an #IFDEF of a label below is
// refused where the assembler's two passes would read it otherwise.
// Run in gpsim on the 14-, 16- and 12-bit cores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

Lines with(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

std::string error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

Lines errors_of(const Lines& program) {
  Lines errors;
  for (const auto& l : testing_support::Compile_In_Memory(program).report)
    if (l.find("Error") != std::string::npos) errors.push_back(l);
  return errors;
}

// Debug and production builds of one program (with and without
// "#DEFINE DEBUG_BUILD"): each leaves CNT = 2, the debug build through the
// macro, whose arms the other build skips.
TEST(MacroLabelArms, MacroOfOneArmUsedInAnotherRunsInEveryBuild) {
  const Lines bodies[][2] = {
      // Defined in one arm, used in another of the same switch.
      {{"#IFDEF DEBUG_BUILD", "DBGBUMP MACRO", "@ incf CNT,f", "ENDM", "#ENDIF", "CNT = CNT + 1",
        "#IFDEF DEBUG_BUILD", "DBGBUMP", "#ELSE", "CNT = CNT + 1", "#ENDIF"},
       {"use"}},
      // With an argument, the unused places after it.
      {{"#IFDEF DEBUG_BUILD", "DBGADD MACRO V", "@ incf V,f", "@ incf V,f", "ENDM", "#ENDIF",
        "#IFDEF DEBUG_BUILD", "DBGADD CNT", "#ELSE", "CNT = 2", "#ENDIF"},
       {"argument"}},
      // Defined and used in one arm.
      {{"CNT = 1", "#IFDEF DEBUG_BUILD", "DBGONE MACRO", "@ incf CNT,f", "ENDM", "DBGONE", "#ELSE", "CNT = 2",
        "#ENDIF"},
       {"same_arm"}},
      // Both arms define it; an arm the compiler cannot rule on ($) defines
      // another, used outside.
      {{"#IFDEF DEBUG_BUILD", "TWICE MACRO", "@ incf CNT,f", "@ incf CNT,f", "ENDM", "#ELSE", "TWICE MACRO",
        "@ movlw 2", "@ movwf CNT", "ENDM", "#ENDIF", "#IF $ > 0", "MAYBE MACRO", "@ nop", "ENDM", "#ELSE",
        "MAYBE MACRO", "@ nop", "ENDM", "#ENDIF", "TWICE", "MAYBE"},
       {"both_arms"}},
  };
  std::vector<sim::TextProgram> runs;
  for (const char* device : {"16F877A", "16F628A", "16F505", "12F509", "18F4520"})
    for (const bool debug : {false, true})
      for (const auto& body : bodies) {
        Lines lines = {"DIM CNT AS BYTE"};
        if (debug) lines.push_back("#DEFINE DEBUG_BUILD 1");
        lines.push_back("CNT = 0");
        lines = with(lines, body[0]);
        const std::string name = body[1][0] + (debug ? "_debug_" : "_production_") + device + ".bas";
        runs.push_back(sim::device_program(name, device, lines, {{"CNT", 1, 2}}, 20000));
      }
  sim::expect_all_pass(runs);
}

// However the label is written, BASIC or the program's assembler text, before
// or after the macro, it is refused at its line; the macro's uses stand.
TEST(MacroLabelArms, LabelWithAMacrosNameRefusedAtItsLine) {
  const std::string refused = "Duplicate LABEL and MACRO name found 'MYMAC': give the label or the macro another name";
  const Lines macro = {"MYMAC MACRO", "@ incf CNT,f", "ENDM"};
  struct Case {
    Lines lines;  // from line 3, after "DIM CNT AS BYTE"
    int line;
  };
  const Case cases[] = {
      {with(macro, {"MYMAC", "MYMAC: NOP"}), 7},
      {with(macro, {"CNT = 0", "IF CNT = 1 THEN MYMAC: NOP"}), 7},
      {with({"MYMAC:", "CNT = 1"}, macro), 3},
      {with(macro, {"@MYMAC: nop"}), 6},
      {with(macro, {"ASM", "mymac:", " nop", "ENDASM"}), 7},
  };
  for (const char* device : {"16F877A", "18F4520", "12F509"})
    for (const Case& c : cases) {
      const Lines program = with({"DEVICE " + std::string(device), "DIM CNT AS BYTE"}, c.lines);
      EXPECT_EQ(errors_of(program), Lines{error(c.line, refused)}) << testing::PrintToString(program);
    }
}

// #IFDEF of a label below: refused at its line, however spelt. Above, or a
// set below (read afresh in each pass), it stays the assembler's, and runs.
TEST(MacroLabelArms, IfdefOfANameDefinedBelowRefusedAtItsLine) {
  const auto refused = [](int line, const std::string& name) {
    return error(line, "'" + name +
                           "' is a label placed only below this line, which the assembler takes "
                           "as undefined in its first pass and as defined in its last: test a name given with "
                           "#DEFINE above the conditional");
  };
  const Lines arms = {"CNT = 1", "CNT = 2", "#ELSE", "CNT = 3", "#ENDIF"};
  struct Case {
    Lines lines;  // from line 3
    Lines errors;
  };
  const Case cases[] = {
      {with(with({"#IFDEF LATEL"}, arms), {"LATEL:", "CNT = CNT + 1"}), {refused(3, "LATEL")}},
      {with(with({"#IFNDEF LATEL"}, arms), {"@LATEL nop"}), {refused(3, "LATEL")}},
      {{"@ ifdef LATEL", "CNT = 1", "@ endif", "ASM", "latel", " nop", "ENDASM"}, {refused(3, "LATEL")}},
      // Never read: nothing to refuse.
      {with(with({"#IF 0", "#IFDEF LATEL"}, arms), {"#ENDIF", "LATEL:"}), {}},
  };
  for (const char* device : {"16F877A", "18F4520", "12F509"})
    for (const Case& c : cases) {
      const Lines program = with({"DEVICE " + std::string(device), "DIM CNT AS BYTE"}, c.lines);
      EXPECT_EQ(errors_of(program), c.errors) << testing::PrintToString(program);
    }

  std::vector<sim::TextProgram> runs;
  for (const char* device : {"16F877A", "18F4520", "12F509"}) {
    runs.push_back(sim::device_program(std::string("above_") + device + ".bas", device,
                                       with(with({"DIM CNT AS BYTE", "CNT = 0", "LATEL:", "#IFDEF LATEL"}, arms),
                                            {"CNT = CNT + 1"}),
                                       {{"CNT", 1, 3}}, 20000));
    runs.push_back(sim::device_program(std::string("set_below_") + device + ".bas", device,
                                       with(with({"DIM CNT AS BYTE", "#IFDEF LSET"}, arms),
                                            {"@LSET set 1", "CNT = CNT + 1"}),
                                       {{"CNT", 1, 4}}, 20000));
  }
  sim::expect_all_pass(runs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
