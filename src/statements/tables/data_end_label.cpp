// The end label of the DATA table: placed before the first statement after
// the table that is not DATA, or at the end of the program; once per pass.
#include "emit/calls_jumps_labels.h"
#include "state/context.h"
#include "state/source_state.h"
#include "statements/tables/tables.h"

namespace kestra {

void Place_Data_End_Label(CompileContext& ctx) {
  auto& d = ctx.dispatch;
  if (!d.Data_Table_Present || d.Data_End_Placed) return;
  d.Data_End_Placed = true;
  Place_Label(ctx, d.Data_End_Label);
}

}  // namespace kestra
