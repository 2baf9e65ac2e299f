// Facts of a device's RAM that depend on its core: which bank pairs hold
// RAM, where the data space ends, where the system variables start.
#pragma once

#include <cstdint>

namespace kestra {

struct DeviceDescription;

// A bank pair that holds RAM: one of the first Ram_Banks pairs, below the
// core's bank limit, with a sane range. Unused pairs are 0/0 (a start of 0
// marks an absent bank, except bank 0 of the access-bank core); RAM
// arrangement must skip them instead of doing arithmetic such as
// BANKk_START - 2 on them.
bool Bank_In_Use(const DeviceDescription& d, int k);

// The highest address of the data memory: the end of the last bank that
// holds RAM, a register or a window onto RAM.
uint32_t Highest_Data_Address(const DeviceDescription& d);

// What lies behind a data address: RAM (`byte` the RAM byte itself, or the
// one a mirror shows), a special function register, or nothing. Without
// the description's ranges every address up to Highest_Data_Address is RAM.
enum class DataBehind : uint8_t { Nothing, Ram, Register };
struct DataByte {
  DataBehind what = DataBehind::Nothing;
  uint32_t byte = 0;
};
DataByte Data_Byte_At(const DeviceDescription& d, uint32_t address);

// Whether every bank shows the byte at the address, so that an access to it
// reaches it whatever bank is selected: the 16-bit access bank; elsewhere
// RAM that each bank's address at the same offset shows through a window,
// or a register where no other bank's address at that offset names a
// register of its own (the 16F526's EECON at $21 leaves TMR0 at $01 to
// bank 0).
bool Every_Bank_Reaches(const DeviceDescription& d, uint32_t address);

// Whether an access to `address` reaches the byte at `target`: the same
// address, or target's offset in another bank where every bank shows it
// (PCL at $82 on the 14-bit core, not $0F9 beside the access bank's $FF9).
bool Reaches_Same_Byte(const DeviceDescription& d, uint32_t address, uint32_t target);

// Whether an access in `bank` reaches the byte at `address`: it lies
// there, every bank shows it, or an address of that bank mirrors it
// (PORTB at $06 from bank 2, through $106).
bool Bank_Shows(const DeviceDescription& d, uint32_t address, int32_t bank);

// Where the system variables start: the access bank, or bank 0.
uint32_t System_Ram_Start(const DeviceDescription& d);

}  // namespace kestra
