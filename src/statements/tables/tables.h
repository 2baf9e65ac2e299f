// Data tables, lookups and computed branches called by the dispatcher. Each
// reads its own operands from the scanner, which stands just after the
// statement word.
#pragma once

#include "expression/value_functions.h"

#include <string>

namespace kestra {

struct CompileContext;

// The first DATA of a pass sets Data_Table_Present and makes Data_End_Label
// (DispatchState); the dispatcher places that label with Place_Data_End_Label
// before the first later statement that is not DATA, or at the program's end.
void Data_Statement(CompileContext& ctx);
void Place_Data_End_Label(CompileContext& ctx);
void Ldata_Statement(CompileContext& ctx);
void Cdata_Statement_14(CompileContext& ctx);
void Cdata_Statement_16(CompileContext& ctx);
void Edata_Statement(CompileContext& ctx);
// After the program, and before each END of its own assembler text: where
// EDATA stands in conditional assembly, every EDATA's bytes, those of a
// statement in the program text where the assembler kept it.
void Emit_Eeprom_Data_After_Program(CompileContext& ctx);
void Read_Statement(CompileContext& ctx);
void Restore_Statement(CompileContext& ctx);
void Branch_Statement(CompileContext& ctx);
void Branchl_Statement(CompileContext& ctx);
// Value functions and commands: expression/value_functions.h.

}  // namespace kestra
