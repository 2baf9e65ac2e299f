// A skip of the program's own (an in-line BTFSS ..., INCFSZ, DECFSZ, SKPZ,
// an "@" line, an ASM block's last line) right before GOTO or GOSUB, on
// parts with several code pages: the page is selected before the skip, so
// the skip passes over one bare Goto or Call, whichever way it goes, and
// the code after the pair runs on in its own page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Part {
  const char* device;
  bool gosub;           // the 12-bit core's GOSUB is refused after a skip
  const char* bank1;    // a byte in RAM bank 1
};

// Every pair is passed both ways. Each path the program must take sets a
// bit of PATH; the wrong ones add to WRONG. The labels the pairs jump to,
// and a subroutine, lie past the middle of program memory (another page);
// from there pairs jump back. After each pair run a FOR loop and an IF,
// whose own jumps need the page bits right.
std::string program(const Part& p) {
  std::string s = std::string("DEVICE ") + p.device + "\r\n" +
                  "DIM RV AS BYTE\r\n"
                  "DIM CV AS BYTE\r\n"
                  "DIM IX AS BYTE\r\n"
                  "DIM LOOPS AS BYTE\r\n"
                  "DIM SUBS AS BYTE\r\n"
                  "DIM WRONG AS BYTE\r\n"
                  "DIM PATH AS WORD\r\n"
                  "DIM FARV AS BYTE AT " + p.bank1 + "\r\n"
                  "RV = 1 : CV = 255 : LOOPS = 0 : SUBS = 0 : WRONG = 0 : PATH = 0\r\n"
                  // Taken: the jump is skipped.
                  "BTFSS RV, 0\r\n"
                  "GOTO FAR_WRONG\r\n"
                  "PATH.0 = 1\r\n"
                  "FOR IX = 1 TO 3 : INC LOOPS : NEXT\r\n"
                  // Not taken: a jump to the other page, and back by a pair there.
                  "BTFSC RV, 0\r\n"
                  "GOTO FAR_A\r\n"
                  "WRONG = WRONG + 1\r\n"
                  "BACK_A:\r\n"
                  "INCFSZ CV, F\r\n"
                  "GOTO FAR_WRONG\r\n"
                  "PATH.2 = 1\r\n"
                  "IF CV = 0 THEN INC LOOPS\r\n"
                  "DECFSZ CV, F\r\n"
                  "GOTO FAR_B\r\n"
                  "WRONG = WRONG + 2\r\n"
                  "BACK_B:\r\n"
                  "MOVF RV, W : XORLW 1\r\n"
                  "SKPZ\r\n"
                  "GOTO FAR_WRONG\r\n"
                  "PATH.4 = 1\r\n"
                  "SKPNZ\r\n"
                  "GOTO FAR_C\r\n"
                  "WRONG = WRONG + 4\r\n"
                  "BACK_C:\r\n"
                  // The bank the statement before selected is undone before the skip.
                  "MOVF RV, F\r\n"
                  "FARV = 5\r\n"
                  "@ btfsc STATUS, Z\r\n"
                  "GOTO FAR_WRONG\r\n"
                  "PATH.6 = 1\r\n"
                  "ASM\r\n"
                  "  btfss RV, 0\r\n"
                  "ENDASM\r\n"
                  "GOTO FAR_WRONG\r\n"
                  "PATH.7 = 1\r\n";
  if (p.gosub)
    s += "@ btfsc RV, 0\r\n"
         "GOSUB FAR_SUB\r\n"
         "FOR IX = 1 TO 2 : INC LOOPS : NEXT\r\n"
         "BTFSS RV, 0\r\n"
         "GOSUB FAR_SUB\r\n"
         "IF SUBS = 1 THEN PATH.8 = 1\r\n";
  s += "test_done:\r\n"
       "STOP\r\n"
       "@ ORG _MAXMEM / 2\r\n"
       "FAR_WRONG:\r\n"
       "WRONG = WRONG + 128\r\n"
       "GOTO test_done\r\n"
       "FAR_A:\r\n"
       "PATH.1 = 1\r\n"
       "BTFSC RV, 0\r\n"
       "GOTO BACK_A\r\n"
       "GOTO FAR_WRONG\r\n"
       "FAR_B:\r\n"
       "PATH.3 = 1\r\n"
       "BTFSS RV, 1\r\n"
       "GOTO BACK_B\r\n"
       "GOTO FAR_WRONG\r\n"
       "FAR_C:\r\n"
       "PATH.5 = 1\r\n"
       "GOTO BACK_C\r\n";
  if (p.gosub)
    s += "FAR_SUB:\r\n"
         "INC SUBS\r\n"
         "RETURN\r\n";
  return s;
}

TEST(SkipBeforeJumps, PairsWorkAcrossCodePages) {
  // 16F877A: the other page is page 2 (both page bits); the 16F505 is the
  // 12-bit core, with two pages and banks through FSR.
  const Part parts[] = {
      {"16F877A", true, "$A0"},
      {"16F887", true, "$A0"},
      {"16F690", true, "$A0"},
      {"16F88", true, "$A0"},
      {"16F505", false, "$30"},
  };
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts) {
    sim::Plan plan;
    plan.device = p.device;
    plan.cycles = 20000;
    programs.push_back({program(p), std::string("skipjump") + p.device + ".bas", plan});
  }
  const auto o = sim::run_texts(programs);
  for (size_t i = 0; i < programs.size(); ++i) {
    const sim::Outcome& t = o[i];
    const Part& p = parts[i];
    ASSERT_TRUE(t.passed) << p.device << "\n" << t.report;
    EXPECT_EQ(t.value("WRONG"), 0u) << p.device;
    EXPECT_EQ(t.value("PATH", 2), p.gosub ? 0x1FFu : 0xFFu) << p.device;
    EXPECT_EQ(t.value("LOOPS"), p.gosub ? 6u : 4u) << p.device;
    EXPECT_EQ(t.value("SUBS"), p.gosub ? 1u : 0u) << p.device;
    EXPECT_EQ(t.value("CV"), 255u) << p.device;
    EXPECT_EQ(t.value("FARV"), 5u) << p.device;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
