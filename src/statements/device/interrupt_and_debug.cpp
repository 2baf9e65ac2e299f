// The interrupt and debug statements: ON_INTERRUPT and ON_LOW_INTERRUPT
// (assembler-level handlers), CONTEXT RESTORE, ON INTERRUPT (BASIC-level
// handlers), ON DEBUG, the statement hooks and the statements that switch
// them: ENABLE, DISABLE, RESUME and EXIT_DEBUG.
#include <optional>
#include <string>
#include <vector>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/library_inputs.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

enum class Switch : uint8_t { Off, On };

// The symbol a build defines where it keeps an ON INTERRUPT's check.
const std::string kInterruptCheck = "INT@ON";

bool no_interrupts(const CompileContext& ctx) { return !Core_Target(ctx).interrupts; }
bool priorities(const CompileContext& ctx) { return Core_Target(ctx).interrupt_priorities; }

// [GOTO] label: the handler's name; empty (and reported) when missing.
std::optional<std::string> handler_label(CompileContext& ctx) {
  Read_Word(ctx);
  if (ctx.scan.Current_Word == "GOTO") Read_Word(ctx);
  if (ctx.scan.Current_Word.empty()) {
    Report_Error(ctx, Error_Code::Missing, "LABEL");
    return std::nullopt;
  }
  return ctx.scan.Current_Word;
}

// ENABLE and DISABLE [DEBUG | INTERRUPT | INTERRUPTS].
void switch_statement(CompileContext& ctx, Switch to) {
  auto& d = ctx.dispatch;
  const bool on = to == Switch::On;
  Emit_Line_Marker(ctx);
  if (At_Statement_End(ctx)) ctx.scan.Current_Word.clear();
  else Read_Word(ctx);
  const std::string& w = ctx.scan.Current_Word;
  if (w == "DEBUG") {
    d.Debug_Enabled = on;
    return;
  }
  if (!d.Basic_Interrupt_Declared) return;
  if (w.empty() || w == "INTERRUPT" || w == "INTERRUPTS") {
    d.Interrupts_Enabled = on;
    if (no_interrupts(ctx)) {
      Report_Error(ctx, Error_Code::Not_On_12_Bit, "Interrupts");
      d.Interrupts_Enabled = false;
    }
    return;
  }
  Report_Error(ctx, Message::Unknown_Enable_Request, {on ? "ENABLE" : "DISABLE"});
}

}  // namespace

// Nothing may stand between a skip of the program's own and the statement
// it skips: there the debug hook stops nowhere (ON DEBUG writes its hooks
// in the last pass only, where no error is reported), and the interrupt
// check makes the statement more than the one instruction it may be.
// Without an ON DEBUG there is no handler to enter: ENABLE DEBUG writes no
// hooks then.
void Debug_Hook(CompileContext& ctx) {
  const auto& d = ctx.dispatch;
  if (!d.Debug_Enabled || d.Debug_Handler_Label.empty() || ctx.emit.Program_Skip.pending) return;
  Emit_Debug_Line_Marker(ctx, ctx.dispatch.Debug_Handler_Label);
}

void Statement_Hooks(CompileContext& ctx) {
  Debug_Hook(ctx);
  if (!ctx.dispatch.Interrupts_Enabled) return;
  Name_Skip_Cause(ctx, "ON INTERRUPT");
  if (Written_Once_Here(ctx, kInterruptCheck))
    return Emit_Call(ctx, ctx.dispatch.Interrupt_Check_Label);
  // Only a build that kept an ON INTERRUPT has the check.
  Emit_Asm_Line(ctx, "\tifdef " + kInterruptCheck);
  Emit_Call(ctx, ctx.dispatch.Interrupt_Check_Label);
  Emit_Asm_Line(ctx, "\tendif");
}

