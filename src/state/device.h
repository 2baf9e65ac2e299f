// The target device: the facts of its description file and what the driver
// keeps beside them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestra {

struct HardwareRegister {
  std::string name;      // upper case, as the register section spells it
  int32_t address = 0;   // or the value of a CONFIG fuse name
  bool operator==(const HardwareRegister&) const = default;
};

// A setting of the configuration the library file gives when no CONFIG
// statement was compiled; `role` says when it applies.
enum class ConfigRole {
  Crystal,         // XTAL of 4 MHz and below, but 4 where Internal is given
  High_Speed,      // XTAL above 4 MHz
  Internal,        // XTAL 4: the internal oscillator
  Watchdog_On,     // DECLARE WATCHDOG
  Watchdog_Off,    // no DECLARE WATCHDOG
  Power_Up_Timer,  // always, as the four below
  Lvp_Off,
  Xinst_Off,
  Code_Protect_Off,
};

struct ConfigFuse {
  ConfigRole role = ConfigRole::Crystal;
  uint32_t word = 0;      // the configuration word's address
  std::string directive;  // "FOSC"
  std::string option;     // "XT"
  std::string symbol;     // the device header's name ("_FOSC_XT"); empty on the 16-bit core
  bool operator==(const ConfigFuse&) const = default;
};

// Where ADIN's routine finds the converter's fields: the control register
// (channel, GO, ADON) and the register of the conversion clock, each with
// the bits the routine keeps (0: it writes the whole register). A channel
// bit of -1: the converter's layout is one ADIN does not drive.
struct AdcLayout {
  int32_t control_address = 0;
  int32_t channel_bit = -1;
  int32_t channel_width = 0;
  int32_t go_bit = 0;
  int32_t control_keep = 0;
  int32_t clock_address = 0;
  int32_t clock_bit = 0;
  int32_t clock_width = 0;
  int32_t clock_keep = 0;
  bool operator==(const AdcLayout&) const = default;
};

// A register ALL_DIGITAL writes: `digital` for ON (analogue inputs digital,
// comparators off), `analogue` for OFF. A register whose address another
// shares is reached only while the bit `share_bit` (address * 8 + bit) is
// set; -1: always.
struct AnalogueSwitch {
  std::string reg;
  int32_t digital = 0;
  int32_t analogue = 0;
  int32_t share_bit = -1;
  bool operator==(const AnalogueSwitch&) const = default;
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
  // The ID locations and configuration words past program memory (in
  // program-memory addresses, first and last; 0 and 0 when not described).
  int32_t Id_Start = 0, Id_End = 0;
  int32_t Config_Start = 0, Config_End = 0;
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
  // The MSSP's I2C pins, each as port index * 8 + bit (PORTC is 2): RC3
  // and RC4 unless the description names others.
  int32_t Mssp_Scl_Pin = 19;
  int32_t Mssp_Sda_Pin = 20;
  // The CCP outputs, as the MSSP pins; -1 where the description names none.
  int32_t Ccp1_Pin = -1;
  int32_t Ccp2_Pin = -1;
  int32_t Has_Internal_Osc = 0;
  // The registers that hold the reset's TO and PD flags (STATUS, RCON),
  // each with the mask of those two bits.
  struct ResetFlags {
    uint32_t address = 0;
    uint32_t bits = 0;
    bool operator==(const ResetFlags&) const = default;
  };
  std::vector<ResetFlags> Reset_Flags;
  // What lies behind the data addresses, where the description says so
  // (empty: every address up to the data space's top counts as RAM): RAM,
  // windows onto RAM (a mirror shows the RAM from `of` on), and the special
  // function registers.
  struct AddressRange {
    uint32_t from = 0, to = 0;
    uint32_t of = 0;  // a mirror's first RAM byte
    bool operator==(const AddressRange&) const = default;
  };
  std::vector<AddressRange> Ram_Ranges, Mirror_Ranges, Register_Ranges;
  // Register addresses that show another's register (PORTB's $106 shows
  // $06): `of` is the register the range's first address shows.
  std::vector<AddressRange> Register_Mirror_Ranges;
  // The pins of each port whose description names them ("PORTA", mask of
  // bits 0-7); a port not listed is taken to have all eight.
  std::vector<std::pair<std::string, int32_t>> Port_Pins;
  AdcLayout Adc;
  // Comparator registers first, then the analogue-input selects.
  std::vector<AnalogueSwitch> Analogue_Switches;
  std::vector<HardwareRegister> Hardware_Registers;
  // The other names the device definition gives the assembler (bit names
  // such as RB5, Z, W), sorted: a program may not declare them again.
  std::vector<std::string> Assembler_Names;
  // The settings of the default configuration the device has, in file order.
  std::vector<ConfigFuse> Default_Config;
  // The watchdog's bits in its configuration word and their value with it
  // off (mask 0: the part's data gives none).
  struct WatchdogBits {
    uint32_t word = 0;
    uint32_t mask = 0;
    uint32_t off = 0;
    bool operator==(const WatchdogBits&) const = default;
  } Watchdog_Bits;
  // The other names the part's data gives those settings, upper case, each
  // with the setting's own: {"IOFSCS", "IOSCFS"}.
  std::vector<std::pair<std::string, std::string>> Config_Aliases;
  // The setting named `name` (any case) by its own name, upper case.
  std::string Config_Setting_Name(std::string_view name) const;
  // Which pairs hold RAM, and the data space, depend on the core:
  // target/ram_layout.h.
  bool operator==(const DeviceDescription&) const = default;
};

// The target device: the facts of its description file (loaded before
// passes 1 and 2 and kept for passes 3 and 4; DECLARE may change them, and
// the system variables lower BANK0_END and BANK2_END) and the names the
// driver keeps beside them.
struct DeviceState : DeviceDescription {
  DeviceState() {
    Device_Port_Count = 1;
    Code_Page_Count = 1;
    Eeprom_Address = 8448;
  }
  std::string Device_Name = "16F84";
  uint32_t Xtal_Mhz = 4;
  // Ports and direction registers of pin numbers 0-7 (low) and 8-15 (high).
  std::string Pin_Port_Low = "PORTB", Pin_Port_High = "PORTA";
  std::string Pin_Tris_Low = "TRISB", Pin_Tris_High = "TRISA";
  // The device whose description the facts and Hardware_Registers hold;
  // empty when the last load failed.
  std::string Loaded_Device;
  std::string Load_Problem;  // why the last load failed, when more than "not found"
  // Where pass 2 put the context-save bytes and the USB work block, below
  // the bank ends it lowered (0: not reserved). Pass 3 places them there.
  int32_t Context_Save_Start = 0;
  int32_t Context_Save_End = 0;  // WSAVE's byte
  int32_t Usb_Block_Start = 0;
  bool Defines_Assembler_Name(std::string_view name) const;
  // Whether bit `bit` of the port named `port` is a pin of the device.
  bool Has_Pin(std::string_view port, uint32_t bit) const;
  bool Has_Register(std::string_view name) const {
    for (const auto& r : Hardware_Registers)
      if (r.name == name) return true;
    return false;
  }
  bool operator==(const DeviceState&) const = default;
};

// Longest device name accepted (the name field holds 20 characters with its
// terminator).
constexpr size_t Max_Device_Name_Length = 19;

// Letters and digits only, 1 to 19 characters.
bool Is_Valid_Device_Name(std::string_view name);

// "P" + name + ".INF" in upper case; RF509AF and RF509AG have no "P".
std::string Device_Description_File_Name(std::string_view device_name);

}  // namespace kestra
