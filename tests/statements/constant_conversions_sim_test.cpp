// Constants converted on their way into RAM, run in gpsim: a negative
// floating constant cut toward zero into an integer, a floating array
// index cut like any other floating constant, the FLOAT of a product of
// unsigned operands through a 32-bit temporary, and a DWORD FOR whose
// limit is an expression of constants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// Lines joined with the compiler's line ends.
std::string lines(const std::vector<std::string>& text) {
  std::string out;
  for (const std::string& l : text) out += l + "\r\n";
  return out;
}

// What every core runs: signed floating constants into BYTE and WORD, by
// literal and by SYMBOL, and a floating index written and read.
const std::vector<std::string> kEveryCore = {
    "DIM WA AS WORD", "DIM WK AS WORD", "DIM BG AS BYTE", "DIM BA[4] AS BYTE",
    "DIM AFTER AS BYTE", "DIM BX AS BYTE", "SYMBOL KN = -1.5",
    "AFTER = 0", "BA[2] = 0", "WA = -1.5", "BG = -2.5", "WK = KN",
    "BA[2.5] = 7", "BX = BA[2.7] + 1"};

std::vector<sim::Expect> every_core_expects() {
  return {{"WA", 2, 65535}, {"BG", 1, 254}, {"WK", 2, 65535},
          {"BA#2", 1, 7},   {"AFTER", 1, 0}, {"BX", 1, 8}};
}

sim::TextProgram program(const std::string& device, const std::vector<std::string>& body,
                         std::vector<sim::Expect> expects) {
  sim::TextProgram p;
  p.name = "conv_" + device + ".bas";
  p.plan.device = device;
  p.plan.cycles = 200000;
  p.plan.expects = std::move(expects);
  p.source = lines({"DEVICE " + device}) + lines(body) + lines({"test_done:", "STOP"});
  return p;
}

TEST(ConstantConversionsSim, SignWidthAndIndexKeptOnEveryCore) {
  // 14- and 16-bit: a DWORD and FLOAT too.
  std::vector<std::string> wide = kEveryCore;
  for (const char* l :
       {"DIM D1 AS DWORD", "DIM FV AS FLOAT", "DIM BM AS BYTE", "DIM WM AS WORD",
        "DIM WN AS WORD", "DIM DP AS DWORD", "DIM DQ AS DWORD", "DIM DL AS DWORD",
        "DIM DM AS DWORD", "DIM NA AS BYTE", "DIM NB AS BYTE", "D1 = -2.5",
        // 2 * 60000 * 20000 = 2.4e9, past the signed 32 bits; halved it
        // fits a DWORD either way.
        "BM = 2", "WM = 60000", "WN = 20000", "FV = BM * WM * WN", "DP = FV / 2",
        "FV = WM * WN * BM", "DQ = FV / 2",
        // A limit folded from constants keeps the loop variable's width.
        "NA = 0", "FOR DL = 69999 TO 70000 + 0", "NA = NA + 1", "NEXT",
        "NB = 0", "FOR DM = 3000000000 TO 3000000000 + 2", "NB = NB + 1",
        "IF NB > 10 THEN GOTO test_done", "NEXT"})
    wide.push_back(l);
  std::vector<sim::Expect> wide_expects = every_core_expects();
  for (const sim::Expect& e :
       std::vector<sim::Expect>{{"D1", 4, 0xFFFFFFFEu}, {"DP", 4, 1200000000}, {"DQ", 4, 1200000000},
                                {"DL", 4, 70001}, {"NA", 1, 2}, {"NB", 1, 3}})
    wide_expects.push_back(e);
  const std::vector<sim::TextProgram> programs = {
      program("16F877A", wide, wide_expects), program("18F452", wide, wide_expects),
      program("16F505", kEveryCore, every_core_expects()),
      program("12F509", kEveryCore, every_core_expects())};
  const std::vector<sim::Outcome> outcomes = sim::run_texts(programs);
  ASSERT_EQ(outcomes.size(), programs.size());
  for (size_t i = 0; i < programs.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << programs[i].plan.device << "\n" << outcomes[i].report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
