// Stand-in until the unary generators land: every member reports that it is
// not supported yet. Replace this file with the real family.
#include "expression/unary_operators.h"

#include "state/diagnostics.h"

namespace kestra {

void Unary_Operation(CompileContext& ctx, UnaryOp op, const Operand& src, const Operand& dest) {
  const auto key = Unary_Key_Of(op, src, dest);
  Report_Not_Supported_Yet(ctx, key ? Unary_Member_Name(*key)
                                    : op == UnaryOp::Negate ? "Negate" : "Not");
}

}  // namespace kestra
