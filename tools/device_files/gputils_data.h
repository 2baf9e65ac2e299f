// Reading gputils' own processor data: the processor properties that
// `gpasm -s` prints, the RAM lines of the linker scripts and the register
// and fuse equates of the processor headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devfiles {

// `s` in upper case (ASCII).
std::string Upper(std::string s);

// Runs a program with an argument vector (no shell) and returns its
// standard output; throws std::runtime_error when it cannot run or fails.
std::string Run_Capture(const std::vector<std::string>& argv);

// One configuration word as `gpasm -s` describes it: its settings
// ("Directive: FOSC") and each setting's options ("XT = 0x0001").
struct ConfigOption {
  std::string name;  // as gpasm spells it: "XT", "IntRC_RB4EN"
  uint32_t value = 0;
};
struct ConfigDirective {
  std::string name;  // "FOSC", "WDTE", "CP0"
  std::vector<ConfigOption> options;
  uint32_t mask() const;  // the bits its options use
};
struct ConfigWord {
  uint32_t address = 0;
  uint32_t erased = 0;  // "default": the word's value when erased
  std::vector<ConfigDirective> directives;
  // The option of `d` that the erased word holds; none if no option has
  // that value.
  const ConfigOption* Erased_Option(const ConfigDirective& d) const;
};

struct ProcessorProperties {
  std::string name;           // last of gpasm's names, upper case: "16F877A"
  std::string klass;          // PIC12, PIC12E, PIC14, PIC14E, PIC16E
  uint32_t bank_size = 0;     // bytes
  uint32_t bank_count = 0;    // "Bank Number"
  uint32_t page_count = 0;    // "Page Number"
  uint32_t program_size = 0;  // words, or bytes when program_in_bytes
  bool program_in_bytes = false;
  bool has_eeprom = false;
  uint32_t eeprom_start = 0, eeprom_end = 0;
  // "Idlocs Range"; "Config" or "Config Range" (0/0 when absent).
  uint32_t idlocs_start = 0, idlocs_end = 0;
  uint32_t config_start = 0, config_end = 0;
  std::string header_file;    // "p16f877a.inc"
  std::string linker_script;  // "16f877a_g.lkr"
  std::vector<ConfigWord> config_words;
};

// The blocks of `gpasm -s` output, one per processor that has any.
std::vector<ProcessorProperties> Parse_Processor_Properties(const std::string& text);

struct RamRange {
  uint32_t start = 0, end = 0;
  bool access = false;  // an ACCESSBANK line
  bool shared = false;  // a SHAREBANK line
};

// A protected SHAREBANK line whose name an unprotected one carries: a
// window onto that RAM.
struct MirrorRange {
  uint32_t start = 0, end = 0;
  uint32_t of = 0;  // the first RAM byte it shows
};

// The data memory of a linker script, read with none of its #IFDEF
// symbols defined (no extended mode, no C run-time): the unprotected
// DATABANK, SHAREBANK and ACCESSBANK ranges (RAM); the protected ones,
// mirrors of shared RAM that an unprotected line of the same name gives,
// and the rest (special function registers, and SHAREBANK windows whose
// RAM only their addresses tell). The part's own SHAREBANK lines, which
// gputils keeps commented out ("////SHAREBANK") where it changed the map
// for its linker, take the addresses they cover from the lines in use.
struct LinkerData {
  std::vector<RamRange> ram;
  std::vector<MirrorRange> mirrors;
  std::vector<RamRange> registers;
};
LinkerData Read_Linker_Data(const std::filesystem::path& lkr);
inline std::vector<RamRange> Read_Linker_Ram(const std::filesystem::path& lkr) {
  return Read_Linker_Data(lkr).ram;
}

struct Equate {
  std::string name;  // upper case
  uint32_t value = 0;
};

struct HeaderData {
  std::vector<Equate> registers;       // the "Register Files" section, in order
  std::vector<Equate> config_options;  // the first "CONFIG... Options" section
  // Every "CONFIG... Options" section, in file order (one per configuration
  // word on the 12- and 14-bit cores).
  std::vector<std::vector<Equate>> config_sections;
  std::set<std::string> symbols;       // every EQU and #define name, upper case
  // The pins each port's "Bits" section names (RA0 ... RA5 under PORTA, GP0
  // ... under GPIO, RB0_PORTB under PORTB) as a mask, for the ports whose
  // section names any.
  std::map<std::string, uint32_t> port_pins;
  // The bit names of each register's "<register> Bits" section, with their
  // positions: bits["ADCON0"]["GO_DONE"] = 2.
  std::map<std::string, std::map<std::string, uint32_t>> bits;
  // The data addresses the __BADRAM lines name: unimplemented, neither RAM
  // nor a register.
  std::set<uint32_t> bad_ram;
  // Every name of the ports' bit sections with the pins it stands at, each
  // as port index * 8 + bit (GPIO counts as PORTA): pin_names["SCL1"] = {12}.
  std::map<std::string, std::vector<int>> pin_names;
  // What each configuration option does, as the header says it: the text
  // of its "; SETTING = OPTION  text" line in the 16-bit headers'
  // description ("CCP2MX=PORTC"), and the comment of each equate of the
  // options sections ("_CCPMX_RB0").
  std::map<std::string, std::string> option_texts;
};

HeaderData Read_Header(const std::filesystem::path& inc);

}  // namespace devfiles
