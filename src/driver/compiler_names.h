// The names the compiler and its library may define in the program's
// assembly, asked of the places that write them.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Whether the compiler or its library may define `name` (upper case) on
// some part; read alike in every pass, whatever the program requests.
bool Compiler_May_Name(CompileContext& ctx, const std::string& name);

}  // namespace kestra
