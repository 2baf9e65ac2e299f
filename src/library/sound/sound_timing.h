// The timing the SOUND and SOUND2 loops of the 14- and 16-bit libraries
// share: each writer gives its loop's own cycles, and the passes are padded
// from the crystal's real instruction rate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/frame/loop_timing.h"

namespace kestra {

// A SOUND pass lasts 50 us, or the loop's own cycles when they are longer.
inline uint32_t Sound_Pass(uint32_t xtal, uint32_t loop_cycles) {
  return std::max(loop_cycles, uint32_t(std::lround(Instruction_Rate(xtal) * 50e-6)));
}

// SOUND2 samples about 65,536 times a second, or below 8 MHz about 32,768
// times with a duration unit of 2 ms.
inline bool Sound2_Slow(uint32_t xtal) { return xtal < 8; }
inline uint32_t Sound2_Pass(uint32_t xtal, uint32_t loop_cycles) {
  const double rate = Sound2_Slow(xtal) ? 32768.0 : 65536.0;
  return std::max(loop_cycles, uint32_t(std::lround(Instruction_Rate(xtal) / rate)));
}
// A SOUND2 duration unit: `samples` passes and the loop's reload after the
// last (`unit_extra` cycles), as near the unit as whole passes come. The
// step multiplier follows from the samples a second that gives: a pin
// toggles at each carry of its 16-bit phase, so a square wave of f takes
// the step f * 131072 / samples a second.
struct Sound2_Unit {
  uint32_t pass, samples;
  double step;
};
inline Sound2_Unit Sound2_Unit_Of(uint32_t xtal, uint32_t loop_cycles, uint32_t unit_extra) {
  const double rate = Instruction_Rate(xtal);
  const uint32_t pass = Sound2_Pass(xtal, loop_cycles);
  const double unit = rate * (Sound2_Slow(xtal) ? 2e-3 : 1e-3);
  const uint32_t samples =
      std::clamp<uint32_t>(uint32_t(std::lround((unit - unit_extra) / pass)), 1, 255);
  const double cycles = double(samples) * pass + unit_extra;
  return {pass, samples, 131072.0 * cycles / (samples * rate)};
}

// A phase step of c times a frequency, as the writers code it: the
// frequency times m (through m@py) taken `shift` bits down, m the largest
// 16-bit multiplier the shift allows.
struct Step_Factor {
  uint32_t m;
  int shift;
};
inline Step_Factor Step_Factor_Of(double c) {
  int shift = 0;
  while (shift < 24 && c * double(1u << (shift + 1)) < 65535.5) ++shift;
  return {uint32_t(std::lround(c * double(1u << shift))), shift};
}
}  // namespace kestra
