/*
 * Passes the operation in the context's records straight on to Operator_Dispatcher.
 */
#include "expression/operation_records.h"

#include "state/context.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"

namespace kestra {

void Dispatch_Operation(CompileContext& ctx) {
  Operator_Dispatcher(ctx);
}

}  // namespace kestra
