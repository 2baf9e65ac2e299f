// How the library's pin routines reach a port's direction register from
// the port's address in the data pointer, and which ports that reaches.
// Each port's direction register is the description's (PORTB's TRISB,
// GPIO's TRISIO); the routines take one step for every port of the part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestra {

struct DeviceDescription;

// The step on the 14-bit core: FSR plus `offset`, by setting bit 7 (128)
// or by one increment (1). The offset most of the part's ports share.
struct DirectionStep14 {
  uint32_t offset = 128;
};
DirectionStep14 Direction_Step_14(const DeviceDescription& d);

// The step on the 16-bit core: bit 4 of the pointer's low byte set, then
// two increments (18 above a port whose bit 4 is clear). Where other ports'
// TRIS registers lie just two above them and bit `guard_bit` of the high
// byte tells them apart (`guard_value` for the ports 18 below theirs), that
// bit guards the setting of bit 4 (the 18F97J94's PORTK and PORTL at $EEx,
// its other ports at $F8x).
struct DirectionStep18 {
  int guard_bit = -1;
  bool guard_value = true;
};
DirectionStep18 Direction_Step_18(const DeviceDescription& d);

// Whether the pin routines reach the direction register of the port at
// `address`: on the 14-bit core one in the first 256 bytes (FSR without
// IRP) that the step reaches; on the 16-bit core one the step reaches. A
// port without a direction register of its name is not reached (the
// routines would write the address where it would lie); the 12-bit core
// (TRIS instruction) and anything that is not a port count as reached.
bool Pin_Direction_Reached(const DeviceDescription& d, uint32_t address);

// The direction register of the port at `port` (TRISB of PORTB, TRISIO of
// GPIO); nullopt for a port without one and for anything else.
std::optional<uint32_t> Direction_Register(const DeviceDescription& d, uint32_t port);

// The distance from each port of the part to its direction register where
// one holds for all of them and none crosses a 256-byte page (18 on most
// 16-bit parts, 128 on most 14-bit ones): an addition to the pointer's
// low byte reaches the register. nullopt where the ports differ.
std::optional<uint32_t> Direction_Offset(const DeviceDescription& d);

// Whether the routines that name a port when the library is written (the
// RSOUT and RSIN pins, the LCDs', the software I2C bus's, the keypad's,
// the MSSP's) reach it and its direction register by address: the 14-bit
// core's write the port with bank 0 selected and the register in its own
// bank; the 16-bit core's both through the access bank. A port without a
// direction register of its name is not reached; the 12-bit core (TRIS
// instruction) counts as reached.
bool Named_Pin_Direction_Reached(const DeviceDescription& d, uint32_t port);

}  // namespace kestra
