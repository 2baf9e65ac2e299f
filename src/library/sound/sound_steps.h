// Steps of the SOUND and SOUND2 routines shared by the 14- and 16-bit
// writers. Jumps, calls and rotates take the core's forms from
// RoutineText; the rest of the per-core text is chosen here once.
#pragma once

#include <cstdint>
#include <string>

#include "library/frame/routine_selection.h"
#include "library/sound/sound_timing.h"

namespace kestra {

// `to` := `from`, both by name: movff where the core has it. A `label`
// given is the entry of the first instruction.
void Sound_Move(RoutineWriter& w, const std::string& from, const std::string& to,
                const std::string& label = "");

// Labels of the SOUND loop.
struct Noise_Labels {
  std::string loop, loop1, pad, run, next;
};

// SOUND after its entry and pin set-up: PP1H = duration, PP1 = note; a
// pass of `pass_cycles` cycles before padding; `indf` reaches the port.
void Sound_Noise_Loop(RoutineWriter& w, const Noise_Labels& l, const std::string& fill,
                      uint32_t pass_cycles, const std::string& indf);

// SOUND2 from its entry to the unit count in PP4: the steps of both
// frequencies through s2@stp, then PP0H:PP0 back.
void Sound2_Steps(RoutineWriter& w, uint32_t samples);

// SOUND2 from the clearing of the accumulators to the loop's first
// instruction (`fill`).
void Sound2_Loop_Start(RoutineWriter& w, const std::string& fill);

// SOUND2 from the padding after the voices to the exit.
void Sound2_Loop_End(RoutineWriter& w, const Sound2_Unit& unit, uint32_t pass_cycles);

// PP0H:PP0 := PP1H:PP1 times the factor f (m@py, then the shift).
void Sound_Step_Routine(RoutineWriter& w, const std::string& label, const Step_Factor& f);

}  // namespace kestra
