// One binary operation as the parser hands it to the operator dispatcher:
// the operand descriptors, their two-letter kind tags, the six-letter key and
// the operator code. The parser fills the records; Dispatch_Operation builds
// the key and calls Operator_Dispatcher, which reads nothing else.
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

// Builds Operation_Key from the three tags and calls Operator_Dispatcher.
void Dispatch_Operation(CompileContext& ctx);

}  // namespace kestra
