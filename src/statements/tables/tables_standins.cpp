// Stand-ins until the table statements land: each reports that its
// statement or function is not supported yet. Replace this file with the
// real generators.
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/tables/tables.h"

namespace kestra {

void Data_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Ldata_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Cdata_Statement_14(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Cdata_Statement_16(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Edata_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Read_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Restore_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }

void Read_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "READ"); }
void Lread_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "LREAD"); }

}  // namespace kestra
