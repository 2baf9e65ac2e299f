// What the compiler writes among the program's own assembler lines (the
// copy of the reset flags taken again after CLRWDT, the jumps past it
// after a skip, a page selection for what a skip leads to) leaves the
// program's own arithmetic as written: a "$"-relative jump reaches the
// instruction the program's words name, and a chain of skips passes over
// what it passes over without that selection between them. In gpsim with
// the watchdog on, past the first page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "sim/sim.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

const std::string kWait = std::string(TEST_PROGRAMS_DIR) + "/emit/rel_wait.inc";
const std::string kLoop = std::string(TEST_PROGRAMS_DIR) + "/emit/rel_loop.inc";

// The wait loop of the program's own: 256 x 256 rounds, each clearing the
// watchdog, which without the clear resets the part every 18 ms.
const Lines kLoopLines = {"movlw 0", "movwf cnt1", "movwf cnt2", "clrwdt", "decfsz cnt1, f",
                          "goto $-2", "decfsz cnt2, f", "goto $-4"};

struct Part {
  std::string device;
  std::string org;  // the second page's first address
  bool subroutine;  // the included file's subroutine (not the 12-bit core's call reach)
};

const Part kParts[] = {{"16F877A", "2048", true}, {"12F509", "512", false}, {"16F505", "512", false}};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

sim::TextProgram on(const Part& p, const std::string& name, Lines body, const std::vector<sim::Expect>& expects,
                    uint64_t cycles) {
  body.insert(body.begin(), {"DECLARE WATCHDOG ON", "OPTION_REG = %00001000", "DIM BOOTS AS BYTE",
                             "BOOTS = BOOTS + 1", "GOTO PAST", "@ ORG " + p.org, "PAST:"});
  std::vector<sim::Expect> all = expects;
  all.push_back({"BOOTS", 1, 1});
  auto program = sim::device_program(name + "_" + lower(p.device) + ".bas", p.device, body, all, cycles);
  program.plan.gpsim_lines.push_back("p" + lower(p.device) + ".BreakOnReset = false");
  return program;
}

// Two long waits in each form: an included file's subroutine, an ASM
// block, "@" lines, an included file written in place; no watchdog reset,
// and TO and PD 1 after each.
TEST(ProgramArithmetic, ARelativeJumpOverTheClearKeepsTheWaitLoop) {
  std::vector<sim::TextProgram> programs;
  for (const Part& p : kParts) {
    Lines body = {"DIM cnt1 AS BYTE", "DIM cnt2 AS BYTE"};
    std::vector<sim::Expect> expects;
    if (p.subroutine) {
      body.insert(body.end(), {"@ call longwait", "@ call longwait", "T0 = STATUS & 24", "GOTO OVER",
                               "@ include \"" + kWait + "\"", "OVER:"});
      expects.push_back({"T0", 1, 24});
    }
    for (int round = 0; round < 2; ++round) {
      body.push_back("ASM");
      for (const std::string& l : kLoopLines) body.push_back("  " + l);
      body.push_back("ENDASM");
    }
    body.push_back("T1 = STATUS & 24");
    for (int round = 0; round < 2; ++round)
      for (const std::string& l : kLoopLines) body.push_back("@ " + l);
    body.push_back("T2 = STATUS & 24");
    body.insert(body.end(), {"@ include \"" + kLoop + "\"", "@ include \"" + kLoop + "\"", "T3 = STATUS & 24"});
    for (const char* t : {"T0", "T1", "T2", "T3"}) body.insert(body.begin(), std::string("DIM ") + t + " AS BYTE");
    for (const char* t : {"T1", "T2", "T3"}) expects.push_back({t, 1, 24});
    programs.push_back(on(p, "wait", body, expects, 12000000));
  }
  sim::expect_all_pass(programs);
}

