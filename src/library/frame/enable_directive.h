// Directives that work on the library directly: #ENABLE and #LOCAL.
#pragma once

#include <string_view>

namespace kestra {

struct CompileContext;

// #ENABLE name, name, ...: requests routines by name.
void Enable_Directive(CompileContext& ctx);
// #LOCAL text: "\tLocal " + the text as written.
void Local_Directive(CompileContext& ctx);
// The action of one #ENABLE name; false when the name is not one of them.
bool Enable_Library_Routine(CompileContext& ctx, std::string_view name);

}  // namespace kestra
