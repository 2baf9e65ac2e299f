// A label defined right after a one-line IF's THEN ("THEN LD: ..."): it
// starts the THEN part, and GOTO, GOSUB and THEN's own jump form reach it.
// Each pass of the program runs the IFs with their conditions false, then
// jumps to the next label; the counts say which statements ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

sim::TextProgram then_label_program(const std::string& device, int org) {
  const bool twelve = device == "12F509";
  std::vector<std::string> lines = {"XTAL 4"};
  // The program's code past the first page.
  if (org) lines.insert(lines.end(), {"GOTO Shifted", "@ ORG " + std::to_string(org), "Shifted:"});
  lines.insert(lines.end(), {
      "DIM B1 AS BYTE", "DIM R2 AS BYTE", "DIM R3 AS BYTE", "DIM R4 AS BYTE",
      "DIM R5 AS BYTE", "DIM R6 AS BYTE", "DIM NN AS BYTE", "DIM XV AS BYTE", "DIM YV AS BYTE",
      "B1 = 0 : R2 = 0 : R3 = 0 : R4 = 0 : R5 = 0 : R6 = 0 : NN = 0 : XV = 0 : YV = 0",
      "IF B1 = 1 THEN LD: R2 = R2 + 2 ELSE R2 = R2 + 3",
      "if b1 = 1 then lc: r3 = r3 + 1",
      "IF B1 = 1 THEN LE:",
      "IF B1 = 1 THEN LF:R4 = R4 + 1",
      "IF B1 = 0 THEN IF NN = 9 THEN LG: R5 = R5 + 1 ELSE R5 = R5 + 10",
  });
  // The 12-bit core has no DATA.
  if (!twelve) lines.push_back("IF B1 = 1 THEN T1: DATA 1, 2");
  lines.insert(lines.end(), {
      "NN = NN + 1",
      "IF NN = 1 THEN GOTO LD",
      "IF NN = 2 THEN GOTO lc",
      "IF NN = 3 THEN GOTO LF",
      "IF NN = 4 THEN LG",
      "IF NN = 5 THEN GOTO LE",
      "GOSUB LS",
      "GOTO Over",
      "IF B1 = 1 THEN LS: R6 = R6 + 1 : RETURN",
      "Over:",
  });
  if (!twelve) lines.push_back("READ XV : READ YV");
  // NN = 1 to 5 each jump to one label: the code after it runs on, once
  // with every condition false.
  std::vector<sim::Expect> expects = {{"R2", 1, 5}, {"R3", 1, 1}, {"R4", 1, 1},
                                      {"R5", 1, 51}, {"R6", 1, 1}, {"NN", 1, 6}};
  if (!twelve) expects.insert(expects.end(), {{"XV", 1, 1}, {"YV", 1, 2}});
  return sim::device_program("then_label_" + device + "_" + std::to_string(org) + ".bas", device,
                             lines, expects, 20000);
}

TEST(ThenLabelSim, ALabelAfterThenStartsTheThenPart) {
  sim::expect_all_pass({then_label_program("16F877A", 0), then_label_program("12F509", 0),
                        then_label_program("18F452", 0), then_label_program("16F877A", 2048),
                        then_label_program("12F509", 512)});
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