// Chains of skips before a GOTO and before the program's own CLRWDT: the
// page selection goes in front of the first skip. Each case sets S2 (and
// S3) and S1, and leaves S1 and whether the jump or the clear ran.
TEST(ProgramArithmetic, AChainOfSkipsKeepsThePageSelectionInFrontOfItsFirstSkip) {
  struct Case {
    int s2, s3, s1;
    bool decfsz;  // the chain's second skip is decfsz S1 (else btfsc S3)
    int s1_after;
    bool ran;     // the GOTO or the clear runs
  };
  const Case cases[] = {{1, 0, 1, true, 1, true},  {0, 0, 1, true, 0, false}, {0, 0, 2, true, 1, true},
                        {0, 1, 1, false, 1, true}, {0, 0, 1, false, 1, false}, {1, 0, 1, false, 1, true}};
  std::vector<sim::TextProgram> programs;
  for (const Part& p : kParts) {
    const bool wakes = p.device == "16F877A";
    // The skips' registers in bank 0, where in-line code runs.
    Lines body = {"DIM S1 AS BYTE", "DIM S2 AS BYTE", "DIM S3 AS BYTE"};
    for (size_t k = 0; k < std::size(cases); ++k)
      for (const char* v : {"G", "Q", "K"}) body.push_back("DIM " + std::string(v) + std::to_string(k) + " AS BYTE");
    std::vector<sim::Expect> expects;
    int n = 0;
    for (const Case& c : cases) {
      const std::string k = std::to_string(n++);
      const std::string second = c.decfsz ? "@ decfsz S1, F" : "@ btfsc S3, 0";
      const Lines set = {"S1 = " + std::to_string(c.s1), "S2 = " + std::to_string(c.s2),
                         "S3 = " + std::to_string(c.s3)};
      // The GOTO.
      body.insert(body.end(), set.begin(), set.end());
      body.insert(body.end(), {"G" + k + " = 1", "@ btfss S2, 0", second, "GOTO LG" + k, "G" + k + " = 0",
                               "LG" + k + ":", "Q" + k + " = S1"});
      expects.push_back({"G" + k, 1, uint64_t(c.ran)});
      expects.push_back({"Q" + k, 1, uint64_t(c.s1_after)});
      // The clear, after a watchdog wake-up (TO = 0) where the part wakes
      // and goes on; elsewhere S1 tells what ran.
      if (wakes) body.push_back("@ sleep");
      body.insert(body.end(), set.begin(), set.end());
      body.insert(body.end(), {"@ btfss S2, 0", second, "@ clrwdt",
                               "K" + k + " = S1 * 2" + std::string(wakes ? " + STATUS.4" : "")});
      expects.push_back({"K" + k, 1, uint64_t(c.s1_after * 2 + (wakes && c.ran ? 1 : 0))});
    }
    programs.push_back(on(p, "chain", body, expects, 2000000));
  }
  sim::expect_all_pass(programs);
}

// A label between a bit test and the program's own clear, the label a
// target of a jump: after a watchdog wake-up TO is 0 where the test skips
// the clear, 1 where it runs and where a jump arrives at the label.
TEST(ProgramArithmetic, ALabelBetweenASkipAndTheClearKeepsTheJumpsPage) {
  Lines body = {"DIM XX AS BYTE", "DIM A1 AS BYTE", "DIM A2 AS BYTE", "DIM A3 AS BYTE"};
  const std::string cases[][2] = {{"0", "LBLA"}, {"1", "LBLB"}, {"0", "LBLC"}};
  for (int i = 0; i < 3; ++i) {
    const std::string& label = cases[i][1];
    body.insert(body.end(), {"@ sleep", "XX = " + cases[i][0]});
    if (i == 2) body.push_back("GOTO " + label);
    body.insert(body.end(), {"ASM", "  btfsc XX, 0", label, "  clrwdt", "ENDASM",
                             "A" + std::to_string(i + 1) + " = STATUS.4"});
  }
  // A label between two skips of a chain: S2 = 1 passes over the decfsz,
  // the jump to the label runs it (S1 1 to 0) and passes over the clear.
  body.insert(body.end(), {"DIM S1 AS BYTE", "DIM S2 AS BYTE", "DIM A4 AS BYTE", "DIM A5 AS BYTE"});
  for (int i = 4; i <= 5; ++i) {
    const std::string label = "LCH" + std::to_string(i);
    body.insert(body.end(), {"@ sleep", "S1 = 1", "S2 = 1"});
    if (i == 5) body.push_back("GOTO " + label);
    body.insert(body.end(), {"ASM", "  btfss S2, 0", label, "  decfsz S1, F", "  clrwdt", "ENDASM",
                             "A" + std::to_string(i) + " = S1 * 2 + STATUS.4"});
  }
  sim::expect_all_pass({on(kParts[0], "label", body,
                           {{"A1", 1, 0}, {"A2", 1, 1}, {"A3", 1, 1}, {"A4", 1, 3}, {"A5", 1, 0}}, 3000000)});
}

