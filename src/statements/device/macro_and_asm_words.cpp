// Statement words of macros and in-line assembler: a macro name, ENDM, EXITM
// and ASM.
#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/device/device_statements.h"
#include "emit/line_writer.h"

namespace kestra {

void Macro_Statement(CompileContext& ctx) {
  Macro_Call(ctx, MacroForm::Statement, ctx.Statement_Word, kind::BYTE, "X", 0);
}

void Endm_Statement(CompileContext& ctx) {
  // Every expansion ends in bank 0, where its invocation began.
  Reset_Ram_Bank(ctx);
  End_Macro_Body(ctx);
  Emit_Asm_Line(ctx, "\tEndm");
  Note_Program_Configuration(ctx, "\tEndm");
  Forget_Code_Page(ctx);
  ctx.diag.Source_Markers_On = true;  // a macro definition switched them off
}

void Exitm_Statement(CompileContext& ctx) { Emit_Asm_Line(ctx, "\tExitm"); }

void Asm_Statement(CompileContext& ctx) {
  Asm_Block_Statement(ctx);
  ctx.Statement_Word = "NULL";  // keeps the line loop from taking it for a block end
}

}  // namespace kestra
