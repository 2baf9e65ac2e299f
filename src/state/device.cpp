/*
 * Answers name and pin questions about the target device from its loaded description, and checks
 * and builds the names that lead to a description file.
 */
#include "state/device.h"

#include <algorithm>
#include <cctype>

namespace kestra {

// Port names match in any case. With a mask of 0x1F, bit 4 gives 1 and bit 5 gives 0.
bool DeviceState::Has_Pin(std::string_view port, uint32_t bit) const {
  if (bit > 7) return false;
  for (const auto& [name, pins] : Port_Pins)
    if (name.size() == port.size() &&
        std::equal(name.begin(), name.end(), port.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return (pins >> bit & 1) != 0;
  return true;
}

// Only `name` is folded, so aliases must be stored in upper case; a name without an alias comes
// back upper-cased.
std::string DeviceDescription::Config_Setting_Name(std::string_view name) const {
  std::string upper;
  for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [alias, setting] : Config_Aliases)
    if (alias == upper) return setting;
  return upper;
}

// The binary search relies on Assembler_Names being sorted, and it is case-sensitive.
bool DeviceState::Defines_Assembler_Name(std::string_view name) const {
  return std::binary_search(Assembler_Names.begin(), Assembler_Names.end(), name);
}

// Refusing everything but letters and digits keeps dots and path separators out of the file name
// built from it.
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
