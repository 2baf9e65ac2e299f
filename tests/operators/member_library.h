// The libraries' routine blocks for a member program (kept apart:
// the library's routine rows and the operator units' routines share a
// name).
#pragma once

#include <string>
#include <vector>

namespace kestra {
struct CompileContext;
}

namespace member_sim {

// The routine blocks the program's members requested, as the 14-bit
// library writer writes them (with the common exit they return through),
// for the variable table of `ctx`; `pending` gets the labels of the blocks
// this build does not write yet.
std::string Library_Routines_14(kestra::CompileContext& ctx, std::vector<std::string>& pending);
// The same of the 12-bit library.
std::string Library_Routines_12(kestra::CompileContext& ctx, std::vector<std::string>& pending);
// The same of the 16-bit library.
std::string Library_Routines_18(kestra::CompileContext& ctx, std::vector<std::string>& pending);

}  // namespace member_sim
