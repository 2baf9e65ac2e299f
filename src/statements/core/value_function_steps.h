// Steps the value-function handlers share (their argument is a value
// operand, statements/operand_forms.h): declaring
// the routine's registers, and storing a routine's result into the
// destination by its kind. On the 14- and 16-bit cores a routine returns
// its low byte in W (the upper bytes in an accumulator); on the 12-bit core
// it leaves the result in a register (PP0, or PP2 for DIG).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "state/operand.h"
#include "statements/operand_forms.h"

namespace kestra {

struct CompileContext;

void Declare_Registers(CompileContext& ctx, std::initializer_list<const char*> names);

// An array element of the operand just looked up (its "[" next) into dest.
void Read_Element(CompileContext& ctx, const Operand& array, const Operand& dest);

// A byte result (W on the 14- and 16-bit cores, `reg` on the 12-bit core),
// zero-extended into the destination. W and a BYTE array element (whose
// write is the caller's) keep it in W.
void Store_Byte_Result(CompileContext& ctx, const std::string& reg, const Operand& dest);
// A word result: W and accH (accumulator acc, whose low byte equals W), or
// acc on the 12-bit core.
void Store_Word_Result(CompileContext& ctx, const std::string& acc, const Operand& dest);

}  // namespace kestra
