// Variables AT windows onto RAM, run in gpsim: a window that the device's
// linker script names by no RAM line keeps the compiler's variables and the
// program's off the byte it shows; a WORD or array at a bank's top that
// runs into the bank's window onto common RAM holds its values; bank 3's
// window and registers on parts without RAM there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

// The program lines joined, its "sim:" lines read as its plan.
sim::TextProgram program(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return {text, "windows.bas", sim::parse_plan(text)};
}

TEST(DataMemoryWindows, ValuesKeptAroundAndInWindows) {
  const std::vector<sim::TextProgram> programs = {
      // Banks 2 and 3 of the 16F73 show banks 0 and 1: MARK is $20, which
      // neither FIRST nor the multiply's work registers may take.
      program({"' sim: device 16F73", "' sim: expect MARK = 9", "' sim: expect FIRST = 7",
               "' sim: expect16 QC = 2100", "' sim: expect BANK3 = 5", "DEVICE 16F73",
               "DIM MARK AS BYTE AT $120", "DIM BANK3 AS BYTE AT $1A0", "DIM FIRST AS BYTE",
               "DIM QA AS WORD", "DIM QB AS WORD", "DIM QC AS WORD", "FIRST = 7", "MARK = 9",
               "BANK3 = 5", "QA = 300", "QB = 7", "QC = QA * QB", "test_done:", "STOP"}),
      // The 16F877A: a WORD at the top of banks 1 and 2 and a 4-byte array
      // at bank 1's top, with their last bytes in common RAM.
      program({"' sim: device 16F877A", "' sim: expect16 RA = 1235", "' sim: expect16 RB = 4322",
               "' sim: expect RS = 25", "' sim: expect COMMON0 = 25", "' sim: expect COMMON1 = 35",
               "DEVICE 16F877A", "DIM WA AS WORD AT $EF", "DIM WB AS WORD AT $16F",
               "DIM QS[4] AS BYTE AT $EE", "DIM COMMON0 AS BYTE AT $70",
               "DIM COMMON1 AS BYTE AT $71", "DIM RA AS WORD", "DIM RB AS WORD", "DIM RS AS BYTE",
               "DIM IX AS BYTE", "WA = 1234", "RA = WA + 1", "WB = 4321", "RB = WB + 1",
               "FOR IX = 0 TO 3", "QS[IX] = IX * 10 + 5", "NEXT", "IX = 2", "RS = QS[IX]",
               "test_done:", "STOP"}),
      // The 16F505: a WORD whose low byte is a bank's window onto the shared
      // bytes $08-$0F.
      program({"' sim: device 16F505", "' sim: expect16 RA = 1235", "' sim: expect16 RB = 4322",
               "DEVICE 16F505", "DIM WA AS WORD AT $2F", "DIM WB AS WORD AT $4F",
               "DIM RA AS WORD", "DIM RB AS WORD", "WA = 1234", "RA = WA + 1", "WB = 4321",
               "RB = WB + 1", "test_done:", "STOP"}),
      // Bank 3 of the 16F628A holds no RAM of its own: its window onto
      // common RAM and TRISB's place there.
      program({"' sim: device 16F628A", "' sim: expect COMMON = 77", "' sim: expect SEEN = 15",
               "DEVICE 16F628A", "DIM SHOWN AS BYTE AT $1F0", "DIM DIRB AS BYTE AT $186",
               "DIM COMMON AS BYTE AT $70", "DIM SEEN AS BYTE", "SHOWN = 77", "DIRB = $0F",
               "SEEN = TRISB", "test_done:", "STOP"}),
  };
  const std::vector<sim::Outcome> outcomes = sim::run_texts(programs);
  ASSERT_EQ(outcomes.size(), programs.size());
  for (const sim::Outcome& o : outcomes) {
    EXPECT_TRUE(o.passed) << o.build.device << "\n" << o.report;
    if (o.passed) std::filesystem::remove_all(o.work_dir);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
