// Stand-in until the unary generators land: every member writes nothing.
// Replace this file with the real family.
#include "expression/unary_operators.h"

namespace kestra {

void Unary_Operation(CompileContext&, UnaryOp, const Operand&, const Operand&) {}

}  // namespace kestra
