#include "library/library_frame.h"
#include "library/library_writer.h"

namespace kestra {

uint32_t Write_Library_18(CompileContext& ctx) { return Write_Minimal_Library(ctx); }

}  // namespace kestra
