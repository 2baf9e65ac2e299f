#include "target/serial_timing.h"

#include <algorithm>
#include <cmath>

#include "target/core_target.h"

namespace kestra {

namespace {

const SerialCrystal* row_of(const CoreTarget& core, uint32_t xtal) {
  for (const auto& r : core.serial_timing)
    if (r.mhz == xtal) return &r;
  return nullptr;
}

// Cycles a microsecond.
double per_us(uint32_t xtal) { return Instruction_Rate(xtal) / 1e6; }

// The bit of delay `us` with `around` cycles of its loop. Below the
// shortest delay dlus@w's short forms take up to a cycle more than the
// shortest's time: a bit is judged at that.
double bit_cycles(const SerialCrystal& r, uint32_t xtal, int64_t us, double around) {
  if (us < int64_t(r.shortest)) return per_us(xtal) * r.shortest + 1 + around;
  return per_us(xtal) * double(us) + around;
}

// srin@d's clamp of a sum below 0, where the adjustment is negative.
constexpr uint32_t kClampCycles = 2;

// 20 less the loop's `cycles` in whole microseconds, rounded; in kHz for
// the 3.58 MHz crystal.
int32_t adjust_for(uint32_t xtal, uint32_t cycles) {
  const uint32_t khz = xtal == 3 ? 3580 : (xtal ? xtal : 4) * 1000;
  return 20 - int32_t((khz / 2 + cycles * 4000) / khz);
}

// The cycles of srin@d's loops around dlus@w, its clamp included.
double mode_loop_cycles(const SerialCrystal& r, uint32_t xtal) {
  const bool clamps = adjust_for(xtal, uint32_t(r.mode_cycles)) < 0;
  return r.mode_cycles + (clamps ? kClampCycles : 0);
}

}  // namespace

double Instruction_Rate(uint32_t xtal) {
  return (xtal == 3 ? 3579545.0 : (xtal ? xtal : 4) * 1e6) / 4;
}

double SerialBit::rate(uint32_t xtal) const {
  return cycles > 0 ? Instruction_Rate(xtal) / cycles : 0;
}

bool SerialBit::within(double tolerance) const {
  return cycles > 0 && std::abs(cycles - wanted) <= wanted * tolerance;
}

bool Delays_Serve_Crystal(const CoreTarget& core, uint32_t xtal) {
  return row_of(core, xtal) != nullptr;
}

SerialBit Rs_Bit(const CoreTarget& core, uint32_t xtal, uint32_t baud) {
  SerialBit b;
  if (baud == 0) return b;
  b.wanted = Instruction_Rate(xtal) / baud;
  const SerialCrystal* r = row_of(core, xtal);
  if (!r) return b;
  const int64_t us = std::llround((b.wanted - r->rs_cycles) / per_us(xtal));
  const int64_t reached = std::clamp<int64_t>(us, r->shortest, 65535);
  b.delay = uint32_t(reached);
  b.cycles = bit_cycles(*r, xtal, reached, r->rs_cycles);
  return b;
}

RsinStopWait Rsin_Stop_Wait(const CoreTarget& core, uint32_t xtal, uint32_t baud) {
  RsinStopWait s;
  const SerialCrystal* r = row_of(core, xtal);
  const SerialBit b = Rs_Bit(core, xtal, baud);
  if (!r || b.cycles <= 0) return s;
  // A delay loaded and called takes 12 cycles fewer than sr@dly's bit.
  const double call = r->rs_cycles - 12;
  // From the look that sees the start bit: 3 to rsin@st, the quarter
  // bit's delay, 2, sr@dly (the bit less 10) and 1 to the first sample;
  // seven bits more to the last, 8 to the wait.
  const double quarter = bit_cycles(*r, xtal, b.delay >> 2, call);
  const double wait_from = 3 + quarter + 2 + (b.cycles - 10) + 1 + 7 * b.cycles + 8;
  const double wait = 9.5 * b.cycles - wait_from - core.rsin_rearm_cycles;
  if (wait < 0.5) return s;
  const double shortest = per_us(xtal) * r->shortest + call;
  if (wait >= shortest) {
    s.delay = uint32_t(std::max<int64_t>(std::llround((wait - call) / per_us(xtal)), r->shortest));
  } else {
    s.cycles = uint32_t(std::lround(wait));
  }
  return s;
}

bool Mode_Clamps(const CoreTarget& core, uint32_t xtal) {
  const SerialCrystal* r = row_of(core, xtal);
  return r && r->mode_cycles && adjust_for(xtal, uint32_t(r->mode_cycles)) < 0;
}

uint32_t Mode_Adjust(const CoreTarget& core, uint32_t xtal) {
  const SerialCrystal* r = row_of(core, xtal);
  if (!r) return 0;
  return uint32_t(adjust_for(xtal, uint32_t(mode_loop_cycles(*r, xtal)))) & 0xFFFF;
}

SerialBit Mode_Bit(const CoreTarget& core, uint32_t xtal, uint32_t mode_time) {
  SerialBit b;
  b.wanted = per_us(xtal) * (double(mode_time) + 20);
  const SerialCrystal* r = row_of(core, xtal);
  if (!r || !r->mode_cycles) return b;
  const int64_t us = int64_t((mode_time + Mode_Adjust(core, xtal)) & 0xFFFF);
  // A sum below 0 (it wrapped past 0) is clamped to 0.
  const int64_t t = us > int64_t(mode_time) + 20 ? 0 : us;
  b.delay = uint32_t(t);
  // dlus@w's delay in whole cycles: half a cycle less at 10 MHz for an odd
  // number of microseconds.
  const double delay = t < int64_t(r->shortest) ? bit_cycles(*r, xtal, t, 0)
                                                : std::floor(per_us(xtal) * double(t));
  b.cycles = delay + mode_loop_cycles(*r, xtal);
  return b;
}

}  // namespace kestra
