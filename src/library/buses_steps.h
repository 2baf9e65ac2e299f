// Steps of the serial bus routines shared by the 14-bit and 16-bit
// writers. The cores differ in the jump and call forms: the 16-bit core
// branches relative (bra, rcall, bc), the 14-bit one uses goto and call
// with skips.
#pragma once

#include <string>

#include "library/routine_selection.h"

namespace kestra {

// "REG,n" with REG as its address.
std::string Bus_Bit(const RoutineText& w, const char* reg, int n);

// A jump to `label`: bra, else goto.
void Bus_Jump(RoutineWriter& w, const std::string& label);
// A call within the library: rcall, else call.
void Bus_Call(RoutineWriter& w, const std::string& label);
// A jump to `label` when the carry is set: bc, else btfsc + goto.
void Bus_Jump_On_Carry(RoutineWriter& w, const std::string& label);
// A jump `words` program words ahead of itself ("$ + 2" skips one word):
// counted in bytes on the 16-bit core.
void Bus_Jump_Ahead(RoutineWriter& w, int words);
// Carry cleared: bcf STATUS,0, else clrc.
void Bus_Clear_Carry(RoutineWriter& w);
// W := the register: movf REG,w, else movfw.
void Bus_Load_W(RoutineWriter& w, const std::string& reg);

// A wait on a peripheral bit: the test and a jump back to it (with the
// watchdog cleared in the loop).
void Bus_Wait_Bit(RoutineWriter& w, const char* test, const std::string& operand);
// "last bsf BPF,4" skipping the next line into the entry "plain" that
// clears it.
void Bus_Last_Byte_Entries(RoutineWriter& w, const std::string& last, const std::string& plain);
// The write entries "plain2" and "plain" with their first call, and the
// start with the control byte before the first data byte (at `aw`, the
// data byte at `aw2`). `start` sends START and the control byte, `write`
// one byte; both leave carry set when it was not acknowledged.
void Bus_Write_Entries(RoutineWriter& w, const std::string& plain, const std::string& aw,
                       const std::string& aw2, const std::string& start, const std::string& write,
                       const std::string& stop, const std::string& fin);
// Bits 5, 6, 7 (and 2 for a read) of BPF set: the raw entries.
void Bus_Raw_State(RoutineWriter& w, const std::string& label, bool read);
// The state bits of a transfer cleared.
void Bus_Stop_State(RoutineWriter& w);
// The first read call of a transfer sends (repeated) START and the control
// byte with R/W set.
void Bus_Read_Opening(RoutineWriter& w, const std::string& start, const std::string& stop,
                      const std::string& read_on);
// W := GPR, with R/W set in the read phase.
void Bus_Control_Byte(RoutineWriter& w);
// PP1H := 8 bits, or 1 in bit mode (GPR bit 2).
void Bus_Bit_Count(RoutineWriter& w);
// A count of 0 in PP3 shifts nothing.
void Bus_Zero_Count_Exit(RoutineWriter& w);
// PP0H := high, W := low.
void Bus_Load_Pp0h_W(RoutineWriter& w, uint32_t high, uint32_t low);

}  // namespace kestra
