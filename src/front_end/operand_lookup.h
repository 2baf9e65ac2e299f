// Operand lookup: classifies a name or number and returns it as an operand
// (kind, storage name, bit number, record address).
#pragma once

#include "state/operand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;


// Classifies text (a name with an optional "." part or bit suffix, a number,
// a label); report reports a name that is not in the table. Empty when the
// text names nothing. A refused part or bit suffix is reported and leaves
// the operand as it was before the suffix.
std::optional<Operand> Lookup_Operand(CompileContext& ctx, bool report, const std::string& text);
// Searches the variable table for name, which receives the one-letter guard
// in place; with report, declares system names on first use (passes 1 to 3)
// and reports a missing name.
std::optional<Operand> Find_Variable(CompileContext& ctx, bool report, std::string& name);
// A working register the library declares on its first use (GEN, PP0H,
// KVL_AARG ...).
bool Is_Working_Register_Name(std::string_view name);
// RAM address of a variable (the address of the record its name is found
// in); 0 for anything else.
uint32_t Variable_Address(CompileContext& ctx, const std::string& name);
bool Same_Ram_Bank(CompileContext& ctx, const std::string& name1, const std::string& name2);
// True (and reported) when the name is already declared, or is a label
// whose line this pass has passed.
bool Check_Duplicate_Variable(CompileContext& ctx, const std::string& name);
// The direction register of a port: GPIO gives TRISIO (TRISB on a device
// without one), PORTA to PORTG give TRISA to TRISG; any other name is
// reported "Unknown PORT" and gives TRISB.
std::string Port_Tris_Name(CompileContext& ctx, const std::string& port);

}  // namespace kestra
