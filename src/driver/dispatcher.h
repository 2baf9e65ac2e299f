// The statement dispatcher: hands each statement word to its generator in one
// fixed order, with the pass gating, the refusals by core and the statement
// hooks (the ON DEBUG jump and the software-interrupt check).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;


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
