// Reading device description files: the line rules, the header layouts of
// both kinds of core, damaged files and device names that are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "driver/device_description.h"
#include "target/ram_layout.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using kestra::DeviceLoadStatus;

// A 14-bit header: line n (1-based) holds the value n * 10, except the
// values given.
std::string header14(int lines) {
  std::string t;
  for (int n = 1; n <= lines; ++n) t += "KEY" + std::to_string(n) + " = " + std::to_string(n * 10) + "\n";
  return t;
}

// A complete 14-bit header (25 lines) whose first line names the core.
std::string core14_header() {
  std::string t = header14(25);
  return "CORE = 14\n" + t.substr(t.find('\n') + 1);
}

TEST(DeviceDescriptionLine, WordSeparatorWord) {
  struct Case {
    const char* line;
    const char* key;
    int32_t value;
  } cases[] = {
      {"PORTB = $06", "PORTB", 6},
      {"  portb=$0f  ", "PORTB", 15},
      {"RAM_CAPACITY\t=\t368", "RAM_CAPACITY", 368},
      {"X : 12", "X", 12},              // any one character separates
      {"BIG = 65535", "BIG", -1},       // the reader's -1
      {"HEXBIG = $FFFF", "HEXBIG", -1},
      {"NEG = -3", "NEG", -3},
      {"JUNK = 12AB", "JUNK", 0},       // not a number: 0
      {"EMPTY =", "EMPTY", 0},
      {"ADDR = 15728640", "ADDR", 15728640},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    kestra::InfoLine l = kestra::Read_Info_Line(c.line);
    EXPECT_EQ(l.key, c.key) << c.line;
    EXPECT_EQ(l.value, c.value) << c.line;
  }
}

TEST(DeviceDescriptionParse, FourteenBitLayoutByLinePosition) {
  std::string text = header14(25) + "** HARDWARE REGISTERS **\nSTATUS = $03\n\nPORTB = $06\r\n";
  kestra::DeviceDescription d;
  std::string error;
  // Line 1 is the core: make it 14.
  text.replace(0, text.find('\n'), "CORE = 14");
  ASSERT_TRUE(kestra::Parse_Device_Description(text, d, error)) << error;
  EXPECT_EQ(d.Device_Core, 14);
  EXPECT_EQ(d.Ram_Capacity, 20);
  EXPECT_EQ(d.Program_Memory_Size, 30);
  EXPECT_EQ(d.Code_Page_Count, 40);
  EXPECT_EQ(d.Actual_Banks, 50);
  EXPECT_EQ(d.Device_Port_Count, 60);
  EXPECT_EQ(d.Eeprom_Size, 90);
  EXPECT_EQ(d.Bank_Start[0], 100);
  EXPECT_EQ(d.Bank_End[3], 170);
  EXPECT_EQ(d.Ram_Banks, 180);
  EXPECT_EQ(d.Mssp_Type, 220);
  EXPECT_EQ(d.Eeprom_Address, 230);
  EXPECT_EQ(d.Has_Internal_Osc, 240);
  // The blank register line is passed over; the CR of a DOS line is not
  // part of the value.
  ASSERT_EQ(d.Hardware_Registers.size(), 2u);
  EXPECT_EQ(d.Hardware_Registers[1].name, "PORTB");
  EXPECT_EQ(d.Hardware_Registers[1].address, 6);
  EXPECT_TRUE(d.Assembler_Names.empty());
}

// The names after the register list are names only, kept sorted for the
// lookup; the register list ends at their marker.
TEST(DeviceDescriptionParse, AssemblerNamesFollowTheRegisters) {
  const std::string text = core14_header() +
                           "** HARDWARE REGISTERS **\nSTATUS = $03\n"
                           "** ASSEMBLER NAMES **\nZ\r\nrb5\n\nC\n";
  kestra::DeviceState d;
  std::string error;
  ASSERT_TRUE(kestra::Parse_Device_Description(text, d, error)) << error;
  ASSERT_EQ(d.Hardware_Registers.size(), 1u);
  EXPECT_EQ(d.Assembler_Names, (std::vector<std::string>{"C", "RB5", "Z"}));
  EXPECT_TRUE(d.Defines_Assembler_Name("RB5"));
  EXPECT_FALSE(d.Defines_Assembler_Name("STATUS"));
}

