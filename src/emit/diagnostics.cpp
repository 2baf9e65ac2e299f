/*
 * Collects assembly lines and messages, each kept in just one compile pass: lines and warnings in
 * pass 4, errors in pass 3, so repeated passes over a statement don't repeat them.
 */
#include "emit/diagnostics.h"

#include "driver/context.h"

namespace kestra {

void Emit_Asm_Line(CompileContext& ctx, const std::string& line) {
  if (ctx.drv.Compile_Pass == 4) ctx.buf.asmlist.push_back(line);
}

void Report_Warning(CompileContext& ctx, int kind, const std::string& text) {
  ctx.diag.Warnings_Flag = true;
  if (ctx.drv.Compile_Pass != 4) return;
  if (kind == 0)
    ctx.buf.ErrorMemo.push_back("\tWarning!\t*** " + text + " ***");
  else
    ctx.buf.ErrorMemo.push_back("Warning! Line [" + std::to_string(ctx.Current_Line_Number + 1) +
                                "]\tIn file [" + ctx.Current_File_Name + "]\t\t*** " + text +
                                "! ***");
}

void Report_Error(CompileContext& ctx, int code, const std::string& text) {
  if (ctx.drv.Compile_Pass != 3) return;
  // After a numbered error sets the flag, further ones are neither counted nor recorded while it
  // stays set; code 0 bypasses it.
  if (code != 0 && ctx.diag.Line_Error_Reported) return;
  ctx.drv.Error_Count++;
  // Counting goes on past the limit; only the texts stop.
  if (ctx.drv.Error_Count > kMaxRecordedErrors) return;
  if (code == 0) {
    ctx.buf.ErrorMemo.push_back("\t*** " + text + " ***");
    return;
  }
  ctx.diag.Line_Error_Reported = true;
  ctx.buf.ErrorMemo.push_back("Error at Line [" + std::to_string(ctx.Current_Line_Number + 1) +
                              "]\tIn file [" + ctx.Current_File_Name + "]\t\t*** " + text + "! ***");
}

}  // namespace kestra
