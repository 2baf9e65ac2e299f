// The literal operands of in-line mnemonics, read whole as the assembler
// reads them: each case leaves W in a byte of its own, and computed jumps
// built from a BASIC label land on it, checked in gpsim on the three cores
// (a form a core lacks is left out there) with the code moved past the
// first page. BRA after a library call reaches its own page; the 16-bit
// fast returns restore W from the shadow registers. Operands missing or
// not read whole are refused at their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

enum Cores : uint8_t { k12 = 1, k14 = 2, k16 = 4, kAll = 7, kNot12 = 6 };

struct Literal {
  Lines statements;  // leave the value in W
  uint8_t value;
  uint8_t cores = kAll;
};

// The label Letter (a RETLW) lies past the cases; "xorlw" compares W with
// the assembler's own reading of the same operand.
// clang-format off
const Literal kLiterals[] = {
    {{"MOVLW 53 : ADDLW -\"0\""}, 5, kNot12},
    {{"MOVLW -\"A\""}, uint8_t(-65)},
    {{"MOVLW ~\"A\""}, uint8_t(~65)},
    {{"GOSUB Letter"}, uint8_t(-65), kNot12},  // 12-bit GOSUB returns by its own stack
    {{"MOVLW .42"}, 42},
    {{"MOVLW 10 : ADDLW .5"}, 15, kNot12},
    {{"MOVLW HIGH 1000"}, 3},
    {{"MOVLW HIGH(1000) + 1"}, 4},
    {{"MOVLW HIGH(1000) * 2"}, 6},
    {{"MOVLW -HIGH 1000"}, uint8_t(-3)},
    {{"MOVLW LOW 1000 / 2"}, 116},
    {{"MOVLW UPPER 0x050000 + 1"}, 6},
    {{"MOVLW Letter", "@ xorlw low Letter"}, 0},
    {{"MOVLW HIGH Letter", "@ xorlw high Letter"}, 0},
    {{"MOVLW Letter + 1", "@ xorlw low (Letter + 1)"}, 0},
    {{"MOVLW 0", "IORLW HIGH Letter - 1", "@ xorlw low ((high Letter) - 1)"}, 0},
    {{"LFSR 0, Letter + 2", "MOVF FSR0L, W", "@ xorlw low (Letter + 2)"}, 0, k16},
    {{"LFSR 0, Letter + 2", "MOVF FSR0H, W", "@ xorlw high (Letter + 2)"}, 0, k16},
    {{"DELAYMS 1", "BRA Braed", "MOVLW 1", "Braed:", "MOVLW 2"}, 2},
};
// clang-format on

struct Core {
  std::string device;
  std::string org;  // the code moved there, past the first page
  uint8_t core;
  int word;         // addresses an instruction word takes
};

// Computed jumps to a label through PCL (with PCLATH where the core has
// it): one to the label, one to the instruction after it.
Lines computed_jumps(const Core& c) {
  const bool pclath = c.core != k12;
  Lines lines = {"DIM WV AS BYTE", "DIM J1 AS BYTE", "DIM J2 AS BYTE", "J1 = 0 : J2 = 5"};
  if (pclath) lines.push_back("MOVLW HIGH Target1 : MOVWF PCLATH");
  lines.insert(lines.end(), {"MOVLW LOW Target1 : MOVWF PCL", "J1 = 99", "Target1:", "INC J1"});
  if (pclath) lines.push_back("MOVLW HIGH Target2 : MOVWF PCLATH");
  lines.insert(lines.end(), {"MOVLW Target2 + " + std::to_string(c.word) + " : MOVWF PCL",
                             "Target2:", "CLRF J2", "INCF J2, F"});
  return lines;
}

