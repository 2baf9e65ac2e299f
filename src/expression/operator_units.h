// The operator units that Default_Operator_Registry knows. A unit adds its
// registration function here and one call of it in operator_units.cpp.
#pragma once

namespace kestra {

class OperatorRegistry;

// Integer "+" and "-" (src/operators/operator_registration.cpp).
void Register_Integer_addition(OperatorRegistry& registry);
void Register_Integer_subtraction(OperatorRegistry& registry);
// FLOAT "+", "-", "*", "/" and "//" into a FLOAT.
void Register_Float_units(OperatorRegistry& registry);
// "&", "|", "^", "<<", ">>", MAX, MIN, REV, DIG, integer and into a FLOAT.
void Register_Bitwise_Units(OperatorRegistry& registry);
// "*", "**" and "*/"; "/" and "//".
void Register_Integer_multiply(OperatorRegistry& registry);
void Register_Integer_divide(OperatorRegistry& registry);

// Calls every unit's registration function.
void Register_Operator_Units(OperatorRegistry& registry);

}  // namespace kestra
