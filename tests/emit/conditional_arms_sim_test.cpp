// The bank, the page and the code after conditional-assembly arms, run in
// gpsim with the symbol defined and not: an #ELSE arm starts from what held
// at its #IF, and after #ENDIF (or "@ endif") the compiler assumes only what
// every arm leaves, an arm without #ELSE included, in "@" lines and ASM
// blocks too; a jump to a label the arms define still follows a skip. On
// the 12-bit core the bank is FSR's bank bits. Where a write lands in the
// bank another arm left, its variable keeps 0. ON INTERRUPT, ON_INTERRUPT,
// ON_LOW_INTERRUPT and EDATA in arms act as the kept arm says.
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

// ON_INTERRUPT (the library's vector) in arms, with a real Timer 0
// interrupt: each build runs the handler of the last such statement it
// keeps. Handlers outside the arms that #IF and #ELSE name; or a handler
// in each arm (past the first page) and a build that keeps none, which
// takes no interrupt, the assembly ending at the program's own END.
sim::TextProgram vector_in_arms(bool else_arm, int board) {
  std::vector<std::string> lines = {"DIM HA AS BYTE", "DIM HB AS BYTE", "DIM NV AS BYTE",
                                    "#DEFINE BRD " + std::to_string(board)};
  const std::vector<std::string> handler_a = {"HA_ISR:", "INTCON.2 = 0", "HA = 1", "CONTEXT RESTORE"};
  const std::vector<std::string> handler_b = {"HB_ISR:", "INTCON.2 = 0", "HB = 1", "CONTEXT RESTORE"};
  const auto add = [&](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  if (else_arm) {
    add({"#IF BRD == 1", "ON_INTERRUPT GOTO HA_ISR", "#ELSE", "ON_INTERRUPT GOTO HB_ISR", "#ENDIF",
         "HA = 0 : HB = 0 : NV = 0", "GOTO MAIN"});
    add(handler_a);
    add(handler_b);
  } else {
    add({"#IF BRD == 1", "ON_INTERRUPT GOTO HA_ISR", "#ENDIF", "#IF BRD == 2",
         "ON_INTERRUPT GOTO HB_ISR", "#ENDIF", "HA = 0 : HB = 0 : NV = 0", "GOTO MAIN",
         "@ ORG 2048", "#IF BRD == 1"});
    add(handler_a);
    add({"#ELSE", "#IF BRD == 2"});
    add(handler_b);
    add({"#ENDIF", "#ENDIF"});
  }
  add({"MAIN:", "#IF BRD != 3", "OPTION_REG = %10001000", "INTCON = %10100000", "DELAYMS 1",
       "INTCON = 0", "#ENDIF", "NV = NV + 1", "NV = NV + 2"});
  // The assembly ends at the program's own END.
  if (!else_arm) add({"STOP", "@ END"});
  return sim::device_program("vector_" + std::string(else_arm ? "else" : "own") + "_brd" +
                                 std::to_string(board) + ".bas",
                             "16F877A", lines,
                             {{"HA", 1, board == 1}, {"HB", 1, board == 2}, {"NV", 1, 3}}, 100000);
}

// 18F452: both priorities, Timer 0 high and Timer 2 low, each handler in
// its statements' arm or outside the arms; the third build keeps none.
sim::TextProgram priority_vectors_in_arms(int board) {
  const auto high = [](const std::string& name) {
    return std::vector<std::string>{"H" + name + "_ISR:", "INTCON.2 = 0", "H" + name + " = 1",
                                    "RETFIE FAST"};
  };
  const auto low = [](const std::string& name) {
    return std::vector<std::string>{"L" + name + "_ISR:", "MOVFF WREG, SVW", "MOVFF STATUS, SVS",
                                    "MOVFF BSR, SVB", "PIR1.1 = 0", "L" + name + " = 1",
                                    "MOVFF SVB, BSR", "MOVFF SVW, WREG", "MOVFF SVS, STATUS", "RETFIE"};
  };
  std::vector<std::string> lines = {
      "DIM HA AS BYTE", "DIM HB AS BYTE", "DIM LA AS BYTE", "DIM LB AS BYTE", "DIM NV AS BYTE",
      "DIM SVW AS BYTE", "DIM SVS AS BYTE", "DIM SVB AS BYTE",
      "#DEFINE BRD " + std::to_string(board),
      "#IF BRD == 1", "ON_INTERRUPT GOTO HA_ISR", "ON_LOW_INTERRUPT GOTO LA_ISR", "#ENDIF",
      "#IF BRD == 2", "ON_LOW_INTERRUPT GOTO LB_ISR", "ON_INTERRUPT GOTO HB_ISR", "#ENDIF",
      "HA = 0 : HB = 0 : LA = 0 : LB = 0 : NV = 0", "GOTO MAIN"};
  const auto add = [&](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  add(high("A"));
  add(low("A"));
  add({"#IF BRD == 2"});
  add(high("B"));
  add(low("B"));
  add({"#ENDIF", "MAIN:", "#IF BRD != 3", "T0CON = %11001000", "PR2 = 199 : T2CON = %00000100",
       "IPR1.1 = 0 : PIE1.1 = 1", "RCON.7 = 1", "INTCON = %11100000", "DELAYMS 2", "INTCON = 0",
       "#ENDIF", "NV = NV + 1", "NV = NV + 2"});
  return sim::device_program("vectors18_brd" + std::to_string(board) + ".bas", "18F452", lines,
                             {{"HA", 1, board == 1},
                              {"LA", 1, board == 1},
                              {"HB", 1, board == 2},
                              {"LB", 1, board == 2},
                              {"NV", 1, 3}},
                             100000);
}

TEST(ConditionalArmsSim, InterruptVectorRunsTheHandlerOfTheKeptArm) {
  std::vector<sim::TextProgram> programs;
  for (int board : {1, 2}) programs.push_back(vector_in_arms(true, board));
  for (int board : {1, 2, 3}) {
    programs.push_back(vector_in_arms(false, board));
    programs.push_back(priority_vectors_in_arms(board));
  }
  sim::expect_all_pass(programs);
}

// EDATA in arms: each build's EEPROM holds the bytes of the arms it keeps,
// after those before the first arm and before those after the last,
// whether the program has bytes outside the arms before them or not; only
// the build whose bytes pass the EEPROM's end is refused. The bytes after
// the arms lie past half the EEPROM (the list before the arms fills it, or
// an arm itself), which no origin of gpasm's reaches on the 14-bit core.
TEST(ConditionalArmsSim, EdataHoldsTheBytesOfTheKeptArms) {
  std::vector<sim::TextProgram> programs;
  const std::pair<const char*, unsigned> parts[] = {{"16F877A", 129}, {"16F628A", 65}, {"18F452", 200}};
  for (const auto& [device, filled] : parts) {
    const std::string fill = "\"" + std::string(filled - 1, 'x') + "\"";
    const std::string at = std::to_string(filled);
    const auto eread = [&](int from) {
      std::string line;
      for (int i = 0; i < 5; ++i)
        line += (i ? " : E" : "E") + std::to_string(i) + " = EREAD " + std::to_string(from + i);
      return line;
    };
    for (int board : {1, 2}) {
      const std::vector<std::string> lines = {
          "DIM E0 AS BYTE", "DIM E1 AS BYTE", "DIM E2 AS BYTE", "DIM E3 AS BYTE", "DIM E4 AS BYTE",
          "DIM EX AS BYTE",
          "#DEFINE BRD " + std::to_string(board),
          "EDATA 7, " + fill,
          "#IF BRD == 1",
          "EDATA 41, 42",
          "#ELSE",
          "EDATA 51, 52, 53",
          "#ENDIF",
          "EDATA 9",
          "EX = EREAD 0",
          eread(int(filled) - 1)};
      std::vector<sim::Expect> expects = {{"EX", 1, 7}, {"E0", 1, 'x'}};
      if (board == 1) expects.insert(expects.end(), {{"E1", 1, 41}, {"E2", 1, 42}, {"E3", 1, 9}});
      else expects.insert(expects.end(), {{"E1", 1, 51}, {"E2", 1, 52}, {"E3", 1, 53}, {"E4", 1, 9}});
      programs.push_back(sim::device_program(std::string("edata_") + device + "_brd" +
                                                 std::to_string(board) + ".bas",
                                             device, lines, expects, 100000));
      // Nothing before the arm, which fills half the EEPROM; the assembly
      // ends at the program's own END.
      const bool defined = board == 1;
      const std::vector<std::string> first = {
          "DIM E0 AS BYTE", "DIM E1 AS BYTE", "DIM EX AS BYTE",
          defined ? "#DEFINE BOARD" : "",
          "#IFDEF BOARD", "EDATA " + fill + ", 33", "#ENDIF", "EDATA 5",
          "EX = EREAD 0",
          "E0 = EREAD " + std::to_string(defined ? filled - 1 : 0) + " : E1 = EREAD " + at,
          "STOP", "@ END"};
      std::vector<sim::Expect> first_expects = {{"EX", 1, defined ? unsigned('x') : 5u}};
      if (defined) first_expects.insert(first_expects.end(), {{"E0", 1, 33}, {"E1", 1, 5}});
      else first_expects.push_back({"E0", 1, 5});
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
