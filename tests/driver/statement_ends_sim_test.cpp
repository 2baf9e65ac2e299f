// Where a statement ends: the statement after ":" runs whatever statement
// word comes before it, and a comment line between DATA statements leaves
// their table whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

sim::TextProgram program(const std::string& name, const std::string& device,
                         const std::vector<std::string>& lines,
                         const std::vector<sim::Expect>& expects) {
  return sim::device_program(name + "_" + device + ".bas", device, lines, expects, 20000);
}

// ENABLE DEBUG with no ON DEBUG has no handler to enter: it writes no hooks.
// The ORG places the code after it; the GOTO is how the program gets there.
TEST(StatementEndsSim, TheStatementAfterAColonRuns) {
  const std::vector<std::string> lines = {
      "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE", "DIM R4 AS BYTE",
      "DIM R5 AS BYTE", "DIM R6 AS BYTE", "DIM R7 AS BYTE",
      "DISABLE DEBUG : R1 = 1",
      "ENABLE DEBUG : R2 = 2",
      "DISABLE INTERRUPT : R3 = 3",
      "ENABLE INTERRUPT : R4 = R3 + 1",
      "DISABLE : R5 = 5",
      "GOTO PLACED",
      "ORG 300 : DIM Q AS BYTE",
      "PLACED:",
      "Q = 6 : R6 = Q",
      "ORG 300 + 100 : R7 = R6 + 1"};
  const std::vector<sim::Expect> expects = {{"R1", 1, 1}, {"R2", 1, 2}, {"R3", 1, 3},
                                            {"R4", 1, 4}, {"R5", 1, 5}, {"R6", 1, 6},
                                            {"R7", 1, 7}};
  // CONTEXT is no statement of the 12-bit core; on the 16-bit core it is
  // only warned about.
  const std::vector<std::string> context = {"DIM X1 AS BYTE", "DIM X2 AS BYTE",
                                            "CONTEXT SAVE : X1 = 1",
                                            "CONTEXT RESTORE : X2 = X1 + 1"};
  sim::expect_all_pass({
      program("colon", "16F877A", lines, expects),
      program("colon", "18F452", lines, expects),
      program("colon", "16F84", lines, expects),
      program("colon", "16F505", lines, expects),
      program("context", "18F452", context, {{"X1", 1, 1}, {"X2", 1, 2}}),
  });
}

// Comment lines of every kind and a blank line between DATA statements:
// READ goes through all of them in order.
TEST(StatementEndsSim, CommentLinesLeaveTheDataTableWhole) {
  const std::vector<std::string> lines = {
      "DIM B1 AS BYTE", "DIM B2 AS BYTE", "DIM B3 AS BYTE", "DIM B4 AS BYTE",
      "DIM B5 AS BYTE", "DIM B6 AS BYTE",
      "DATA 1, 2      ' first row",
      "' second row",
      "DATA 3, 4",
      "; last row",
      "REM of two",
      "",
      "DATA 5, 6",
      "READ B1 : READ B2 : READ B3",
      "READ B4 : READ B5 : READ B6"};
  const std::vector<sim::Expect> expects = {{"B1", 1, 1}, {"B2", 1, 2}, {"B3", 1, 3},
                                            {"B4", 1, 4}, {"B5", 1, 5}, {"B6", 1, 6}};
  sim::expect_all_pass({
      program("data", "16F877A", lines, expects),
      program("data", "18F452", lines, expects),
      program("data", "16F84", lines, expects),
  });
}

