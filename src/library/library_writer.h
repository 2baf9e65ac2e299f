// Library include file (.KVL) writers, one per core.
#pragma once

#include <cstdint>

namespace kestra {

struct CompileContext;

// Each returns the library's size in instruction words (the 16-bit writer's
// result is not used); 0 when the file could not be created.
uint32_t Write_Library_12(CompileContext& ctx);
uint32_t Write_Library_14(CompileContext& ctx);
uint32_t Write_Library_18(CompileContext& ctx);

}  // namespace kestra
