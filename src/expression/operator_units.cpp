#include "expression/operator_units.h"

#include "expression/operator_dispatch.h"

namespace kestra {

// One line per operator unit, in any order, e.g.
//   Register_Integer_addition(registry);
void Register_Operator_Units(Operator_Registry&) {}

const Operator_Registry& Default_Operator_Registry() {
  static const Operator_Registry registry = [] {
    Operator_Registry r;
    Register_Operator_Units(r);
    return r;
  }();
  return registry;
}

}  // namespace kestra
