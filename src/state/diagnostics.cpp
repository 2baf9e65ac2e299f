/*
 * Turns errors and warnings into report lines and decides which of them are recorded in ErrorMemo.
 * The error entry points that take a message or a code funnel into one Report_Error, which
 * abandons the current source line and records in pass 3 only. Errors found in pass 4 have their
 * own path, which yields to an error already recorded for the same line, and warnings are written
 * from pass 4 on. What is recorded therefore depends on the pass, the per-line flag and the shared
 * error count, all held in the context.
 */
#include "state/diagnostics.h"

#include <utility>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/source_state.h"

namespace kestra {

namespace {

// Current_Line_Number counts from 0 and the report from 1, so 0 prints as Line [1]. Widening
// before the addition keeps the largest 32-bit value from wrapping to 0.
std::string position(const CompileContext& ctx) {
  return "Line [" + std::to_string(uint64_t(ctx.Current_Line_Number) + 1) + "]\tIn file [" +
         ctx.Current_File_Name + "]";
}

// Bare and Own_Line are laid out here and never reach Error_Message; the other codes get the
// standard position and wording.
std::string error_line(const CompileContext& ctx, Error_Code code, const std::string& text) {
  if (code == Error_Code::Bare) return "\t*** " + text + " ***";
  // Code 8: the caller writes the line part.
  if (code == Error_Code::Own_Line)
    return "Error at Line [" + text + "]\tIn file [" + ctx.Current_File_Name + "]! ***";
  return Error_Line_At(uint64_t(ctx.Current_Line_Number) + 1, ctx.Current_File_Name,
                       Error_Message(code, text));
}

}  // namespace

// `line` is printed as given, so it counts from 1, unlike the line passed to Report_Error_At.
// Report_Arranged_Error searches for the two tabs and "*** " written here, so the two must change
// together.
std::string Error_Line_At(uint64_t line, const std::string& file, const std::string& text) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [" + file + "]\t\t*** " + text +
         "! ***";
}

// Clears only ctx.diag; the error count and the recorded lines live in drv and buf and are left
// alone.
void Reset_Diagnostics(CompileContext& ctx) { ctx.diag = Diagnostics{}; }

// Gives the wording without position or closing "!", which Error_Line_At adds. `text` fills the
// variable part, and codes with a fixed wording ignore it.
std::string Error_Message(Error_Code code, const std::string& text) {
  using enum Error_Code;
  switch (code) {
    case Text: return text;
    case Syntax: return text.empty() ? "General Syntax Error" : text + " Syntax Error";
    case Comma_Missing: return "Comma missing, or command terminated incorrectly";
    case Open_Square_Missing: return "Square opening bracket '[' missing";
    case Close_Square_Missing: return "Square closing bracket ']' missing";
    case Open_Brace_Missing: return "Wavy opening bracket '{' missing";
    case Close_Brace_Missing: return "Wavy closing bracket '}' missing";
    case Expression_Not_Supported: return "This type of expression not supported in " + text;
    case Array_Not_Supported: return "ARRAY variables not supported in " + text;
    case Not_On_12_Bit: return text + " not supported with 12-bit core devices";
    case Pin_Expression: return "Expressions not supported as a PIN declaration";
    case Pin_Array: return "Arrays not allowed as a PIN declaration";
    case Protected_Keyword:
      return "'" + text +
             "' is a PROTECTED keyword used by the compiler of assembler, and cannot be used at "
             "this position";
    case Value_Missing: return "Variable or Value is Missing";
    case Only_16_Bit: return text + " only supported on 16-bit core devices";
    case Missing: return text + " Missing";
    case Open_Paren_Missing: return "Leading parenthasis '(' missing";
    case Close_Paren_Missing: return "Closing parenthasis ')' missing";
    case Pin_Required: return text + " PIN variable/value required";
    case Unsupported_Type: return text + " is an unsupported variable type/value at this position";
    case Array_Name_Missing: return "Array name is Missing";
    case No_Usart: return "PICmicro device does not contain a USART";
    case No_Usb: return "PICmicro device does not support USB";
    case No_Mssp: return "PICmicro device does not contain an MSSP module";
    case Str_Needs_Byte_Array: return "Must be a BYTE ARRAY variable for STR";
    case Str_Length_Constant: return "Must be a constant value for STR length";
    case End_Quote_Missing: return "'" + text + "' Character String End Quote Missing";
    case Array_Too_Small:
      return "BYTE array too small for possible conversion. At least " + text +
             " elements required";
    case Blocks_Nested_Too_Deep:
      return "Blocks nested too deeply. At most " + text +
             " IF, WHILE, REPEAT and FOR blocks can be open at once";
    case Expression_Nested_Too_Deep:
      return "Expression nested too deeply. At most " + text +
             " levels of parentheses, functions and array indexes";
    case Members_Nested_Too_Deep:
      return "Internal compiler error: operator members calling each other more than " + text +
             " deep";
    case Too_Many_Values: return "More than " + text + " values in the list";
    case Table_Too_Long:
      return "Table too long for a computed jump on this device. At most " + text + " items";
    case Bare:
    case Own_Line: return {};
  }
  return {};
}

