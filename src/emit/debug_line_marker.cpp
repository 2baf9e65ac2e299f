/*
 * Writes the code that hands control to the debug handler by a jump, so the return address is
 * stored by hand first, in two halves.
 */
#include "driver/context.h"
#include "emit/calls_jumps_labels.h"
#include "emit/diagnostics.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/typed_moves.h"

namespace kestra {

void Emit_Debug_Line_Marker(CompileContext& ctx, const std::string& handler) {
  ++ctx.counters.Label_Counter;
  std::string label = "db@lb" + std::to_string(ctx.counters.Label_Counter);
  std::string current_line = "CURRENT_LINE";
  if (Find_Variable(ctx, false, current_line))
    Load_Const_To_Word(ctx, std::to_string(ctx.Current_Line_Number), "CURRENT_LINE");
  // A label at address 291 gives 35 here and 1 in the high byte.
  Emit_Movlw(ctx, label + " & 255");
  Emit_Movwf(ctx, "DBG@ADDR");
  Emit_Movlw(ctx, label + " >> 8");
  Emit_Movwf(ctx, "DBG@ADDRH");
  Emit_Jump(ctx, handler);
  Emit_Asm_Line(ctx, label);
}

}  // namespace kestra
