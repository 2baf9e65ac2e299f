// In-line operands read as the assembler reads them: names the program's
// own assembler text defines (bit names by #DEFINE, in an ASM block and on
// an "@" line, by constant and variable; a label one of its macros
// places, as a jump's target), and every number position (register, bit,
// array index, destination, access operand, MOVFF) in the assembler's
// quoted-radix and ".n" forms, with constants around them. One program
// per core runs in gpsim, checked by the bytes each form must leave; what
// is neither a register nor a constant, and a target out of a branch's
// reach in any form, is refused at its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

// The part and where four free bytes lie: their first address in hex, in
// decimal, in binary (the third byte) and in octal (the third byte).
struct Part {
  std::string device;
  int first;
  bool sixteen_bit = false;
};

std::string in_base(int value, int base) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value % base]);
    value /= base;
  } while (value > 0);
  return digits;
}

sim::TextProgram forms_program(const Part& p) {
  const int a = p.first;
  const std::string hex = in_base(a, 16);
  Lines lines = {
      "DIM H AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE", "DIM AR[3] AS BYTE",
      "DIM N0 AS BYTE AT $" + hex, "DIM N1 AS BYTE AT $" + in_base(a + 1, 16),
      "DIM N2 AS BYTE AT $" + in_base(a + 2, 16), "DIM N3 AS BYTE AT $" + in_base(a + 3, 16),
      "BNUM CON 2", "ABIT CON 5",
      "H = 0 : R2 = 0 : R3 = 0 : N0 = 0 : N1 = 0 : N2 = 0 : N3 = 0",
      "AR[0] = 0 : AR[1] = 0 : AR[2] = 0",
      // Bit names of the program's own assembler text, each spelling.
      "#DEFINE DBIT 3", "ASM", "#define EBIT 6", "  constant CBIT = 4", "  variable VBIT = 5",
      "place macro name", "name", "  endm", "ENDASM", "@ #define FBIT 0",
      "BSF R2, DBIT : BSF R2, CBIT : BSF R2, VBIT : BSF R2, EBIT : BSF R2, FBIT",
      // Jumps to labels the macro places.
      "LGOTO Placed1", "INCF R3, F", "@ place Placed1", "BRA Placed2", "INCF R3, F",
      "@ place Placed2", "INCF R3, F",
      // Registers and bits in the quoted forms, beside a variable named H.
      "MOVLW 7 : MOVWF H'" + hex + "'", "MOVLW 0 : MOVF H'" + hex + "', W : MOVWF N1",
      "INCF D'" + std::to_string(a) + "', F",
      "BSF N2, D'3' : BSF B'" + in_base(a + 2, 2) + "', H'1' : BSF O'" + in_base(a + 2, 8) +
          "', B'10' : BSF N2, O'0'",
      "MOVLW 1 : MOVWF AR[H'1']",
      // Destinations: 0 and 1 in each form.
      "INCF N3, D'0' : ADDWF N3, .1 : INCF N3, (0) : ADDWF N3, 1 : INCF N3, .0 : MOVWF H",
      // A register the program's own text equates.
      "ASM", "NREG equ " + std::to_string(a + 3), "ENDASM", "INCF NREG, F",
      // Bits of constant expressions; MOVFF between numbered registers.
      "BSF AR[2], BNUM + 1 : BSF AR[2], (ABIT)", "MOVFF D'" + std::to_string(a) + "', AR[0]",
  };
  std::vector<sim::Expect> expects = {
      {"R2", 1, 0x79}, {"R3", 1, 1},   {"N0", 1, 8},     {"N2", 1, 15},   {"N3", 1, 4},
      {"_H", 1, 4},    {"AR#0", 1, 8}, {"AR#1", 1, 1},   {"AR#2", 1, 40},
  };
  if (!p.sixteen_bit) {
    expects.push_back({"N1", 1, 7});
  } else {
    // Access operands in the number forms; BDC's Bra reaches past 128
    // words.
    lines.push_back("INCF N1, F, .0 : MOVLB 0 : INCF N1, F, B'1' : INCF N1, F, (0)");
    lines.push_back("SETDC : BDC FarDC");
    for (int k = 0; k < 15; ++k) lines.push_back("NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP");
    lines.push_back("N1 = 0");
    lines.push_back("FarDC:");
    expects.push_back({"N1", 1, 10});
  }
  return sim::device_program("symbols_" + p.device + ".bas", p.device, lines, expects, 100000);
}

TEST(InlineAssemblerSymbolsSim, NamesOfTheProgramsTextAndNumbersInEveryFormOnEachCore) {
  sim::expect_all_pass({
      forms_program({"16F877A", 0x70}),
      forms_program({"12F509", 0x0C}),
      forms_program({"18F452", 0x70, true}),
  });
}

