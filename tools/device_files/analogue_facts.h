// The A/D converter's layout that ADIN's routine follows, and the registers
// ALL_DIGITAL writes, derived from the bit names of the processor header.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gputils_data.h"

namespace devfiles {

// Header lines read by name (key, value). `regs` are the device's registers
// by name; `access_sfr_start` is the lowest register address a 16-bit
// instruction reaches through the access bank (0 on the other cores).
std::vector<std::pair<std::string, int64_t>> Analogue_Facts(
    const HeaderData& h, const std::map<std::string, uint32_t>& regs, uint32_t access_sfr_start);

}  // namespace devfiles