// Spans over what BASIC statements and in-line mnemonic statements write,
// and over the page selection in front of a skip before a BASIC GOTO: each
// jump lands where the program's lines, the statements' code as compiled,
// make it land without the compiler's words among them.
TEST(ProgramArithmetic, JumpsAcrossStatementsLandWhereTheProgramsLinesName) {
  struct Core {
    Part part;
    std::string jump;  // the core's relative jump
    int unit;          // addresses a word
    bool wakes;        // a watchdog wake-up goes on after the sleep
  };
  const Core cores[] = {{kParts[0], "goto", 1, true},
                        {kParts[1], "goto", 1, false},
                        {kParts[2], "goto", 1, false},
                        {{"18F452", "", true}, "bra", 2, false}};
  std::vector<sim::TextProgram> programs;
  for (const Core& c : cores) {
    auto back = [&](int words) { return "@ " + c.jump + " $-" + std::to_string(words * c.unit); };
    auto ahead = [&](int words) { return "@ " + c.jump + " $+" + std::to_string(words * c.unit); };
    Lines body = {"DIM GG AS BYTE", "DIM CC AS BYTE", "DIM G1 AS BYTE", "DIM G2 AS BYTE", "DIM G3 AS BYTE",
                  "DIM G4 AS BYTE", "DIM CQ AS BYTE", "DIM TF AS BYTE",
                  // Back over an in-line mnemonic statement and the copy
                  // taken after the clear: three rounds.
                  "CC = 3", "@ incf GG, F", "@ clrwdt", "DECFSZ CC, F", back(3),
                  // Over an in-line CLRWDT statement, its copy after it.
                  ahead(3), "CLRWDT", "@ incf G1, F", "@ incf G2, F"};
    std::vector<sim::Expect> expects = {{"GG", 1, 3}, {"CC", 1, 0}, {"G1", 1, 0}, {"G2", 1, 1}};
    if (c.unit == 1) {
      // Over the page selection in front of a skip before a GOTO, which
      // is one Goto after it.
      body.insert(body.end(), {ahead(4), "@ btfss STATUS, 2", "GOTO OVER", "@ incf G3, F", "@ incf G4, F", "OVER:"});
      expects.insert(expects.end(), {{"G3", 1, 0}, {"G4", 1, 1}});
    }
    if (c.wakes) {
      // Back over a BASIC statement and the copy after the sleep: two
      // sleeps, each ended by the watchdog (TO and PD 0 after the last).
      body.insert(body.end(), {"CQ = 2", "@ sleep", "CQ = CQ - 1", "@ btfss STATUS, 2", back(3)});
      body.push_back("TF = STATUS & 24");
      expects.insert(expects.end(), {{"CQ", 1, 0}, {"TF", 1, 0}});
      // Back over a use of the program's macro that sleeps, the use after
      // a line that writes no instruction: two rounds, two sleeps.
      body.insert(body.end(), {"DIM SC AS BYTE", "DIM CS AS BYTE", "CS = 2", "ASM", "SLP macro", "  sleep",
                               "  endm", "ENDASM", "@ incf SC, f", "ASM", "ENDASM", "@ SLP", "@ decfsz CS, f",
                               back(3)});
      expects.insert(expects.end(), {{"SC", 1, 2}, {"CS", 1, 0}});
    } else {
      // TO read: the copy is kept, and taken again after each clear.
      body.push_back(c.unit == 2 ? "TF = RCON & 12" : "TF = STATUS & 24");
    }
    if (c.unit == 1) {
      programs.push_back(on(c.part, "statements", body, expects, 3000000));
      continue;
    }
    // One page: the program as it stands.
    body.insert(body.begin(), {"DECLARE WATCHDOG ON", "DIM BOOTS AS BYTE", "BOOTS = BOOTS + 1"});
    expects.push_back({"BOOTS", 1, 1});
    programs.push_back(sim::device_program("statements_18f452.bas", c.part.device, body, expects, 3000000));
  }
  sim::expect_all_pass(programs);
}

