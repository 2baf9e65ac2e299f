// The pin operand of HIGH, LOW, INPUT, OUTPUT and TOGGLE and of the I/O
// statements: a port bit or BIT variable (a byte and a bit 0-15, where
// 8-15 address the byte after the named one), a pin number 0-15 (0-7 on
// the low pin port, 8-15 on the high one), or a whole port.
#pragma once

#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// Movlw of the mask of bit (bit AND 7).
void Emit_Bit_Mask(CompileContext& ctx, int bit);
// FSR := the byte's RAM address, W := the mask.
void Load_Fsr_Address(CompileContext& ctx, const std::string& name, int bit);
// The first pin of a library routine: GEN := the byte's address (GENL its
// high byte on the 16-bit core), GENH := the mask.
void Load_Gen_Address(CompileContext& ctx, const std::string& name, int bit);
// The second pin: GEN2, GEN2L, GEN2H; PP2 and PP2H on the 12-bit core.
void Load_Gen2_Address(CompileContext& ctx, const std::string& name, int bit);
// Inverts one bit in place.
void Toggle_Bit_Inline(CompileContext& ctx, const std::string& name, int bit);

// A BYTE operand that names a whole port: GPIO, PORTA to PORTG.
bool Is_Whole_Port(const Operand& o);

}  // namespace kestra
