// Reading the merged source: the line loop that every pass and every block
// statement runs, the source-line reader and the statement reader.
#pragma once

#include <cstdint>
#include <string>

#include "driver/dispatcher.h"

namespace kestra {

struct CompileContext;

// The line loop stops at this line index after every pass reset; a merged
// source with more compiled lines than this is refused before pass 1.
inline constexpr int32_t kLineIndexLimit = 100000;




// Compiles the statements of the current line from Line_Pos on.
void Compile_Statements(CompileContext& ctx);
// Reads the statement word at `pos`, taking a label definition, a macro
// definition, a comment (REM) or an "@" line (S_ASM) on the way.
void Read_Statement_Word(CompileContext& ctx, uint32_t pos);
// ':' when the next non-blank character is ':' (left on it); otherwise the
// rest of the line is skipped and NUL returned.
char At_Statement_Separator(CompileContext& ctx);

}  // namespace kestra
