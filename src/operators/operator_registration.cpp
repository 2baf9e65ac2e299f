// The operator units in the operator dispatcher's registry.
#include "expression/operator_units.h"
#include "operators/operator_unit.h"

namespace kestra {

namespace {

template <const Unit& (*unit)()>
void run(CompileContext& ctx, const Operator_Call& call) {
  Run_Member(ctx, unit(), call.Key, call.Left, call.Right, call.Dest);
}

}  // namespace

void Register_Integer_addition(Operator_Registry& registry) {
  registry.Register_Unit(Operator_Unit::Integer_addition, &run<Integer_addition>);
}

void Register_Integer_subtraction(Operator_Registry& registry) {
  registry.Register_Unit(Operator_Unit::Integer_subtraction, &run<Integer_subtraction>);
}

}  // namespace kestra
