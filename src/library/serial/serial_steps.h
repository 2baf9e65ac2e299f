// Steps of the serial routines and the character dispatchers shared by the
// 14-bit and 16-bit writers: RSIN on the declared pin, the USART's wait,
// receive and parity, the bit delay, and the channel jumps of ch@snd and
// ch@rcv. The cores differ in the forms written: near calls and jumps,
// relative offsets (in words or in bytes) and the rotate through carry.
#pragma once

#include <cstdint>
#include <string>

#include "library/frame/routine_selection.h"
#include "target/serial_timing.h"

namespace kestra {

class Writer12;

// Whether a receive routine with a time-out is in the program: every
// input routine then returns with the carry set when it delivers a
// character, and the shared ones leave at once on a clear carry.
bool Serial_Input_Carry(const RoutineWriter& w);

// One RSOUT bit from the carry at `label` on the cores that skip on it:
// six cycles on either path to `delay`, the pin set at the fourth (a 1
// driven low when `inverted`).
void Serial_Rsout_Bit(RoutineWriter& w, const std::string& label, bool inverted,
                      const std::string& filler, const std::string& delay);

// The RSIN_ settings and the rsin2 entry: the time-out in milliseconds
// into PP0H:PP0.
void Serial_Rsin2_Entry(RoutineWriter& w);
// rsin2's wait for a start bit, after the entry and the pin made an input:
// `start_test` skips unless the pin shows the start bit, followed by a jump
// to rsin@st. The pin is looked at every 3 to 5 cycles, the millisecond's
// count included: PP1 counts the passes of a millisecond, rs2@ms takes the
// millisecond off PP0H:PP0 (below zero: i@nt with the carry clear) and
// reloads PP1. The wait begins there, so a time-out of 0 looks at the pin
// a few times and leaves.
void Serial_Rsin_Timed_Wait(RoutineWriter& w, const std::string& start_test);
// rsin@st: the start wait (Rsin_Start_Wait), then eight samples a bit
// time apart at `loop` (`filler` evens the pass) and the stop wait
// (Rsin_Stop_Wait).
void Serial_Rsin_Receive(RoutineWriter& w, const std::string& loop, const std::string& filler);
// SERIAL_BAUD, 9600 when not declared.
uint32_t Serial_Rsin_Baud(const RoutineWriter& w);
// One of RSIN's waits; a count of cycles runs in PP1H.
void Serial_Rsin_Wait(RoutineWriter& w, const SerialWait& wait);
// Plain RSIN's wait before its first look, 8 cycles: about what RSIN with
// a time-out takes more on its way back to the look after a character,
// so that Rsin_Stop_Wait's end serves both.
void Serial_Rsin_Entry_Pad(RoutineWriter& w);
// sr@dly: one bit time of `bit_delay` microseconds.
void Serial_Bit_Delay(RoutineWriter& w, uint32_t bit_delay);

// serout: the byte into PP3 for sro@x, which follows.
void Serial_Serout_Entry(RoutineWriter& w);

// The end of sro@x: the stop bit through sro@b, then the pace of GEN3H:GEN3
// milliseconds, and back through i@nt.
void Serial_Stop_And_Pace(RoutineWriter& w);

// srin@d: one bit time from the mode word, (PP5H:PP5 AND 8191) +
// `adjust` microseconds, through dlus@w.
void Serial_Mode_Bit_Time(RoutineWriter& w, uint32_t adjust);
// srin@m, where the crystal has a Mode_Floor: a mode time below it in
// PP5H:PP5 raised to it, the mode's other bits kept. SEROUT and SERIN call
// it after loading a mode held in a variable.
void Serial_Mode_Floor(RoutineWriter& w);
// srin@sd: SERIN's wait from the start edge to the middle of the first
// data bit, a bit and a half of the mode word less the `outside` cycles
// (the look that found the edge, the way to the first sample and dlus@w's
// own) spent around dlus@w; 0 when that lies below 0, the shortest delay.
// PP4 serves as scratch.
void Serial_Start_Wait(RoutineWriter& w, double outside);

// srin@e: SERIN's wait after its last sample (Mode_Stop_Wait) with the
// `outside` cycles spent around it.
void Serial_Stop_Wait(RoutineWriter& w, double outside);

// The USART: the overrun cleared with HSERIAL_CLEAR; a wait until the flag
// is set; h@rsin; hs@par (PP4 := the ones among W's eight bits).
void Serial_Clear_Overrun(RoutineWriter& w);
// The USART's flag in PIR1 as the device spells it: RCIF and TXIF, or
// RC1IF and TX1IF on parts with two EUSARTs.
std::string Serial_Flag(const RoutineWriter& w, const std::string& name);
void Serial_Wait_For(RoutineWriter& w, const std::string& reg, const std::string& bit);
void Serial_Usart_Receive(RoutineWriter& w);
void Serial_Parity_Count(RoutineWriter& w);
// hrsout: the parity bit in bit 7 when asked, then the byte to the
// transmitter once it is free.
void Serial_Usart_Send(RoutineWriter& w, const std::string& pir1, const std::string& txreg);

// ch@snd's jump to each sink written, by its bit of BPFH.
void Serial_Send_Channels(RoutineWriter& w, const std::string& bpfh);
// ch@rcv's jump to each source written, by its code in RPFH; the 14-bit
// text spells the SERIN targets with a capital (`capital_serin`).
void Serial_Receive_Channels(RoutineWriter& w, const std::string& rpfh, bool capital_serin);

// 12-bit: PP0H:W := `us` and a call (or jump) of dlus@w.
void delay_us(Writer12& w, uint32_t us, const char* how = "call");

}  // namespace kestra
