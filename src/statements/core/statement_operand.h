// The next operand of a core statement, read and looked up.
#pragma once

#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// Reads the operand word at the scan position (left in `word`, as written)
// and looks it up, reporting unknown names. Empty when the word is missing
// (error 15) or the lookup refused it.
std::optional<Operand> Read_Statement_Operand(CompileContext& ctx, std::string& word);

}  // namespace kestra
