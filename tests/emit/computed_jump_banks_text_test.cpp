// A write to PCL whose operand lies past bank 0 is a jump: on every
// described part with a RAM bank past bank 0, the generated code selects
// bank 0 again between loading the operand and writing PCL, whichever
// name or address the program gives PCL (its mirror in bank 1 too).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/device_description.h"
#include "support/memory_compile.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// For each line that writes PCL, the bank the code before it selected last
// ("ram_bank = " line), or "none".
Lines banks_at_pcl_writes(const Lines& program, const std::string& pcl) {
  Lines out;
  std::string bank = "none";
  for (const std::string& l : program) {
    if (l.rfind("ram_bank = ", 0) == 0) bank = l.substr(11);
    else if (l == "\tMovwf " + pcl) out.push_back(bank);
  }
  return out;
}

TEST(ComputedJumpBanks, EveryPartSelectsBankZeroBeforeWritingPcl) {
  int parts = 0;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR)) {
    if (e.path().extension() != ".INF") continue;
    std::string device = e.path().stem().string();
    if (device.rfind("RF", 0) != 0) device = device.substr(1);
    const auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, device);
    if (loaded.status != kestra::DeviceLoadStatus::Ok) continue;
    const kestra::DeviceDescription& d = loaded.description;
    if (!kestra::Bank_In_Use(d, 1)) continue;
    ++parts;
    // PCL by name, as an alias at its address and, where every bank shows
    // it, at its offset in bank 1.
    const kestra::CoreTarget& core = kestra::Core_Target_Of(d.Device_Core);
    Lines names = {"PCL", "PCX"};
    Lines program = {"DEVICE " + device, "DIM JV AS BYTE AT " + std::to_string(d.Bank_Start[1]),
                     "DIM PCX AS BYTE AT PCL", "JV = 5", "PCL = JV", "PCX = JV"};
    for (const auto& r : d.Hardware_Registers)
      if (r.name == "PCL" && !core.access_bank) {
        names.push_back("PCM");
        program.push_back("DIM PCM AS BYTE AT " + std::to_string(r.address + core.bank_size));
        program.push_back("PCM = JV");
      }
    program.insert(program.end(), {"L1:", "END"});
    const auto c = testing_support::Compile_In_Memory(program);
    for (const std::string& pcl : names)
      EXPECT_EQ(banks_at_pcl_writes(c.program, pcl), Lines{"0"})
          << device << " " << pcl << "\n" << (c.report.empty() ? "" : c.report.front());
  }
  EXPECT_GT(parts, 300) << parts;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
