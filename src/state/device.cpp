#include "state/device.h"

#include <algorithm>
#include <cctype>

namespace kestra {

bool DeviceDescription::Bank_In_Use(int k) const {
  if (k < 0 || k >= 16 || k >= Ram_Banks) return false;
  if (Device_Core != 18 && k >= 4) return false;
  if (Bank_End[k] < Bank_Start[k]) return false;
  return k == 0 || Bank_Start[k] != 0;
}

uint32_t DeviceDescription::Highest_Data_Address() const {
  const uint32_t bank_size = Device_Core == 12 ? 32 : Device_Core == 14 ? 128 : 256;
  // The core's whole data space; the register list also holds CONFIG fuse
  // values, which lie above it.
  const uint32_t space = Device_Core == 12 ? 0x7F : Device_Core == 14 ? 0x1FF : 0xFFF;
  uint32_t highest = 0;
  for (int k = 0; k < 16; ++k)
    if (Bank_In_Use(k)) highest = std::max(highest, uint32_t(Bank_End[k]));
  if (Device_Core == 18) highest = std::max(highest, uint32_t(Access_Ram_End));
  for (const auto& r : Hardware_Registers)
    if (r.address >= 0 && uint32_t(r.address) <= space)
      highest = std::max(highest, uint32_t(r.address));
  return std::min(highest / bank_size * bank_size + bank_size - 1, space);
}

bool DeviceState::Defines_Assembler_Name(std::string_view name) const {
  return std::binary_search(Assembler_Names.begin(), Assembler_Names.end(), name);
}

bool Is_Valid_Device_Name(std::string_view name) {
  if (name.empty() || name.size() > Max_Device_Name_Length) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Device_Description_File_Name(std::string_view device_name) {
  std::string upper;
  for (char c : device_name) upper += char(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "RF509AF" || upper == "RF509AG") return upper + ".INF";
  return "P" + upper + ".INF";
}

}  // namespace kestra
