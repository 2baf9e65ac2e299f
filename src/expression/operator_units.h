// The operator units that Default_Operator_Registry knows. A unit adds its
// registration function here and one call of it in operator_units.cpp.
#pragma once

namespace kestra {

class Operator_Registry;

// Calls every unit's registration function.
void Register_Operator_Units(Operator_Registry& registry);

}  // namespace kestra
