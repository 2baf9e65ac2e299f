// Stand-ins until the hardware and bus statements land: each reports that
// its statement or function is not supported yet. Replace this file with
// the real generators.
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/hardware_io/hardware_io.h"

namespace kestra {

void Oread_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Owrite_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Shin_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Shout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Busin_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Busout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Hbusin_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Hbusout_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }

void Shin_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "SHIN"); }
void Busin_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "BUSIN"); }
void Hbusin_Function(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "HBUSIN");
}
void Oread_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "OREAD"); }

}  // namespace kestra
