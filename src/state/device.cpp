#include "state/device.h"

#include <cctype>

namespace kestra {

bool DeviceDescription::Bank_In_Use(int k) const {
  if (k < 0 || k >= 16 || k >= Ram_Banks) return false;
  if (Device_Core != 18 && k >= 4) return false;
  if (Bank_End[k] < Bank_Start[k]) return false;
  return k == 0 || Bank_Start[k] != 0;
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