// The default configuration follows the assembler names: role, word,
// setting, option and header name, in their own letter case. Lines that
// could put something else into the library file are skipped.
TEST(DeviceDescriptionParse, DefaultConfigurationFollowsTheAssemblerNames) {
  const std::string text = core14_header() +
                           "** HARDWARE REGISTERS **\nSTATUS = $03\n"
                           "** ASSEMBLER NAMES **\nZ\n"
                           "** DEFAULT CONFIGURATION **\n"
                           "CRYSTAL $2007 FOSC XT _FOSC_XT\r\n"
                           "WATCHDOG_OFF $300003 WDT OFF\n"
                           "SOMETHING_ELSE $2007 FOSC HS _FOSC_HS\n"
                           "LVP_OFF 2007 LVP OFF _LVP_OFF\n"
                           "CODE_PROTECT_OFF $2007 CP OFF _CP_OFF&_X\n"
                           "POWER_UP_TIMER $2007 PWRTE\n"
                           "\n";
  kestra::DeviceState d;
  std::string error;
  ASSERT_TRUE(kestra::Parse_Device_Description(text, d, error)) << error;
  EXPECT_EQ(d.Assembler_Names, (std::vector<std::string>{"Z"}));
  ASSERT_EQ(d.Default_Config.size(), 2u);
  const kestra::ConfigFuse& xt = d.Default_Config[0];
  EXPECT_EQ(xt.role, kestra::ConfigRole::Crystal);
  EXPECT_EQ(xt.word, 0x2007u);
  EXPECT_EQ(xt.directive + " " + xt.option + " " + xt.symbol, "FOSC XT _FOSC_XT");
  const kestra::ConfigFuse& wdt = d.Default_Config[1];
  EXPECT_EQ(wdt.role, kestra::ConfigRole::Watchdog_Off);
  EXPECT_EQ(wdt.word, 0x300003u);
  EXPECT_EQ(wdt.symbol, "");
}

TEST(DeviceDescriptionParse, SixteenBitLayoutFollowsTheBankCount) {
  std::string text =
      "CORE = 18\nRAM = 512\nPROG = 16384\nPORTS = 3\nADC = 1\nRES = 10\nEE = 256\nBANKS = 2\n"
      "B0S = 0\nB0E = 255\nB1S = 256\nB1E = 511\n"
      "AS = 0\nAE = 95\nLFSR = 7\nUART = 1\nUSB = 1\nFLASH = 1\nMSSP = 2\nEEADDR = $F00000\n"
      "SPARE = 0\nSPARE = 0\n"
      "IGNORED = 99\n"
      "** HARDWARE REGISTERS **\nWREG = $FE8\n";
  kestra::DeviceDescription d;
  std::string error;
  ASSERT_TRUE(kestra::Parse_Device_Description(text, d, error)) << error;
  EXPECT_EQ(d.Ram_Banks, 2);
  EXPECT_EQ(d.Bank_End[1], 511);
  EXPECT_EQ(d.Last_Bank_End, 511);
  EXPECT_EQ(d.Access_Ram_End, 95);
  EXPECT_EQ(d.Lfsr_Needed, 1);
  EXPECT_EQ(d.Mssp_Type, 2);
  EXPECT_EQ(d.Eeprom_Address, 0xF00000);
  EXPECT_EQ(d.Code_Page_Count, 2);
  EXPECT_EQ(d.Actual_Banks, 2);
  EXPECT_TRUE(kestra::Bank_In_Use(d, 0));  // bank 0 of the 16-bit core starts at 0
  EXPECT_TRUE(kestra::Bank_In_Use(d, 1));
  EXPECT_FALSE(kestra::Bank_In_Use(d, 2));
  ASSERT_EQ(d.Hardware_Registers.size(), 1u);
  EXPECT_EQ(d.Hardware_Registers[0].address, 0xFE8);
}

TEST(DeviceDescriptionParse, UnusedBankPairsAreNotInUse) {
  std::string text = header14(25) + "** HARDWARE REGISTERS **\n";
  auto set = [&](int line, const std::string& v) {
    size_t at = 0;
    for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, "K = " + v);
  };
  set(1, "14");
  set(10, "32"), set(11, "127");  // bank 0
  set(12, "0"), set(13, "0");     // bank 1 absent
  set(14, "0"), set(15, "0");
  set(16, "0"), set(17, "0");
  set(18, "1");                   // Ram_Banks
  kestra::DeviceDescription d;
  std::string error;
  ASSERT_TRUE(kestra::Parse_Device_Description(text, d, error)) << error;
  EXPECT_TRUE(kestra::Bank_In_Use(d, 0));
  for (int k = 1; k < 16; ++k) EXPECT_FALSE(kestra::Bank_In_Use(d, k)) << k;
}

