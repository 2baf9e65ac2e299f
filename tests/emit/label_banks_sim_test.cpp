// The RAM bank at labels of every spelling and after a computed jump, run
// in gpsim. Each label's code is first written after code in bank 2 and
// then reached by a jump from bank 0: a label on an "@" line (GOTO, IF ...
// THEN), one in an ASM- block (GOSUB) and a BASIC label that asks for no
// bank reset ("name:-", GOTO). Then a write to PCL, whose
// operand lies in bank 1, jumps to a BASIC label whose first statement is
// on a bank-0 byte. Each byte that a statement reached in the wrong bank
// has a guard at its offset in the bank that was left selected. Then "@"
// lines after an ASM- block that holds a label work in bank 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Part {
  const char* device;
  const char* bank2;   // X2, Y1 to Y4 from here
  const char* bank0;   // G1 to G4 at their offsets
  const char* jump;    // JW and JV, in bank 1
  const char* y5;      // bank 0
  const char* g5;      // Y5's offset in JV's bank
  bool computed_jump;  // the 12-bit core's PCL write reaches half a page
};

std::string at(const char* base, int offset) {
  return " AS BYTE AT " + std::to_string(std::stoul(base + 1, nullptr, 16) + offset) + "\r\n";
}

std::string program(const Part& p) {
  std::string s = std::string("DEVICE ") + p.device + "\r\n" +
                  "DIM X2" + at(p.bank2, 0) + "DIM Y1" + at(p.bank2, 1) + "DIM Y2" + at(p.bank2, 2) +
                  "DIM Y3" + at(p.bank2, 3) + "DIM G1" + at(p.bank0, 1) + "DIM G2" + at(p.bank0, 2) +
                  "DIM G3" + at(p.bank0, 3) + "DIM Y4" + at(p.bank2, 4) + "DIM G4" + at(p.bank0, 4) +
                  "DIM JV" + at(p.jump, 2) + "DIM Y5" + at(p.y5, 0) +
                  "DIM G5" + at(p.g5, 0) + "DIM Y6" + at(p.y5, 1) + "DIM G6" + at(p.bank2, 9) +
                  "DIM JW AS WORD AT " + std::to_string(std::stoul(p.jump + 1, nullptr, 16)) + "\r\n" +
                  "  GOTO MAIN\r\n"
                  "PRE1:\r\n"
                  "  X2 = 1\r\n"
                  "@TGT1\r\n"
                  "  Y1 = Y1 + 1\r\n"
                  "  GOTO BACK1\r\n"
                  "PRE2:\r\n"
                  "  X2 = 2\r\n"
                  "ASM-\r\n"
                  "TGT2\r\n"
                  "ENDASM-\r\n"
                  "  Y2 = Y2 + 1\r\n"
                  "  RETURN\r\n"
                  "PRE3:\r\n"
                  "  X2 = 3\r\n"
                  "@TGT3\r\n"
                  "  Y3 = Y3 + 1\r\n"
                  "  GOTO BACK3\r\n"
                  "PRE4:\r\n"
                  "  X2 = 4\r\n"
                  "TGT4:-\r\n"
                  "  Y4 = Y4 + 1\r\n"
                  "  GOTO BACK4\r\n"
                  "TGT5:\r\n"
                  "  Y5 = Y5 + 1\r\n"
                  "  GOTO test_done\r\n"
                  "MAIN:\r\n"
                  "  Y1 = 0 : Y2 = 0 : Y3 = 0 : Y4 = 0 : Y5 = 0\r\n"
                  "  G1 = 0 : G2 = 0 : G3 = 0 : G4 = 0 : G5 = 0\r\n"
                  "  GOTO TGT1\r\n"
                  "BACK1:\r\n"
                  "  GOSUB TGT2\r\n"
                  "  IF Y1 = 1 THEN TGT3\r\n"
                  "  Y3 = 100\r\n"
                  "BACK3:\r\n"
                  "  GOTO TGT4\r\n"
                  "BACK4:\r\n"
                  // ENDASM brings the bank back to 0 after a label in an
                  // ASM- block, for the "@" lines after it.
                  "  X2 = 6\r\n"
                  "ASM-\r\n"
                  "TGT6\r\n"
                  "ENDASM\r\n"
                  "@ movlw 0x55\r\n"
                  "@ movwf Y6\r\n";
  if (p.computed_jump)
    s += "  JW = TGT5\r\n"
         "  JV = JW.LOWBYTE\r\n"
         "  PCLATH = JW.HIGHBYTE\r\n"
         "  PCL = JV\r\n"
         "  Y5 = 50\r\n";
  return s + "test_done:\r\n"
             "  STOP\r\n";
}

TEST(LabelBanksInGpsim, LabelsOfEverySpellingAndComputedJumpsAssumeOnlyWhatJumpsLeave) {
  const Part parts[] = {
      {"16F877A", "$120", "$020", "$0A0", "$028", "$0A8", true},
      {"18F4520", "$2A0", "$0A0", "$1A0", "$0A8", "$1A8", true},
      {"16F505", "$50", "$10", "$30", "$18", "$38", false},
  };
  std::vector<sim::TextProgram> programs;
  for (const Part& p : parts) {
    sim::Plan plan;
    plan.device = p.device;
    plan.cycles = 20000;
    programs.push_back({program(p), std::string("labels") + p.device + ".bas", plan});
  }
  const auto o = sim::run_texts(programs);
  for (size_t i = 0; i < programs.size(); ++i) {
    const sim::Outcome& t = o[i];
    const std::string& name = programs[i].name;
    ASSERT_TRUE(t.passed) << t.report;
    for (const char* y : {"Y1", "Y2", "Y3", "Y4"}) EXPECT_EQ(t.value(y), 1u) << name << " " << y;
    for (const char* g : {"G1", "G2", "G3", "G4", "G5", "G6"}) EXPECT_EQ(t.value(g), 0u) << name << " " << g;
    EXPECT_EQ(t.value("Y6"), 0x55u) << name;
    EXPECT_EQ(t.value("Y5"), parts[i].computed_jump ? 1u : 0u) << name;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
