// The routines behind HPWM, CREAD and CWRITE on parts whose registers lie
// outside the banks the routines once assumed: each write of the routines
// the program calls must reach the register it names (the bank bits
// followed through the assembled listing).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "state/compile_state.h"
#include "state/context.h"
#include "statements/compiled_program.h"
#include "statements/startup_writes.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Compile;
using compiled_program::Lines;

struct Case {
  const char* device;
  Lines program;
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.device; }

class RoutineBanks : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineBanks, EachWriteReachesItsRegister) {
  const Case& k = GetParam();
  Lines program = {std::string("DEVICE ") + k.device};
  program.insert(program.end(), k.program.begin(), k.program.end());
  program.push_back("END");
  const auto c = Compile(program);
  ASSERT_TRUE(c.ctx->drv.Assembler_Result && c.ctx->drv.Error_Count == 0)
      << compiled_program::Text(c.report());
  EXPECT_EQ(compiled_program::Misplaced_Routine_Writes(c), std::vector<std::string>{}) << k.device;
}

const Lines kFlash = {"DIM PM_W AS WORD", "GOTO PM_SKIP", "PM_TBL:", "CDATA 1, 2", "PM_SKIP:",
                      "PM_W = CREAD PM_TBL", "CWRITE PM_TBL, [PM_W]", "RSOUT CSTR PM_TBL"};

INSTANTIATE_TEST_SUITE_P(
    Parts, RoutineBanks,
    ::testing::Values(
        // CCP2CON and CCPR2L below the access bank's SFRs.
        Case{"18F25K80", {"HPWM 2, 64, 1000", "HPWM 1, 128, 1000"}},
        // T2CON and PR2 in bank 2.
        Case{"12F752", {"HPWM 1, 128, 1000"}},
        // The program-memory registers in bank 1, and in banks 2 and 3.
        Case{"16F688", kFlash}, Case{"16F877A", kFlash},
        // The software bus's direction register in bank 0.
        Case{"10F320", {"DIM SI_B AS BYTE", "BUSOUT $A0, [SI_B]", "SI_B = BUSIN $A0, 0"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.device); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
