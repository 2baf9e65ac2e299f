// Reading gputils' own processor data: the processor properties that
// `gpasm -s` prints, the RAM lines of the linker scripts and the register
// and fuse equates of the processor headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace devfiles {

// Runs a program with an argument vector (no shell) and returns its
// standard output; throws std::runtime_error when it cannot run or fails.
std::string Run_Capture(const std::vector<std::string>& argv);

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
  std::string header_file;    // "p16f877a.inc"
  std::string linker_script;  // "16f877a_g.lkr"
};

// The blocks of `gpasm -s` output, one per processor that has any.
std::vector<ProcessorProperties> Parse_Processor_Properties(const std::string& text);

struct RamRange {
  uint32_t start = 0, end = 0;
  bool access = false;  // an ACCESSBANK line
};

// The unprotected DATABANK, SHAREBANK and ACCESSBANK ranges of a linker
// script, read with none of its #IFDEF symbols defined (no extended mode,
// no C run-time). Protected lines are SFRs and mirrors of shared RAM.
std::vector<RamRange> Read_Linker_Ram(const std::filesystem::path& lkr);

struct Equate {
  std::string name;  // upper case
  uint32_t value = 0;
};

struct HeaderData {
  std::vector<Equate> registers;       // the "Register Files" section, in order
  std::vector<Equate> config_options;  // the first "CONFIG... Options" section
  std::set<std::string> symbols;       // every EQU and #define name, upper case
};

HeaderData Read_Header(const std::filesystem::path& inc);

}  // namespace devfiles
