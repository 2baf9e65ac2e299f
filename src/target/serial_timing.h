// The software serial bit in instruction cycles: a bit lasts dlus@w's
// delay of D microseconds and the cycles its loop spends around it (the
// core target's serial rows). The library writers take D from here and
// the rate checks judge the bit it makes, so the two cannot disagree.
#pragma once

#include <cstdint>

namespace kestra {

struct CoreTarget;

// Instruction cycles a second: the crystal code 3 is a 3.58 MHz crystal.
double Instruction_Rate(uint32_t xtal);

struct SerialBit {
  uint32_t delay = 0;  // microseconds, for dlus@w
  double cycles = 0;   // the bit it makes
  double wanted = 0;   // the bit asked for
  // The rate the bit makes, and whether it lies within `tolerance` (a
  // fraction) of the one asked for. A crystal without a row makes none.
  double rate(uint32_t xtal) const;
  bool within(double tolerance) const;
};

// Whether the core's dlus@w serves the crystal: the serial rows are its
// per crystal.
bool Delays_Serve_Crystal(const CoreTarget& core, uint32_t xtal);

// The crystals a library routine serves, where not every one: the
// routine's name for the refusal and the fact itself.
struct CrystalRange {
  const char* routine;  // "DELAYUS and DELAYMS routines"
  bool (*serves)(const CoreTarget& core, uint32_t xtal);
};
inline constexpr CrystalRange kDelayCrystals{"DELAYUS and DELAYMS routines", Delays_Serve_Crystal};

// RSOUT and RSIN at `baud`: the delay whose bit comes nearest.
SerialBit Rs_Bit(const CoreTarget& core, uint32_t xtal, uint32_t baud);

// A wait of RSIN: a delay for dlus@w of `delay` microseconds, or else
// `cycles` of instructions (0: none); `taken`, the cycles it takes.
struct SerialWait {
  uint32_t delay = 0;
  uint32_t cycles = 0;
  double taken = 0;
};
// RSIN's wait from the start bit's look to its first bit delay: the first
// sample falls a bit and a half after the start edge, the others a bit
// apart, in the middle of each bit.
SerialWait Rsin_Start_Wait(const CoreTarget& core, uint32_t xtal, uint32_t baud);
// RSIN's wait after its last data bit. It ends so that RSIN with a time-out
// looks for the next start bit about half a bit before it is due, whatever
// the bit: a full stop bit's wait made back-to-back characters late at
// the shortest bits.
SerialWait Rsin_Stop_Wait(const CoreTarget& core, uint32_t xtal, uint32_t baud);

// SEROUT and SERIN: srin@d adds this to the mode's bit time (its bits 0
// to 12, 1000000 / baud - 20) for dlus@w, modulo 65536: the 20 back,
// less the loop's cycles in whole microseconds.
uint32_t Mode_Adjust(const CoreTarget& core, uint32_t xtal);
// The shortest mode time srin@d's delay reaches (dlus@w's shortest delay;
// below it dlus@w's short forms take a saw-tooth of times), 0 when every
// time does. SEROUT and SERIN raise a time below it to it before a
// character: a mode in a variable beyond reach goes at the bit of the
// fastest mode within reach.
uint32_t Mode_Floor(const CoreTarget& core, uint32_t xtal);
// SERIN's wait after its last sample, through its return and the next
// character's start, to its first look for the next start bit: a bit less
// the `outside` cycles spent around it, so that the look comes half a bit
// before the start bit is due. srin@e adds `adjust` to the mode's time:
// below 0 it waits none, else `back` microseconds more through dlus@w. A
// wait shorter than dlus@w's shortest so becomes none or the shortest,
// whichever is nearer.
struct ModeStopWait {
  uint32_t adjust = 0;  // modulo 65536
  uint32_t back = 0;
};
ModeStopWait Mode_Stop_Wait(const CoreTarget& core, uint32_t xtal, double outside);
// The bit a mode's bit time makes.
SerialBit Mode_Bit(const CoreTarget& core, uint32_t xtal, uint32_t mode_time);
// Of the bits the mode times make within `tolerance` of their own rate,
// the one whose rate comes nearest `baud`.
SerialBit Nearest_Mode_Bit(const CoreTarget& core, uint32_t xtal, double baud, double tolerance);

}  // namespace kestra
