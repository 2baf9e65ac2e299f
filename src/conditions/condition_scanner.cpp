// The condition's own look-ahead scanner over the current line, and its
// error line. It only finds the shape of a condition; the operands are read
// again from their tokens' start by the main scanner's readers.
#include "conditions/condition_parser.h"

#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"

namespace kestra {

namespace {

bool is_upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

void set_token(CompileContext& ctx, std::string token) {
  ctx.scan.Current_Word = token;
  ctx.cond.Cond_Token = std::move(token);
}

void get_name(CompileContext& ctx) {
  std::string text(1, ctx.cond.Cond_Look);
  for (char c = Condition_Next_Char(ctx); Is_Word_Char(c) || c == '.' || c == '#';
       c = Condition_Next_Char(ctx))
    text += c;
  set_token(ctx, std::move(text));
}

// A character constant gives its code, as a signed byte, from the line as
// written; any other number its decimal value, a leading minus kept, and a
// floating constant its text.
void get_number(CompileContext& ctx) {
  auto& s = ctx.scan;
  if (ctx.cond.Cond_Look == '"') {
    const auto code = static_cast<signed char>(Raw_Char_At(ctx, s.Line_Pos));
    // Over the character and its closing quote, never past the line.
    s.Line_Pos = std::min(s.Line_Pos + 2, s.Line_Length + 1);
    Condition_Next_Char(ctx);
    set_token(ctx, std::to_string(int(code)));
    return;
  }
  std::string text(1, ctx.cond.Cond_Look);
  for (char c = Condition_Next_Char(ctx); Is_Word_Char(c) || c == '-' || c == '.';
       c = Condition_Next_Char(ctx))
    text += c;
  const auto o = Lookup_Operand(ctx, false, text);
  if (o && o->kind == kind::FLOAT_CONSTANT) return set_token(ctx, o->name);
  // A sign before a name ("-LIMIT"): the operand reader reads it again.
  const size_t digit = text[0] == '-' ? 1 : 0;
  if (digit >= text.size() || !Is_Number_Start(text[digit])) return set_token(ctx, text);
  const uint32_t value = Parse_Number(ctx, text);
  set_token(ctx, text[0] == '-' ? std::to_string(int32_t(value)) : std::to_string(value));
}

void get_operator(CompileContext& ctx) {
  const char c = ctx.cond.Cond_Look;
  set_token(ctx, c == '\0' ? std::string() : std::string(1, c));
  Condition_Next_Char(ctx);
}

}  // namespace

char Condition_Next_Char(CompileContext& ctx) {
  auto& s = ctx.scan;
  const char c = Char_At(ctx, s.Line_Pos);
  ctx.cond.Cond_Look = c;
  if (s.Line_Pos <= s.Line_Length) ++s.Line_Pos;
  return c;
}

void Cond_Skip_White(CompileContext& ctx) {
  while (Is_Blank(ctx.cond.Cond_Look)) Condition_Next_Char(ctx);
}

void Next_Token(CompileContext& ctx) {
  Cond_Skip_White(ctx);
  const uint32_t pos = ctx.scan.Line_Pos;
  ctx.cond.Cond_Token_Start = pos > 0 ? pos - 1 : 0;
  const char c = ctx.cond.Cond_Look;
  if (is_upper_letter(c)) get_name(ctx);
  else if (Is_Number_Start(c) || c == '-' || c == '.') get_number(ctx);
  else get_operator(ctx);
}

void Report_Condition_Error(CompileContext& ctx, const std::string& message) {
  auto& drv = ctx.drv;
  ctx.diag.Errors_Raised++;
  if (drv.Compile_Pass != 3 || ctx.diag.Line_Error_Reported ||
      drv.Error_Count >= kMaxRecordedErrors) {
    ctx.scan.Line_Pos = ctx.scan.Line_Length;
    return;
  }
  const auto& c = ctx.cond;
  ctx.buf.ErrorMemo.push_back("Error at Line [" + std::to_string(c.Cond_Line_Number) +
                              "]\tIn file [" + c.Cond_File_Name + "]\t*** " + message +
                              " ! ***");
  drv.Error_Count++;
}

}  // namespace kestra
