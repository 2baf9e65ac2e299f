// Label and macro names (stand-in until the symbol tables land).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Pass 1 stores the name or records it as a duplicate.
void Add_Label_Name(CompileContext& ctx, const std::string& name);
// Pass 1 stores the macro's name.
void Add_Macro_Name(CompileContext& ctx, const std::string& name);

}  // namespace kestra