class InlineAssemblerSymbols : public declaration_test::DeclarationTest {};

// What is neither a register nor a constant, or no label, on each core.
TEST_F(InlineAssemblerSymbols, WhatIsNeitherRegisterNorConstantIsRefused) {
  const std::string offset = "A jump target's offset must be a constant value",
                    label = "Label 'L1' is not a register", variable = "Variable 'B1' is not a label";
  const std::pair<const char*, std::string> every_core[] = {
      {"JUMP L1 + B1", offset},    {"LGOTO L1 + B1", offset}, {"BC L1 + B1", offset},
      {"JUMP $ + B1", offset},     {"BRA L1 + B1", offset},   {"JUMP L1 - B1", offset},
      {"MOVWF L1", label},         {"MOVF L1, W", label},     {"CLRF L1", label},
      {"BSF L1, 0", label},        {"MOVFF L1, B1", label},   {"CALL B1", variable},
      {"SCALL B1", variable},      {"JUMP B1", variable},
  };
  for (const char* device : {"16F877A", "12F509", "18F452"}) {
    SCOPED_TRACE(device);
    Lines program = {std::string("DEVICE ") + device, "DIM B1 AS BYTE", "L1:"};
    Lines expected = {"ERROR"};
    auto add = [&](const std::string& line, const std::string& message) {
      program.push_back(line);
      expected.push_back(error(int(program.size()), message));
    };
    for (const auto& [line, message] : every_core) add(line, message);
    // OV is a bit of the 16-bit core's STATUS only.
    if (std::string(device) != "18F452") add("BSF B1, OV", "Bit name 'OV' is not defined");
    EXPECT_FALSE(compile(program));
    EXPECT_EQ(report(), expected);
  }
}

// A branch's reach is checked for every form of its target: in brackets,
// "$" with an offset; a Call's "$" is its own address.
TEST_F(InlineAssemblerSymbols, ReachIsCheckedForEveryTargetForm) {
  Lines program = {"DEVICE 18F452", "L1:"};
  for (int k = 0; k < 70; ++k) program.push_back("NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP");
  Lines expected = {"ERROR"};
  auto add = [&](const std::string& line, const std::string& target, const std::string& reach) {
    program.push_back(line);
    expected.push_back(error(int(program.size()), line.substr(0, line.find(' ')) +
                                                      " cannot reach label '" + target +
                                                      "' more than " + reach + " words away"));
  };
  add("BZ (L1)", "(L1)", "128");
  add("BZ $ - 600", "$ - 600", "128");
  add("BC $+300", "$ + 300", "128");
  add("BRA $ + 3000", "$ + 3000", "1K");
  add("RCALL $+2050", "$ + 2050", "1K");
  add("BNDC $ + 2050", "$ + 2050", "1K");
  // In reach: nothing said.
  for (const char* line : {"BZ $ + 200", "BRA $ - 2046", "BDC $ + 2048"}) program.push_back(line);
  for (int k = 0; k < 110; ++k) program.push_back("NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP : NOP");
  EXPECT_FALSE(compile(program));
  EXPECT_EQ(report(), expected);

  // The 12-bit Call reaches the first 256 words of a page: "$" at 255 is
  // in reach, at 256 not.
  const Lines at = {"DEVICE 12F509", "GOTO Go", "@ ORG 255", "SCALL $", "Go:", "STOP"};
  EXPECT_TRUE(compile(at)) << testing::PrintToString(report());
  EXPECT_FALSE(compile({"DEVICE 12F509", "GOTO Go", "@ ORG 256", "SCALL $", "Go:", "STOP"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(4, "SCALL cannot reach label '$' in the upper half of a "
                                               "code page. Place it in the first 256 words of a page")}));
}

// Numbers of the assembler's forms where only a constant goes: a fast
// return, a jump's address.
TEST_F(InlineAssemblerSymbols, NumbersInTheAssemblersFormsAsOperands) {
  ASSERT_TRUE(compile({"DEVICE 18F452", "GOTO Over", "RETURN .1", "RETFIE H'1'", "RET B'0'",
                       "Over:", "JUMP H'10'", "STOP"}))
      << testing::PrintToString(report());
  EXPECT_EQ(code(), (Lines{"\tF@Jump OVER", "\tReturn 1", "\tRetfie 1", "\tReturn", "OVER",
                           "\tGoto 16", "Pb@lb2", "\tF@Jump Pb@lb2"}));
  ASSERT_FALSE(compile({"DEVICE 16F877A", "RETURN .1"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(2, "RETURN .1 only supported on 16-bit core devices")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
