// Stand-ins until the core statements land: each reports that its statement
// or function is not supported yet. Replace these with the real generators
// as they arrive (Place_New_Label and Empty_Statement are complete, in
// place_new_label.cpp).
#include "state/context.h"
#include "state/diagnostics.h"
#include "emit/scanner.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, const Operand&) {
  Report_Not_Supported_Yet(ctx, word);
  return false;
}
void For_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Goto_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Gosub_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Poke_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Str_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Delayms_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Delayus_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Sleep_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Snooze_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void High_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Low_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Input_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Output_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Toggle_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Loadbit_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Setbit_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Clearbit_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Set_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Clear_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Swap_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Seed_Statement(CompileContext& ctx) { Report_Statement_Not_Supported_Yet(ctx); }
void Call_Statement(CompileContext& ctx, CallPaging) { Report_Statement_Not_Supported_Yet(ctx); }
void Rotate_Statement(CompileContext& ctx, Rotation) { Report_Statement_Not_Supported_Yet(ctx); }
void Random_Command(CompileContext& ctx, bool, Operand&) {
  Report_Not_Supported_Yet(ctx, "RANDOM");
}

void Sin_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "SIN"); }
void Cos_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "COS"); }
void Val_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "VAL"); }
void Abs_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "ABS"); }
void Dcd_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "DCD"); }
void Ncd_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "NCD"); }
void Sqr_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "SQR"); }
void Dig_Function(CompileContext& ctx, const Operand&) { Report_Not_Supported_Yet(ctx, "DIG"); }
void Getbit_Function(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "GETBIT");
}
void Read_Byte_Array_Element(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "Reading an element of a BYTE ARRAY");
}
void Read_Word_Array_Element(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "Reading an element of a WORD ARRAY");
}
void Write_Byte_Array_Element(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "Writing an element of a BYTE ARRAY");
}
void Write_Word_Array_Element(CompileContext& ctx, const Operand&) {
  Report_Not_Supported_Yet(ctx, "Writing an element of a WORD ARRAY");
}

}  // namespace kestra
