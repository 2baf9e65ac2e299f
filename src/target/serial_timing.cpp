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

// The bit of delay `us` (dlus@w's shortest or more) with `around` cycles
// of its loop.
double bit_cycles(uint32_t xtal, int64_t us, double around) {
  return per_us(xtal) * double(us) + around;
}

// 20 less the loop's `cycles` in whole microseconds, rounded; in kHz for
// the 3.58 MHz crystal.
int32_t adjust_for(uint32_t xtal, double cycles) {
  const uint32_t khz = xtal == 3 ? 3580 : (xtal ? xtal : 4) * 1000;
  return 20 - int32_t((khz / 2 + uint32_t(cycles) * 4000) / khz);
}

// A wait of `cycles`: a delay loaded and called when it reaches dlus@w's
// shortest (`call` cycles beyond its microseconds), else counted cycles.
SerialWait wait_of(const SerialCrystal& r, uint32_t xtal, double cycles, double call) {
  SerialWait s;
  if (cycles < 0.5) return s;
  if (cycles >= per_us(xtal) * r.shortest + call) {
    s.delay = uint32_t(std::max<int64_t>(std::llround((cycles - call) / per_us(xtal)), r.shortest));
    s.taken = per_us(xtal) * s.delay + call;
  } else {
    s.cycles = uint32_t(std::lround(cycles));
    s.taken = s.cycles;
  }
  return s;
}

// A delay loaded and called takes 12 cycles fewer than sr@dly's bit.
double call_cycles(const SerialCrystal& r) { return r.rs_cycles - 12; }

// RSIN from the look that sees the start bit: 3 to rsin@st, the start
// wait, 2, sr@dly (the bit less 10) and 1 to the first sample. The edge
// came about kLookLatency cycles before that look, on average.
constexpr double kLookLatency = 2;
double to_first_sample(double bit, double start_wait) { return 3 + start_wait + 2 + (bit - 10) + 1; }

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
  b.cycles = bit_cycles(xtal, reached, r->rs_cycles);
  return b;
}

SerialWait Rsin_Start_Wait(const CoreTarget& core, uint32_t xtal, uint32_t baud) {
  const SerialCrystal* r = row_of(core, xtal);
  const SerialBit b = Rs_Bit(core, xtal, baud);
  if (!r || b.cycles <= 0) return {};
  // The first sample a bit and a half after the edge.
  return wait_of(*r, xtal, 1.5 * b.cycles - kLookLatency - to_first_sample(b.cycles, 0),
                 call_cycles(*r));
}

SerialWait Rsin_Stop_Wait(const CoreTarget& core, uint32_t xtal, uint32_t baud) {
  const SerialCrystal* r = row_of(core, xtal);
  const SerialBit b = Rs_Bit(core, xtal, baud);
  if (!r || b.cycles <= 0) return {};
  // Seven bits more to the last sample, 8 to the wait; the next look is
  // due half a bit before the next start edge.
  const double start = Rsin_Start_Wait(core, xtal, baud).taken;
  const double wait_from = to_first_sample(b.cycles, start) + 7 * b.cycles + 8;
  return wait_of(*r, xtal, 9.5 * b.cycles - kLookLatency - wait_from - core.rsin_rearm_cycles,
                 call_cycles(*r));
}

uint32_t Mode_Floor(const CoreTarget& core, uint32_t xtal) {
  const SerialCrystal* r = row_of(core, xtal);
  if (!r || !r->mode_cycles) return 0;
  const int32_t floor = int32_t(r->shortest) - adjust_for(xtal, r->mode_cycles);
  return floor > 0 ? uint32_t(floor) : 0;
}

uint32_t Mode_Adjust(const CoreTarget& core, uint32_t xtal) {
  const SerialCrystal* r = row_of(core, xtal);
  if (!r) return 0;
  return uint32_t(adjust_for(xtal, r->mode_cycles)) & 0xFFFF;
}

ModeStopWait Mode_Stop_Wait(const CoreTarget& core, uint32_t xtal, double outside) {
  ModeStopWait s;
  const SerialCrystal* r = row_of(core, xtal);
  if (!r) return s;
  s.back = std::max<uint32_t>(r->shortest / 2, 1);
  const int64_t us = 20 - std::llround(outside / per_us(xtal)) - int64_t(s.back);
  s.adjust = uint32_t(us) & 0xFFFF;
  return s;
}

SerialBit Mode_Bit(const CoreTarget& core, uint32_t xtal, uint32_t mode_time) {
  SerialBit b;
  b.wanted = per_us(xtal) * (double(mode_time) + 20);
  const SerialCrystal* r = row_of(core, xtal);
  if (!r || !r->mode_cycles) return b;
  // A time below the floor is raised to it.
  const uint32_t time = std::max(mode_time, Mode_Floor(core, xtal));
  const int64_t t = int64_t((time + Mode_Adjust(core, xtal)) & 0xFFFF);
  b.delay = uint32_t(t);
  // dlus@w's delay in whole cycles: half a cycle less at 10 MHz for an odd
  // number of microseconds.
  b.cycles = std::floor(per_us(xtal) * double(t)) + r->mode_cycles;
  return b;
}

SerialBit Nearest_Mode_Bit(const CoreTarget& core, uint32_t xtal, double baud, double tolerance) {
  SerialBit best;
  for (uint32_t time = 0; time < 8192; ++time) {
    const SerialBit b = Mode_Bit(core, xtal, time);
    if (!b.within(tolerance)) continue;
    if (best.cycles <= 0 || std::abs(b.rate(xtal) - baud) < std::abs(best.rate(xtal) - baud))
      best = b;
  }
  return best;
}

}  // namespace kestra
