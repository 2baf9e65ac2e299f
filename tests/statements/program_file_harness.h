// Programs for a core whose library is not written yet (the 12-bit core)
// run in gpsim from their program file alone, when they call no routine:
// the file is assembled with the page macros as plain calls and jumps, the
// system variables as equates and the watchdog off. And programs written
// for the 16F877A run again on the 16F84.
#pragma once

#include <filesystem>
#include <string>

#include "sim/sim.h"
#include "state/context.h"

namespace program_file {

// Builds check.asm beside the compiled program file `asm_file` of `ctx`
// (a 12-bit device) and runs it with `plan`.
sim::Outcome Run_12_Bit(const kestra::CompileContext& ctx, const std::filesystem::path& asm_file,
                        const sim::Plan& plan);

// The program under tests/programs/ (`relative`, a *_16f877a.bas), its
// variables' fixed addresses that match `at_pattern` dropped, run on the
// 16F84: one RAM bank and one code page, the same expectations.
sim::Outcome Run_On_16F84(const std::string& relative,
                          const std::string& at_pattern = R"( AT \$[0-9A-F]+)");

}  // namespace program_file
