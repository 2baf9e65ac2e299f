// Steps of the EEPROM, flash and program-memory string routines shared by
// the cores' writers.
#pragma once

#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

class Writer18;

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

// 16-bit: the address of the device register `name`, in decimal, and
// whether the device has it.
std::string address(Writer18& w, const char* name);
bool has(Writer18& w, const char* name);

}  // namespace kestra
