// The reset's TO and PD flags as the program reads them. While the
// watchdog may be on, the compiler's own clears set both flags, so a read
// after any of them would no longer see what the reset left. The program
// reads a copy of the register that holds them instead: the start-up code
// takes it before any clear, and each sleep takes it again at its wake-up.
// The copy is kept where the pass before found a read (LibraryInputs).
#pragma once

#include <cstddef>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// The copy of the device's i-th register of reset flags: "RST@FLG0".
std::string Reset_Flags_Copy(size_t i);

// An operand the program reads as a value. Where it reaches a register
// that holds the reset's flags (by name, alias or number) at TO or PD, or
// whole, while the watchdog may be on, the read is noted; where the copy
// is kept, the operand read is the copy: a bit as it is, a whole register
// with its other bits (C, Z, DC, the bank bits) first taken live into the
// copy. Any other operand comes back unchanged.
Operand Read_Reset_Flags(CompileContext& ctx, const Operand& o);

// Right after a sleep instruction of the program's own: the copy taken
// again, where it is kept.
void Copy_Reset_Flags(CompileContext& ctx);

}  // namespace kestra
