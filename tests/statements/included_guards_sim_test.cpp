// Files the program's text includes that include each other, or
// themselves, behind their own guards (ifndef NAME / #define NAME / ...
// / endif): a file that holds a CLRWDT is written in place of its include
// line, and an include line behind a guard already defined is not
// followed, as the assembler reads it. The macros they define run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

void write(const sim::fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(IncludedGuardsSim, FilesIncludingEachOtherBehindGuardsAreReadAsTheAssemblerReadsThem) {
  sim::TempDir dir;
  const std::string a = (dir.path() / "cyc_a.inc").string();
  const std::string b = (dir.path() / "cyc_b.inc").string();
  const std::string self = (dir.path() / "cyc_self.inc").string();
  write(a, " ifndef CYC_A_INC\r\n #define CYC_A_INC\r\n #include \"" + b +
               "\"\r\nBUMPA macro\r\n clrwdt\r\n incf CNT_A, f\r\n endm\r\n endif\r\n");
  write(b, " ifndef CYC_B_INC\r\n #define CYC_B_INC\r\n #include \"" + a +
               "\"\r\nBUMPB macro\r\n incf CNT_B, f\r\n endm\r\n endif\r\n");
  write(self, "#ifndef CYC_SELF_INC\r\n#define CYC_SELF_INC\r\n include \"" + self +
                  "\"\r\nBUMPS macro\r\n clrwdt\r\n incf CNT_S, f\r\n endm\r\n#endif\r\n");
  std::vector<sim::TextProgram> programs;
  for (const char* device : {"16F877A", "12F509", "18F452"}) {
    // cyc_b first, then cyc_a again: behind its guard the second adds
    // nothing.
    const std::vector<std::string> lines = {
        "DIM CNT_A AS BYTE", "DIM CNT_B AS BYTE", "DIM CNT_S AS BYTE",
        "CNT_A = 0 : CNT_B = 0 : CNT_S = 0",
        "@ include \"" + b + "\"", "@ include \"" + self + "\"", "@ include \"" + a + "\"",
        "@ BUMPA", "@ BUMPB", "@ BUMPA", "@ BUMPS"};
    programs.push_back(sim::device_program(std::string("guards_") + device + ".bas", device, lines,
                                           {{"CNT_A", 1, 2}, {"CNT_B", 1, 1}, {"CNT_S", 1, 1}}, 20000));
  }
  sim::expect_all_pass(programs);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
