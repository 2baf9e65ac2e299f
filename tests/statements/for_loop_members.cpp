/*
 * Builds the compare registry for FOR loops by filling the gaps in the condition tests' members
 * with signed 32-bit comparisons. The registry is made on first use and shared by later callers. A
 * member added here moves both operands into CT@D and CT@E, compares them from the top byte down,
 * and turns the resulting C and Z flags into a jump to the call's label.
 */
#include "statements/for_loop_members.h"

#include "conditions/condition_fixture.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "state/diagnostics.h"
#include "state/symbol_tables.h"

namespace for_test {

namespace {

using namespace kestra;

// Both operands as signed 32-bit values in CT@D and CT@E; after the compare
// C is set when left >= right and Z when they are equal.
void compare_dwords(CompileContext& ctx, const Compare_Call& call) {
  for (const char* n : {"CT@D", "CT@DH", "CT@DHH", "CT@DHHH", "CT@E", "CT@EH", "CT@EHH", "CT@EHHH"})
    Declare_System_Variable(ctx, n);
  auto load = [&ctx](const Operand& o, Compare_Tag tag, const char* into) {
    Operand from = o;
    if (tag == Compare_Tag::NM) from.kind = Kind::CONSTANT;
    Typed_Move(ctx, from, Operand{Kind::DWORD, into});
  };
  load(call.Left, call.Key.left, "CT@D");
  load(call.Right, call.Key.right, "CT@E");
  // Signed: the sign bits flipped, then unsigned from the top byte down.
  Emit_Movlw(ctx, "128");
  // W still holds 128 for the second flip. Example: -1 and 1 have top bytes $FF and $00, which
  // become $7F and $80, so -1 ranks lower.
  Emit_Xorwf_F(ctx, "CT@DHHH");
  Emit_Xorwf_F(ctx, "CT@EHHH");
  const std::string done = New_Compare_Label(ctx);
  const char* left[] = {"CT@DHHH", "CT@DHH", "CT@DH", "CT@D"};
  const char* right[] = {"CT@EHHH", "CT@EHH", "CT@EH", "CT@E"};
  for (int i = 0; i < 4; ++i) {
    Emit_Movfw(ctx, right[i]);
    Emit_Subwf_W(ctx, left[i]);
    if (i == 3) break;
    // The first unequal pair settles the order, and C from its subtraction must reach the label
    // untouched. The lowest pair falls through to it.
    Emit_Skpz(ctx);
    Emit_Goto(ctx, done);
  }
  Emit_Asm_Line(ctx, done);
}

void greater_or_less(CompileContext& ctx, const Compare_Call& call) {
  compare_dwords(ctx, call);
  if (call.Key.family.relation == Relation::Less)
    return Emit_Jump_If_Bit(ctx, false, "STATUS", 0, call.Label);
  const std::string not_greater = New_Compare_Label(ctx);
  // Equal operands set C as well, so Z has to be ruled out before C can mean greater.
  Emit_Jump_If_Bit(ctx, true, "STATUS", 2, not_greater);
  Emit_Jump_If_Bit(ctx, true, "STATUS", 0, call.Label);
  Place_Label(ctx, not_greater);
}

}  // namespace

const Compare_Registry& For_Loop_Members() {
  static const Compare_Registry registry = [] {
    Compare_Registry r = condition_test::Working_Members();
    const Compare_Tag tags[] = {Compare_Tag::BT, Compare_Tag::NM, Compare_Tag::WD, Compare_Tag::D};
    for (Relation relation : {Relation::Greater, Relation::Less})
      for (Compare_Tag left : tags)
        for (Compare_Tag right : tags) {
          const Compare_Key key{{Member_Form::Jump, relation}, left, right};
          if (left != Compare_Tag::D && right != Compare_Tag::D) continue;
          // A member already registered for the key wins over the tests' own.
          if (r.Find(key).Shape != Cell_Shape::Missing) continue;
          r.Register(key, Own(greater_or_less));
        }
    return r;
  }();
  return registry;
}

}  // namespace for_test
