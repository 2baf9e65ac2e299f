// A skip of the program's own right before GOTO, GOSUB or CALL: the
// generated pairs on every described part of the 12- and 14-bit cores
// with several code pages (set@page, the skip, the bare instruction), the
// forms where no page is selected, and the pairs refused at their line.
// Any statement after a skip is one instruction or refused at its line;
// SKIP and JUMP select their target's page on every paged part.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/process.h"
#include "support/report_lines.h"
#include "target/core_target.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using Compiled = testing_support::MemoryCompiled;

Compiled compile(const Lines& lines) { return testing_support::Compile_In_Memory(lines); }

// The described parts of the 12- and 14-bit cores with more than one code
// page, and whether each has GOSUB after a skip (not the 12-bit core's).
std::vector<std::pair<std::string, bool>> paged_parts() {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    const Lines l = testing_support::Split_Lines(testing_support::Read_File(e.path()));
    auto value = [&](const std::string& key) {
      for (const auto& line : l)
        if (line.rfind(key + " = ", 0) == 0) return std::stoi(line.substr(key.size() + 3));
      return 0;
    };
    const kestra::CoreTarget& core = kestra::Core_Target_Of(value("DEVICE_CORE"));
    if (core.page_select == kestra::PageSelect::Long || value("CODE_PAGE_COUNT") < 2) continue;
    const std::string stem = e.path().stem().string();
    out.emplace_back(stem.rfind("RF", 0) == 0 ? stem : stem.substr(1), !core.software_return_stack);
  }
  return out;
}

// Each Goto, Call, F@Jump or F@Call of a label named FAR_..., with the
// line before it and the one before that, the line markers left out.
Lines pairs(const Lines& program) {
  Lines code, out;
  for (const auto& l : program)
    if (l.rfind("F1_", 0) != 0) code.push_back(l);
  for (size_t i = 2; i < code.size(); ++i)
    for (const char* jump : {"\tGoto FAR_", "\tCall FAR_", "\tF@Jump FAR_", "\tF@Call FAR_"})
      if (code[i].rfind(jump, 0) == 0) out.push_back(code[i - 2] + " | " + code[i - 1] + " | " + code[i]);
  return out;
}

Lines program_with_pairs(const std::string& device, bool gosub) {
  const std::string sub = gosub ? "GOSUB FAR_S" : "GOTO FAR_A";
  return {"DEVICE " + device,
          "DIM RV AS BYTE",
          "DIM CV AS BYTE",
          "RV = 1",
          "BTFSS RV, 0",
          "GOTO FAR_A",
          "INCFSZ CV, F",
          "GOTO FAR_A",
          "DECFSZ CV, F",
          sub,
          "BTFSC STATUS, Z",
          "GOTO FAR_A",
          "@ btfsc STATUS, Z",
          sub,
          "STOP",
          "FAR_A:",
          "STOP",
          "FAR_S:",
          "RETURN"};
}

Lines expected_pairs(bool gosub) {
  const std::string sub = gosub ? "\tCall FAR_S" : "\tGoto FAR_A";
  const std::string sub_page = gosub ? "\tset@page FAR_S" : "\tset@page FAR_A";
  return {"\tset@page FAR_A | \tBtfss RV,0 | \tGoto FAR_A",
          "\tset@page FAR_A | \tIncfsz CV,F | \tGoto FAR_A",
          sub_page + " | \tDecfsz CV,F | " + sub,
          "\tset@page FAR_A | \tBtfsc STATUS,Z | \tGoto FAR_A",
          sub_page + " |   btfsc STATUS, Z | " + sub};
}

TEST(SkipBeforeJumps, EveryPartWithSeveralPagesSelectsThePageBeforeTheSkip) {
  const auto parts = paged_parts();
  ASSERT_GT(parts.size(), 90u);
  for (const auto& [device, gosub] : parts) {
    const Compiled c = compile(program_with_pairs(device, gosub));
    // A USB part's library needs files of its own; the program is written all the same.
    for (const auto& l : c.report) EXPECT_EQ(l.find("Error at Line"), std::string::npos) << device << ": " << l;
    EXPECT_EQ(pairs(c.program), expected_pairs(gosub)) << device;
  }
}

