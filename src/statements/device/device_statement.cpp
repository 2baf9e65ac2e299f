#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "front_end/scanner.h"

namespace kestra {

// DEVICE [=] name: the device that pass 2 loads. Runs in every pass; the
// last DEVICE of the program decides.
void Device_Statement(CompileContext& ctx) {
  ctx.drv.Device_Declared = true;
  ctx.drv.Default_Device_Used = false;
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  Read_Word(ctx);
  ctx.dev.Device_Name = ctx.scan.Current_Word;
}

}  // namespace kestra
