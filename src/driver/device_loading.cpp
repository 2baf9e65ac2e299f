#include <cctype>
#include <filesystem>

#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

// Core from the device name, known devices from gputils' own headers.
bool Load_Device_Info(CompileContext& ctx) {
  auto& dev = ctx.dev;
  std::string lower;
  for (char c : dev.Device_Name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  std::error_code ec;
  if (!std::filesystem::exists("/usr/share/gputils/header/p" + lower + ".inc", ec)) {
    ctx.drv.Device_Declared = false;
    return false;
  }
  if (lower.rfind("18", 0) == 0) dev.Device_Core = 18;
  else if (lower.rfind("12c5", 0) == 0 || lower.rfind("12f5", 0) == 0 || lower.rfind("10f", 0) == 0)
    dev.Device_Core = 12;
  else dev.Device_Core = 14;
  dev.Code_Page_Count = dev.Device_Core == 18 ? 2 : 1;
  return true;
}

void Load_Hardware_Registers(CompileContext&) {}

}  // namespace kestra
