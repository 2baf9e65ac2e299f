// Error and warning reporting, and the assembly-line writer. The same
// statements are compiled in all four passes: errors are recorded in pass 3
// only, warnings and program lines reach the output in pass 4 only.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

struct Diagnostics {
  bool Warnings_Flag = false;        // a warning was met (only pass 4's survive)
  bool Line_Error_Reported = false;  // one recorded error per source line
  bool Line_Marker_Pending = false;  // the current line has no marker yet
  bool Source_Markers_On = true;     // line markers and FILE_REF labels wanted
  // Every Report_Error of any pass, recorded or not: a caller compares it
  // before and after a lookup to learn whether the lookup refused.
  uint32_t Errors_Raised = 0;
};

// At most this many errors are recorded; later ones only abandon their line.
inline constexpr uint32_t kMaxRecordedErrors = 21;

// Per-pass reset: every field back to its default (source markers on).
void Reset_Diagnostics(CompileContext& ctx);

// Records an error against the current source line (pass 3 only) and, in
// every pass, abandons the rest of the line. The code selects the wording:
// 0 "\t*** text ***", 1 the text, 2 "General Syntax Error" / text + " Syntax
// Error", 3 to 33 the standard messages (text fills their blank), 8 the
// caller's own line part.
void Report_Error(CompileContext& ctx, int code, const std::string& text);
void Report_Error_Code(CompileContext& ctx, int code);
// A statement, operator or function whose generator is not built yet: an
// error naming it ("FOR is not supported yet"), never silence.
void Report_Not_Supported_Yet(CompileContext& ctx, const std::string& name);
// The same for the statement word being compiled.
void Report_Statement_Not_Supported_Yet(CompileContext& ctx);
// The standard wording of an error code (empty for unknown codes).
std::string Error_Message(int code, const std::string& text);

// Kind 0: "\tWarning!\t*** text ***"; 1 the text; 30 two-part mnemonic;
// 31 multi-instruction macro. Sets Warnings_Flag in every pass, records in
// pass 4 only.
void Report_Warning(CompileContext& ctx, int kind, const std::string& text);

// Appends one line to the generated program, in pass 4 only.
void Emit_Asm_Line(CompileContext& ctx, const std::string& line);
// Writes the current source line's marker label once, before its first code.
void Emit_Line_Marker(CompileContext& ctx);

}  // namespace kestra
