#include "state/diagnostics.h"

#include "state/context.h"
#include "state/compile_state.h"
#include "state/source_state.h"

namespace kestra {

namespace {

std::string position(const CompileContext& ctx) {
  return "Line [" + std::to_string(uint64_t(ctx.Current_Line_Number) + 1) + "]\tIn file [" +
         ctx.Current_File_Name + "]";
}

std::string error_line(const CompileContext& ctx, int code, const std::string& text) {
  if (code == 0) return "\t*** " + text + " ***";
  // Code 8: the caller writes the line part.
  if (code == 8)
    return "Error at Line [" + text + "]\tIn file [" + ctx.Current_File_Name + "]! ***";
  return "Error at " + position(ctx) + "\t\t*** " + Error_Message(code, text) + "! ***";
}

}  // namespace

void Reset_Diagnostics(CompileContext& ctx) { ctx.diag = Diagnostics{}; }

std::string Error_Message(int code, const std::string& text) {
  switch (code) {
    case 1: return text;
    case 2: return text.empty() ? "General Syntax Error" : text + " Syntax Error";
    case 3: return "Comma missing, or command terminated incorrectly";
    case 4: return "Square opening bracket '[' missing";
    case 5: return "Square closing bracket ']' missing";
    case 6: return "Wavy opening bracket '{' missing";
    case 7: return "Wavy closing bracket '}' missing";
    case 9: return "This type of expression not supported in " + text;
    case 10: return "ARRAY variables not supported in " + text;
    case 11: return text + " not supported with 12-bit core devices";
    case 12: return "Expressions not supported as a PIN declaration";
    case 13: return "Arrays not allowed as a PIN declaration";
    case 14:
      return "'" + text +
             "' is a PROTECTED keyword used by the compiler of assembler, and cannot be used at "
             "this position";
    case 15: return "Variable or Value is Missing";
    case 16: return text + " only supported on 16-bit core devices";
    case 17: return text + " Missing";
    case 18: return "Leading parenthasis '(' missing";
    case 19: return "Closing parenthasis ')' missing";
    case 20: return text + " PIN variable/value required";
    case 21: return text + " is an unsupported variable type/value at this position";
    case 22: return "Array name is Missing";
    case 23: return "PICmicro device does not contain a USART";
    case 24: return "PICmicro device does not support USB";
    case 25: return "PICmicro device does not contain an MSSP module";
    case 26: return "Must be a BYTE ARRAY variable for STR";
    case 27: return "Must be a constant value for STR length";
    case 32: return "'" + text + "' Character String End Quote Missing";
    case 33:
      return "BYTE array too small for possible conversion. At least " + text +
             " elements required";
    default: return {};
  }
}

void Report_Error(CompileContext& ctx, int code, const std::string& text) {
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

void Report_Error_Code(CompileContext& ctx, int code) { Report_Error(ctx, code, {}); }

void Report_Not_Supported_Yet(CompileContext& ctx, const std::string& name) {
  Report_Error(ctx, 1, name + " is not supported yet");
}

void Report_Statement_Not_Supported_Yet(CompileContext& ctx) {
  Report_Not_Supported_Yet(ctx, ctx.Statement_Word);
}

void Report_Warning(CompileContext& ctx, int kind, const std::string& text) {
  ctx.diag.Warnings_Flag = true;
  if (ctx.drv.Compile_Pass <= 3) return;
  if (kind == 0) {
    ctx.buf.ErrorMemo.push_back("\tWarning!\t*** " + text + " ***");
    return;
  }
  std::string message = kind == 1    ? text
                        : kind == 30 ? text + " is a two part mnemonic"
                        : kind == 31 ? text + " is a multi instruction macro"
                                     : std::string();
  ctx.buf.ErrorMemo.push_back("Warning! " + position(ctx) + "\t\t*** " + message + "! ***");
}

}  // namespace kestra
