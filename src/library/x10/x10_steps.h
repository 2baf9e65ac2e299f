// Steps of the X-10 routines shared by the 14-bit and 16-bit writers. What
// the cores write differently (near calls and jumps, relative offsets, W
// loads, the rotate through carry) comes from RoutineText's forms.
#pragma once

#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// x@in2 sets GPR bit 4 (time-out on) and skips x@in's clear of it.
void X10_In2_Entry(RoutineWriter& w);
void X10_In_Entry(RoutineWriter& w);

// Three half-cycles with carrier, then one without; then the house code
// into PP1H and the key code into PP1 and W. `label` names its first
// instruction when not empty.
void X10_Receive_Frame(RoutineWriter& w, const std::string& label);

// x@ingb, one half-cycle: the wait from the crossing to 250 us past it;
// then, with the data pin made an input and `indf` at its port, the carry
// set when it reads low (carrier present).
void X10_Half_Cycle_Wait(RoutineWriter& w);
void X10_Carrier_Read(RoutineWriter& w, const std::string& indf);

// x@nr: four bits, each followed by its complement half-cycle, into W's
// low nibble, the first received in bit 0.
void X10_Read_Nibble(RoutineWriter& w);

// From x@otst: the start code, the house and key codes, PP2 times; then
// x@ots and x@ot10, up to x@ot1.
void X10_Send_Frame(RoutineWriter& w);

// The first burst of x@ot1 on the pin that `indf` reaches, and the wait
// before the next one.
void X10_Burst_On(RoutineWriter& w, const std::string& indf);
void X10_Burst_Gap(RoutineWriter& w);

// x@otlt: a number 0..15 into the X-10 code sent for it.
void X10_Translate_Out(RoutineWriter& w);

}  // namespace kestra
