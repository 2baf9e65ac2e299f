#include "emit/calls_jumps_labels.h"

#include "driver/context.h"
#include "emit/diagnostics.h"
#include "emit/instructions.h"
#include "emit/ram_bank.h"

namespace kestra {

void Place_Label(CompileContext& ctx, const std::string& label) {
  Emit_Asm_Line(ctx, label);
  Reset_Ram_Bank(ctx);
}

void Emit_Call(CompileContext& ctx, const std::string& label) {
  Reset_Ram_Bank(ctx);
  Emit_Asm_Line(ctx, (ctx.dev.Code_Page_Count > 1 ? "\tF@Call " : "\tCall ") + label);
}

void Emit_Jump(CompileContext& ctx, const std::string& label) {
  Reset_Ram_Bank(ctx);
  if (ctx.dev.Code_Page_Count > 1)
    Emit_Asm_Line(ctx, "\tF@Jump " + label);
  else
    Emit_Goto(ctx, label);
}

}  // namespace kestra
