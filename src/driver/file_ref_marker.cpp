// The FILE_REF marker lines of the merged source become labels that mark
// where each file's code begins and ends; the INCLUDE line before them.
#include <cctype>
#include <cstdint>
#include <string>

#include "state/context.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/source_state.h"
#include "driver/include_expansion.h"
#include "emit/line_writer.h"

namespace kestra {

void File_Ref_Marker(CompileContext& ctx) {
  const char* suffix = Peek_Nonblank_Char(ctx) == 'E' ? "_EOF" : "_SOF";
  Step_Over(ctx);
  // The whole number: file numbers run past 9.
  std::string number;
  Peek_Nonblank_Char(ctx);
  for (char c = Current_Char(ctx); c >= '0' && c <= '9'; c = Current_Char(ctx)) {
    number += c;
    Step_Over(ctx);
  }
  if (Peek_Nonblank_Char(ctx) == ',') Step_Over(ctx);
  Peek_Word(ctx);
  if (ctx.diag.Source_Markers_On)
    Emit_Asm_Line(ctx, "F" + number + suffix + " equ $ ; " + ctx.scan.Current_Word);
  // The file's name ends the marker's line.
  ctx.scan.Line_Pos = ctx.scan.Line_Length;
}

// The name as the merge read it: up to the closing quote, or with none to
// a comment or the line's end. The file's lines follow this line, so a
// statement after ':' would run before them: it is refused.
void Include_Statement(CompileContext& ctx) {
  // The merge reads the file only where INCLUDE is the line's first word:
  // after ':', THEN, ELSE or a label it would be left out unseen.
  uint32_t first = 0;
  while (first < ctx.scan.Line_Length && (Char_At(ctx, first) == ' ' || Char_At(ctx, first) == '\t')) ++first;
  std::string word;
  for (uint32_t p = first; p < ctx.scan.Line_Length && p < first + 8; ++p)
    word += char(std::toupper(static_cast<unsigned char>(Char_At(ctx, p))));
  const bool first_word = word.starts_with("INCLUDE") && (word.size() == 7 || !(std::isalnum(static_cast<unsigned char>(word[7])) || word[7] == '_'));
  if (!first_word) {
    Report_Error(ctx, Message::Include_Not_First_On_Line);
    ctx.scan.Line_Pos = ctx.scan.Line_Length;
    return;
  }
  if (Peek_Nonblank_Char(ctx) == '"') {
    Step_Over(ctx);
    while (!At_Line_End(ctx) && Current_Char(ctx) != '"' && Current_Char(ctx) != '\'') Step_Over(ctx);
    if (Current_Char(ctx) == '"') Step_Over(ctx);
  }
  if (Peek_Nonblank_Char(ctx) != ':') return;
  // Quoted up to a comment, as any statement's unread text.
  const auto& s = ctx.scan;
  std::string left;
  bool quoted = false;
  for (uint32_t p = s.Line_Pos; p < s.Line_Length; ++p) {
    const char c = Char_At(ctx, p);
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\'' || c == ';')) break;
    left += c;
  }
  Report_Error(ctx, Message::Unrecognised_Characters, {left});
}

}  // namespace kestra
