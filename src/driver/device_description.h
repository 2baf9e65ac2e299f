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

namespace kestra {

struct HardwareRegister {
  std::string name;      // upper case, as the register section spells it
  int32_t address = 0;   // or the value of a CONFIG fuse name
};

// Every fact the file gives. Facts a core's layout does not hold stay 0
// (the 16-bit layout has no Has_Internal_Osc; it always means two code
// pages and two banks for the bank-select code).
struct DeviceDescription {
  int32_t Device_Core = 0;
  int32_t Ram_Capacity = 0;
  int32_t Program_Memory_Size = 0;  // words; bytes on the 16-bit core
  int32_t Code_Page_Count = 0;
  int32_t Actual_Banks = 0;
  int32_t Device_Port_Count = 0;
  int32_t Onboard_Adc = 0;
  int32_t Adc_Resolution = 0;
  int32_t Eeprom_Size = 0;
  int32_t Eeprom_Address = 0;
  std::array<int32_t, 16> Bank_Start{};  // BANKk_START
  std::array<int32_t, 16> Bank_End{};    // BANKk_END
  int32_t Access_Ram_Start = 0;
  int32_t Access_Ram_End = 0;
  int32_t Ram_Banks = 0;
  int32_t Last_Bank_End = 0;
  int32_t Lfsr_Needed = 0;
  int32_t Onboard_Uart = 0;
  int32_t Onboard_Usb = 0;
  int32_t Flash_Capable = 0;
  int32_t Mssp_Type = 0;
  int32_t Has_Internal_Osc = 0;
  std::vector<HardwareRegister> Hardware_Registers;

  // A bank pair that holds RAM: one of the first Ram_Banks pairs, with a
  // sane range. Unused pairs are 0/0 (a start of 0 marks an absent bank,
  // except bank 0 of the 16-bit core); RAM arrangement must skip them
  // instead of doing arithmetic such as BANKk_START - 2 on them.
  bool Bank_In_Use(int k) const;
};

enum class DeviceLoadStatus { Ok, Bad_Name, Not_Found, Damaged };

struct DeviceLoadResult {
  DeviceLoadStatus status = DeviceLoadStatus::Not_Found;
  std::string message;          // what went wrong, for Bad_Name and Damaged
  std::filesystem::path file;   // the file read (or looked for)
  DeviceDescription description;
};

// Longest device name accepted (the name field holds 20 characters with its
// terminator).
constexpr size_t Max_Device_Name_Length = 19;

// Letters and digits only, 1 to 19 characters.
bool Is_Valid_Device_Name(std::string_view name);

// "P" + name + ".INF" in upper case; RF509AF and RF509AG have no "P".
std::string Device_Description_File_Name(std::string_view device_name);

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

}  // namespace kestra
