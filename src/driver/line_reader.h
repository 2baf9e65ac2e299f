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

using Statement_Handler = void (*)(CompileContext&);

struct LineState {
  std::string Line_Text_Verbatim;  // leading blanks removed, trailing kept, not cut
  uint32_t Current_File_Index = 0; // file number of the current line (main file 0)
  bool Label_On_Line = false;      // the line began with a label definition
  bool Label_Only_Line = false;    // nothing followed the label: no dispatch
  // What the line loop hands each statement to. Tests install their own.
  Statement_Handler Statement_Dispatcher = &Dispatch_Statement;
};

// ELSE, ENDIF, WEND, NEXT or UNTIL.
bool Is_Block_Terminator(const std::string& word);

// Compiles the statements of the current line from Line_Pos on.
void Compile_Statements(CompileContext& ctx);
// Reads line Current_Line_Index of the merged source into the scanner:
// true when it holds a statement text (not empty after trimming).
bool Read_Source_Line(CompileContext& ctx);
// Reads the statement word at `pos`, taking a label definition, a macro
// definition, a comment (REM) or an "@" line (S_ASM) on the way.
void Read_Statement_Word(CompileContext& ctx, uint32_t pos);
// ':' when the next non-blank character is ':' (left on it); otherwise the
// rest of the line is skipped and NUL returned.
char At_Statement_Separator(CompileContext& ctx);

}  // namespace kestra
