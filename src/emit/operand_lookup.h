// Operand lookup (minimal form until the symbol tables land).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Searches the variable table for the name; with report, a missing name is
// reported. Stand-in: the table is empty, nothing is found.
bool Find_Variable(CompileContext& ctx, bool report, std::string& name);

}  // namespace kestra
