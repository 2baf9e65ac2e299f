// The compare families that Default_Compare_Registry knows.
#include "conditions/compare_members.h"

namespace kestra {

// One line per family file, in any order.
void Register_Compare_Families(Compare_Registry& registry) {
  Register_Equality_Jumps(registry);
  Register_Ordering_Jumps(registry);
  Register_Equality_Values(registry);
  Register_Ordering_Values(registry);
}

const Compare_Registry& Default_Compare_Registry() {
  static const Compare_Registry registry = [] {
    Compare_Registry r;
    Register_Compare_Families(r);
    return r;
  }();
  return registry;
}

}  // namespace kestra
