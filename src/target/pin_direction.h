// How the library's pin routines reach a port's direction register from
// the port's address in the data pointer, and which ports that reaches.
// Each port's direction register is the description's (PORTB's TRISB,
// GPIO's TRISIO); the routines take one step for every port of the part.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct DeviceDescription;

// The step on the 14-bit core: FSR plus `offset`, by setting bit 7 (128)
// or by one increment (1). The offset most of the part's ports share.
struct DirectionStep14 {
  uint32_t offset = 128;
};
DirectionStep14 Direction_Step_14(const DeviceDescription& d);

// Whether the pin routines reach the direction register of the port at
// `address`: on the 14-bit core one in the first 256 bytes (FSR without
// IRP) that the step reaches; on the 16-bit core one 18 above its port
// (bit 4 of the low byte set, then two increments). A port without a
// direction register of its name, the 12-bit core (TRIS instruction) and
// anything that is not a port count as reached.
bool Pin_Direction_Reached(const DeviceDescription& d, uint32_t address);

}  // namespace kestra
