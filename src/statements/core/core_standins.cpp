// Stand-ins until the core statements land: each reports that its statement
// or function is not supported yet. Replace these with the real generators
// as they arrive (Place_New_Label and Empty_Statement are complete, in
// place_new_label.cpp).
#include "emit/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

void Val_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "VAL"); }

}  // namespace kestra
