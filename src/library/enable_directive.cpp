// #ENABLE and #LOCAL: directives that work on the library directly.
#include "driver/context.h"
#include "emit/diagnostics.h"
#include "emit/scanner.h"
#include "library/request_flags.h"

namespace kestra {

void Enable_Directive(CompileContext& ctx) {
  auto& scan = ctx.scan;
  for (;;) {
    Read_Word(ctx);
    if (!Enable_Library_Routine(ctx, scan.Current_Word)) {
      Report_Error(ctx, 1, "Unrecognised library subroutine name");
      return;
    }
    char separator = Peek_Nonblank_Char(ctx);
    uint32_t at = scan.Line_Pos;
    if (separator != ',' && !Is_Statement_End_Char(separator)) {
      Report_Error(ctx, 3, "");
      return;
    }
    Step_Over(ctx);
    if (separator != ',' || At_Line_End(ctx)) {
      scan.Line_Pos = at;  // on the separator, for the statement loop
      return;
    }
  }
}

void Local_Directive(CompileContext& ctx) {
  Read_Rest_Of_Statement(ctx);
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, 15, "");
    return;
  }
  Emit_Asm_Line(ctx, "\tLocal " + ctx.scan.Current_Word);
}

}  // namespace kestra
