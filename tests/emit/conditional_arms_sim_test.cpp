// The bank, the page and the code after conditional-assembly arms, run in
// gpsim with the symbol defined and not: an #ELSE arm starts from what held
// at its #IF, and after #ENDIF (or "@ endif") the compiler assumes only what
// every arm leaves, an arm without #ELSE included, in "@" lines and ASM
// blocks too; a jump to a label the arms define still follows a skip. On
// the 12-bit core the bank is FSR's bank bits. Where a write lands in the
// bank another arm left, its variable keeps 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Part {
  const char* device;
  unsigned bank0;    // A0 to A4
  unsigned bank1;    // C0 to C4
  const char* org;   // the code moved past the first page, or ""
};

sim::TextProgram arms(const Part& p, bool defined) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back("DIM A" + std::to_string(i) + " AS BYTE AT " + std::to_string(p.bank0 + i));
    lines.push_back("DIM C" + std::to_string(i) + " AS BYTE AT " + std::to_string(p.bank1 + i));
  }
  const std::vector<std::string> body = {
      "DIM PG AS BYTE",
      defined ? "#DEFINE PRODN 1" : "",
      "GOTO MAIN",
      "SUB:",
      "PG = PG + 1",
      "RETURN",
      *p.org ? std::string("@ ORG ") + p.org : "",
      "MAIN:",
      "A0 = 0 : A1 = 0 : A2 = 0 : A3 = 0 : A4 = 0 : PG = 0",
      "C0 = 0 : C1 = 0 : C2 = 0 : C3 = 0 : C4 = 0",
      "A0 = 0",
      // After #ENDIF: the arms leave banks 1 and 0.
      "#IFDEF PRODN",
      "C0 = 1",
      "#ELSE",
      "A0 = 2",
      "#ENDIF",
      "A0 = A0 + 7",
      // At #ELSE: bank 0, as at #IFNDEF, not the first arm's bank 1.
      "#IFNDEF PRODN",
      "C1 = 3",
      "#ELSE",
      "C1 = 4",
      "#ENDIF",
      "A1 = 5",
      // Without #ELSE: the arm's bank 1 or bank 0.
      "#IFDEF PRODN",
      "C2 = 5",
      "#ENDIF",
      "C2 = C2 + 1",
      // The assembler's own spelling.
      "A2 = 1",
      "@ ifdef PRODN",
      "C3 = 8",
      "@ else",
      "A3 = 9",
      "@ endif",
      "A2 = A2 + 1",
      // In ASM blocks that keep the bank.
      "A4 = 1",
      "ASM-",
      "  ifdef PRODN",
      "ENDASM-",
      "C4 = 6",
      "ASM-",
      "  else",
      "ENDASM-",
      "A4 = 3",
      "ASM-",
      "  endif",
      "ENDASM-",
      "A4 = A4 + 1",
      // The page bits after an arm that calls into another page.
      "#IFDEF PRODN",
      "GOSUB SUB",
      "#ENDIF",
      "DELAYUS 20",
      "GOSUB SUB",
      // A skip over a jump to a label that every arm defines: the page
      // selection goes in front of the skip, taken and not taken.
      "SETZ",
      "SKPZ",
      "GOTO PAST1",
      "PG = PG + 10",
      "CLRZ",
      "SKPZ",
      "GOTO PAST2",
      "PG = PG + 100",
      "#IFDEF PRODN",
      "PAST1:",
      "PAST2:",
      "#ELSE",
      "PAST1:",
      "PAST2:",
      "#ENDIF",
  };
  lines.insert(lines.end(), body.begin(), body.end());
  const unsigned d = defined;
  return sim::device_program(std::string("arms_") + p.device + (defined ? "_def" : "_undef") + ".bas",
                             p.device, lines,
                             {{"A0", 1, d ? 7u : 9u},
                              {"C0", 1, d},
                              {"C1", 1, d ? 4u : 3u},
                              {"A1", 1, 5},
                              {"C2", 1, d ? 6u : 1u},
                              {"A2", 1, 2},
                              {"C3", 1, d ? 8u : 0u},
                              {"A3", 1, d ? 0u : 9u},
                              {"C4", 1, d ? 6u : 0u},
                              {"A4", 1, d ? 2u : 4u},
                              {"PG", 1, d ? 12u : 11u}},
                             100000);
}

TEST(ConditionalArmsSim, CodeAfterAnArmAssumesWhatEveryArmLeaves) {
  const Part parts[] = {
      {"16F877A", 0x40, 0xC0, "2048"}, {"16F88", 0x40, 0xC0, ""},
      {"16F505", 0x18, 0x38, "512"},   {"12F509", 0x18, 0x38, ""},
      {"18F4520", 0x90, 0x190, ""},
  };
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts)
    for (bool defined : {true, false}) programs.push_back(arms(p, defined));
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
