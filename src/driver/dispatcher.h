// The statement dispatcher: hands the statement word to its generator.
#pragma once

namespace kestra {

struct CompileContext;

// Called by the line loop with Statement_Word read and Line_Pos after it.
void Dispatch_Statement(CompileContext& ctx);

}  // namespace kestra