sim::TextProgram literals_program(const Core& c) {
  Lines lines;
  if (!c.org.empty()) lines = {"GOTO Moved", "@ ORG " + c.org, "Moved:"};
  const Lines jumps = computed_jumps(c);
  lines.insert(lines.end(), jumps.begin(), jumps.end());
  std::vector<sim::Expect> expects = {{"J1", 1, 1}, {"J2", 1, 6}};
  int n = 0;
  for (const Literal& l : kLiterals) {
    if (!(l.cores & c.core)) continue;
    const std::string var = "L" + std::to_string(n++);
    lines.push_back("DIM " + var + " AS BYTE");
    lines.insert(lines.end(), l.statements.begin(), l.statements.end());
    // Through WV, in the first bank, as the case's byte may lie in another.
    lines.push_back("MOVWF WV : " + var + " = WV");
    expects.push_back({var, 1, l.value});
  }
  Lines routines = {"GOTO Past", "Letter:", "RETLW -\"A\""};
  if (c.core == k16) {
    // A call that loads the shadow registers; W is 9 in the routine.
    for (const std::string& ret : {"RETURN FAST", "RET 1"}) {
      const std::string var = "R" + std::to_string(n++), sub = "Sub" + var;
      lines.insert(lines.end(), {"DIM " + var + " AS BYTE", "MOVLW 5", "@ call " + sub + ", FAST",
                                 "MOVWF WV : " + var + " = WV"});
      expects.push_back({var, 1, 5});
      routines.insert(routines.end(), {sub + ":", "MOVLW 9", ret});
    }
  }
  routines.push_back("Past:");
  lines.insert(lines.end(), routines.begin(), routines.end());
  return sim::device_program("literals_" + c.device + ".bas", c.device, lines, expects, 100000);
}

TEST(InlineLiteralsSim, LiteralOperandsOnEachCore) {
  sim::expect_all_pass({literals_program({"16F877A", "2048", k14, 1}),
                        literals_program({"18F452", "", k16, 2}),
                        literals_program({"16F505", "512", k12, 1})});
}

class InlineLiterals : public declaration_test::DeclarationTest {};

TEST_F(InlineLiterals, OperandsMissingOrNotReadWholeAreRefused) {
  auto on = [](const std::string& device, const std::string& line) {
    return Lines{"DEVICE " + device, "DIM B1 AS BYTE", "Here:", line};
  };
  const std::string missing = "Variable or Value is Missing", syntax = "General Syntax Error";
  const declaration_test::Refusal cases[] = {
      {on("16F877A", "BSF B1,"), missing},
      {on("16F877A", "BCF PORTB,"), missing},
      {on("16F877A", "BRA"), syntax},
      {on("16F877A", "TRIS"), missing},
      {on("16F877A", "LGOTO"), syntax},
      {on("16F877A", "LJUMP"), syntax},
      {on("18F452", "BRA"), syntax},
      {on("18F452", "RCALL"), syntax},
      {on("18F452", "BZ"), syntax},
      {on("18F452", "BNC"), syntax},
      {on("18F452", "RETURN B1"), "Invalid RETURN operand 'B1'. FAST, 1 or 0 only"},
      {on("18F452", "RET B1"), "Invalid RET operand 'B1'. FAST, 1 or 0 only"},
      {on("18F452", "RETURN FAST 1"), "Unrecognised character ' 1 '"},
      {on("16F877A", "RETURN FAST"), "RETURN FAST only supported on 16-bit core devices"},
      {on("16F877A", "MOVLW 5 6"), "Unrecognised character ' 6 '"},
      {on("16F877A", "MOVLW Here ** 2"), "Unknown operator"},
      {on("16F877A", "ADDLW .4A"), "Not a Valid decimal number"},
      // An element or a part stands for its address; only an offset follows.
      {Lines{"DEVICE 16F877A", "DIM W1 AS WORD", "MOVLW W1.HIGHBYTE * 2"},
       "Unrecognised characters ' * 2 '"},
      {Lines{"DEVICE 16F877A", "DIM W1 AS WORD", "MOVLW W1.HIGHBYTE + 1 JUNK"},
       "Unrecognised characters ' JUNK '"},
  };
  expect_refused(cases);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
