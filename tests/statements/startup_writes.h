// The start-up code's writes to data memory, followed through the bank
// bits in the assembled listing: from Start@ to the program's first line,
// each instruction that writes a file register must reach the register its
// operand names with the bank the code before it selected (STATUS RP0/RP1,
// BSR or the access bank, FSR bits 5 and 6), starting from the reset state.
#pragma once

#include <string>
#include <vector>

#include "statements/compiled_program.h"

namespace compiled_program {

// One line for each write that lands elsewhere (listing line, where it
// landed, what it names); empty when every write reaches its register.
// A listing without a start-up block is itself a fault.
std::vector<std::string> Misplaced_Startup_Writes(const Compiled& c);

// The same for the code of the routines the program calls: from each
// call's target, entered in bank 0 as every call is made, through the
// routine's jumps, skips and branches (the banks of paths that meet
// merged: a bank bit known on one path only is not known). Every write to
// a file register must reach the register it names in each bank its
// paths may have selected; every call must be made, and every return
// reached, in bank 0. A computed jump ends a path.
std::vector<std::string> Misplaced_Routine_Writes(const Compiled& c);

// The same for the program's own code, from its first line, with every
// read of a file register checked too.
std::vector<std::string> Misplaced_Program_Accesses(const Compiled& c);

}  // namespace compiled_program
