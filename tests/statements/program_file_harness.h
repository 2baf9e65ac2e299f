// Programs for a core whose library is not written yet (the 12-bit core)
// run in gpsim from their program file alone, when they call no routine:
// the file is assembled with the page macros as plain calls and jumps, the
// system variables as equates and the watchdog off.
#pragma once

#include <filesystem>

#include "sim/sim.h"
#include "state/context.h"

namespace program_file {

// Builds check.asm beside the compiled program file `asm_file` of `ctx`
// (a 12-bit device) and runs it with `plan`.
sim::Outcome Run_12_Bit(const kestra::CompileContext& ctx, const std::filesystem::path& asm_file,
                        const sim::Plan& plan);

}  // namespace program_file
