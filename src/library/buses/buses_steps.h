// Steps of the serial bus routines shared by the 14-bit and 16-bit
// writers. Jumps, calls and W loads take the core's forms from
// RoutineText.
#pragma once

#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

class Writer12;

// "REG,n" with REG as its address.
std::string Bus_Bit(const RoutineText& w, const char* reg, int n);

// Carry cleared: bcf STATUS,0, else clrc; set: bsf STATUS,0, else setc.
std::string Bus_Clear_Carry_Text(const RoutineText& w);
std::string Bus_Set_Carry_Text(const RoutineText& w);
void Bus_Clear_Carry(RoutineWriter& w);
void Bus_Set_Carry(RoutineWriter& w);
// The entry `fin`: PP4 bit 0 := carry, then out through i@nt. The bit is
// first cleared and then set on carry (`clear_first`), or the other way.
void Bus_Carry_To_Pp4(RoutineWriter& w, const std::string& fin, bool clear_first);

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

// How a writer reaches the MSSP module: the operands of SSPCON2, SSPSTAT
// and SSPBUF, and whether bank 1 is selected around them (and left again).
struct Bus_Mssp {
  std::string sspcon2, sspstat, sspbuf;
  bool bank1;
};
// HBUSIN from its entries to hi2c@fin.
void Bus_Mssp_Read(RoutineWriter& w, const Bus_Mssp& m);
// hbus@stp: STOP and the state cleared.
void Bus_Mssp_Stop(RoutineWriter& w, const Bus_Mssp& m);
// HBUSOUT from its entries through hbus@stp, hi2c@fin (see
// Bus_Carry_To_Pp4), hbus@rst and hbus@st, to the wait for the byte in
// SSPBUF to be sent.
void Bus_Mssp_Write(RoutineWriter& w, const Bus_Mssp& m, bool clear_first);
// PP1 := `count` ("clrf": 256, "setf": 255) tries at the acknowledge,
// with a pause between them from a clock of `pause_from_mhz` up:
// carry clear out through i@nt when it came, set when it did not.
void Bus_Mssp_Ack_Wait(RoutineWriter& w, const Bus_Mssp& m, const std::string& count,
                       uint32_t pause_from_mhz);
// hbus@strt: both lines (`scl`, `sda`: their direction bits) released for
// the module, then START; hbus@restrt: repeated START.
void Bus_Mssp_Start(RoutineWriter& w, const Bus_Mssp& m, const std::string& scl,
                    const std::string& sda);
void Bus_Mssp_Restart(RoutineWriter& w, const Bus_Mssp& m);

// BUSIN on two port pins, from its entries to i2c@fin.
void Bus_Soft_Read(RoutineWriter& w);
// BUSOUT on two port pins: the pin equates, the entries, bus@stp,
// i2c@fin (see Bus_Carry_To_Pp4), the byte out (b@wrtc), the bit in
// (b@gb, releasing SDA after it with `release_after_read`) and bus@strt up
// to the line steps.
void Bus_Soft_Write(RoutineWriter& w, bool clear_first, bool release_after_read);

// The one-wire reset's entries: ow@rst1 resets when GPR bit 1 is set,
// ow@rst2 (W into GPR) when bit 0 is; neither returns otherwise.
void Bus_Ow_Rst1(RoutineWriter& w);
void Bus_Ow_Rst2(RoutineWriter& w);
// ow@rst after the line is driven low: 500 us, the line released through
// `indf`, and 500 us more (false), or 100 us before the presence read
// (true).
bool Bus_Ow_Reset_Pulse(RoutineWriter& w, const std::string& indf);
// With `indf` at the line: carry clear out when nothing pulled it low;
// else the rest of the slot and ow@fin, which sets the carry.
void Bus_Ow_Presence(RoutineWriter& w, const std::string& indf);

// 12-bit: FSR := the data pin's port (GEN).
void data_pin(Writer12& w);

}  // namespace kestra
