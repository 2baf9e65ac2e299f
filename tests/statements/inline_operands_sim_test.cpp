// The operands of in-line mnemonics as the program wrote them: an array
// element at a constant index names its own byte (a WORD element's low
// byte, an element past a bank's end where the arrangement put it), the
// destination is the one written after it, and numbers in $hex or %binary
// name registers for MOVFF as for every other mnemonic. Run in gpsim on the
// three cores; an index known only at run time is refused at its line.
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
  // Three free bytes for MOVFF, as $hex and as %binary.
  std::string hex, hex_next, binary, binary_next;
  // BIG, an array the arrangement splits over two banks; its element
  // `first` opens the second bank, whose selection the program writes
  // around the instruction.
  std::string big_size, first, bank_on, bank_off;
  std::string org;  // the code moved there, past the first page
};

sim::TextProgram operands_program(const Part& p) {
  Lines lines;
  if (!p.org.empty()) lines = {"GOTO Moved", "@ ORG " + p.org, "Moved:"};
  for (const std::string& l : Lines{
      "DIM R1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE",
      "DIM M1 AS BYTE AT " + p.hex, "DIM M2 AS BYTE AT " + p.hex_next,
      "DIM M3 AS BYTE AT " + p.binary_next,
      "DIM AR[3] AS BYTE", "DIM WA[2] AS WORD", "K CON 1",
      "AR[0] = 10 : AR[1] = 20 : AR[2] = 30", "WA[0] = $1234 : WA[1] = $22FF",
      "M1 = 55 : M2 = 0 : M3 = 0",
      // W from element 1; element 1 itself unchanged.
      "MOVLW 99", "INCF AR[1], W", "MOVWF R1",
      "DECF AR[K + 1], F", "INCF WA[1], F", "BSF AR[0], 7",
      "MOVF WA[0], W", "MOVWF R2", "MOVLW $42", "MOVWF WA[0]",
      "MOVFF " + p.hex + ", " + p.hex_next, "MOVFF " + p.binary + ", " + p.binary_next})
    lines.push_back(l);
  std::vector<sim::Expect> expects = {
      {"R1", 1, 21},       {"AR#0", 1, 138},     {"AR#1", 1, 20}, {"AR#2", 1, 29},
      {"WA#0", 2, 0x1242}, {"WA#1", 2, 0x2200}, {"R2", 1, 0x34}, {"M2", 1, 55},
      {"M3", 1, 55},
  };
  if (!p.big_size.empty()) {
    const std::string& element = p.first;
    const std::string before = std::to_string(std::stoi(element) - 1);
    for (const std::string& l :
         Lines{"DIM BIG[" + p.big_size + "] AS BYTE", "BIG[" + before + "] = 8",
               "BIG[" + element + "] = 5", p.bank_on, "INCF BIG[" + element + "], W", p.bank_off,
               "MOVWF R3"})
      lines.push_back(l);
    expects.push_back({"R3", 1, 6});
    expects.push_back({"BIG#" + element, 1, 5});
    expects.push_back({"BIG#" + before, 1, 8});
  }
  return sim::device_program("operands_" + p.device + ".bas", p.device, lines, expects, 100000);
}

TEST(InlineOperandsSim, ArrayElementsAndNumberedRegisters) {
  sim::expect_all_pass({
      operands_program({"16F877A", "$70", "$71", "%1110000", "%1110010", "100", "93",
                        "BSF STATUS, 6", "BCF STATUS, 6"}),
      operands_program({"18F452", "$70", "$71", "%1110000", "%1110010"}),
      operands_program({"16F505", "$1D", "$1E", "%11101", "%11111", "24", "16", "BSF FSR, 6",
                        "BCF FSR, 6", "512"}),
  });
}

class InlineOperands : public declaration_test::DeclarationTest {};

TEST_F(InlineOperands, AnIndexKnownOnlyAtRunTimeIsRefused) {
  const Lines head = {"DEVICE 16F877A", "DIM AR[3] AS BYTE", "DIM I AS BYTE", "DIM X AS BYTE"};
  auto with = [&](const std::string& line) {
    Lines program = head;
    program.push_back(line);
    return program;
  };
  const std::string position = "Cannot use an array in this position";
  const declaration_test::Refusal cases[] = {
      {with("INCF AR[I], W"), position},
      {with("BSF AR[I + 1], 2"), position},
      {with("MOVWF AR[I]"), position},
      {with("MOVFF X, AR[I]"), position},
      {with("CLRF AR[3]"), "Index 3 lies outside ARRAY 'AR' (elements 0 to 2)"},
      {with("MOVFF"), "Variable or Value is Missing"},
  };
  expect_refused(cases);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
