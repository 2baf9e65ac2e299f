// Register operands of in-line mnemonics read whole, as the assembler
// reads them: an offset after a variable or an element, an element's
// part, the destination after them, MOVFF's two halves through W each in
// its operand's bank, and on the 16-bit core the access operand and a
// statement after it. Run in gpsim on the three cores, checking the bytes
// each form must change and those it must leave; what the compiler cannot
// read whole is refused at its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/declaration_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

struct Form {
  Lines lines;
  std::vector<sim::Expect> expects;
};

// Forms every core has: the program's lines and the values they leave.
// Each fault shows in the last values: a byte the form must not change, or
// one it must.
const Form kForms[] = {
    // An offset with blanks: the high byte into W, the variable kept; then
    // without blanks; then below an element.
    {{"W1 = $1020", "MOVLW 0 : INCF W1 + 1, W : MOVWF R1", "DECF W1+1, F"}, {{"R1", 1, 0x11}}},
    {{"INCF AR[2] - 1, F"}, {{"AR#1", 1, 21}, {"AR#2", 1, 30}}},
    // An element's part, with each destination; MOVWF and a bit at an
    // element's next byte.
    {{"WA[1] = $22FF", "INCF WA[1].HIGHBYTE, F"}, {}},
    {{"WA[0] = $1234", "MOVLW 0 : INCF WA[0].LOWBYTE, W : MOVWF R2", "MOVLW $42 : MOVWF WA[0] + 1",
      "BSF WA[0] + 1, 7"},
     {{"R2", 1, 0x35}, {"WA#0", 2, 0xC234}}},
    // Literal addresses: past an element, a variable's part.
    {{"MOVLW AR[1] + 1 : MOVWF R3 : MOVLW AR[2] : SUBWF R3, F",
      "MOVLW W1.HIGHBYTE : ADDWF R3, F : MOVLW W1 + 1 : SUBWF R3, F"},
     {{"R3", 1, 0}}},
    // MOVFF into a high byte, by offset and by part.
    {{"MOVFF AR[0], W1 + 1", "MOVFF AR[2], WA[1].HIGHBYTE"},
     {{"W1", 2, 0x0A20}, {"WA#1", 2, 0x1EFF}}},
};

struct Part {
  std::string device;
  std::string org;  // the code moved there, past the first page
  // Bytes at one offset in banks 0, 1 and 2 (none: the part has no bank 2).
  std::string bank0, bank1, bank2;
};

// MOVFF between banks: each half reaches its own operand's byte, not the
// one at its offset in the bank in force.
Form banked_movff(const Part& p) {
  Form f{{"DIM T0 AS BYTE AT " + p.bank0, "DIM V1 AS BYTE AT " + p.bank1, "T0 = 5",
          "MOVFF AR[0], V1"},
         {{"T0", 1, 5}, {"V1", 1, 10}}};
  if (!p.bank2.empty()) {
    f.lines.insert(f.lines.begin(), "DIM V2 AS BYTE AT " + p.bank2);
    f.lines.push_back("MOVFF V1, V2");
    f.expects.push_back({"V2", 1, 10});
  }
  return f;
}

