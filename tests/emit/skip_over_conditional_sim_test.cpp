// A skip of the program's own right before the assembler's own if/else:
// the arms are counted where they stand, as an included file's. Where
// every path writes one instruction the skip passes over the one of the
// arm the assembler keeps, taken and not taken, in "@" lines and an ASM
// block, on an assembler variable too, code past the first page as well;
// none passes the skip on (the CLRWDT statement is an instruction there
// too); more, or a count that differs by path, is
// refused at the line that opens the conditional.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"
#include "support/memory_compile.h"
#include "support/report_lines.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Part {
  const char* device;
  const char* page;  // an address past the first page, or none
};

// With `flags`, the program reads TO with the watchdog on: the CLRWDT is
// followed by the copy of the reset flags, and the skip passes over a jump
// to both.
sim::TextProgram skips(const Part& p, bool flags) {
  std::vector<std::string> lines;
  if (flags) lines.insert(lines.end(), {"DECLARE WATCHDOG ON", "DIM TF AS BYTE", "TF = STATUS.4"});
  if (*p.page) lines.insert(lines.end(), {"GOTO START", std::string("@ ORG ") + p.page, "START:"});
  const std::vector<std::string> body = {
      "DIM RA AS BYTE", "DIM RB AS BYTE", "DIM RC AS BYTE", "DIM RQ AS BYTE",
      "RA = 0 : RB = 0 : RC = 0 : RQ = 0",
      // Taken: the kept arm's instruction is passed over.
      "@ movf RC, f", "SKPZ", "@ if 1", "@ incf RA, f", "@ else", "@ incf RB, f", "@ endif",
      "@ incf RQ, f",
      // Not taken, the second arm kept, in an ASM block.
      "RC = 1", "ASM", "  btfss RC, 1", "  if 0", "  incf RB, f", "  else", "  incf RA, f", "  endif",
      "  incf RQ, f", "ENDASM",
      // On an assembler variable, not taken, then taken.
      "@ variable qq = 0", "@ btfsc RC, 0", "@ if qq", "@ incf RB, f", "@ else", "@ incf RA, f",
      "@ endif", "@ btfss RC, 0", "@ ifndef NOT_DEFINED", "@ incf RB, f", "@ else", "@ incf RB, f",
      "@ endif",
      // Arms that write nothing pass the skip on to what follows.
      "@ movf RC, f", "SKPNZ", "@ ifdef NOT_DEFINED", "@ else", "@ qq = 1", "@ endif", "@ incf RA, f",
      // The CLRWDT statement as the kept arm's instruction, passed over.
      "@ btfss RC, 0", "#IF 0", "@ incf RB, f", "#ELSE", "CLRWDT", "#ENDIF", "@ incf RA, f",
  };
  lines.insert(lines.end(), body.begin(), body.end());
  return sim::device_program(std::string("skipif_") + p.device + (*p.page ? "_far" : "") + (flags ? "_wdt" : "") + ".bas", p.device,
                             lines, {{"RA", 1, 3}, {"RB", 1, 0}, {"RQ", 1, 2}}, 100000);
}

using Lines = std::vector<std::string>;

std::string refused(int line, const std::string& word, const std::string& why) {
  return testing_support::Error_Line(line, "PROG.bas", "A skip cannot pass over " + word + ": " + why);
}

TEST(SkipOverConditionalSim, OneInstructionOnEveryPathPassesAnythingElseIsRefused) {
  const std::string more = "the assembler may write it as more than one instruction";
  for (const char* device : {"16F877A", "18F452", "12F509"}) {
    const Lines program = {std::string("DEVICE ") + device,
                           "DIM RA AS BYTE", "DIM RB AS BYTE", "@ variable qq = 1",
                           "SKPZ", "@ if 1", "@ incf RA, f", "@ incf RB, f", "@ else", "@ incf RA, f", "@ endif",
                           "ASM", "  btfss RA, 0", "  #ifdef RB", "  incf RA, f", "  endif", "ENDASM",
                           "SKPZ", "@ if qq", "@ incf RA, f", "@ incf RA, f", "@ else", "@ incf RB, f",
                           "@ incf RB, f", "@ endif",
                           "SKPNZ", "#IF 1", "RA = RB", "#ENDIF",
                           "SKPZ", "@ if 0", "@ qq = 2", "@ endif", "RA = 5",
                           "STOP"};
    Lines expected = {"ERROR", refused(6, "IF", "the assembler writes it as 2 instructions"),
                      refused(14, "#IFDEF", more), refused(19, "IF", "the assembler writes it as 2 instructions")};
    // The kept arm's copy is one MOVFF on the 16-bit core.
    if (std::string(device) != "18F452")
      expected.push_back(refused(27, "#IF", "the assembler writes it as 2 instructions"));
    expected.push_back(refused(34, "the assignment to RA", "its code makes it more than one instruction"));
    EXPECT_EQ(testing_support::Compile_In_Memory(program).report, expected) << device;
  }
  const Part parts[] = {{"16F877A", ""}, {"16F877A", "2048"}, {"18F452", ""},
                        {"12F509", ""},  {"12F509", "512"},   {"16F505", ""}};
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts)
    for (bool flags : {false, true}) programs.push_back(skips(p, flags));
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
