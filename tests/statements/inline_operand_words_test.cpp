// In-line register operands and TRIS's port against gpasm's own words: each
// form that BASIC and the assembler read alike is compiled, and the
// instruction the compiler writes for it is assembled beside the form as the
// program wrote it; the two words must be the same. A form the assembler
// groups otherwise than BASIC, or a TRIS operand that names no port the
// instruction sets, is refused at its line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "front_end/operand_lookup.h"
#include "sim/sim.h"
#include "statements/compiled_program.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// An instruction as the program writes it and as gpasm reads the same
// operand (the assembler's radix set to decimal, its header included).
struct Pair {
  std::string basic, assembler;
};

// Register operands after "+" and "-": the operators after the offset
// apply to the register and offset together, as in both languages.
const char* const kRegisterForms[] = {
    "B1 + 4 << 1",  "AR + 1 | 4",      "C1 + 0x18 >> 1",   "B1 + 3 ^ 1",  "B1 + 2 * 3",
    "C1 - 8 / 2",   "B1 + 4 >> 1 + 1", "0x10 + 2 ^ 1",     "AR + 1 - 1 | 2",
    "B1 + 1 << 2 >> 1",
};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The words gpasm writes for each pair's compiled instruction and for its
// own reading of the operand, the names given the addresses the compile
// gave them.
void expect_same_words(const compiled_program::Compiled& c, const std::string& device,
                       const std::vector<Pair>& pairs, const Lines& names, int first_line) {
  ASSERT_TRUE(c.compiled()) << testing::PrintToString(c.report());
  std::string text = "\tradix dec\n\tinclude \"p" + lower(device) + ".inc\"\n";
  for (const std::string& name : names)
    text += name + " equ " + std::to_string(kestra::Variable_Address(*c.ctx, name)) + "\n";
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Lines written = c.lines_of(first_line + int(i));
    ASSERT_FALSE(written.empty()) << pairs[i].basic;
    text += written.back() + "\n\t" + pairs[i].assembler + "\n";
  }
  text += "\tend\n";
  const fs::path file = c.dir / "words.asm";
  testing_support::Write_File(file, text);
  const sim::AsmResult r = sim::assemble(file, device);
  ASSERT_TRUE(r.ok) << r.errors << text;
  const auto bytes = testing_support::Hex_Bytes(r.hex);
  auto word = [&](size_t k) {
    const auto low = bytes.find(uint32_t(2 * k)), high = bytes.find(uint32_t(2 * k + 1));
    return low == bytes.end() || high == bytes.end() ? -1 : low->second | high->second << 8;
  };
  for (size_t i = 0; i < pairs.size(); ++i)
    EXPECT_EQ(word(2 * i), word(2 * i + 1)) << device << ": " << pairs[i].basic << " written as "
                                            << c.lines_of(first_line + int(i)).back();
}

TEST(InlineOperandWords, RegisterOperandsAreTheAssemblersOnEachCore) {
  for (const char* device : {"16F877A", "12F509", "16F505", "16F57", "18F452"}) {
    SCOPED_TRACE(device);
    Lines program = {std::string("DEVICE ") + device, "DIM B1 AS BYTE", "DIM AR[3] AS BYTE",
                     "DIM C1 AS BYTE"};
    const int first = int(program.size()) + 1;
    std::vector<Pair> pairs;
    for (const char* form : kRegisterForms) {
      const std::string f(form);
      pairs.push_back({"MOVWF " + f, "movwf " + f});
      pairs.push_back({"BSF " + f + ", 1", "bsf " + f + ", 1"});
      pairs.push_back({"INCF " + f + ", F", "incf " + f + ", F"});
    }
    for (const Pair& p : pairs) program.push_back(p.basic);
    const auto c = compiled_program::Compile(program);
    expect_same_words(c, device, pairs, {"B1", "AR", "C1"}, first);
  }
}