// The 16-bit access operand, after the program's own MOVLB 2: each banked
// form reaches $26x, its access twin $06x keeps its value, and a statement
// after an access operand runs.
const Form kAccessForms[] = {
    {{"MOVLB 2 : INCF $60, F, BANKED : INCF $61, F, 1 : MOVLB 0"},
     {{"H60", 1, 2}, {"L60", 1, 1}, {"H61", 1, 2}, {"L61", 1, 1}}},
    {{"MOVLB 2 : MOVLW 5 : ADDWF $62, F, BANKED : BSF $63, 3, BANKED : MOVLB 0"},
     {{"H62", 1, 6}, {"L62", 1, 1}, {"H63", 1, 9}, {"L63", 1, 1}}},
    {{"MOVLB 2 : MOVLW $5A : MOVWF $64, BANKED : CLRF $65, BANKED : SETF $66, 1 : MOVLB 0"},
     {{"H64", 1, 0x5A}, {"L64", 1, 1}, {"H65", 1, 0}, {"L65", 1, 1}, {"H66", 1, 0xFF},
      {"L66", 1, 1}}},
    {{"MOVLB 2 : BTG $67, 0, BANKED : MOVLB 0"}, {{"H67", 1, 0}, {"L67", 1, 1}}},
    // Skips on the banked byte: bit 0 clear, equal to W, zero.
    {{"H68 = 0 : H69 = 7 : H6A = 0",
      "MOVLB 2 : BTFSC $68, 0, BANKED : INCF R5, F, A : MOVLB 0",
      "MOVLB 2 : MOVLW 7 : CPFSEQ $69, BANKED : INCF R5, F, A : MOVLB 0",
      "MOVLB 2 : TSTFSZ $6A, BANKED : INCF R5, F, A : MOVLB 0"},
     {{"R5", 1, 0}}},
    {{"H6B = 3 : H6C = $33",
      "MOVLB 2 : MOVLW 7 : MULWF $6B, BANKED : MOVF $6C, W, BANKED : MOVWF R6, A : MOVLB 0",
      "MOVFF PRODL, R7"},
     {{"R6", 1, 0x33}, {"R7", 1, 21}}},
    // Each statement after an access operand runs.
    {{"INCF R8, F, A : INCF R9", "BSF R10, 3, A : INCF R9", "CLRF R11, A : INCF R9"},
     {{"R8", 1, 1}, {"R9", 1, 3}, {"R10", 1, 8}, {"R11", 1, 0}}},
};

sim::TextProgram forms_program(const Part& p, bool access) {
  Lines lines;
  if (!p.org.empty()) lines = {"GOTO Moved", "@ ORG " + p.org, "Moved:"};
  for (const std::string& l :
       Lines{"DIM AR[3] AS BYTE", "DIM WA[2] AS WORD", "DIM W1 AS WORD", "DIM R1 AS BYTE",
             "DIM R2 AS BYTE", "DIM R3 AS BYTE", "AR[0] = 10 : AR[1] = 20 : AR[2] = 30"})
    lines.push_back(l);
  std::vector<sim::Expect> expects;
  std::vector<Form> forms(std::begin(kForms), std::end(kForms));
  forms.push_back(banked_movff(p));
  if (access) {
    for (const std::string& l : Lines{"DIM R5 AS BYTE", "DIM R6 AS BYTE", "DIM R7 AS BYTE",
                                      "DIM R8 AS BYTE", "DIM R9 AS BYTE", "DIM R10 AS BYTE",
                                      "DIM R11 AS BYTE", "R5 = 0 : R8 = 0 : R9 = 0 : R10 = 0",
                                      "R11 = 9"})
      lines.push_back(l);
    for (const char* n : {"60", "61", "62", "63", "64", "65", "66", "67", "68", "69", "6A",
                          "6B", "6C"}) {
      const std::string at(n);
      lines.push_back("DIM L" + at + " AS BYTE AT $0" + at);
      lines.push_back("DIM H" + at + " AS BYTE AT $2" + at);
      lines.push_back("L" + at + " = 1 : H" + at + " = 1");
    }
    forms.insert(forms.end(), std::begin(kAccessForms), std::end(kAccessForms));
  }
  for (const Form& f : forms) {
    lines.insert(lines.end(), f.lines.begin(), f.lines.end());
    expects.insert(expects.end(), f.expects.begin(), f.expects.end());
  }
  return sim::device_program("registers_" + p.device + ".bas", p.device, lines, expects, 100000);
}

TEST(InlineRegisterOperandsSim, OffsetsPartsAccessAndBanksOnEachCore) {
  sim::expect_all_pass({
      forms_program({"16F505", "512", "$1F", "$3F", "$5F"}, false),
      forms_program({"12F509", "512", "$1F", "$3F", ""}, false),
      forms_program({"16F877A", "2048", "$6E", "$EE", "$16E"}, false),
      forms_program({"18F452", "", "$130", "$1B0", "$330"}, true),
      forms_program({"18F4520", "", "$130", "$1B0", "$330"}, true),
  });
}