TEST(DeviceDescriptionParse, DamagedFilesFailWithoutReadingPastTheEnd) {
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "ends after 0 lines"},
      {"CORE = 14\nRAM = 68\n", "ends after 2 lines"},
      {"CORE = 14\n" + header14(20).substr(header14(20).find('\n') + 1), "its header needs 25"},
      // A 16-bit bank count that runs past the end of the file.
      {"CORE = 18\n1\n2\n3\n4\n5\n6\nBANKS = 100000\n1\n2\n", "its header needs"},
      {"CORE = 18\n1\n2\n3\n4\n5\n6\nBANKS = -4\n", "negative"},
      {"CORE = 16\n1\n2\n** HARDWARE REGISTERS **\n", "core 16"},
      {core14_header(), "is missing"},
      // The marker must be the whole line.
      {core14_header() + "** HARDWARE REGISTERS ** \n", "is missing"},
  };
  for (const Case& c : cases) {
    kestra::DeviceDescription d;
    std::string error;
    EXPECT_FALSE(kestra::Parse_Device_Description(c.text, d, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A marker on the last line gives an empty register list, not a failure.
  std::string last = core14_header() + "** HARDWARE REGISTERS **";
  kestra::DeviceDescription d;
  std::string error;
  ASSERT_TRUE(kestra::Parse_Device_Description(last, d, error)) << error;
  EXPECT_TRUE(d.Hardware_Registers.empty());
}

TEST(DeviceDescriptionLoad, FindsFilesWhateverTheirCase) {
  fs::path root = testing_support::Make_Temp_Dir("devdesc");
  fs::create_directories(root / "inc");
  std::string body = core14_header() + "** HARDWARE REGISTERS **\nPORTB = $06\n";
  testing_support::Write_File(root / "inc" / "p16f84.inf", body);
  testing_support::Write_File(root / "inc" / "rf509af.inf", body);

  kestra::DeviceLoadResult r = kestra::Load_Device_Description(root / "INC", "16F84");
  ASSERT_EQ(r.status, DeviceLoadStatus::Ok) << r.message;
  EXPECT_EQ(r.file, root / "inc" / "p16f84.inf");
  EXPECT_EQ(r.description.Device_Core, 14);

  EXPECT_EQ(kestra::Load_Device_Description(root / "inc/", "16f84").status, DeviceLoadStatus::Ok);
  r = kestra::Load_Device_Description(root / "inc", "RF509AF");  // no "P" for these two
  EXPECT_EQ(r.status, DeviceLoadStatus::Ok) << r.message;
  EXPECT_EQ(kestra::Load_Device_Description(root / "inc", "16F877").status,
            DeviceLoadStatus::Not_Found);

  testing_support::Write_File(root / "inc" / "P16F88.INF", "CORE = 14\n");
  r = kestra::Load_Device_Description(root / "inc", "16F88");
  EXPECT_EQ(r.status, DeviceLoadStatus::Damaged);
  EXPECT_NE(r.message.find("P16F88.INF"), std::string::npos) << r.message;
  fs::remove_all(root);
}

// Descriptions are kept for the process, but never past a change of their file.
TEST(DeviceDescriptionLoad, AChangedFileIsReadAgain) {
  fs::path root = testing_support::Make_Temp_Dir("devcache");
  const fs::path file = root / "INC" / "P16F84.INF";
  fs::create_directories(root / "INC");
  auto write = [&](const std::string& registers) {
    testing_support::Write_File(file, core14_header() + "** HARDWARE REGISTERS **\n" + registers);
  };
  auto portb = [&] {
    kestra::DeviceLoadResult r = kestra::Load_Device_Description(root / "INC", "16F84");
    EXPECT_EQ(r.status, DeviceLoadStatus::Ok) << r.message;
    for (const auto& reg : r.description.Hardware_Registers)
      if (reg.name == "PORTB") return reg.address;
    return -1;
  };
  write("PORTB = $06\n");
  EXPECT_EQ(portb(), 6);
  EXPECT_EQ(portb(), 6);
  write("PORTB = $07\nPORTC = $08\n");  // another size
  EXPECT_EQ(portb(), 7);
  write("PORTB = $09\nPORTC = $08\n");  // the same size, written later
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_EQ(portb(), 9);
  testing_support::Write_File(file, "CORE = 14\n");
  EXPECT_EQ(kestra::Load_Device_Description(root / "INC", "16F84").status,
            DeviceLoadStatus::Damaged);
  fs::remove_all(root);
}

TEST(DeviceDescriptionLoad, RefusesNamesThatAreNotDeviceNames) {
  fs::path root = testing_support::Make_Temp_Dir("devname");
  // A file that a path-like name would reach if it were used as given.
  testing_support::Write_File(root / "P.INF", "CORE = 14\n");
  for (std::string name : {"", "../16F84", "16F84/..", "16 F84", "16F84.INF", "*", "12345678901234567890"}) {
    kestra::DeviceLoadResult r = kestra::Load_Device_Description(root / "INC", name);
    EXPECT_EQ(r.status, DeviceLoadStatus::Bad_Name) << name;
    EXPECT_FALSE(r.message.empty());
  }
  EXPECT_TRUE(kestra::Is_Valid_Device_Name("1234567890123456789"));  // 19 characters
  EXPECT_EQ(kestra::Device_Description_File_Name("18f452"), "P18F452.INF");
  EXPECT_EQ(kestra::Device_Description_File_Name("rf509ag"), "RF509AG.INF");
  fs::remove_all(root);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