// One page, or the 16-bit core: the skip passes over the one instruction
// the jump or call already is. ON DEBUG's hook does not come between.
TEST(SkipBeforeJumps, WithoutPageBitsThePairIsWrittenAsBefore) {
  const Lines body = {"DIM RV AS BYTE", "RV = 1", "BTFSS RV, 0",  "GOTO FAR_A", "BTFSC RV, 0",
                      "GOSUB FAR_S",    "FAR_A:", "STOP",        "FAR_S:",     "RETURN"};
  struct Case {
    const char* device;
    Lines pairs;
  };
  const Case cases[] = {
      {"16F628A", {"\tMovwf RV | \tBtfss RV,0 | \tGoto FAR_A", "\tGoto FAR_A | \tBtfsc RV,0 | \tCall FAR_S"}},
      {"18F452", {"\tMovwf RV | \tBtfss RV,0 | \tF@Jump FAR_A",
                  "\tF@Jump FAR_A | \tBtfsc RV,0 | \tF@Call FAR_S"}},
  };
  for (const Case& c : cases) {
    Lines program = {std::string("DEVICE ") + c.device};
    program.insert(program.end(), body.begin(), body.end());
    const Compiled r = compile(program);
    ASSERT_NE(r.report.at(0), "ERROR") << testing::PrintToString(r.report);
    EXPECT_EQ(pairs(r.program), c.pairs) << c.device;
  }
  const Compiled d = compile({"DEVICE 16F877A", "DIM RV AS BYTE", "ON DEBUG GOTO DBG", "RV = 1",
                              "BTFSS RV, 0", "GOTO FAR_A", "FAR_A:", "STOP", "DBG:", "EXIT_DEBUG"});
  ASSERT_NE(d.report.at(0), "ERROR") << testing::PrintToString(d.report);
  EXPECT_EQ(pairs(d.program), Lines{"\tset@page FAR_A | \tBtfss RV,0 | \tGoto FAR_A"});
}

// Where the skip cannot pass over a single instruction, the pair is refused
// at the jump's line.
TEST(SkipBeforeJumps, PairsThatCannotBeOneInstructionAreRefused) {
  struct Case {
    Lines program;
    int line;
    std::string message;
  };
  const std::string gosub_ram =
      "A skip cannot pass over GOSUB: the return stack in RAM makes it more than one instruction";
  const Case cases[] = {
      {{"DEVICE 16F505", "DIM RV AS BYTE", "BTFSS RV, 0", "GOSUB SUB1", "STOP", "SUB1:", "RETURN"},
       4, gosub_ram},
      {{"DEVICE 12C508", "DIM RV AS BYTE", "@ btfss RV, 0", "GOSUB SUB1", "STOP", "SUB1:", "RETURN"},
       4, gosub_ram},
      {{"DEVICE 16F877A", "DIM DEBUG_STACK AS BYTE", "DIM RV AS BYTE", "BTFSS RV, 0", "GOSUB SUB1",
        "STOP", "SUB1:", "RETURN"},
       5, "A skip cannot pass over GOSUB: DEBUG_STACK makes it more than one instruction"},
      {{"DEVICE 18F452", "DIM DEBUG_STACK AS BYTE", "DIM RV AS BYTE", "DECFSZ RV, F", "GOSUB SUB1",
        "STOP", "SUB1:", "RETURN"},
       5, "A skip cannot pass over GOSUB: DEBUG_STACK makes it more than one instruction"},
      // SKIP is a plain Goto itself: the page bits cannot change before it.
      {{"DEVICE 16F877A", "SKIP", "GOTO FAR_A", "FAR_A:", "STOP"},
       3, "A skip cannot pass over GOTO: the page selection makes it more than one instruction"},
      // The interrupt check would stand between the skip and the statement.
      {{"DEVICE 16F877A", "DIM RV AS BYTE", "ON INTERRUPT GOTO ISR", "BTFSS RV, 0", "GOTO FAR_A",
        "FAR_A:", "STOP", "DISABLE", "ISR:", "RESUME", "ENABLE"},
       5,
       "A skip cannot pass over GOTO: ON INTERRUPT makes it more than one instruction"},
      // The skip's own register, in another bank than the skipped
      // instruction's, by the address given or the one the RAM
      // arrangement gives.
      {{"DEVICE 16F877A", "DIM R0 AS BYTE", "DIM K1 AS BYTE AT $A4", "K1 = 1", "BTFSS K1, 0",
        "INC R0", "STOP"},
       6, "A RAM bank switch would stand between a skip and the instruction it skips: the skip's "
          "register 'K1' lies in another bank"},
      // SKIP that a skip passes over: nothing goes between the two, so
      // the bank of the instruction SKIP jumps over cannot be selected.
      {{"DEVICE 16F877A", "DIM S5 AS BYTE AT $112", "@ btfsc STATUS, Z", "SKIP", "INCF S5, F", "STOP"},
       5, "A skip cannot pass over INCF: the bank switch makes it more than one instruction"},
      {{"DEVICE 12F509", "DIM A1 AS BYTE", "DIM A2 AS BYTE", "DIM A3 AS BYTE", "DIM A4 AS BYTE",
        "DIM A5 AS BYTE", "DIM A6 AS BYTE", "DIM A7 AS BYTE", "DIM A8 AS BYTE", "DIM KK AS BYTE",
        "DIM B1 AS BYTE AT $30", "KK = 3", "DECFSZ KK, F", "INC B1", "STOP"},
       14, "A RAM bank switch would stand between a skip and the instruction it skips: the skip's "
           "register 'KK' lies in another bank"},
  };
  for (const Case& c : cases) {
    const Compiled r = compile(c.program);
    EXPECT_EQ(r.report, (Lines{"ERROR", testing_support::Error_Line(c.line, "PROG.bas", c.message)}))
        << c.program[0] << " " << c.program[c.line - 2];
  }
}


