// Transfers of control and labels. Every transfer resets the tracked RAM
// bank to 0 first, and on devices with more than one code page calls and
// jumps go through the library's page-aware macros ("F@Call", "F@Jump").
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// The label alone on a line, then bank 0 (every path jumping here has reset).
void Place_Label(CompileContext& ctx, const std::string& label);
void Emit_Call(CompileContext& ctx, const std::string& label);
void Emit_Jump(CompileContext& ctx, const std::string& label);

// The debug hook before a statement: stores the address of a new "db@lb"
// return label in DBG@ADDR / DBG@ADDRH, jumps to the ON DEBUG handler and
// places the return label.
void Emit_Debug_Line_Marker(CompileContext& ctx, const std::string& handler);

}  // namespace kestra
