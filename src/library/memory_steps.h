// Steps of the EEPROM, flash and program-memory string routines shared by
// the cores' writers.
#pragma once

#include <string>

#include "library/routine_selection.h"

namespace kestra {

// The unlock sequence and the start of a write through `eecon1` (its
// address), with interrupts held off: GIE is kept in the carry and cleared.
void Unlock_And_Write(RoutineWriter& w, const std::string& eecon1);
// GIE set again where the carry kept it set.
void Restore_Interrupts(RoutineWriter& w);

// c@strout's start: W = the string address's low byte (into `gen4`), the
// character count cleared, and the label of the loop on its first line.
void String_Out_Start(RoutineWriter& w, const std::string& gen4, const std::string& loop);
// c@strout's loop from the character in W: out through i@nt at the zero
// byte (or when ch@snd times out), else the address `gen4h`:`gen4` steps
// on and back to `loop` for at most 256 characters.
void String_Out_Send(RoutineWriter& w, const std::string& gen4, const std::string& gen4h,
                     const std::string& loop);

// rn@dm: one step of a 16-bit linear-feedback shift register (x^16 + x^5 +
// x^3 + x^2 + 1) over KVL@RNDH:KVL@RND: the feedback V15 ^ V4 ^ V2 ^ V1 is
// gathered in bit 15, then the state shifts left with it entering bit 0. A
// zero state becomes 1 first. W = the new low byte. 23 cycles on every path
// of the 14-bit core, the exit's return included.
void Write_Random_Step(RoutineWriter& w);

}  // namespace kestra
