#include "state/library_inputs.h"

#include "state/context.h"

namespace kestra {

void Reset_Library_Inputs(CompileContext& ctx) { ctx.lib = LibraryInputs{}; }

}  // namespace kestra
