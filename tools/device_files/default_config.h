// The configuration the library file gives a program that has no CONFIG
// statement, chosen from the device's own configuration settings.
#pragma once

#include <string>
#include <vector>

#include "gputils_data.h"

namespace devfiles {

// One setting of the default configuration. `role` says when the compiler
// uses it: CRYSTAL (XTAL of 4 MHz and below) or HIGH_SPEED (above),
// INTERNAL in place of CRYSTAL at XTAL 4 (the internal oscillator),
// WATCHDOG_ON or WATCHDOG_OFF (by DECLARE WATCHDOG), and always
// POWER_UP_TIMER, LVP_OFF, XINST_OFF and CODE_PROTECT_OFF. On the 12- and 14-bit
// cores `symbol` is the header's name of the setting ("_XT_OSC"); the
// 16-bit core names it by directive and option.
struct DefaultFuse {
  std::string role;
  uint32_t word = 0;       // the configuration word's address
  std::string directive;   // "FOSC"
  std::string option;      // "XT"
  std::string symbol;      // "_XT_OSC"; empty on the 16-bit core
  // The setting's other names in the part's data: settings of the same word
  // with the same options ("IOFSCS" beside "IOSCFS" on the 10F220).
  std::vector<std::string> aliases;
  // The bits the setting uses in its word, and the option's value there.
  uint32_t mask = 0;
  uint32_t value = 0;
};

// The settings the device has. A setting whose header name cannot be found
// is left out and named in `missing`.
std::vector<DefaultFuse> Default_Configuration(const ProcessorProperties& p, const HeaderData& h,
                                               int core, std::vector<std::string>& missing);

}  // namespace devfiles
