// What the library's timed loops take from the crystal: its instruction
// rate, and the passes of a loop that make up a millisecond.
#pragma once

#include <cmath>
#include <cstdint>

#include "target/serial_timing.h"

namespace kestra {

// Passes of `pass` cycles as near a millisecond as whole passes come, when
// the millisecond spends `extra` cycles outside them.
inline uint32_t Passes_Per_Ms(uint32_t xtal, uint32_t pass, uint32_t extra = 0) {
  return uint32_t(std::lround((Instruction_Rate(xtal) / 1000 - extra) / pass));
}

}  // namespace kestra