// The scanner and Errors_Raised are updated in every pass, so callers can notice a failure even
// when nothing is recorded. Only the first error of a line is kept, until Line_Error_Reported is
// cleared again.
void Report_Error(CompileContext& ctx, Error_Code code, const std::string& text) {
  // Moving the position to the end of the line leaves the scanner nothing more to read there,
  // which avoids follow-on errors.
  ctx.scan.Line_Pos = ctx.scan.Line_Length;
  ctx.diag.Errors_Raised++;
  auto& drv = ctx.drv;
  if (drv.Compile_Pass != 3 || ctx.diag.Line_Error_Reported ||
      drv.Error_Count >= kMaxRecordedErrors)
    return;
  ctx.diag.Line_Error_Reported = true;
  drv.Error_Count++;
  ctx.buf.ErrorMemo.push_back(error_line(ctx, code, text));
}

void Report_Error_Code(CompileContext& ctx, Error_Code code) { Report_Error(ctx, code, {}); }

namespace {

// The enumerator's value is the index, so the table must keep the order of the Message
// enumerators.
std::string_view wording(Message message) {
  static constexpr std::string_view kTexts[] = {
#define KESTRA_MESSAGE_TEXT(name, text) text,
      KESTRA_MESSAGES(KESTRA_MESSAGE_TEXT)
#undef KESTRA_MESSAGE_TEXT
  };
  return kTexts[size_t(message)];
}

}  // namespace

// Tells whether `text` could have been made from this message, with each "{}" standing for any
// text, even none. For a wording "{} needs {} bits" and the text "X needs 8 bits", " needs " is
// found at 1, "8 bits" remains, and it ends with " bits".
bool Message_Matches(Message message, std::string_view text) {
  std::string_view rest = wording(message);
  size_t hole = rest.find("{}");
  if (hole == std::string_view::npos) return text == rest;
  // substr clamps when `text` is shorter than the fixed start, so the comparison fails before
  // remove_prefix could run past the end.
  if (text.substr(0, hole) != rest.substr(0, hole)) return false;
  text.remove_prefix(hole);
  rest.remove_prefix(hole + 2);
  // Each piece between holes in order, the last one at the end.
  for (hole = rest.find("{}"); hole != std::string_view::npos; hole = rest.find("{}")) {
    // Taking the earliest match leaves the longest remainder for the later pieces, so no
    // backtracking is needed.
    const size_t at = text.find(rest.substr(0, hole));
    if (at == std::string_view::npos) return false;
    text.remove_prefix(at + hole);
    rest.remove_prefix(hole + 2);
  }
  // The size test comes first because the subtraction would wrap around for a shorter text.
  return text.size() >= rest.size() && text.substr(text.size() - rest.size()) == rest;
}

