#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

bool Arrange_Variables(CompileContext& ctx) {
  ctx.ram.System_Variable_Count = 0;
  return true;
}

void Emit_Variable_Declarations(CompileContext&) {}

}  // namespace kestra
