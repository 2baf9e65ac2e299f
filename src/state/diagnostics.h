// Error and warning reporting, and the assembly-line writer. The same
// statements are compiled in all four passes: errors are recorded in pass 3
// only, warnings and program lines reach the output in pass 4 only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/messages.h"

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

// The wording of an error; the numbers are the codes the messages are known by.
enum class Error_Code : uint8_t {
  Bare = 0,                  // "\t*** text ***", no line or file
  Text = 1,                  // the text as given
  Syntax = 2,                // "General Syntax Error", or text + " Syntax Error"
  Comma_Missing = 3,
  Open_Square_Missing = 4,
  Close_Square_Missing = 5,
  Open_Brace_Missing = 6,
  Close_Brace_Missing = 7,
  Own_Line = 8,              // the caller writes the line part
  Expression_Not_Supported = 9,
  Array_Not_Supported = 10,
  Not_On_12_Bit = 11,
  Pin_Expression = 12,
  Pin_Array = 13,
  Protected_Keyword = 14,
  Value_Missing = 15,
  Only_16_Bit = 16,
  Missing = 17,
  Open_Paren_Missing = 18,
  Close_Paren_Missing = 19,
  Pin_Required = 20,
  Unsupported_Type = 21,
  Array_Name_Missing = 22,
  No_Usart = 23,
  No_Usb = 24,
  No_Mssp = 25,
  Str_Needs_Byte_Array = 26,
  Str_Length_Constant = 27,
  End_Quote_Missing = 32,
  Array_Too_Small = 33,
  // The text of these three is the limit.
  Blocks_Nested_Too_Deep = 34,
  Expression_Nested_Too_Deep = 35,
  Members_Nested_Too_Deep = 36,
  Too_Many_Values = 37,      // the text is the limit
  Table_Too_Long = 38,       // the text is the limit
};

// How a warning is worded.
enum class Warning_Kind : uint8_t {
  Bare = 0,                     // "\tWarning!\t*** text ***", no line or file
  Text = 1,                     // the text as given
  Two_Part_Mnemonic = 30,       // text + " is a two part mnemonic"
  Multi_Instruction_Macro = 31, // text + " is a multi instruction macro"
};

// Records an error against the current source line (pass 3 only) and, in
// every pass, abandons the rest of the line; the text fills the code's
// wording.
void Report_Error(CompileContext& ctx, Error_Code code, const std::string& text);
void Report_Error_Code(CompileContext& ctx, Error_Code code);
// Error 1 with a text of the table, its "{}" filled by the parts in order.
void Report_Error(CompileContext& ctx, Message message,
                  std::initializer_list<std::string_view> parts = {});
// The same against an earlier line of the pass (a check made at its end):
// line `line` (from 0) of `file`.
void Report_Error_At(CompileContext& ctx, uint32_t line, const std::string& file, Message message,
                     std::initializer_list<std::string_view> parts = {});
// An error that rests on where the variables lie, which the RAM
// arrangement settles only for pass 4: judged there and recorded against
// the current line, unless that line has an error already; the line goes
// on being compiled.
void Report_Arranged_Error(CompileContext& ctx, Message message,
                           std::initializer_list<std::string_view> parts = {});
std::string Message_Text(Message message, std::initializer_list<std::string_view> parts = {});
// The text is the message with some text in place of each "{}".
bool Message_Matches(Message message, std::string_view text);
// An operator member or function whose generator is not built yet: an
// error naming it ("FOR is not supported yet"), never silence.
void Report_Not_Supported_Yet(CompileContext& ctx, const std::string& name);
// The standard wording of an error code.
std::string Error_Message(Error_Code code, const std::string& text);

// One level of a recursion the compiler bounds: a block statement with its
// body, a parenthesised group or nested expression, an operator member
// running another. Past the limit the level is refused with the code's
// error (the limit as its text) at the current line, and the caller
// compiles nothing of it.
class Nesting_Level {
 public:
  Nesting_Level(CompileContext& ctx, uint32_t& depth, uint32_t limit, Error_Code code);
  ~Nesting_Level();
  Nesting_Level(const Nesting_Level&) = delete;
  Nesting_Level& operator=(const Nesting_Level&) = delete;
  bool entered() const { return entered_; }

 private:
  uint32_t& depth_;
  bool entered_;
};

// Sets Warnings_Flag in every pass, records in pass 4 only.
void Report_Warning(CompileContext& ctx, Warning_Kind kind, const std::string& text);

// An error line of the report for source line `line` (counted from 1) of
// `file`: "Error at Line [n]\tIn file [f]\t\t*** text! ***".
std::string Error_Line_At(uint64_t line, const std::string& file, const std::string& text);

// Appends one line to the generated program, in pass 4 only; pass 2 keeps
// every line in the symbol tables (Pass2_Lines). The emitters write through
// Emit_Asm_Line (emit/line_writer.h), which holds a skip of the program's
// own to the one instruction it passes over.
void Append_Asm_Line(CompileContext& ctx, const std::string& line);
// Pass 4: the lines from `first` on go in front of line `at`, with their
// numbers (Buffers::asm_ids); the count moved.
size_t Move_Asm_Lines_In_Front(CompileContext& ctx, size_t at, size_t first);
// The place of the line numbered `id` in asmlist; nullopt where none.
std::optional<size_t> Asm_Line_Of(const CompileContext& ctx, uint64_t id);
// Lines that follow all the program's statements wrote, in every build:
// before each END of its own assembler text, where the assembler stops,
// and after the program.
void Append_After_Program(CompileContext& ctx, const std::vector<std::string>& lines);
// Writes the current source line's marker label once, before its first
// code; in a macro's body, where a label would stand at each use, the
// marker as a comment (";F1_000012 equ $ ; in [PROG.bas] ...").
void Emit_Line_Marker(CompileContext& ctx);
// Where only the assembler can tell whether a line can work: lines that
// stop the build that cannot, after the line's marker, so that the error
// names the line.
void Append_Check_Lines(CompileContext& ctx, std::initializer_list<std::string> lines);
// The error directive such lines carry.
std::string Error_Directive(Message message, std::initializer_list<std::string_view> parts = {});
// A line marker: "F1_000012 equ $ ; in [PROG.bas] ...", its text from the
// file's name on at kLineMarkerIn.
inline constexpr std::string_view kLineMarkerIn = " equ $ ; in [";
bool Is_Line_Marker(std::string_view line);
// A name of the form the markers take: F<file>_ and the line (or SOF and
// EOF, the marks of an included file's start and end).
bool Names_Line_Marker(std::string_view name);
// The marker a line holds, the label or the comment a macro's body holds;
// empty where it holds none.
std::string_view Line_Marker_Of(std::string_view line);
// The lines of a file the program's text includes, written in place of
// the include line, follow a comment that names them: "; lines 5 to 7
// of [/dir/subs.inc]" (Append_Asm_Line writes it).
inline constexpr std::string_view kIncludedLinesMarker = "; lines ";
struct IncludedLines {
  std::string path;
  uint64_t first = 0, count = 0;
};
std::string Included_Lines_Marker(const std::string& path, uint64_t first, uint64_t count);
std::optional<IncludedLines> Read_Included_Lines_Marker(std::string_view line);
// The first two words of an assembler line, in upper case, its comment cut.
std::pair<std::string, std::string> Leading_Words(std::string_view line);
// The text in upper case, without the blanks and control characters that
// begin and end it.
std::string Upper_Trimmed(std::string_view text);

}  // namespace kestra
