// One binary operation as the parser hands it to the operator dispatcher:
// the left and right operands, the result and the operator code. The parser
// fills the records; Dispatch_Operation hands them to Operator_Dispatcher,
// which reads nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/expression_state.h"
#include "state/operand.h"

namespace kestra {

struct CompileContext;

// Calls Operator_Dispatcher on ExpressionState::Ops.
void Dispatch_Operation(CompileContext& ctx);

}  // namespace kestra
