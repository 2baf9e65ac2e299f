// In-line operands read as the assembler reads them: names the program's
// own assembler text defines (bit names by #DEFINE, in an ASM block and on
// an "@" line, by constant and variable; a label one of its macros
// places, as a jump's target), and every number position (register, bit,
// array index, destination, access operand, MOVFF) in the assembler's
// quoted-radix and ".n" forms, with constants around them; the program's
// own "@" lines that define symbols, and the values the assembler gives
// them where it reads them. Programs per core run in gpsim, checked by the
// bytes each form must leave; what is neither a register nor a constant,
// a name whose #define stands for nothing, and a target out of a branch's
// reach in any form, are refused at their line.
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

// The program's own assembler lines on a part: a register name of its
// header that the program's #define gives a free byte, that byte's
// address, and where its code starts (an ORG past the first code page,
// 0 none).
struct LinesPart {
  std::string device, reg;
  int address, org;
};

// A symbol an "@" line defines (equ, set, an assembler variable and its
// compound assignments, after a skip too) stands in the first column and
// holds the value the record gives it; a #define's text stands where its
// name does (BD2 * 3 is 1 + 1 * 3), its quoted forms read whole; a loop
// on a false comparison writes nothing after a skip, whatever defines its
// symbol; a register name the program defines again is the program's in
// every operand; UPPER gives a value's third byte.
sim::TextProgram program_lines_program(const LinesPart& p) {
  const std::string hex = in_base(p.address, 16);
  Lines lines;
  if (p.org) lines = {"GOTO Shifted", "@ ORG " + std::to_string(p.org), "Shifted:"};
  const Lines rest = {
      "DIM S1 AS BYTE", "DIM S2 AS BYTE", "DIM S3 AS BYTE", "DIM S4 AS BYTE", "DIM S5 AS BYTE",
      "DIM S6 AS BYTE", "DIM S7 AS BYTE", "DIM S8 AS BYTE", "DIM S9 AS BYTE",
      "DIM S10 AS BYTE", "DIM S11 AS BYTE", "DIM SR AS BYTE AT $" + hex,
      "S2 = 0 : S4 = 0 : S6 = 0 : S9 = 0",
      "@ SEVEN equ 7", "@ BITNO set 2", "@ variable QQ = 0", "@ QQ += 5",
      "MOVLW SEVEN : MOVWF S1", "BSF S2, BITNO",
      "SETZ", "SKPZ", "@ QQ++", "INCF S4, F", "SETZ", "SKPZ", "@ QQ -= 2", "INCF S4, F",
      "MOVLW QQ : MOVWF S3",
      "#define BD2 1 + 1", "MOVLW BD2 * 3 : MOVWF S5", "BSF S6, 6 - BD2",
      "#DEFINE QH H'3'", "MOVLW QH : MOVWF S7", "#DEFINE QA 'a'", "MOVLW QA : MOVWF S8",
      "@ constant QC = 0", "#DEFINE QF 0", "SYMBOL QY = 0", "@ variable QW = 0",
      "SETZ", "SKPZ", "@ while QC > 0", "@ endw", "INCF S9, F",
      "SETZ", "SKPZ", "@ while QF != 0", "@ endw", "INCF S9, F",
      "SETZ", "SKPZ", "@ while QY == 1", "@ endw", "INCF S9, F",
      "SETZ", "SKPZ", "@ while QW > 0", "@ endw", "INCF S9, F", "INCF S9, F",
      "#define " + p.reg + " 0x" + hex, "MOVLW 9 : MOVWF " + p.reg, "INCF " + p.reg + ", F",
      "BSF " + p.reg + ", 7",
      // UPPER gives the third byte, as a bit and as a literal.
      "S10 = 0", "ASM", "SU equ UPPER 0x050000", "ENDASM", "@ SV equ UPPER(0x060000) + 1",
      "BSF S10, SU", "MOVLW SV : MOVWF S11",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return sim::device_program("lines_" + p.device + ".bas", p.device, lines,
                             {{"S1", 1, 7}, {"S2", 1, 4}, {"S3", 1, 4}, {"S4", 1, 0}, {"S5", 1, 4},
                              {"S6", 1, 64}, {"S7", 1, 3}, {"S8", 1, 97}, {"S9", 1, 1}, {"SR", 1, 138},
                              {"S10", 1, 32}, {"S11", 1, 7}},
                             100000);
}

TEST(InlineAssemblerSymbolsSim, NamesOfTheProgramsTextAndNumbersInEveryFormOnEachCore) {
  sim::expect_all_pass({
      forms_program({"16F877A", 0x70}),
      forms_program({"12F509", 0x0C}),
      forms_program({"18F452", 0x70, true}),
      program_lines_program({"16F877A", "PORTD", 0x70, 2048}),
      program_lines_program({"16F505", "PORTC", 0x0C, 512}),
      program_lines_program({"12F509", "TMR0", 0x0C, 0}),
      program_lines_program({"18F452", "PORTD", 0x70, 0}),
  });
}

// A variable's name that the program defines again (by an "@" line,
// #DEFINE, an ASM block) is the program's in every in-line operand, as in
// BASIC's code: MOVLW and LFSR load the defined address, MOVWF, INCF and
// BSF write the byte there. `first` is where three free bytes lie; `org`
// places the code past the first page (0 none).
sim::TextProgram redefined_variables_program(const std::string& device, int first, int org) {
  const bool sixteen_bit = device.starts_with("18");
  auto at = [&](int k) { return "$" + in_base(first + k, 16); };
  auto defined = [&](int k) { return " 0x" + in_base(first + k, 16); };
  Lines lines;
  if (org) lines = {"GOTO Shifted", "@ ORG " + std::to_string(org), "Shifted:"};
  const Lines rest = {
      "DIM R2 AS BYTE", "DIM R3 AS BYTE", "DIM R4 AS BYTE",
      "DIM V1 AS BYTE", "DIM V2 AS BYTE", "DIM V3 AS BYTE",
      "DIM N0 AS BYTE AT " + at(0), "DIM N1 AS BYTE AT " + at(1), "DIM N2 AS BYTE AT " + at(2),
      "N1 = 0 : N2 = 0",
      "@ #define R2" + defined(0), "#DEFINE R3" + defined(1), "ASM", "#define R4" + defined(2), "ENDASM",
      "R2 = 9",
      sixteen_bit ? "MOVLW R2 : MOVWF FSR0L : CLRF FSR0H : MOVF INDF0, W : MOVWF V1"
                  : "MOVLW R2 : MOVWF FSR : MOVF INDF, W : MOVWF V1",
      "MOVLW 5 : MOVWF R3 : INCF R3, F",
      "MOVLW R3 - R2 : MOVWF V2",
      "BSF R4, 2 : MOVF R4, W : MOVWF V3",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  std::vector<sim::Expect> expects = {{"N0", 1, 9}, {"N1", 1, 6}, {"V1", 1, 9}, {"V2", 1, 1}, {"V3", 1, 4}};
  if (sixteen_bit) {
    lines.push_back("LFSR 1, R4 : INCF INDF1, F");
    expects.push_back({"N2", 1, 5});
  } else {
    expects.push_back({"N2", 1, 4});
  }
  return sim::device_program("redefined_" + device + ".bas", device, lines, expects, 100000);
}

TEST(InlineAssemblerSymbolsSim, AVariablesNameTheProgramDefinesAgainIsTheProgramsInEveryOperand) {
  sim::expect_all_pass({
      redefined_variables_program("16F877A", 0x70, 2048),
      redefined_variables_program("16F505", 0x0C, 512),
      redefined_variables_program("12F509", 0x0C, 0),
      redefined_variables_program("18F452", 0x70, 0),
  });
}

// A variable's name an arm defines again where the compiler judges the
// arm: BASIC's code follows the define of a kept arm and leaves out that of
// a dropped one, so each byte lands where the assembler puts the name.
sim::TextProgram judged_arms_program(const std::string& device, int first) {
  auto at = [&](int k) { return "$" + in_base(first + k, 16); };
  auto defined = [&](int k) { return " 0x" + in_base(first + k, 16); };
  return sim::device_program(
      "judged_" + device + ".bas", device,
      {"DIM XB AS BYTE", "DIM YB AS BYTE", "DIM N0 AS BYTE AT " + at(0), "DIM N1 AS BYTE AT " + at(1),
       "N0 = 0 : N1 = 0", "@ if 1", "@ #define XB" + defined(0), "@ else", "@ #define YB" + defined(1),
       "@ endif", "XB = 5 : INC XB", "YB = 7 : YB = YB + XB", "@ if 0", "@ #define XB" + defined(1),
       "@ endif", "XB = XB + 1"},
      {{"N0", 1, 7}, {"N1", 1, 0}, {"YB", 1, 13}}, 100000);
}

TEST(InlineAssemblerSymbolsSim, BasicsCodeFollowsADefineOfAJudgedArm) {
  sim::expect_all_pass({
      judged_arms_program("16F877A", 0x70),
      judged_arms_program("12F509", 0x0C),
      judged_arms_program("18F452", 0x70),
  });
}

class InlineAssemblerSymbols : public declaration_test::DeclarationTest {};

// A define of a WORD's, DWORD's, FLOAT's or array's name would move only
// the byte the name gives: it is refused at its line, however written.
TEST_F(InlineAssemblerSymbols, ADefineOfAWiderVariablesOrAnArraysNameIsRefused) {
  for (const char* device : {"16F877A", "18F452"}) {
    SCOPED_TRACE(device);
    const Lines program = {std::string("DEVICE ") + device, "DIM XW AS WORD", "DIM ZW AS WORD",
                           "DIM XA[4] AS BYTE", "DIM WA[2] AS WORD", "DIM XD AS DWORD",
                           "DIM XF AS FLOAT", "DIM I AS BYTE", "@ #define XW 0xA2",
                           "#DEFINE ZW 0xA6", "ASM", "#define XA 0xB0", "ENDASM", "@ #define WA 0xB0",
                           "@ #define XD 0xB0", "@ #define XF 0xB0", "XW = 1234 : ZW.HIGHBYTE = 3",
                           "I = 1 : XA[I] = 5 : I = XA[2]"};
    EXPECT_FALSE(compile(program));
    auto refused = [](int line, const std::string& name, const std::string& what) {
      return error(line, "Cannot #define '" + name + "': it is the name of a " + what + " of the program");
    };
    EXPECT_EQ(report(), (Lines{"ERROR", refused(9, "XW", "WORD variable"), refused(10, "ZW", "WORD variable"),
                               refused(12, "XA", "BYTE array"), refused(14, "WA", "WORD array"),
                               refused(15, "XD", "DWORD variable"), refused(16, "XF", "FLOAT variable")}));
  }
}

// The names the compiler gives a variable's other bytes (XWH, a DWORD's
// XDH to XDHHH, a FLOAT's, an alias's, a WORD array's "H") are the
// compiler's: a define of one is refused at its line, however written; a
// BYTE variable that merely ends in H is the program's to define.
TEST_F(InlineAssemblerSymbols, ADefineOfANameTheCompilerGivesAVariablesByteIsRefused) {
  for (const std::string device : {"16F877A", "18F452", "12F509", "16F505"}) {
    SCOPED_TRACE(device);
    // The 12-bit core has no DWORD or FLOAT.
    const bool wide = device == "16F877A" || device == "18F452";
    Lines program = {"DEVICE " + device, "DIM XW AS WORD", "DIM WA[2] AS WORD", "DIM XA AS XW",
                     "DIM FH AS BYTE"};
    if (wide) program.insert(program.end(), {"DIM XD AS DWORD", "DIM XF AS FLOAT"});
    Lines expected = {"ERROR"};
    auto refused = [&](const std::string& line, const std::string& name, const std::string& what) {
      program.push_back(line);
      expected.push_back(error(int(program.size()), "Cannot #define '" + name +
                                                        "': it is the name of a byte of the " + what +
                                                        " of the program"));
    };
    refused("@ #define XWH 0x0A", "XWH", "WORD variable 'XW'");
    refused("#DEFINE WAH 0x0A", "WAH", "WORD array 'WA'");
    refused("@ #define XAH 0x0A", "XAH", "WORD variable 'XA'");
    if (wide) {
      refused("@ #define XDH 0x0A", "XDH", "DWORD variable 'XD'");
      program.push_back("ASM");
      refused("#define XDHH 0x0A", "XDHH", "DWORD variable 'XD'");
      program.push_back("ENDASM");
      refused("@ #define XDHHH 0x0A", "XDHHH", "DWORD variable 'XD'");
      refused("@ #define XFHH 0x0A", "XFHH", "FLOAT variable 'XF'");
    }
    program.insert(program.end(), {"@ #define FH 0x0A", "XW = 772 : FH = 1"});
    EXPECT_FALSE(compile(program));
    EXPECT_EQ(report(), expected);
  }
}

// A variable's name an arm defines again where the compiler cannot judge
// the arm (a "$" in its condition, a symbol the assembler's last pass
// alone knows): no address is right in every build, so BASIC's use of it
// is refused at its line, as an in-line operand is; the define and the
// lines before it stand.
TEST_F(InlineAssemblerSymbols, AVariableAnUnjudgedArmDefinesAgainIsRefusedAtEachUse) {
  const std::string unknown = "A register's address, offset or bit must be a constant value";
  for (const char* device : {"16F877A", "12F509", "18F452"}) {
    SCOPED_TRACE(device);
    const Lines program = {std::string("DEVICE ") + device, "DIM XB AS BYTE", "DIM YB AS BYTE",
                           "DIM R2 AS BYTE", "YB = 1", "@ if $ < 0x10", "@ #define XB 0x30",
                           "@ endif", "XB = 5", "YB = XB + 1", "MOVWF XB", "@ ifdef QD",
                           "@ #define YB 0x31", "@ endif", "INC YB", "@ #undefine YB", "YB = 2",
                           "R2 = 3", "@ QD equ 1"};
    EXPECT_FALSE(compile(program));
    EXPECT_EQ(report(), (Lines{"ERROR", error(9, unknown), error(10, unknown), error(11, unknown),
                               error(15, unknown)}));
  }
}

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

// Where the compiler cannot know the assembler's value it writes the name
// for the assembler: a symbol only an arm defines, a set the assembler has
// not reached, a #define's text among operators that bind it otherwise
// (HIGH too), a value the assembler groups otherwise; where it needs the
// value (a register) the line is refused. A #define of nothing, or of a
// word nothing defines, names nothing.
TEST_F(InlineAssemblerSymbols, ValuesOnlyTheAssemblerGivesAreWrittenAsNames) {
  ASSERT_TRUE(compile({"DEVICE 16F877A", "#define BD2 1 + 1", "MOVLW BD2 * 3", "MOVLW BD2 + 3",
                       "MOVLW 6 - BD2", "MOVLW HIGH BD2", "MOVLW 3 * (BD2)", "#DEFINE QP 4 | 1 << 1",
                       "MOVLW QP", "@ QR equ 4 | 1 << 1", "MOVLW QR + 1", "@ QU equ (4 | 1) << 1",
                       "MOVLW QU", "@ QV equ 3 > 2 + 5", "MOVLW QV", "STOP"}))
      << testing::PrintToString(report());
  EXPECT_EQ(code(), (Lines{"\t#define BD2 1 + 1", "\tMovlw BD2 * 3", "\tMovlw 5", "\tMovlw 6 - BD2",
                           "\tMovlw HIGH BD2", "\tMovlw 6", "\t#define QP 4 | 1 << 1", "\tMovlw QP",
                           "QR equ 4 | 1 << 1", "\tMovlw QR + 1", "QU equ (4 | 1) << 1", "\tMovlw 10",
                           "QV equ 3 > 2 + 5", "\tMovlw 0", "Pb@lb2", "\tF@Jump Pb@lb2"}));

  // The assembler stops at a set it has not reached, as it would at the
  // line; a name only an arm it never keeps defines is refused here.
  EXPECT_FALSE(compile({"DEVICE 16F877A", "@ ifdef QD", "@ QX equ 5", "@ endif", "MOVLW QX", "MOVLW QT",
                        "@ QT set 3", "MOVLW QT", "STOP", "@ QD equ 1"}));
  const Lines code_lines = code();
  ASSERT_GE(code_lines.size(), 7u);
  EXPECT_EQ(Lines(code_lines.begin(), code_lines.begin() + 7),
            (Lines{"  ifdef QD", "QX equ 5", "  endif", "\tMovlw QX", "\tMovlw QT", "QT set 3", "\tMovlw 3"}));
  EXPECT_FALSE(compile({"DEVICE 16F877A", "@ if 0", "@ QX equ 5", "@ endif", "MOVLW QX", "STOP"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(5, " Variable ' QX ' not defined")}));

  EXPECT_FALSE(compile({"DEVICE 16F877A", "DIM B1 AS BYTE", "@ if 0", "@ QX equ 32", "@ endif", "CLRF QX",
                        "#DEFINE QS XYZ", "BSF B1, QS", "MOVLW QS", "#define QE", "MOVLW QE", "STOP"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(6, " Variable ' QX ' not defined"),
                             error(8, "Bit name 'QS' is not defined"), error(9, " Variable ' QS ' not defined"),
                             error(11, " Variable ' QE ' not defined")}));
}

// A variable's name that only an arm defines again: the literal is written
// as the name, for the assembler to read in either build; a register
// operand, whose address the compiler must know, is refused.
TEST_F(InlineAssemblerSymbols, AVariableAnArmDefinesAgainIsTheAssemblers) {
  const Lines arm = {"DEVICE 16F877A", "DIM R2 AS BYTE", "@ ifdef QD", "@ #define R2 0x50", "@ endif",
                     "MOVLW R2"};
  // QD is defined below: the assembler's last pass has it, its first not.
  Lines both = arm;
  both.push_back("@ QD equ 1");
  ASSERT_TRUE(compile(both)) << testing::PrintToString(report());
  EXPECT_EQ(code().at(3), "\tMovlw R2");
  Lines refused = arm;
  refused.insert(refused.end(), {"MOVWF R2", "@ QD equ 1"});
  EXPECT_FALSE(compile(refused));
  EXPECT_EQ(report(), (Lines{"ERROR", error(7, "A register's address, offset or bit must be a constant value")}));
}

// A variable's name defined as nothing, or as a word nothing defines: the
// compile goes on (the name read through its own define), and BASIC's use,
// which the assembler could not read, is refused at its line.
TEST_F(InlineAssemblerSymbols, AVariableDefinedAsNothingIsRefusedAtEachUse) {
  const Lines defines = {"DEVICE 16F877A", "DIM YB AS BYTE", "DIM ZB AS BYTE", "@ #define YB NOSUCHWORD",
                         "#DEFINE ZB", "STOP"};
  EXPECT_TRUE(compile(defines)) << testing::PrintToString(report());
  Lines uses = defines;
  uses.insert(uses.end() - 1, {"YB = 4", "ZB = 1"});
  EXPECT_FALSE(compile(uses));
  const std::string unknown = "A register's address, offset or bit must be a constant value";
  EXPECT_EQ(report(), (Lines{"ERROR", error(6, unknown), error(7, unknown)}));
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
