// Reading a device description file (INC/P<device>.INF) into plain device
// facts and the hardware-register list. Independent of the compile state:
// the caller copies what it needs into its own tables.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "state/device.h"

namespace kestra {



enum class DeviceLoadStatus { Ok, Bad_Name, Not_Found, Damaged };

struct DeviceLoadResult {
  DeviceLoadStatus status = DeviceLoadStatus::Not_Found;
  std::string message;          // what went wrong, for Bad_Name and Damaged
  std::filesystem::path file;   // the file read (or looked for)
  DeviceDescription description;
};


// Reads the description of `device_name` from `inc_folder`. The folder and
// file names are matched without regard to letter case. Bad_Name: the name
// is not a device name (nothing is looked up); Not_Found: no such file;
// Damaged: the file is too short for its header, names an unknown core or
// has no register section.
DeviceLoadResult Load_Device_Description(const std::filesystem::path& inc_folder,
                                         std::string_view device_name);

// The same reading rules on a file's text already in memory. Returns false
// and sets `error` when the text is damaged.
bool Parse_Device_Description(std::string_view text, DeviceDescription& out, std::string& error);

// One line read as the file is read: upper case, trimmed, a word, one
// separator character skipped, a second word converted to a number (0 when
// it does not convert, -1 for 65535).
struct InfoLine {
  std::string key;
  int32_t value = 0;
};
InfoLine Read_Info_Line(std::string_view line);

// The marker line before the register list, compared with the whole line.
inline constexpr std::string_view Hardware_Registers_Marker = "** HARDWARE REGISTERS **";
// The marker line that ends the register list, before the other names the
// device definition gives the assembler, one a line.
inline constexpr std::string_view Assembler_Names_Marker = "** ASSEMBLER NAMES **";
// The marker line that ends the assembler names, before the settings of the
// default configuration: "ROLE $word DIRECTIVE OPTION [SYMBOL]" a line.
inline constexpr std::string_view Default_Config_Marker = "** DEFAULT CONFIGURATION **";

}  // namespace kestra