bool Interrupt_Handler_Starts(CompileContext& ctx, const std::string& label) {
  if (label.empty()) return false;
  const bool handler = ctx.drv.Interrupt_Handler_Labels.contains(label);
  // Reached from the vector, and perhaps by falling through.
  if (handler) Ram_Bank_At_Interrupt_Entry(ctx);
  return handler;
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

namespace {

// The vector's handler is the one the last statement the assembler keeps
// names: from the first in a conditional arm on, each sets the selector.
void note_handler(CompileContext& ctx, InterruptVector vector, const std::string& label) {
  ctx.drv.Interrupt_Handler_Labels.insert(label);
  VectorHandlers& h = ctx.lib.Vector_Handlers[size_t(vector)];
  h.labels.push_back(label);
  if (!h.selected() && !ctx.branch.In_Conditional_Branch()) return;
  if (!h.selected()) h.first_selected = h.labels.size();
  Emit_Asm_Line(ctx, std::string(Vector_Symbols(vector).selector) + " = " +
                         std::to_string(h.labels.size()));
}

// What the text after the program (and before an END of its own) defines
// for a vector whose statements set the selector: its symbol as the
// handler the selector names, or where none did, the last statement's
// before them or the vector's own return.
std::vector<std::string> vector_target_lines(const CompileContext& ctx) {
  std::vector<std::string> lines;
  for (InterruptVector vector : {InterruptVector::High, InterruptVector::Low}) {
    const VectorHandlers& h = ctx.lib.handlers(vector);
    if (!h.selected()) continue;
    const VectorSymbols& s = Vector_Symbols(vector);
    const std::string target = std::string(s.target) + " equ ";
    lines.push_back("\tifdef " + std::string(s.selector));
    for (size_t n = h.first_selected; n <= h.labels.size(); ++n)
      lines.insert(lines.end(), {"\tif " + std::string(s.selector) + " == " + std::to_string(n),
                                 target + h.labels[n - 1], "\tendif"});
    lines.push_back("\telse");
    lines.push_back(target + (h.may_have_none() ? s.none : h.labels[h.first_selected - 2]));
    lines.push_back("\tendif");
  }
  return lines;
}

}  // namespace

void On_Interrupt_Statement(CompileContext& ctx) {
  if (no_interrupts(ctx)) return Report_Error(ctx, Error_Code::Not_On_12_Bit, "INTERRUPTS");
  const auto label = handler_label(ctx);
  if (!label) return;
  Find_Label(ctx, true, *label);
  auto& drv = ctx.drv;
  if (priorities(ctx)) drv.High_Interrupt_Used = true;
  drv.Interrupt_Declared = true;
  note_handler(ctx, InterruptVector::High, *label);
}

void On_Low_Interrupt_Statement(CompileContext& ctx) {
  if (no_interrupts(ctx)) return Report_Error(ctx, Error_Code::Not_On_12_Bit, "LOW PRIORITY INTERRUPTS");
  if (!priorities(ctx))
    return Report_Error(ctx, Message::Low_Priority_Interrupts_Not_Supported_14);
  const auto label = handler_label(ctx);
  if (!label) return;
  Find_Label(ctx, true, *label);
  ctx.drv.Low_Interrupt_Handler_Labels.insert(*label);
  ctx.drv.Low_Interrupt_Used = true;
  note_handler(ctx, InterruptVector::Low, *label);
}

void Emit_Interrupt_Vector_Targets(CompileContext& ctx) {
  const auto lines = vector_target_lines(ctx);
  if (!lines.empty()) Append_After_Program(ctx, lines);
}

// CONTEXT RESTORE: undoes the library's interrupt entry and returns.
void Context_Statement(CompileContext& ctx) {
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (Core_Target(ctx).context_save == ContextSave::ShadowRegisters)
    return Report_Warning(
        ctx, Warning_Kind::Text, "CONTEXT saving not always required with 16-bit core devices. Command ignored");
  Emit_Line_Marker(ctx);
  if (word.empty()) return Report_Error(ctx, Error_Code::Missing, "SAVE or RESTORE");
  if (!ctx.drv.Interrupt_Declared) return;
  if (word == "SAVE")
    return Report_Warning(ctx, Warning_Kind::Text, "CONTEXT saving not required. Command ignored");
  if (ctx.settings.Fsr_Context_Save != 0) {
    Emit_Movfw(ctx, "FSRSAVE");
    Emit_Movwf(ctx, "FSR");
  }
  if (ctx.dev.Code_Page_Count > 1) {
    Emit_Movfw(ctx, "PSAVE");
    Emit_Movwf(ctx, "PCLATH");
  }
  Emit_Movfw(ctx, "SSAVE");
  Emit_Movwf(ctx, "STATUS");
  // Swapf leaves STATUS as just restored.
  Emit_Swapf_F(ctx, "WSAVE");
  Emit_Swapf_W(ctx, "WSAVE");
  Emit_Retfie(ctx);
}

void On_Debug_Statement(CompileContext& ctx) {
  const auto label = handler_label(ctx);
  if (!label) return;
  Find_Label(ctx, true, *label);
  ctx.dispatch.Debug_Enabled = true;
  ctx.dispatch.Debug_Handler_Label = *label;
  // Where the debug hook leaves its return address.
  Declare_System_Variable(ctx, "DBG@ADDR");
  Declare_System_Variable(ctx, "DBG@ADDRH");
}

// ON INTERRUPT: the library's vector returns with interrupts still off, so a
// cleared INTCON.7 at the check before a statement means an interrupt came:
// the check jumps to the BASIC handler, whose RESUME returns from the check.
void On_Basic_Interrupt_Statement(CompileContext& ctx) {
  auto& d = ctx.dispatch;
  if (no_interrupts(ctx)) return Report_Error(ctx, Error_Code::Not_On_12_Bit, "INTERRUPTS");
  if (ctx.dev.Onboard_Usb == 1)
    return Report_Error(ctx, Message::Basic_Interrupts_Cannot_Implemented_Usb);
  // The first the assembler keeps holds: one in a conditional arm asks
  // whether an earlier one was kept.
  const Once once = Write_Once(ctx, kInterruptCheck);
  const auto label = handler_label(ctx);
  if (!label) return;
  // A later one is ignored; its label must name one all the same.
  if (once == Once::Skipped) {
    if (Find_Label(ctx, false, *label) < 0) Report_Error(ctx, Message::Label_Not_Found, {*label});
    return;
  }
  Find_Label(ctx, true, *label);
  d.Basic_Interrupt_Declared = true;
  d.Interrupts_Enabled = true;
  if (once == Once::Guarded) {
    Emit_Asm_Line(ctx, "\tifndef " + kInterruptCheck);
    Emit_Asm_Line(ctx, kInterruptCheck + " = 1");
  }
  Emit_Bsf_Nobank(ctx, "INTCON", 7);
  if (Core_Target(ctx).branches()) Emit_Bra(ctx, "INT@LBL2");
  else Emit_Jump(ctx, "INT@LBL2");
  Emit_Asm_Line(ctx, "INT@LBL1");
  Emit_Btfsc_Nobank(ctx, "INTCON", 7);
  Emit_Asm_Line(ctx, "\tReturn");
  Emit_Jump(ctx, *label);
  Emit_Asm_Line(ctx, "INT@LBL2");
  if (once == Once::Guarded) Emit_Asm_Line(ctx, "\tendif");
  d.Interrupt_Check_Label = "INT@LBL1";
}

void Enable_Statement(CompileContext& ctx) { switch_statement(ctx, Switch::On); }

void Disable_Statement(CompileContext& ctx) { switch_statement(ctx, Switch::Off); }

void Resume_Statement(CompileContext& ctx) {
  if (!ctx.dispatch.Basic_Interrupt_Declared) return;
  if (no_interrupts(ctx)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, "Interrupts");
    ctx.dispatch.Interrupts_Enabled = false;
    return;
  }
  Emit_Line_Marker(ctx);
  Reset_Ram_Bank(ctx);
  Emit_Retfie(ctx);
}

void Exit_Debug_Statement(CompileContext& ctx) {
  // The return jumps by PCLATH and PCL.
  switch (Core_Target(ctx).page_select) {
    case PageSelect::SetPage:
      return Report_Error(ctx, Error_Code::Not_On_12_Bit, "EXIT_DEBUG");
    case PageSelect::Long:
      return Report_Error(ctx, Message::Exit_Debug_Not_Supported_16_Bit);
    case PageSelect::Pclath: {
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