// Fills the holes from left to right in one walk, so a "{}" inside a part is not filled in turn.
// Holes without a part stay as "{}", and surplus parts are dropped.
std::string Message_Text(Message message, std::initializer_list<std::string_view> parts) {
  const std::string_view text = wording(message);
  std::string out;
  auto part = parts.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "{}") == 0 && part != parts.end()) {
      out += *part++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Report_Error(CompileContext& ctx, Message message,
                  std::initializer_list<std::string_view> parts) {
  Report_Error(ctx, Error_Code::Text, Message_Text(message, parts));
}

// Reports against another line by swapping the position in the context for the duration of the
// call; `line` counts from 0. Recording still depends on the pass and the error limit, and the
// scanner's position is not restored.
void Report_Error_At(CompileContext& ctx, uint32_t line, const std::string& file, Message message,
                     std::initializer_list<std::string_view> parts) {
  const uint32_t current = ctx.Current_Line_Number;
  std::string current_file = std::move(ctx.Current_File_Name);
  const bool reported = ctx.diag.Line_Error_Reported;
  ctx.Current_Line_Number = line;
  ctx.Current_File_Name = file;
  // Cleared so that an earlier error on the current line does not suppress this one; the old value
  // is put back afterwards, so this error does not suppress one there either.
  ctx.diag.Line_Error_Reported = false;
  Report_Error(ctx, message, parts);
  ctx.Current_Line_Number = current;
  ctx.Current_File_Name = std::move(current_file);
  ctx.diag.Line_Error_Reported = reported;
}

// Leaves the scanner, Errors_Raised and Line_Error_Reported untouched, and finds an earlier error
// by comparing recorded text instead of using the flag.
void Report_Arranged_Error(CompileContext& ctx, Message message,
                           std::initializer_list<std::string_view> parts) {
  auto& drv = ctx.drv;
  if (drv.Compile_Pass != 4 || drv.Error_Count >= kMaxRecordedErrors) return;
  const std::string line = error_line(ctx, Error_Code::Text, Message_Text(message, parts));
  // The line's own error, recorded in pass 3, comes first.
  const std::string head = line.substr(0, line.find("\t\t*** "));
  // The compared head includes the closing brackets, so Line [1] does not match Line [12]. Lines
  // added below count as well, which limits each source line to one such error.
  for (const std::string& e : ctx.buf.ErrorMemo)
    if (e.rfind(head, 0) == 0) return;
  drv.Error_Count++;
  ctx.buf.ErrorMemo.push_back(line);
}

void Report_Not_Supported_Yet(CompileContext& ctx, const std::string& name) {
  Report_Error(ctx, Message::Not_Supported_Yet, {name});
}

// Scope guard for nesting: with a limit of 3, depths 0, 1 and 2 are entered and raised, while at 3
// the error is reported and the depth stays. The counter is held by reference and must outlive the
// guard.
Nesting_Level::Nesting_Level(CompileContext& ctx, uint32_t& depth, uint32_t limit,
                             Error_Code code)
    : depth_(depth), entered_(depth < limit) {
  if (entered_) ++depth_;
  else Report_Error(ctx, code, std::to_string(limit));
}

Nesting_Level::~Nesting_Level() {
  // A refused level never raised the depth, so lowering it here would unbalance the enclosing
  // levels.
  if (entered_) --depth_;
}

// The flag is set in any pass, but text is recorded only after pass 3, so earlier passes do not
// duplicate it. Warnings neither count as errors nor stop the scanning of the line.
void Report_Warning(CompileContext& ctx, Warning_Kind kind, const std::string& text) {
  ctx.diag.Warnings_Flag = true;
  if (ctx.drv.Compile_Pass <= 3) return;
  std::string message;
  switch (kind) {
    // Bare returns early because its line carries no source position.
    case Warning_Kind::Bare:
      ctx.buf.ErrorMemo.push_back("\tWarning!\t*** " + text + " ***");
      return;
    case Warning_Kind::Text: message = text; break;
    case Warning_Kind::Two_Part_Mnemonic: message = text + " is a two part mnemonic"; break;
    case Warning_Kind::Multi_Instruction_Macro: message = text + " is a multi instruction macro"; break;
  }
  ctx.buf.ErrorMemo.push_back("Warning! " + position(ctx) + "\t\t*** " + message + "! ***");
}

}  // namespace kestra
