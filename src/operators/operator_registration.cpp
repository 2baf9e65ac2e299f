// The operator units in the operator dispatcher's registry.
#include "expression/operator_units.h"
#include "operators/operator_unit.h"
#include "operators/arithmetic/float_units.h"

namespace kestra {

namespace {

// Adapts a unit accessor to the plain function the registry stores. The accessor is a template
// argument, so every unit gets its own instance and the registry needs no captured state. The
// accessor runs when an operation is dispatched, not when it is registered, so registering a unit
// does not build its table.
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

// The float arithmetic units hand their own member functions to the registry and do not pass
// through run and Run_Member. For that reason they have no entry in Built_Units either.
void Register_Float_units(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Float_addition, Float_addition_Member);
  registry.Register_Unit(OperatorUnit::Float_subtraction, Float_subtraction_Member);
  registry.Register_Unit(OperatorUnit::Float_multiply, Float_multiply_Member);
  registry.Register_Unit(OperatorUnit::Float_divide, Float_divide_Member);
  registry.Register_Unit(OperatorUnit::Float_modulus, Float_modulus_Member);
}

// The Float_ units of this group are table units like the integer ones, so they take the same run
// adapter and are listed in Built_Units.
void Register_Bitwise_Units(OperatorRegistry& registry) {
  registry.Register_Unit(OperatorUnit::Integer_and, &run<Integer_and>);
  registry.Register_Unit(OperatorUnit::Integer_or, &run<Integer_or>);
  registry.Register_Unit(OperatorUnit::Integer_xor, &run<Integer_xor>);
  registry.Register_Unit(OperatorUnit::Integer_shiftleft, &run<Integer_shiftleft>);
  registry.Register_Unit(OperatorUnit::Integer_shiftright, &run<Integer_shiftright>);
  registry.Register_Unit(OperatorUnit::Integer_maximum, &run<Integer_maximum>);
  registry.Register_Unit(OperatorUnit::Integer_minimum, &run<Integer_minimum>);
  registry.Register_Unit(OperatorUnit::Integer_reversebits, &run<Integer_reversebits>);
  registry.Register_Unit(OperatorUnit::Integer_dig, &run<Integer_dig>);
  registry.Register_Unit(OperatorUnit::Float_and, &run<Float_and>);
  registry.Register_Unit(OperatorUnit::Float_or, &run<Float_or>);
  registry.Register_Unit(OperatorUnit::Float_xor, &run<Float_xor>);
  registry.Register_Unit(OperatorUnit::Float_shiftleft, &run<Float_shiftleft>);
  registry.Register_Unit(OperatorUnit::Float_shiftright, &run<Float_shiftright>);
  registry.Register_Unit(OperatorUnit::Float_max, &run<Float_max>);
  registry.Register_Unit(OperatorUnit::Float_min, &run<Float_min>);
  registry.Register_Unit(OperatorUnit::Float_reverse, &run<Float_reverse>);
  registry.Register_Unit(OperatorUnit::Float_dig, &run<Float_dig>);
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

// The table units themselves, for code that walks over them without dispatching an operation. The
// list holds the same 25 units that are registered through run above, so a unit added there
// belongs here too.
std::span<const Unit* const> Built_Units() {
  // The array is static because the returned span only points at it. It is filled on the first
  // call, which calls every accessor once, and later calls return the same pointers in the same
  // order.
  static const Unit* const units[] = {
      &Integer_addition(),  &Integer_subtraction(), &Integer_multiply(),   &Integer_mulhigh(),
      &Integer_mulmiddle(), &Integer_divide(),      &Integer_modulus(),    &Integer_and(),
      &Integer_or(),        &Integer_xor(),         &Integer_shiftleft(),  &Integer_shiftright(),
      &Integer_maximum(),   &Integer_minimum(),     &Integer_reversebits(), &Integer_dig(),
      &Float_and(),         &Float_or(),            &Float_xor(),          &Float_shiftleft(),
      &Float_shiftright(),  &Float_max(),           &Float_min(),          &Float_reverse(),
      &Float_dig()};
  return units;
}

}  // namespace kestra
