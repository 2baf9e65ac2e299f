// Stand-ins until the graphic LCD statements land: each
// reports that its statement or function is not supported yet. Replace them
// with the real generators.
#include "state/diagnostics.h"
#include "statements/text_io/text_io.h"

namespace kestra {

void Plot_Statement(CompileContext& ctx, PlotMode) { Report_Statement_Not_Supported_Yet(ctx); }
void Lcdwrite_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }

void Pixel_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "PIXEL"); }
void Lcdread_Function(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "LCDREAD");
}

}  // namespace kestra
