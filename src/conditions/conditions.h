// Block statements built on conditions. Each compiles its body through the
// line loop, which returns at the matching ELSE, ENDIF, WEND or UNTIL. The
// line number (counted from 1) and file name go into their block errors.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

void If_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name);
void While_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name);
void Repeat_Statement(CompileContext& ctx, uint32_t line_number, const std::string& file_name);

}  // namespace kestra