// Statements that write no code or ignore themselves end where their
// operands end: DEFINE is the assembler's define of its text (a comment
// left out), whose name the in-line instructions read as #DEFINE's; a second ON INTERRUPT keeps the first handler, ALL_DIGITAL on
// a device without analogue ports only warns; the statement after each ':'
// runs. Clearing INTCON.7 stands for an interrupt taken: the check before
// the next statement runs the handler, whose RESUME returns to it.
sim::TextProgram ignored(const std::string& device, bool interrupts) {
  std::vector<std::string> lines = {
      "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE", "DIM R4 AS BYTE",
      "DIM R5 AS BYTE", "DIM R6 AS BYTE", "DIM RV AS BYTE", "DIM NV AS BYTE",
      "RV = 0 : NV = 0 : R6 = 0",
      "DEFINE X22 5",
      "define X23 6 ' six",
      "DEFINE X24 1 : R4 = 8",
      "@ movlw X22",
      "@ movwf R1",
      "@ movlw X23",
      "@ movwf R3",
      "MOVLW X23",
      "MOVWF R5",
      "BSF R6, X24",
      "ALL_DIGITAL ON : R2 = 4"};
  std::vector<sim::Expect> expects = {{"R1", 1, 5}, {"R2", 1, 4}, {"R3", 1, 6},
                                      {"R4", 1, 8}, {"R5", 1, 6}, {"R6", 1, 2}};
  if (interrupts) {
    lines.insert(lines.end(), {"ON INTERRUPT GOTO HA", "ON INTERRUPT GOTO HB : NV = 1",
                               "ON_SOFT_INTERRUPT HA", "ON INTERRUPT HB",
                               "GOTO MAIN", "DISABLE",
                               "HA:", "RV = RV + 1", "INTCON.7 = 1", "RESUME",
                               "HB:", "RV = RV + 10", "INTCON.7 = 1", "RESUME",
                               "ENABLE",
                               "MAIN:", "INTCON.7 = 0", "NV = NV + 2"});
    expects.insert(expects.end(), {{"RV", 1, 1}, {"NV", 1, 3}});
  }
  return program("ignored", device, lines, expects);
}

TEST(StatementEndsSim, StatementsThatIgnoreThemselvesEndWithTheirOperands) {
  sim::expect_all_pass({ignored("16F877A", true), ignored("18F452", true),
                        ignored("16F628A", true), ignored("12F509", false),
                        ignored("16F505", false)});
}

// The ELSE of a one-line IF ends the THEN part whatever statement stands
// there, those that read their text as written too: on a false condition
// each ELSE part counts R1 up, on a true one none counts R2; the defines
// hold their own text only, words holding ELSE among it. `org` places the
// code past the first page.
sim::TextProgram else_after_text(const std::string& device, int org) {
  const bool twelve_bit = device == "12F509" || device == "16F505";
  std::vector<std::string> lines;
  if (org) lines = {"GOTO Shifted", "@ ORG " + std::to_string(org), "Shifted:"};
  const std::vector<std::string> then_parts = {
      "DIM X1 AS BYTE", "SYMBOL S1 = 5", "X2 VAR R2", "X3 CON 4", "DEFINE D1 QELSE + ELSEQ", "#DEFINE D2 6",
      "DECLARE QUNKNOWN 5", "DECLARE XTAL 4", "DECLARE XTAL 4", "DECLARE BUS_DELAYMS",
      // No effect on the core: passed over.
      device.starts_with("18") ? "DECLARE OPTIMISE_BIT_TEST ON" : "DECLARE PLL_REQ ON",
  };
  lines.insert(lines.end(), {"DIM R0 AS BYTE", "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE",
                             "R0 = 0 : R1 = 0 : R2 = 0", "@QELSE equ 2", "@ELSEQ equ 3"});
  for (const std::string& part : then_parts) lines.push_back("IF R0 = 1 THEN " + part + " ELSE R1 = R1 + 1");
  int counted = int(then_parts.size());
  if (twelve_bit) {
    lines.push_back("IF R0 = 1 THEN DECLARE OPTIMISE_BIT_TEST ON ELSE R1 = R1 + 1");
    ++counted;
  }
  lines.insert(lines.end(), {"IF R0 = 0 THEN DIM X4 AS BYTE ELSE R2 = R2 + 1",
                             "IF R0 = 0 THEN DEFINE D3 7 ELSE R2 = R2 + 1",
                             "MOVLW (D1 + D2 + D3) : MOVWF R3"});
  return program("else_" + std::to_string(org), device, lines,
                 {{"R1", 1, uint64_t(counted)}, {"R2", 1, 0}, {"R3", 1, 18}});
}

TEST(StatementEndsSim, AnElseEndsTheStatementBeforeItWhateverItReads) {
  sim::expect_all_pass({else_after_text("16F877A", 2048), else_after_text("18F452", 0),
                        else_after_text("12F509", 0), else_after_text("16F505", 512)});
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
