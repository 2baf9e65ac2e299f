// Stand-ins until the table statements land: each reports that its
// statement or function is not supported yet. Replace this file with the
// real generators.
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/tables/tables.h"

namespace kestra {

void Branch_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Branchl_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Lookup_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "LOOKUP");
}
void Lookupl_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "LOOKUPL");
}
void Lookdown_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "LOOKDOWN");
}
void Lookdownl_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "LOOKDOWNL");
}


}  // namespace kestra
