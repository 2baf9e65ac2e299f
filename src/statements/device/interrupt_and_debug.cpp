// The statement hooks and the statements that switch them: ON INTERRUPT and
// ON DEBUG, ENABLE, DISABLE, RESUME and EXIT_DEBUG.
#include <string>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "emit/typed_moves.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"

namespace kestra {

namespace {

enum class Switch : uint8_t { Off, On };

bool is_12bit(const CompileContext& ctx) { return ctx.dev.Device_Core == 12; }

// ENABLE and DISABLE [DEBUG | INTERRUPT | INTERRUPTS].
void switch_statement(CompileContext& ctx, Switch to) {
  auto& d = ctx.dispatch;
  const bool on = to == Switch::On;
  Emit_Line_Marker(ctx);
  Peek_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w == "DEBUG") {
    d.Debug_Enabled = on;
    return;
  }
  if (!d.Basic_Interrupt_Declared) return;
  if (w.empty() || w == "INTERRUPT" || w == "INTERRUPTS") {
    d.Interrupts_Enabled = on;
    if (is_12bit(ctx)) {
      Report_Error(ctx, Error_Code::Not_On_12_Bit, "Interrupts");
      d.Interrupts_Enabled = false;
    }
    return;
  }
  Report_Error(ctx, Error_Code::Text, on ? "Unknown ENABLE request" : "Unknown DISABLE request");
}

}  // namespace

void Debug_Hook(CompileContext& ctx) {
  if (ctx.dispatch.Debug_Enabled) Emit_Debug_Line_Marker(ctx, ctx.dispatch.Debug_Handler_Label);
}

void Statement_Hooks(CompileContext& ctx) {
  Debug_Hook(ctx);
  if (ctx.dispatch.Interrupts_Enabled) Emit_Call(ctx, ctx.dispatch.Interrupt_Check_Label);
}

void On_Statement(CompileContext& ctx) {
  Peek_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  if (w == "INTERRUPT") {
    Read_Word(ctx);
    return On_Basic_Interrupt_Statement(ctx);
  }
  if (w == "DEBUG") {
    Read_Word(ctx);
    return On_Debug_Statement(ctx);
  }
  Report_Error(ctx, Error_Code::Missing, "INTERRUPT or DEBUG command");
}

void Enable_Statement(CompileContext& ctx) { switch_statement(ctx, Switch::On); }

void Disable_Statement(CompileContext& ctx) { switch_statement(ctx, Switch::Off); }

void Resume_Statement(CompileContext& ctx) {
  if (!ctx.dispatch.Basic_Interrupt_Declared) return;
  if (is_12bit(ctx)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, "Interrupts");
    ctx.dispatch.Interrupts_Enabled = false;
    return;
  }
  Emit_Line_Marker(ctx);
  Reset_Ram_Bank(ctx);
  Emit_Retfie(ctx);
}

void Exit_Debug_Statement(CompileContext& ctx) {
  switch (ctx.dev.Device_Core) {
    case 12:
      return Report_Error(ctx, Error_Code::Not_On_12_Bit, "EXIT_DEBUG");
    case 18:
      return Report_Error(ctx, Error_Code::Text, "EXIT_DEBUG not supported with 16-bit devices");
    default: {
      std::string addr = "DBG@ADDR";
      if (!Find_Variable(ctx, false, addr))
        return Report_Warning(ctx, Warning_Kind::Text, "ON DEBUG GOTO has not been initialised");
      Emit_Line_Marker(ctx);
      Move_Byte_To_Byte(ctx, "DBG@ADDRH", "PCLATH");
      Move_Byte_To_Byte(ctx, "DBG@ADDR", "PCL");
    }
  }
}

}  // namespace kestra
