// The operator units in the operator dispatcher's registry.
#include "expression/operator_units.h"
#include "operators/operator_unit.h"
#include "operators/arithmetic/float_units.h"

namespace kestra {

namespace {

template <const Unit& (*unit)()>
void run(CompileContext& ctx, const OperatorCall& call) {
  Run_Member(ctx, unit(), call.Key, call.Left, call.Right, call.Dest);
}

}  // namespace

void Register_Integer_addition(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Integer_addition, &run<Integer_addition>);
}

void Register_Integer_subtraction(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Integer_subtraction, &run<Integer_subtraction>);
}

void Register_Float_units(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Float_addition, Float_addition_Member);
  registry.Register_Unit(OperatorUnit::Float_subtraction, Float_subtraction_Member);
  registry.Register_Unit(OperatorUnit::Float_multiply, Float_multiply_Member);
  registry.Register_Unit(OperatorUnit::Float_divide, Float_divide_Member);
  registry.Register_Unit(OperatorUnit::Float_modulus, Float_modulus_Member);
}

void Register_Integer_multiply(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Integer_multiply, &run<Integer_multiply>);
  registry.Register_Unit(OperatorUnit::Integer_mulhigh, &run<Integer_mulhigh>);
  registry.Register_Unit(OperatorUnit::Integer_mulmiddle, &run<Integer_mulmiddle>);
}

void Register_Integer_divide(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Integer_divide, &run<Integer_divide>);
  registry.Register_Unit(OperatorUnit::Integer_modulus, &run<Integer_modulus>);
}

}  // namespace kestra
