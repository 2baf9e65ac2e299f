#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

int Compile_Lines(CompileContext& ctx) {
  auto& drv = ctx.drv;
  drv.Misplaced_Terminator = false;
  ctx.ui->set_gauge_max(drv.Program_Line_Count);
  while (drv.Current_Line_Index < drv.Program_Line_Count &&
         drv.Current_Line_Index < drv.Line_Index_Limit) {
    ++drv.Current_Line_Index;
    if (drv.Compile_Pass >= 3) {
      ctx.ui->set_gauge_progress(drv.Current_Line_Index);
      Process_Messages(ctx);
    }
  }
  return 1;
}

}  // namespace kestra
