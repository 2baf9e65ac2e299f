/*
 * Fills one registry from the units' registration functions and hands that same registry to every
 * caller that asks for the default.
 */
#include "expression/operator_units.h"

#include "expression/operator_dispatch.h"

namespace kestra {

// One line per operator unit, in any order, e.g.
//   Register_Integer_addition(registry);
void Register_Operator_Units(OperatorRegistry& registry) {
  Register_Integer_addition(registry);
  Register_Integer_subtraction(registry);
  Register_Float_units(registry);
  Register_Bitwise_Units(registry);
  Register_Integer_multiply(registry);
  Register_Integer_divide(registry);
}

const OperatorRegistry& Default_Operator_Registry() {
  // The static is initialised on the first call only and is const afterwards.
  static const OperatorRegistry registry = [] {
    OperatorRegistry r;
    Register_Operator_Units(r);
    return r;
  }();
  return registry;
}

}  // namespace kestra
