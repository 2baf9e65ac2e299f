// Declarations, assignment and the core statements called by the dispatcher.
// Each reads its own operands from the scanner, which stands just after the
// statement word.
#pragma once

#include "expression/value_functions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;

// Declarations. DECLARE and the other settings statements:
// statements/core/settings_statements.h.
// Inverts one bit of a pin or variable in place.
void Toggle_Bit_Inline(CompileContext& ctx, const std::string& name, int bit);

void Dim_Statement(CompileContext& ctx);
void Symbol_Statement(CompileContext& ctx);
void Assignment_Statement(CompileContext& ctx);  // any word no other statement took

// In-line move macros (NUM_WREG ... DWORD_DWORD): each word invokes the
// library macro of the same name in lower case. The one list of them.
struct MoveMacro {
  std::string_view word;  // upper case, matched exactly
  bool needs_dword;       // refused on the 12-bit core
};
std::span<const MoveMacro> Move_Macro_Table();
bool Is_Move_Macro(std::string_view word);
// The macro line of ctx.Statement_Word, one of the table's words.
void Compile_Move_Macro(CompileContext& ctx);

// Flow.
void For_Statement(CompileContext& ctx);
void Goto_Statement(CompileContext& ctx);
void Gosub_Statement(CompileContext& ctx);
enum class CallPaging : uint8_t {
  Plain,      // SCALL, and CALL (text): the text after "Call" as written
  PageAware,  // CALL label: through the page macro on a device with several pages
};
void Call_Statement(CompileContext& ctx, CallPaging paging);
void Poke_Statement(CompileContext& ctx);
void Empty_Statement(CompileContext& ctx);  // REM and comment lines: nothing
void End_Statement(CompileContext& ctx);   // an endless sleep loop
void Stop_Statement(CompileContext& ctx);  // an endless loop without sleep
void Let_Statement(CompileContext& ctx);   // LET name = ...
// Places a fresh "Pb@lb" label; its name is left in DispatchState::New_Label_Name.
void Place_New_Label(CompileContext& ctx);

// Text, delays, pins and bits.
void Str_Statement(CompileContext& ctx);
// CHR$(conversion value) of STR, into the BYTE array from element 0 (the
// word CHR$ read); false after a reported error.
bool Chr_Conversion(CompileContext& ctx, const Operand& array);
void Delayms_Statement(CompileContext& ctx);
void Delayus_Statement(CompileContext& ctx);
void Sleep_Statement(CompileContext& ctx);
void Snooze_Statement(CompileContext& ctx);
void High_Statement(CompileContext& ctx);
void Low_Statement(CompileContext& ctx);
void Input_Statement(CompileContext& ctx);
void Output_Statement(CompileContext& ctx);
void Toggle_Statement(CompileContext& ctx);
enum class Rotation : uint8_t { Left, Right };  // ROL, ROR
void Rotate_Statement(CompileContext& ctx, Rotation direction);
void Loadbit_Statement(CompileContext& ctx);
void Setbit_Statement(CompileContext& ctx);
void Clearbit_Statement(CompileContext& ctx);
void Set_Statement(CompileContext& ctx);
void Clear_Statement(CompileContext& ctx);
void Swap_Statement(CompileContext& ctx);
void Seed_Statement(CompileContext& ctx);
// Value functions and commands: expression/value_functions.h.

}  // namespace kestra
