// The emitters the dispatcher needs so far; the rest of the instruction set
// joins them here.
#include "emit/instructions.h"

#include "driver/context.h"
#include "emit/diagnostics.h"

namespace kestra {

namespace {

void bit_op(CompileContext& ctx, const char* mnemonic, const std::string& reg, int bit) {
  Emit_Asm_Line(ctx, mnemonic + reg + "," + std::to_string(bit));
}

// Bank selection arrives with the bank tracking; until then every register
// is taken to be in the selected bank.
void select_bank(CompileContext&, const std::string&) {}

}  // namespace

void Emit_Movwf(CompileContext& ctx, const std::string& reg) {
  select_bank(ctx, reg);
  Emit_Asm_Line(ctx, "\tMovwf " + reg);
}

void Emit_Bsf(CompileContext& ctx, const std::string& reg, int bit) {
  select_bank(ctx, reg);
  bit_op(ctx, "\tBsf ", reg, bit);
}

void Emit_Bcf(CompileContext& ctx, const std::string& reg, int bit) {
  select_bank(ctx, reg);
  bit_op(ctx, "\tBcf ", reg, bit);
}

void Emit_Bsf_Nobank(CompileContext& ctx, const std::string& reg, int bit) {
  bit_op(ctx, "\tBsf ", reg, bit);
}

void Emit_Bcf_Nobank(CompileContext& ctx, const std::string& reg, int bit) {
  bit_op(ctx, "\tBcf ", reg, bit);
}

void Emit_Movlw(CompileContext& ctx, const std::string& text) { Emit_Asm_Line(ctx, "\tMovlw " + text); }
void Emit_Goto(CompileContext& ctx, const std::string& label) { Emit_Asm_Line(ctx, "\tGoto " + label); }
void Emit_Retfie(CompileContext& ctx) { Emit_Asm_Line(ctx, "\tRetfie"); }

void Emit_Clrwdt(CompileContext& ctx) {
  if (ctx.settings.Watchdog_Enabled != 0) Emit_Asm_Line(ctx, "\tClrwdt");
}

// Stand-in: RETURN needs the variable table (DEBUG_STACK, the 12-bit
// software stack); it compiles to nothing until the emitters land.
void Emit_Return(CompileContext&) {}

}  // namespace kestra
