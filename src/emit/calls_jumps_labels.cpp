#include "emit/calls_jumps_labels.h"

#include "driver/context.h"
#include "emit/diagnostics.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/ram_bank.h"
#include "emit/typed_moves.h"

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

void Emit_Debug_Line_Marker(CompileContext& ctx, const std::string& handler) {
  ++ctx.counters.Label_Counter;
  std::string label = "db@lb" + std::to_string(ctx.counters.Label_Counter);
  std::string current_line = "CURRENT_LINE";
  if (Find_Variable(ctx, false, current_line))
    Load_Const_To_Word(ctx, std::to_string(ctx.Current_Line_Number), "CURRENT_LINE");
  Emit_Movlw(ctx, label + " & 255");
  Emit_Movwf(ctx, "DBG@ADDR");
  Emit_Movlw(ctx, label + " >> 8");
  Emit_Movwf(ctx, "DBG@ADDRH");
  Emit_Jump(ctx, handler);
  Emit_Asm_Line(ctx, label);
}

}  // namespace kestra
