// Stand-ins until the core statements land: each compiles to nothing.
// Replace these with the real generators as they arrive (Place_New_Label and
// Empty_Statement are complete, in place_new_label.cpp).
#include "state/context.h"
#include "emit/scanner.h"
#include "state/diagnostics.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

bool Value_Function_Dispatch(CompileContext&, const std::string&, const Operand&) {
  return false;
}
void For_Statement(CompileContext&) {}
void Str_Statement(CompileContext&) {}
void Seed_Statement(CompileContext&) {}
void Random_Command(CompileContext&, bool, Operand&) {}

void Sin_Function(CompileContext&, const Operand&) {}
void Cos_Function(CompileContext&, const Operand&) {}
void Val_Function(CompileContext&, const Operand&) {}
void Abs_Function(CompileContext&, const Operand&) {}
void Dcd_Function(CompileContext&, const Operand&) {}
void Ncd_Function(CompileContext&, const Operand&) {}
void Sqr_Function(CompileContext&, const Operand&) {}
void Dig_Function(CompileContext&, const Operand&) {}

}  // namespace kestra
