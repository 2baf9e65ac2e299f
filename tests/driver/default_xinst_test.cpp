// The default configuration turns the extended instruction set off on every
// 16-bit part that has the setting: with it on, the access bank's low
// addresses, where the program keeps its variables, become offsets from
// FSR2. The bit is found by assembling XINST = ON and XINST = OFF with
// gputils' own header; the program's HEX must hold the OFF value there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "statements/compiled_program.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using Bytes = std::map<uint32_t, uint8_t>;

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> sixteen_bit_devices() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(KESTRA_INC_DIR, ec)) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".INF" && stem.rfind("P18", 0) == 0) out.push_back(stem.substr(1));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The configuration bytes of a file that sets XINST alone.
Bytes xinst_config(const std::string& device, const std::string& option) {
  const fs::path dir = testing_support::Make_Temp_Dir("xinst");
  const fs::path src = dir / "X.ASM";
  testing_support::Write_File(src, "\tLIST P=" + device + "\n\t#include <p" + lower(device) +
                                       ".inc>\n\tCONFIG XINST = " + option + "\n\tEND\n");
  const sim::AsmResult r = sim::assemble(src, "");
  EXPECT_TRUE(r.ok) << device << ": " << r.errors;
  Bytes b = r.hex.empty() ? Bytes{} : testing_support::Hex_Bytes(r.hex);
  fs::remove_all(dir);
  return b;
}

class XinstOff : public ::testing::TestWithParam<std::string> {};

TEST_P(XinstOff, DefaultConfigurationTurnsItOff) {
  const std::string device = GetParam();
  const std::string header = testing_support::Read_File(fs::path(KESTRA_GPUTILS_DIR) / "header" /
                                                        ("p" + lower(device) + ".inc"));
  if (header.find("XINST = OFF") == std::string::npos) GTEST_SKIP() << device << " has no XINST";

  const Bytes on = xinst_config(device, "ON"), off = xinst_config(device, "OFF");
  uint32_t at = 0, mask = 0;
  for (const auto& [a, v] : off)
    if (const auto it = on.find(a); it != on.end() && it->second != v) {
      at = a;
      mask = it->second ^ v;
    }
  ASSERT_NE(mask, 0u) << device << ": no byte differs between XINST ON and OFF";

  const compiled_program::Compiled c = compiled_program::Compile({"DEVICE " + device, "END"});
  ASSERT_TRUE(c.compiled()) << device;
  const Bytes program = testing_support::Hex_Bytes(c.dir / "PROG.HEX");
  const auto it = program.find(at);
  ASSERT_NE(it, program.end()) << device << ": the HEX leaves the XINST byte erased (XINST on)";
  EXPECT_EQ(it->second & mask, off.at(at) & mask) << device << ": XINST on at " << std::hex << at;
}

INSTANTIATE_TEST_SUITE_P(Devices, XinstOff, ::testing::ValuesIn(sixteen_bit_devices()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