// ---- after a skip, one instruction or a refusal; SKIP and JUMP paged ------

std::string refusal(const std::string& statement, const std::string& cause) {
  return "A skip cannot pass over " + statement + ": " + cause +
         " makes it more than one instruction";
}

struct Refused {
  Lines lines;        // the skip, anything between, the statement last
  std::string statement, cause;
  uint8_t cores;      // where it is refused: 12, 14, 16 as bits 1, 2, 4
  Lines after = {};
};

constexpr uint8_t k12 = 1, k14 = 2, k16 = 4, kAll = 7;

// Statements of more than one instruction after SKPZ, and each skip form
// before one of them.
const Refused kRefused[] = {
    {{"SKPZ", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"SKPZ", "WV = $1234"}, "the assignment to WV", "its code", kAll},
    {{"SKPZ", "R = S"}, "the assignment to R", "its code", k12 | k14},
    {{"SKPZ", "IF R = 1 THEN S = 2"}, "IF", "its code", kAll},
    {{"SKPZ", "FOR I = 1 TO 3"}, "FOR", "its code", kAll, {"NEXT"}},
    {{"SKPZ", "TOGGLE {PIN}0"}, "TOGGLE", "its code", kAll},
    {{"SKPZ", "HIGH {PIN}1"}, "HIGH", "{HIGH}", kAll},
    {{"SKPZ", "R = R * S"}, "the assignment to R", "its code", kAll},
    {{"SKPZ", "WV = WV / S"}, "the assignment to WV", "its code", kAll},
    {{"SKPZ", "RETURN"}, "RETURN", "the return stack in RAM", k12},
    {{"REPEAT", "INC R", "SKPZ", "UNTIL R = 5"}, "UNTIL", "its code", kAll},
    // Program macros: two instructions, or one in a conditional arm.
    {{"SKPZ", "TWOINC R"}, "TWOINC", "its code", kAll},
    {{"SKPZ", "IFINC R"}, "IFINC", "its code", kAll},
    // Defined in two arms, one of which writes two instructions.
    {{"SKPZ", "ARMINC R"}, "ARMINC", "its code", kAll},
    {{"BTFSS R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"BTFSC R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"DECFSZ R, F", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"INCFSZ R, F", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"@ btfss R, 0", "R = 5"}, "the assignment to R", "its code", kAll},
    {{"ASM", "  btfsc R, 0", "ENDASM", "R = 5"}, "the assignment to R", "its code", kAll},
    // A label is where code arrives from elsewhere: the page selection
    // cannot go in front of the skip.
    {{"BTFSS R, 0", "TGT:", "GOTO FAR"}, "GOTO", "the page selection", k12 | k14},
};

struct Part {
  const char* device;
  uint8_t core;
  const char* pin;      // a port's pin prefix
  const char* high;     // what makes HIGH more than one instruction first
};

