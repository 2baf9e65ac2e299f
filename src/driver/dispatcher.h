// The statement dispatcher: hands each statement word to its generator in one
// fixed order, with the pass gating, the refusals by core and the statement
// hooks (the ON DEBUG jump and the software-interrupt check, written by
// statements/device).
#pragma once

namespace kestra {

struct CompileContext;

// Start of every pass.
void Reset_Dispatch_State(CompileContext& ctx);

// Compiles one statement: ctx.Statement_Word holds its word (upper case) and
// the scanner stands just after it. The rows it tests: driver/dispatch_rows.cpp.
void Dispatch_Statement(CompileContext& ctx);

}  // namespace kestra
