// Stand-ins until the core statements land: each compiles to nothing.
// Replace these with the real generators as they arrive (Place_New_Label and
// Empty_Statement are complete, in place_new_label.cpp).
#include "state/context.h"
#include "emit/scanner.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

bool Value_Function_Dispatch(CompileContext&, const std::string&, const Operand&) {
  return false;
}
void For_Statement(CompileContext&) {}
void Str_Statement(CompileContext&) {}
void Delayms_Statement(CompileContext&) {}
void Delayus_Statement(CompileContext&) {}
void Sleep_Statement(CompileContext&) {}
void Snooze_Statement(CompileContext&) {}
void High_Statement(CompileContext&) {}
void Low_Statement(CompileContext&) {}
void Input_Statement(CompileContext&) {}
void Output_Statement(CompileContext&) {}
void Toggle_Statement(CompileContext&) {}
void Loadbit_Statement(CompileContext&) {}
void Setbit_Statement(CompileContext&) {}
void Clearbit_Statement(CompileContext&) {}
void Set_Statement(CompileContext&) {}
void Clear_Statement(CompileContext&) {}
void Swap_Statement(CompileContext&) {}
void Seed_Statement(CompileContext&) {}
void Rotate_Statement(CompileContext&, Rotation) {}
void Random_Command(CompileContext&, bool, Operand&) {}

void Sin_Function(CompileContext&, const Operand&) {}
void Cos_Function(CompileContext&, const Operand&) {}
void Val_Function(CompileContext&, const Operand&) {}
void Abs_Function(CompileContext&, const Operand&) {}
void Dcd_Function(CompileContext&, const Operand&) {}
void Ncd_Function(CompileContext&, const Operand&) {}
void Sqr_Function(CompileContext&, const Operand&) {}
void Dig_Function(CompileContext&, const Operand&) {}
void Getbit_Function(CompileContext&, const Operand&) {}

}  // namespace kestra
