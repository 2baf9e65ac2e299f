#include "state/context.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "emit/calls_jumps_labels.h"
#include "statements/core/statements.h"

namespace kestra {

void Place_New_Label(CompileContext& ctx) {
  ++ctx.counters.Label_Counter;
  ctx.dispatch.New_Label_Name = "Pb@lb" + std::to_string(ctx.counters.Label_Counter);
  Place_Label(ctx, ctx.dispatch.New_Label_Name);
}

// The rest of the line is the comment's text.
void Empty_Statement(CompileContext& ctx) { ctx.scan.Line_Pos = ctx.scan.Line_Length; }

}  // namespace kestra
