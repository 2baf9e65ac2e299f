// Names in in-line operands as the assembler reads them: an operand that
// begins with HIGH, LOW or UPPER is the assembler's expression, read whole;
// a variable's name that the program's assembler text #defines is at the
// program's value for BASIC and the in-line mnemonics alike (its bank
// selected); a #define of a one-letter variable's name is the header's
// name, as the assembler reads it. Run in gpsim on the three cores; what
// the assembler would refuse or misread is refused at its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Part {
  std::string device;
  int defined;         // the byte XBASE's #define names, in bank 0
  int banked;          // a byte outside bank 0, XB's #define
  bool literal_sums;   // the core has ADDLW
};

// XAL, an alias of XBASE, and XB after their names' #defines; VC, a
// #define of the one-letter variable C, is the header's C (0).
sim::TextProgram defined_names(const Part& p) {
  const std::string t = std::to_string(p.defined), t1 = std::to_string(p.defined + 1);
  Lines lines = {"DIM XBASE AS BYTE", "DIM XAL AS XBASE", "DIM TGT AS BYTE AT " + t,
                 "DIM TG1 AS BYTE AT " + t1, "DIM HB AS BYTE AT " + std::to_string(p.banked), "DIM XB AS BYTE",
                 "DIM C AS BYTE", "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE",
                 "DIM R4 AS BYTE", "DIM R5 AS BYTE", "DIM R6 AS BYTE",
                 "DIM R0 AS BYTE", "TGT = 0 : TG1 = 0 : HB = 0 : R0 = 0 : R6 = 99",
                 "@ #define XBASE " + t,
                 "GOTO Over", "GetX:", "RETLW XAL", "Over:",
                 "XAL = 7 : R1 = TGT",
                 "MOVLW XAL : MOVWF R3",
                 "MOVLW $FF : XORLW XAL : MOVWF R4",
                 "SCALL GetX : MOVWF R5",
                 "MOVLW XAL + 1 : MOVWF R2",
                 "MOVLW 11 : MOVWF XAL",
                 "INCF XAL + 1, F",
                 "@ #define XB " + std::to_string(p.banked),
                 "XB = 9",
                 "#DEFINE VC C",
                 "MOVLW VC : MOVWF R6"};
  std::vector<sim::Expect> expects = {
      {"TGT", 1, 11}, {"TG1", 1, 1},  {"R1", 1, 7},  {"R3", 1, uint32_t(p.defined)},
      {"R4", 1, uint32_t(p.defined ^ 0xFF)}, {"R5", 1, uint32_t(p.defined)},
      {"R2", 1, uint32_t(p.defined + 1)}, {"HB", 1, 9}, {"R6", 1, 0}};
  if (p.literal_sums) {
    lines.push_back("MOVLW 5 : ADDLW XAL : MOVWF R0");
    expects.push_back({"R0", 1, uint32_t(p.defined + 5)});
  }
  return sim::device_program("defined_" + p.device + ".bas", p.device, lines, expects, 100000);
}

// Operands that begin with LOW, HIGH or UPPER: a register, its bit, a
// destination and (16-bit core) an access operand, MOVFF's halves, MOVLB
// and LFSR's pointer.
sim::TextProgram byte_operators(const std::string& device) {
  Lines lines = {"DIM SR AS WORD", "DIM R7 AS BYTE", "DIM R8 AS BYTE", "DIM R9 AS BYTE",
                 "DIM R10 AS BYTE", "DIM R11 AS BYTE",
                 "SR = $1234 : R8 = 5 : R10 = 0 : R11 = 0",
                 "MOVF LOW SR, W : MOVWF R7",
                 "BSF LOW SR + 1, 0",
                 "INCF R8, LOW 1",
                 "MOVLW 0 : INCF R8, HIGH 0 : MOVWF R9",
                 "BSF R10, LOW 3 + 1",
                 "MOVLW 3 : MOVWF UPPER SR + R11"};
  std::vector<sim::Expect> expects = {{"SR", 2, 0x1334}, {"R7", 1, 0x34}, {"R8", 1, 6},
                                      {"R9", 1, 7},      {"R10", 1, 16},  {"R11", 1, 3}};
  if (device == "18F452") {
    for (const char* l : {"DIM VB AS BYTE AT $123", "DIM XS AS BYTE", "DIM YD AS BYTE", "DIM ZI AS BYTE",
                          "VB = 0 : XS = 42 : YD = 0 : ZI = 0",
                          "MOVFF LOW XS, YD",
                          "MOVLB HIGH VB : MOVLW 77 : MOVWF LOW VB, BANKED : MOVLB 0",
                          "INCF XS, F, LOW 0",
                          "LFSR LOW 1, ZI : MOVLW 5 : MOVWF INDF1"})
      lines.push_back(l);
    for (const sim::Expect& e : std::vector<sim::Expect>{{"YD", 1, 42}, {"VB", 1, 77}, {"XS", 1, 43}, {"ZI", 1, 5}})
      expects.push_back(e);
  }
  return sim::device_program("bytes_" + device + ".bas", device, lines, expects, 100000);
}

TEST(InlineOperandNamesSim, DefinedNamesAndByteOperatorsOnEachCore) {
  sim::expect_all_pass({
      defined_names({"16F877A", 0x53, 0xA0, true}),
      defined_names({"18F452", 0x53, 0x150, true}),
      defined_names({"12F509", 0x1E, 0x3E, false}),
      byte_operators("16F877A"),
      byte_operators("18F452"),
      byte_operators("12F509"),
  });
}

class InlineOperandNames : public declaration_test::DeclarationTest {};

// A #define the assembler refuses beside the compiler's own (a BIT
// variable, an alias, a constant) or would put in a label's place is
// refused at its line; a register whose value only the assembler knows
// (the header's C, a label's byte) is refused too.
TEST_F(InlineOperandNames, WhatTheAssemblerWouldMisreadIsRefused) {
  auto on = [](const Lines& last) {
    Lines program = {"DEVICE 16F877A", "DIM XT AS BIT", "DIM B1 AS BYTE", "DIM AB AS B1",
                     "DIM C AS BYTE", "KK CON 9", "Here:"};
    program.insert(program.end(), last.begin(), last.end());
    return program;
  };
  const declaration_test::Refusal cases[] = {
      {on({"@ #define XT PORTB, 3"}), "Cannot #define 'XT': it is the name of a BIT variable of the program"},
      {on({"#DEFINE AB 5"}), "Cannot #define 'AB': it is the name of a variable of the program"},
      {on({"@ #define KK 10"}), "Cannot #define 'KK': it is the name of a constant of the program"},
      {on({"@ #define Here 5"}), "Cannot #define 'HERE': it is the name of a label of the program"},
      {on({"#DEFINE VC C", "MOVWF VC"}), "A register's address, offset or bit must be a constant value"},
      {on({"MOVF LOW Here, W"}), "A register's address, offset or bit must be a constant value"},
      {on({"BSF HIGH Here, 1"}), "A register's address, offset or bit must be a constant value"},
  };
  expect_refused(cases);
  // A label defined after the #define, in an ASM block.
  EXPECT_FALSE(compile({"DEVICE 18F452", "ASM", "#define There 1", "ENDASM", "There:", "GOTO There"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(3, "Cannot #define 'THERE': it is the name of a label of the program")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
