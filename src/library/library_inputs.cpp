/*
 * Puts the compile context's library inputs back to their default values.
 */
#include "library/library_inputs.h"

#include "driver/context.h"

namespace kestra {

void Reset_Library_Inputs(CompileContext& ctx) { ctx.lib = LibraryInputs{}; }

}  // namespace kestra
