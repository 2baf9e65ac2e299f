// The arithmetic units in the operator dispatcher's registry: the
// dispatcher's operation record becomes the members' operands and key.
#include "state/context.h"
#include "state/diagnostics.h"
#include "expression/operator_dispatch.h"
#include "expression/operator_units.h"
#include "operators/operator_members.h"

namespace kestra {

namespace {

template <Arith_Unit unit>
void integer_member(CompileContext& ctx, const Operator_Call& call) {
  const std::optional<Arith_Key> key = Parse_Arith_Key(Key_Text(call.Key));
  if (!key) {
    Report_Error(ctx, 1, "Internal compiler error: no member " +
                             std::string(Arith_Unit_Name(unit)) + "_" + Key_Text(call.Key));
    return;
  }
  const Member_Operands ops{call.Left, call.Left_Bit, call.Right,
                            call.Right_Bit, call.Dest, call.Dest_Bit};
  Call_Arith_Member(ctx, unit, *key, ops);
}

}  // namespace

void Register_Integer_addition(Operator_Registry& registry) {
  registry.Register_Unit(Operator_Unit::Integer_addition,
                         &integer_member<Arith_Unit::Integer_addition>);
}

void Register_Integer_subtraction(Operator_Registry& registry) {
  registry.Register_Unit(Operator_Unit::Integer_subtraction,
                         &integer_member<Arith_Unit::Integer_subtraction>);
}

}  // namespace kestra