// TRIS's port in every form a register operand takes, on the parts with
// the instruction (the 16F57 has three ports).
TEST(InlineOperandWords, TrisPortsAreTheAssemblersOnEachCore) {
  struct Part {
    std::string device, port;
  };
  for (const Part& p : {Part{"12F509", "GPIO"}, Part{"16F57", "PORTB"}, Part{"16F877A", "PORTB"}}) {
    SCOPED_TRACE(p.device);
    const std::vector<Pair> pairs = {
        {"TRIS $06", "tris 6"},         {"TRIS " + p.port, "tris 6"}, {"TRIS LOW 6", "tris low 6"},
        {"TRIS (6)", "tris (6)"},       {"TRIS 3 + 3", "tris 3 + 3"}, {"TRIS H'06'", "tris H'06'"},
        {"TRIS (" + p.port + ")", "tris 6"}, {"TRIS .6", "tris .6"},
    };
    Lines program = {"DEVICE " + p.device};
    for (const Pair& pair : pairs) program.push_back(pair.basic);
    const auto c = compiled_program::Compile(program);
    expect_same_words(c, p.device, pairs, {}, 2);
  }
}

TEST(InlineOperandWords, WhatTheTwoReadOtherwiseIsRefused) {
  const std::string grouped = "The assembler groups the operators of '{}' otherwise than BASIC: "
                              "put brackets around the part meant first";
  auto grouping = [&](const std::string& operand) {
    std::string m = grouped;
    return m.replace(m.find("{}"), 2, operand);
  };
  struct Case {
    std::string line, message;
  };
  struct Part {
    std::string device;
    std::vector<Case> cases;
  };
  const std::vector<Case> every_core = {
      {"MOVWF B1 + 4 & 3", grouping("B1 + 4 & 3")},
      {"BSF B1 + 1 | 4 + 2, 1", grouping("B1 + 1 | 4 + 2")},
      {"INCF B1 - 2 << 1 | 1, F", grouping("B1 - 2 << 1 | 1")},
      {"MOVWF 0x10 + 1 ^ 3 - 1", grouping("0x10 + 1 ^ 3 - 1")},
      {"MOVWF AR[1] + 1 & 1", grouping("AR[1] + 1 & 1")},
  };
  const std::string none = " Variable ' NOSUCH ' not defined";
  const std::vector<Part> parts = {
      {"12F509",
       {{"TRIS NOSUCH", none},
        {"TRIS 7", "TRIS sets the direction of GPIO only: '7' is none of them"},
        {"TRIS B1", "TRIS sets the direction of GPIO only: 'B1' is none of them"}}},
      {"16F57",
       {{"TRIS GPIO", " Variable ' GPIO ' not defined"},
        {"TRIS 4 + 4", "TRIS sets the direction of PORTA, PORTB, PORTC only: '4 + 4' is none of them"}}},
      {"16F877A",
       {{"TRIS GPIO", " Variable ' GPIO ' not defined"},
        {"TRIS PORTD", "TRIS sets the direction of PORTA, PORTB, PORTC only: 'PORTD' is none of them"},
        {"TRIS (B1)", "TRIS sets the direction of PORTA, PORTB, PORTC only: '(B1)' is none of them"}}},
      {"18F452", {}},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.device);
    Lines program = {"DEVICE " + p.device, "DIM B1 AS BYTE", "DIM AR[3] AS BYTE"};
    Lines expected = {"ERROR"};
    std::vector<Case> cases = every_core;
    cases.insert(cases.end(), p.cases.begin(), p.cases.end());
    for (const Case& c : cases) {
      program.push_back(c.line);
      expected.push_back(testing_support::Error_Line(int(program.size()), "PROG.bas", c.message));
    }
    expected.push_back(testing_support::Warning_Line(
        8, "PROG.bas", "ARRAYS are not fully compatible with this mnemonic"));
    const auto c = compiled_program::Compile(program);
    EXPECT_EQ(c.report(), expected);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
