// The float units: "+", "-", "*" and "/" with a FLOAT operand or a FLOAT
// destination, and "//" of integers into a FLOAT. Each runs the member of
// the call's key; the registry holds them (operator_registration.cpp).
#pragma once

#include "expression/operator_dispatch.h"

namespace kestra {

void Float_addition_Member(CompileContext& ctx, const OperatorCall& call);
void Float_subtraction_Member(CompileContext& ctx, const OperatorCall& call);
void Float_multiply_Member(CompileContext& ctx, const OperatorCall& call);
void Float_divide_Member(CompileContext& ctx, const OperatorCall& call);
void Float_modulus_Member(CompileContext& ctx, const OperatorCall& call);

}  // namespace kestra
