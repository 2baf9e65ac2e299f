// The bank, the page and the code after conditional-assembly arms, run in
// gpsim with the symbol defined and not: an #ELSE arm starts from what held
// at its #IF, and after #ENDIF (or "@ endif") the compiler assumes only what
// every arm leaves, an arm without #ELSE included, in "@" lines and ASM
// blocks too; a jump to a label the arms define still follows a skip. On
// the 12-bit core the bank is FSR's bank bits. Where a write lands in the
// bank another arm left, its variable keeps 0. ON INTERRUPT and EDATA in
// arms act as the kept arm says.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// ON INTERRUPT in both arms, or in one only: each build runs the handler
// its kept arm names, or none. Clearing INTCON.7 stands for an interrupt
// taken, so that the check before the next statement runs the handler,
// whose RESUME returns to that statement (the handler sets it again, as
// gpsim's Retfie does not where it took no interrupt).
sim::TextProgram on_interrupt(const char* device, const char* org, bool both, bool defined) {
  const std::vector<std::string> lines = {
      "DIM RV AS BYTE",
      "DIM NV AS BYTE",
      defined ? "#DEFINE BOARD" : "",
      "RV = 0 : NV = 0",
      "#IFDEF BOARD",
      both ? "ON INTERRUPT GOTO HA" : "",
      "#ELSE",
      "ON INTERRUPT GOTO HB",
      "#ENDIF",
      "GOTO MAIN",
      "DISABLE",
      "HA:",
      "RV = RV + 1",
      "INTCON.7 = 1",
      "RESUME",
      "HB:",
      "RV = RV + 10",
      "INTCON.7 = 1",
      "RESUME",
      "ENABLE",
      *org ? std::string("@ ORG ") + org : "",
      "MAIN:",
      "INTCON.7 = 0",
      "NV = NV + 1",
      "NV = NV + 2",
  };
  const unsigned handler = defined ? (both ? 1u : 0u) : 10u;
  return sim::device_program(std::string("on_int_") + device + org + (both ? "_both" : "_one") +
                                 (defined ? "_def" : "_undef") + ".bas",
                             device, lines, {{"RV", 1, handler}, {"NV", 1, 3}}, 100000);
}

TEST(ConditionalArmsSim, OnInterruptRunsTheHandlerOfTheKeptArm) {
  const std::pair<const char*, const char*> parts[] = {
      {"16F877A", ""}, {"16F877A", "2048"}, {"18F452", ""}};
  std::vector<sim::TextProgram> programs;
  for (const auto& [device, org] : parts)
    for (bool both : {true, false})
      for (bool defined : {true, false}) programs.push_back(on_interrupt(device, org, both, defined));
  sim::expect_all_pass(programs);
}

// EDATA in arms: each build's EEPROM holds the bytes of the arms it keeps,
// after those before the first arm and before those after the last,
// whether the program has bytes outside the arms before them or not; only
// the build whose bytes pass the EEPROM's end is refused.
TEST(ConditionalArmsSim, EdataHoldsTheBytesOfTheKeptArms) {
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "16F628A", "18F452"}) {
    for (int board : {1, 2}) {
      const std::vector<std::string> lines = {
          "DIM E0 AS BYTE", "DIM E1 AS BYTE", "DIM E2 AS BYTE", "DIM E3 AS BYTE", "DIM E4 AS BYTE",
          "#DEFINE BRD " + std::to_string(board),
          "EDATA 7",
          "#IF BRD == 1",
          "EDATA 41, 42",
          "#ELSE",
          "EDATA 51, 52, 53",
          "#ENDIF",
          "EDATA 9",
          "E0 = EREAD 0 : E1 = EREAD 1 : E2 = EREAD 2 : E3 = EREAD 3 : E4 = EREAD 4"};
      std::vector<sim::Expect> expects = {{"E0", 1, 7}};
      if (board == 1) expects.insert(expects.end(), {{"E1", 1, 41}, {"E2", 1, 42}, {"E3", 1, 9}});
      else expects.insert(expects.end(), {{"E1", 1, 51}, {"E2", 1, 52}, {"E3", 1, 53}, {"E4", 1, 9}});
      programs.push_back(sim::device_program(std::string("edata_") + device + "_brd" +
                                                 std::to_string(board) + ".bas",
                                             device, lines, expects, 100000));
      // Nothing before the arm.
      const bool defined = board == 1;
      const std::vector<std::string> first = {
          "DIM E0 AS BYTE", "DIM E1 AS BYTE",
          defined ? "#DEFINE BOARD" : "",
          "#IFDEF BOARD", "EDATA 33", "#ENDIF", "EDATA 5",
          "E0 = EREAD 0 : E1 = EREAD 1"};
      std::vector<sim::Expect> first_expects = {{"E0", 1, defined ? 33u : 5u}};
      if (defined) first_expects.push_back({"E1", 1, 5});
      programs.push_back(sim::device_program(std::string("edata_first_") + device +
                                                 (defined ? "_def" : "_undef") + ".bas",
                                             device, first, first_expects, 100000));
    }
  }
  // The 16F628A's 128 bytes: the arm of 100 and the 40 after it stop the
  // build that keeps them at the last EDATA; the other fits.
  for (bool defined : {true, false}) {
    sim::TextProgram p = sim::device_program(
        std::string("edata_full_") + (defined ? "def" : "undef") + ".bas", "16F628A",
        {"DIM E0 AS BYTE", defined ? "#DEFINE BOARD" : "", "#IFDEF BOARD",
         "EDATA \"" + std::string(100, 'x') + "\"", "#ELSE", "EDATA 5", "#ENDIF",
         "EDATA \"" + std::string(40, 'y') + "\"", "E0 = EREAD 0"},
        {{"E0", 1, 5}}, 100000);
    if (defined)
      p.plan.expect_error = {"Error at Line [9]", "EDATA holds more bytes than the device's EEPROM"};
    p.plan.expect_fail = defined;
    programs.push_back(p);
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
