// Stand-ins until the 12-bit PRINT and RSOUT land: each
// reports that its statement or function is not supported yet. Replace them
// with the real generators.
#include "state/diagnostics.h"
#include "statements/text_io/text_io.h"

namespace kestra {

void Print_Statement_12(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Rsout_Statement_12(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }

}  // namespace kestra
