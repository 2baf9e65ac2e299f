// Error and warning reporting, and the assembly-line writer.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

struct Diagnostics {
  bool Warnings_Flag = false;
  bool Line_Error_Reported = false;
};

inline constexpr uint32_t kMaxRecordedErrors = 21;

// Appends one line to the generated program, in pass 4 only.
void Emit_Asm_Line(CompileContext& ctx, const std::string& line);

// Kind 0: a line without source position.
void Report_Warning(CompileContext& ctx, int kind, const std::string& text);
void Report_Error(CompileContext& ctx, int code, const std::string& text);

}  // namespace kestra
