// The FILE_REF marker lines of the merged source become labels that mark
// where each file's code begins and ends.
#include "state/context.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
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
}

void Include_Statement(CompileContext&) {}

}  // namespace kestra
