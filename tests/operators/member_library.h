// The 14-bit library's routine blocks for a member program (kept apart:
// the library's routine rows and the operator units' routines share a
// name).
#pragma once

#include <string>

namespace kestra {
struct CompileContext;
}

namespace member_sim {

// The routine blocks the program's members requested, as the 14-bit
// library writer writes them (with the common exit they return through),
// for the variable table of `ctx`.
std::string Library_Routines_14(kestra::CompileContext& ctx);

}  // namespace member_sim
