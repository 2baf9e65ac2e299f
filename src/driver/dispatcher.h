// The statement dispatcher: hands each statement word to its generator in one
// fixed order, with the pass gating, the refusals by core and the statement
// hooks (the ON DEBUG jump and the software-interrupt check).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

struct DispatchState {
  // Class of the word of the last Keyword_Token lookup; -1 for a non-keyword.
  int Keyword_Class = -1;

  // Statement hooks. Interrupts_Enabled is cleared by the pass reset and in
  // pass 1; Debug_Enabled is cleared before every statement of passes 1-3,
  // so the debug hook appears in pass 4 only.
  bool Interrupts_Enabled = false;
  bool Debug_Enabled = false;
  // Set by ON INTERRUPT and ON_SOFT_INTERRUPT; cleared by the pass reset.
  bool Basic_Interrupt_Declared = false;
  // Label of the ON DEBUG handler, stored by On_Debug_Statement.
  std::string Debug_Handler_Label;
  // Routine called before statements while BASIC interrupts are enabled,
  // stored by On_Basic_Interrupt_Statement ("INT@LBL1").
  std::string Interrupt_Check_Label;

  // DATA tables: the first DATA statement of a pass sets Data_Table_Present
  // and makes Data_End_Label; the dispatcher places that label once, at the
  // first later statement that is not DATA.
  bool Data_Table_Present = false;
  bool Data_End_Placed = false;
  std::string Data_End_Label;

  // The last label made by Place_New_Label.
  std::string New_Label_Name;
};

// Start of every pass.
void Reset_Dispatch_State(CompileContext& ctx);

// Compiles one statement: ctx.Statement_Word holds its word (upper case) and
// the scanner stands just after it.
void Dispatch_Statement(CompileContext& ctx);

// The hooks written before most statements: the debug hook while
// Debug_Enabled, then the interrupt-check call while Interrupts_Enabled.
void Statement_Hooks(CompileContext& ctx);
void Debug_Hook(CompileContext& ctx);

}  // namespace kestra
