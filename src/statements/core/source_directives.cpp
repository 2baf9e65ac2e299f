// REMARKS: a directive about the program file itself.
#include "state/context.h"
#include "state/source_state.h"
#include "state/diagnostics.h"
#include "front_end/scanner.h"
#include "statements/core/settings_statements.h"

namespace kestra {

void Remarks_Directive(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  Read_Word(ctx);
  bool& markers = ctx.diag.Source_Markers_On;
  markers = false;
  const std::string& w = ctx.scan.Current_Word;
  if (w.empty()) Report_Error(ctx, Error_Code::Value_Missing, "");
  else if (w == "ON" || w == "TRUE" || w == "1") markers = true;
  // Any other word leaves the markers off without a message.
  Check_Statement_End(ctx);
}

}  // namespace kestra