TEST(SkipBeforeJumps, LongerStatementsAreRefusedAtTheirLine) {
  const Part parts[] = {
      {"16F877A", k14, "PORTB.", "the bank switch"},
      {"16F505", k12, "PORTB.", "its code"},
      {"12F509", k12, "GPIO.", "its code"},
      {"18F452", k16, "PORTB.", "its code"},
  };
  for (const Part& p : parts) {
    Lines program = {std::string("DEVICE ") + p.device, "DIM R AS BYTE", "DIM S AS BYTE",
                     "DIM I AS BYTE", "DIM WV AS WORD",
                     "TWOINC MACRO PX", "@ incf PX, f", "@ incf PX, f", "ENDM",
                     "IFINC MACRO PX", "#IF PX == 1", "@ incf PX, f", "#ENDIF", "ENDM",
                     "#IFDEF ALT", "ARMINC MACRO PX", "@ incf PX, f", "@ incf PX, f", "ENDM",
                     "#ELSE", "ARMINC MACRO PX", "@ incf PX, f", "ENDM", "#ENDIF"};
    Lines expected = {"ERROR"};
    for (const Refused& r : kRefused) {
      for (std::string line : r.lines) {
        const auto at = line.find("{PIN}");
        if (at != std::string::npos) line.replace(at, 5, p.pin);
        program.push_back(line);
      }
      if (!(r.cores & p.core)) continue;
      const std::string cause = r.cause == std::string("{HIGH}") ? p.high : r.cause;
      expected.push_back(testing_support::Error_Line(int(program.size()), "PROG.bas",
                                                     refusal(r.statement, cause)));
      program.insert(program.end(), r.after.begin(), r.after.end());
    }
    // One instruction is accepted after every skip form, with a label in
    // between too.
    program.insert(program.end(), {"SKPZ", "R = 0", "BTFSS R, 0", "INC R", "@ btfsc R, 1",
                                   "R.2 = 1", "INCFSZ S, F", "L1:", "DEC S", "SKPNZ", "GOTO L2",
                                   "L2:", "DECFSZ R, F", "JUMP L3", "L3:", "STOP", "FAR:", "STOP"});
    EXPECT_EQ(compile(program).report, expected) << p.device;
  }
  // A two-part mnemonic keeps its warning.
  const Compiled bz = compile({"DEVICE 16F877A", "DIM R AS BYTE", "SKPC", "BZ L1", "L1:", "STOP"});
  ASSERT_GE(bz.report.size(), 2u);
  EXPECT_EQ(bz.report[1], testing_support::Warning_Line(4, "PROG.bas", "BZ is a two part mnemonic"));
  // SKIP jumps over one word: a two-part branch's page selection cannot go
  // before it.
  for (const char* device : {"16F877A", "16F505"}) {
    const Compiled skip_bz = compile({std::string("DEVICE ") + device, "SKIP", "BZ L1", "L1:", "STOP"});
    EXPECT_EQ(skip_bz.report,
              (Lines{"ERROR",
                     testing_support::Error_Line(3, "PROG.bas", refusal("BZ", "the page selection")),
                     testing_support::Warning_Line(3, "PROG.bas", "BZ is a two part mnemonic")}))
        << device;
  }
}