// The copy's jump pair after a skip, at every place near a page boundary:
// where the compiler's words run past it, the page the program's lines
// found is selected again after them, and the program's own Goto back
// reaches its first line (YQ counts two rounds).
TEST(ProgramArithmetic, AJumpBackAcrossWordsThatCrossAPageBoundaryLandsOnItsPage) {
  std::vector<sim::TextProgram> programs;
  for (const auto& [device, boundary, last] : {std::tuple{"16F877A", 2048, 26}, std::tuple{"12F509", 512, 22}}) {
    for (int k = 1; k <= last; ++k) {
      const Lines body = {"DECLARE WATCHDOG ON", "OPTION_REG = %00001000", "DIM BOOTS AS BYTE", "DIM YQ AS BYTE",
                          "DIM XQ AS BYTE", "DIM CQ AS BYTE", "DIM TF AS BYTE", "BOOTS = BOOTS + 1", "XQ = 1",
                          "CQ = 2", "GOTO BLOCK", "@ ORG " + std::to_string(boundary - k), "BLOCK:",
                          "@ incf YQ, f", "@ btfsc XQ, 0", "@ clrwdt", "@ decfsz CQ, f", "@ goto $-4",
                          "TF = STATUS & 24"};
      auto program = sim::device_program("straddle_" + lower(device) + "_" + std::to_string(k) + ".bas", device,
                                         body, {{"YQ", 1, 2}, {"CQ", 1, 0}, {"BOOTS", 1, 1}}, 200000);
      program.plan.gpsim_lines.push_back("p" + lower(device) + ".BreakOnReset = false");
      programs.push_back(program);
    }
  }
  // The block in the #ELSE arm of a conditional: its run's page is the arm's.
  const Lines in_arm = {"DECLARE WATCHDOG ON", "OPTION_REG = %00001000", "DIM BOOTS AS BYTE", "DIM YQ AS BYTE",
                        "DIM XQ AS BYTE", "DIM CQ AS BYTE", "DIM TF AS BYTE", "BOOTS = BOOTS + 1", "XQ = 1", "CQ = 2",
                        "GOTO BLOCK", "@ ORG 2045", "BLOCK:", "@ nop", "#IFDEF NOPE", "@ incf CQ, f", "#ELSE",
                        "@ incf YQ, f", "@ btfsc XQ, 0", "@ clrwdt", "@ decfsz CQ, f", "@ goto $-4", "#ENDIF",
                        "TF = STATUS & 24"};
  auto program = sim::device_program("straddle_arm.bas", "16F877A", in_arm, {{"YQ", 1, 2}, {"CQ", 1, 0}, {"BOOTS", 1, 1}},
                                     200000);
  program.plan.gpsim_lines.push_back("p16f877a.BreakOnReset = false");
  programs.push_back(program);
  sim::expect_all_pass(programs);
}

// A skip whose instruction stands at the .ASM line whose number a line of
// the library file, listed before it, shares with the same text
// (`return`): the check reads the program's own lines, and the program
// compiles and runs (VB counts the one call that passes the return).
TEST(ProgramArithmetic, ASkipAtTheLineNumberOfALibraryLineOfTheSameText) {
  auto program = [](int pad) {
    Lines body = {"DIM VA AS BYTE", "DIM VB AS BYTE", "DELAYMS 1", "VA = 1", "GOSUB SUB1", "VA = 0",
                  "GOSUB SUB1", "STOP"};
    body.insert(body.end(), size_t(pad), "@ nop");
    body.insert(body.end(), {"SUB1:", "@ btfsc VA, 0", "@ return", "@ incf VB, f", "@ return"});
    return body;
  };
  auto squeezed = [](std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The first program return's line, then a library return past it.
  const std::filesystem::path dir = testing_support::Make_Temp_Dir("samenumber");
  auto compile = [&](int pad) {
    std::string text = "DEVICE 16F877A\n";
    for (const std::string& l : program(pad)) text += l + "\n";
    testing_support::Write_File(dir / "PROG.bas", text);
    testing_support::Run_Process({KESTRA_EXE, (dir / "PROG.bas").string(), "-q"}, dir);
    return std::pair{testing_support::Split_Lines(testing_support::Read_File(dir / "PROG.ASM")),
                     testing_support::Split_Lines(testing_support::Read_File(dir / "PROG.KVL"))};
  };
  auto [program_text, library] = compile(0);
  size_t first = 0;
  while (first < program_text.size() && squeezed(program_text[first]) != "return") ++first;
  size_t shared = first + 1;
  while (shared < library.size() && squeezed(library[shared]) != "return") ++shared;
  ASSERT_LT(shared, library.size());
  // The padding moves the program's lines by as many, give or take the
  // compiler's own lines among them: tried until they meet.
  int pad = int(shared - first);
  for (int round = 0; round < 4; ++round) {
    std::tie(program_text, library) = compile(pad);
    size_t at = 0;
    while (at < program_text.size() && squeezed(program_text[at]) != "return") ++at;
    if (at == shared) break;
    pad += int(shared) - int(at);
  }
  ASSERT_GT(program_text.size(), shared);
  ASSERT_EQ(squeezed(program_text[shared]), "return");
  std::filesystem::remove_all(dir);
  sim::expect_all_pass({sim::device_program("samenumber.bas", "16F877A", program(pad), {{"VB", 1, 1}}, 200000)});
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
