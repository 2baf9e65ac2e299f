// Stand-ins until the core statements land: each compiles to nothing.
// Replace these with the real generators as they arrive (Place_New_Label and
// Empty_Statement are complete, in place_new_label.cpp).
#include "state/context.h"
#include "emit/scanner.h"
#include "state/diagnostics.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

void Goto_Statement(CompileContext&) {}
void Gosub_Statement(CompileContext&) {}
void Poke_Statement(CompileContext&) {}
void Call_Statement(CompileContext&, CallPaging) {}
void Loadbit_By_Index(CompileContext& ctx, const Operand&, const Operand&, const Operand&) {
  Report_Error(ctx, Error_Code::Text, "LOADBIT with a bit number held in a variable is not built yet");
}

void Val_Function(CompileContext&, const Operand&) {}
void Read_Byte_Array_Element(CompileContext&, const Operand&) {}
void Read_Word_Array_Element(CompileContext&, const Operand&) {}
void Write_Byte_Array_Element(CompileContext&, const Operand&) {}
void Write_Word_Array_Element(CompileContext&, const Operand&) {}
void Get_Byte_Array_Index_Byte(CompileContext& ctx, const std::string&, const std::string&) {
  Report_Error(ctx, Error_Code::Text, "Array element reads by a variable index are not built yet");
}

}  // namespace kestra
