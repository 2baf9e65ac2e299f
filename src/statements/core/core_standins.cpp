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

bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, const Operand&) {
  Report_Not_Supported_Yet(ctx, word);
  return false;
}
void For_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Str_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Seed_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Random_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "RANDOM");
}
void Sin_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "SIN"); }
void Cos_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "COS"); }
void Abs_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "ABS"); }
void Dcd_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "DCD"); }
void Ncd_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "NCD"); }
void Sqr_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "SQR"); }
void Dig_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "DIG"); }

}  // namespace kestra
