// LET name = ...: the assignment of the name that follows LET.
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"

namespace kestra {

void Let_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Read_Word(ctx);
  ctx.Statement_Word = ctx.scan.Current_Word;
  Peek_Nonblank_Char(ctx);
  Statement_Hooks(ctx);
  Assignment_Statement(ctx);
}

}  // namespace kestra