// A register's address, its offset and a bit read in every number form of
// the literal operand, ".42" among them: DN at a byte every bank reaches,
// W2's high byte by offset.
TEST(InlineRegisterOperandsSim, NumbersInEveryLiteralFormOnEachCore) {
  auto program = [](const std::string& device, const std::string& at, int address) {
    const std::string n = "." + std::to_string(address);
    return sim::device_program(
        "numbers_" + device + ".bas", device,
        {"DIM DN AS BYTE AT " + at, "DIM W2 AS WORD", "DN = 0 : W2 = 0",
         "MOVLW 9 : MOVWF " + n, "INCF " + n + ", F", "BSF " + n + ", .4", "BCF DN, 1 + 2 - 3",
         "MOVLW $33 : MOVWF W2 + .1", "BCF W2 + .1, .0", "INCF W2 + 0x1 - .1, F"},
        {{"DN", 1, 0x1A}, {"W2", 2, 0x3201}}, 100000);
  };
  sim::expect_all_pass({
      program("16F505", "$0C", 12),
      program("12F509", "$0C", 12),
      program("16F877A", "$70", 112),
      program("18F452", "$50", 80),
      program("18F4520", "$50", 80),
  });
}

// The operators after a register's offset apply to the register and the
// offset together, as the assembler and BASIC read them: QA + 2 << 1 is
// QB's address, QC + 1 | 4 QD's.
TEST(InlineRegisterOperandsSim, OperatorsAfterAnOffsetTakeTheRegisterOnEachCore) {
  auto program = [](const std::string& device, int qa, int qc) {
    auto at = [](int a) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%X", a);
      return " AS BYTE AT $" + std::string(hex);
    };
    return sim::device_program(
        "grouped_" + device + ".bas", device,
        {"DIM QA" + at(qa), "DIM QB" + at((qa + 2) << 1), "DIM QC" + at(qc), "DIM QD" + at((qc + 1) | 4),
         "QA = 0 : QB = 0 : QC = 0 : QD = 0", "MOVLW 7 : MOVWF QA + 2 << 1", "BSF QA + 2 << 1, 7",
         "MOVLW 9 : MOVWF QC + 1 | 4", "INCF QC + 1 | 4, F", "DECF QC - 1 + 2 | 4, F"},
        {{"QA", 1, 0}, {"QB", 1, 0x87}, {"QC", 1, 0}, {"QD", 1, 9}}, 100000);
  };
  sim::expect_all_pass({
      program("16F877A", 0x26, 0x28),
      program("12F509", 0x0C, 0x10),
      program("16F505", 0x0A, 0x10),
      program("18F452", 0x26, 0x28),
  });
}

class InlineRegisterOperands : public declaration_test::DeclarationTest {};

TEST_F(InlineRegisterOperands, WhatCannotBeReadWholeIsRefused) {
  auto on = [](const std::string& device, const std::string& line) {
    return Lines{"DEVICE " + device, "DIM B1 AS BYTE", "DIM BT1 AS BIT", "K CON 9", "Here:", line};
  };
  const declaration_test::Refusal cases[] = {
      {on("16F877A", "MOVWF BT1"), "BIT type variables are not compatible with this mnemonic"},
      {on("16F877A", "BSF B1, 8"), "Bit value too large for variable B1"},
      {on("16F505", "BSF B1, -1"), "Bit number out of range! Only (0 to 7) allowed"},
      {on("18F452", "BCF B1, 3 - 4"), "Bit number out of range! Only (0 to 7) allowed"},
      {on("16F877A", "ADDWF B1,"), "Variable or Value is Missing"},
      {on("18F452", "INCF B1 + K - Here, F"),
       "A register's address, offset or bit must be a constant value"},
      {on("18F452", "BCF B1, K"), "Bit value too large for variable B1"},
      {on("16F877A", "INCF B1, WREG"), "Invalid destination 'WREG'. W, F, 0 or 1 only"},
      {on("16F877A", "INCF B1 - 300, F"), "Address out of range"},
      {on("16F877A", "INCF B1, F, A : INCF B1"), "Unrecognised characters ' , A  '"},
      {on("16F505", "BSF B1, 3, A"), "Unrecognised characters ' , A '"},
      {on("18F452", "INCF B1, F, 2"),
       "Invalid RAM access operand '2'. ACCESS, A, BANKED, 0 or 1 only"},
      {on("18F452", "LFSR 3, $123"), "Invalid LFSR pointer '3'. This device has no such FSR"},
      {on("18F4520", "LFSR 4, 5"), "Invalid LFSR pointer '4'. This device has no such FSR"},
  };
  expect_refused(cases);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