// The assembler's own macros after a skip, in "@" lines and ASM blocks: one
// that it writes as more than one instruction on the part is refused, with
// the count it writes; those it writes as one pass, and one it writes as
// none passes the skip on.
TEST(SkipBeforeJumps, AssemblerMacrosOfAnotherCountAreRefused) {
  // The line after SKPZ, and the count the assembler writes on each part
  // (16F877A: four pages, four banks; 16F84: one page, two banks; 12F509:
  // two pages, two banks; 12C508: one of each; 18F452); 1 and 0 pass.
  struct Case {
    const char* line;
    int counts[5];
  };
  const char* devices[] = {"16F877A", "16F84", "12F509", "12C508", "18F452"};
  const Case cases[] = {
      {"@ negf RA, f", {2, 2, 2, 2, 1}},   {"@ lgoto FAR", {3, 1, 2, 1, 1}},
      {"@ lcall FAR", {3, 1, 2, 1, 1}},    {"@ banksel RA", {2, 1, 1, 0, 1}},
      {"@ pagesel FAR", {2, 0, 1, 0, 0}},  {"@ bankisel RA", {1, 1, 0, 0, 0}},
      {"@ addcf RA, f", {2, 2, 2, 2, 2}},  {"@ bz FAR", {2, 2, 2, 2, 1}},
      {"@ pageselw FAR", {2, 0, 2, 0, 0}}, {"@ movfw RA", {1, 1, 1, 1, 1}},
      {"@ skpnz", {1, 1, 1, 1, 1}},        {"  subcf RA, f", {2, 2, 2, 2, 2}},
      // Table data, and a macro of the program's own text, counted as the
      // assembler writes them; FILL counts bytes on the 16-bit core.
      {"@ dt 9, 5", {2, 2, 2, 2, 2}},      {"@ dw 0, 0", {2, 2, 2, 2, 2}},
      {"@ fill 0, 2", {2, 2, 2, 2, 1}},    {"@ dt \"A\"", {1, 1, 1, 1, 1}},
      {"@ TWOA RA", {2, 2, 2, 2, 2}},      {"  TWOA RA", {2, 2, 2, 2, 2}},
  };
  const Lines two_incf = {"TWOA macro PX", "  incf PX,f", "  incf PX,f", "  endm"};
  for (size_t d = 0; d < std::size(devices); ++d) {
    Lines program = {std::string("DEVICE ") + devices[d], "DIM RA AS BYTE", "ASM"};
    program.insert(program.end(), two_incf.begin(), two_incf.end());
    program.push_back("ENDASM");
    Lines expected = {"ERROR"};
    for (const Case& c : cases) {
      const bool block = c.line[0] != '@';
      if (block) program.push_back("ASM");
      program.push_back("@ btfsc RA, 0");
      if (block) program.back() = "  btfsc RA, 0";
      program.push_back(c.line);
      if (block) program.push_back("ENDASM");
      if (c.counts[d] <= 1) continue;
      std::string word = c.line + 2;
      word = word.substr(0, word.find(' '));
      for (char& ch : word) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      expected.push_back(testing_support::Error_Line(
          int(program.size()) - (block ? 1 : 0), "PROG.bas",
          "A skip cannot pass over " + word + ": the assembler writes it as " +
              std::to_string(c.counts[d]) + " instructions"));
    }
    program.insert(program.end(), {"FAR:", "STOP"});
    EXPECT_EQ(compile(program).report, expected) << devices[d];
  }
  // The counts are the assembler's: each line alone between two labels, on
  // the parts of the 12- and 14-bit cores, where every line assembles.
  for (size_t d = 0; d + 1 < std::size(devices); ++d) {
    std::string text = "\tlist p=" + std::string(devices[d]) + ", r=dec\nRA equ 32\n";
    for (const std::string& l : two_incf) text += l + "\n";
    text += "\torg 0\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
      std::string line = cases[i].line;
      line.erase(0, line.find_first_not_of("@ "));
      text += "L" + std::to_string(i) + "\n\t" + line + "\n";
    }
    text += "L" + std::to_string(std::size(cases)) + "\nFAR\n\tnop\n\tend\n";
    sim::TempDir dir;
    testing_support::Write_File(dir.path() / "counts.asm", text);
    const sim::AsmResult r = sim::assemble(dir.path() / "counts.asm", "");
    ASSERT_TRUE(r.ok) << devices[d] << "\n" << r.errors;
    sim::Symbols symbols = sim::read_symbols(r.lst);
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(symbols["L" + std::to_string(i + 1)] - symbols["L" + std::to_string(i)],
                uint32_t(cases[i].counts[d]))
          << devices[d] << " " << cases[i].line;
  }
}

// The code lines from the marker of source line `line` to the next marker.
Lines code_of(const Lines& program, int line) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "F1_%06d", line);
  Lines out;
  bool in = false;
  for (const auto& l : program) {
    if (l.rfind("F1_", 0) == 0) {
      if (in) break;
      in = l.rfind(tag, 0) == 0;
      continue;
    }
    if (in && l[0] == '\t') out.push_back(l);
  }
  return out;
}

// After a routine call the page bits may hold any page: SKIP selects the
// page of the word after the one it jumps over, JUMP its label's; after a
// skip of the program's own, JUMP's selection goes in front of it.
TEST(SkipBeforeJumps, SkipAndJumpSelectTheirPageOnEveryPagedPart) {
  const auto parts = paged_parts();
  ASSERT_GT(parts.size(), 90u);
  for (const auto& [device, gosub] : parts) {
    const Compiled c = compile({"DEVICE " + device, "DIM AW AS WORD", "DIM BW AS WORD",
                                "AW = AW / BW", "SKIP", "NOP", "JUMP FAR_J", "FAR_J:",
                                "BTFSS AW, 0", "JUMP FAR_K", "FAR_K:", "STOP"});
    for (const auto& l : c.report) EXPECT_EQ(l.find("Error at Line"), std::string::npos) << device << ": " << l;
    const Lines skip = code_of(c.program, 5);
    ASSERT_EQ(skip.size(), 2u) << device << testing::PrintToString(skip);
    // set@page reads a label at the Goto: "$" moves on within the macro.
    EXPECT_EQ(skip[0].rfind("\tset@page (pg@lb", 0), 0u) << device;
    EXPECT_EQ(skip[0].substr(skip[0].size() - 3), "+2)") << device;
    EXPECT_EQ(skip[1], "\tGoto $ + 2") << device;
    EXPECT_EQ(code_of(c.program, 7), (Lines{"\tset@page FAR_J", "\tGoto FAR_J"})) << device;
    // BTFSS's line: the selection before it.
    EXPECT_EQ(code_of(c.program, 9), (Lines{"\tset@page FAR_K", "\tBtfss AW,0"})) << device;
    EXPECT_EQ(code_of(c.program, 10), (Lines{"\tGoto FAR_K"})) << device;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
