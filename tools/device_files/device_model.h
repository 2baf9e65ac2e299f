// What one device's INF and kxd files say, derived from gputils' data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "default_config.h"
#include "gputils_data.h"
#include "pin_facts.h"

namespace devfiles {

struct Symbol {
  std::string name;
  uint32_t value = 0;
};

struct DeviceModel {
  std::string name;         // "16F877A"
  std::string header_file;  // "p16f877a.inc"
  int core = 0;             // 12, 14 or 18
  // The header lines of the INF, in file order: key and value.
  std::vector<std::pair<std::string, int64_t>> header;
  // The INF's register section is registers, aliases, inf_only and fuses in
  // that order; the kxd defines aliases and fuses beside gputils' header.
  std::vector<Symbol> registers;  // gputils' header, "Register Files"
  std::vector<Symbol> aliases;    // names the compiler uses that the header lacks
  std::vector<Symbol> inf_only;   // the 12-bit TRISIO shadow (the library defines it)
  std::vector<Symbol> fuses;      // CONFIG fuse names, without the leading "_"
  // Every other name the header defines (bits, config options): names the
  // assembler already knows, which a program cannot declare again.
  std::vector<std::string> assembler_names;
  bool pic18_macros = false;      // movfw, rlf, rrf, bdc, bndc as macros
  // The configuration a program without CONFIG gets, and the settings left
  // out of it for want of a header name.
  std::vector<DefaultFuse> default_config;
  std::vector<std::string> config_missing;
};

// Builds the model, or returns false with the reason the device is left out.
// `pins` are the module pins (Device_Pins).
bool Build_Device_Model(const ProcessorProperties& p, const LinkerData& data,
                        const HeaderData& h, const PinFacts& pins, DeviceModel& out,
                        std::string& skipped_because);

// File names: "P" + name, except RF509AF and RF509AG, whose files carry no P.
std::string Device_File_Stem(const std::string& name);

std::string Inf_Text(const DeviceModel& m);
std::string Kxd_Text(const DeviceModel& m);

}  // namespace devfiles
