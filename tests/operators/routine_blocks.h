// The 14-bit library's routine blocks alone, for programs that run
// generated code without a whole library file (the library's routine rows
// and the operator units both name a `Routine`, so they stay apart).
#pragma once

#include <string>
#include <vector>

namespace kestra {
struct CompileContext;
}

namespace member_sim {

// The blocks of every routine the context's request flags ask for, in the
// library's order; `pending` gets the labels of the blocks this build does
// not write yet.
std::string Routine_Blocks_14(kestra::CompileContext& ctx, std::vector<std::string>& pending);

}  // namespace member_sim
