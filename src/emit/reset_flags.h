// The reset's TO and PD flags as the program reads them. While the
// watchdog may be on, the compiler's own clears set both flags, so a read
// after any of them would no longer see what the reset left. The program
// reads a copy of the register that holds them instead: the start-up code
// takes it before any clear, each sleep of the library takes it again at
// its wake-up, and so does each SLEEP and CLRWDT of the program's own (the
// line writer asks, emit/line_writer.h). The copy is kept where the pass
// before found a read (LibraryInputs), in a byte of its own that every
// bank reaches where the part has one (driver/system_variables.cpp).
#pragma once

#include <cstddef>
#include <string>

#include "state/operand.h"
#include "target/instruction_table.h"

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

// Whether the copy, where it is kept, is taken again right after an
// instruction of the program's own (`op`: SLEEP or CLRWDT; any other is
// not asked about): after each, but a SLEEP on a core that wakes through
// a reset, whose start-up code takes it.
bool Refreshes_Reset_Flags(const CompileContext& ctx, Op op);

// The copy taken again where it is kept: the flags' bits from their
// register, W, the flags, FSR and the bank selection left as they stand.
// In the program's own text (`program_text`), whose bank the compiler does
// not know, a copy that not every bank reaches is taken through tests of
// the bank bits. Its lines are Added_Lines (state/emitter_state.h).
void Refresh_Reset_Flags(CompileContext& ctx, bool program_text);
// Whether a copy is kept at RAM address `address` (CLEAR leaves it).
bool Reset_Flags_Copy_At(CompileContext& ctx, uint32_t address);

}  // namespace kestra
