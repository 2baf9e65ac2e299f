// Steps of the pin-timing routines (HPWM, BUTTON, PWM, POT, PULSIN and the
// edge wait fl@st) shared by the 14-bit and 16-bit writers. Where the
// cores differ, the 16-bit core is the one that branches().
#pragma once

#include <cstdint>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// PP1 := 0 for a high level in PP0 bit 0, else the mask in W: fl@st flips
// it to the level it waits on.
void Level_To_Wait(RoutineWriter& w);
// Leaves through i@nt when PP0:PP0H (W = PP0) is 0; else negates it (n@gt).
void Count_Or_Leave(RoutineWriter& w);

// h@pwm from its entry to the prescaler's shifts of the period dividend:
// the prescaler from A / frequency, and B into PP2:PP0H:PP0. Ends in bank 0.
void Hpwm_Prescale(RoutineWriter& w, uint32_t a, uint32_t b);
// The period count into PP0:PP0H, 1 to 256; W = the count - 1.
void Hpwm_Period(RoutineWriter& w);
// A channel, from bank 0: the duty in W into `ccprl`, PWM mode and PP2
// bits 7 and 6 into `ccpcon`, the pin an output; ends in the bank of T2CON.
void Hpwm_Channel(RoutineWriter& w, const char* ccprl, const char* ccpcon, const std::string& port,
                  uint32_t bit);
// PP2:PP0H:PP0 shifted right twice (hpw@2s) or once (hpw@2l).
void Hpwm_Shift(RoutineWriter& w);

// but@n from the pin read (W = its mask, `indf` the port) to the delay of
// a new press; `first` is added to the delay to tell 0 (and 1) apart.
void Button_Press(RoutineWriter& w, const std::string& indf, uint32_t first);
// The debounce delay, then W = the delay for the workspace.
void Button_Delay(RoutineWriter& w, uint32_t delay);
// bt@up and bt@dn: the target flipped or kept into the carry.
void Button_End(RoutineWriter& w);

// One pass of the PWM modulator on the pin `mask` of the port `indf`, up
// to the count's last increment (incfsz PP0H), which skips the loop back.
void Pwm_Pass(RoutineWriter& w, const std::string& indf, const std::string& mask);

// POT's count: PP2 added to PP0:PP0H while it stays below 65536, back to
// `loop`; PP0H held at 255 once past.
void Pot_Count(RoutineWriter& w, const std::string& loop);

// PULSIN's two edge waits before the pulse: out through i@nt on a time-out.
void Pulse_Edges(RoutineWriter& w);

// fl@st: `indf` the port, `mask` the pin's mask, PP1 the level last waited
// on. Counts passes in PP0:PP0H until the pin leaves the other level: Z
// clear and the passes + 1 then; Z set and 0 on time-out.
void Write_Edge_Wait(RoutineWriter& w, const std::string& indf, const std::string& mask);

// "goto $ + words".
std::string jump_ahead(int words);

}  // namespace kestra
