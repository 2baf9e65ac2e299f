// The timing the SOUND and SOUND2 loops of the 14- and 16-bit libraries
// share: each writer gives its loop's own cycles, and the passes are padded
// from the crystal's real instruction rate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestra {

// Instruction cycles a second: the crystal code 3 is a 3.58 MHz crystal.
inline double Instruction_Rate(uint32_t xtal) {
  return (xtal == 3 ? 3579545.0 : (xtal ? xtal : 4) * 1e6) / 4;
}

// A SOUND pass lasts 50 us, or the loop's own cycles when they are longer.
inline uint32_t Sound_Pass(uint32_t xtal, uint32_t loop_cycles) {
  return std::max(loop_cycles, uint32_t(std::lround(Instruction_Rate(xtal) * 50e-6)));
}

// SOUND2 samples 65,536 times a second with steps of twice the frequency,
// or below 8 MHz 32,768 times with steps of four times it and a duration
// unit of 2 ms.
inline bool Sound2_Slow(uint32_t xtal) { return xtal < 8; }
inline uint32_t Sound2_Pass(uint32_t xtal, uint32_t loop_cycles) {
  const double rate = Sound2_Slow(xtal) ? 32768.0 : 65536.0;
  return std::max(loop_cycles, uint32_t(std::lround(Instruction_Rate(xtal) / rate)));
}
// Samples in a duration unit at the pass the loop runs.
inline uint32_t Sound2_Unit(uint32_t xtal, uint32_t loop_cycles) {
  const double rate = Instruction_Rate(xtal) / Sound2_Pass(xtal, loop_cycles);
  return uint32_t(std::lround(rate * (Sound2_Slow(xtal) ? 2e-3 : 1e-3)));
}

}  // namespace kestra
