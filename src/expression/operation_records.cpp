#include "expression/operation_records.h"

#include <array>

#include "state/context.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"

namespace kestra {

void Dispatch_Operation(CompileContext& ctx) {
  auto& r = ctx.expr.Ops;
  r.Operation_Key = r.Left_Kind + r.Right_Kind + r.Result_Kind;
  Operator_Dispatcher(ctx);
}

}  // namespace kestra
