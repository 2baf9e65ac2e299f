// END and STOP: the program's endless loops, END asleep, STOP awake.
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"
#include "emit/line_writer.h"

namespace kestra {

void End_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Place_New_Label(ctx);
  Statement_Hooks(ctx);
  Emit_Clrwdt(ctx);
  Emit_Compiler_Line(ctx, "\tSleep");
  Emit_Jump(ctx, ctx.dispatch.New_Label_Name);
}

// The hooks come after the Clrwdt here, before it in END.
void Stop_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Place_New_Label(ctx);
  Emit_Clrwdt(ctx);
  Statement_Hooks(ctx);
  Emit_Jump(ctx, ctx.dispatch.New_Label_Name);
}

}  // namespace kestra
