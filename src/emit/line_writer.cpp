#include "emit/line_writer.h"

#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/keyword_table.h"
#include "state/messages.h"
#include "target/core_target.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

// One instruction of the core: a row of the instruction table, or the
// library's page-aware jump or call where Goto and Call reach all of
// program memory.
bool one_instruction(const CompileContext& ctx, const AsmLine& a) {
  return a.instruction || (a.page_aware && Core_Target(ctx).page_select == PageSelect::Long);
}

// The statement as the refusal names it: its word, or the assignment.
std::string skipped_statement(CompileContext& ctx, std::string word) {
  if (Keyword_Token(ctx, word) != Token::None) return word;
  std::string name = word;
  if (Find_Variable(ctx, false, name)) return "the assignment to " + word;
  return word;
}

void judge_after_skip(CompileContext& ctx, const std::string& line, bool program_text) {
  auto& skip = ctx.emit.Program_Skip;
  if (!skip.pending && !skip.passed_over) return;
  const AsmLine a = Read_Asm_Line(line, program_text);
  if (skip.pending && !a.label.empty()) skip.label = true;
  if (!a.code) return;
  if (skip.pending) {
    skip.pending = false;
    // The program's own line is the instruction it chose to skip.
    if (program_text) return;
    skip.passed_over = true;
    if (one_instruction(ctx, a)) return;
  }
  const std::string cause = skip.cause.empty() ? "its code" : skip.cause;
  const std::string word = skip.statement.empty() ? ctx.Statement_Word : skip.statement;
  skip = {};
  Report_Error(ctx, Message::Skip_Over_Several_Instructions, {skipped_statement(ctx, word), cause});
}

}  // namespace

void Emit_Asm_Line(CompileContext& ctx, const std::string& line) {
  judge_after_skip(ctx, line, false);
  Append_Asm_Line(ctx, line);
}

void Emit_Program_Text(CompileContext& ctx, const std::string& line) {
  judge_after_skip(ctx, line, true);
  ctx.emit.Program_Text = true;
  Append_Asm_Line(ctx, line);
  ctx.emit.Program_Text = false;
}

void Name_Skip_Cause(CompileContext& ctx, const std::string& cause) {
  auto& skip = ctx.emit.Program_Skip;
  if ((skip.pending || skip.passed_over) && skip.cause.empty()) skip.cause = cause;
}

void Waive_Skip_Rule(CompileContext& ctx) { ctx.emit.Program_Skip = {}; }

void Begin_Skipped_Statement(CompileContext& ctx) {
  auto& skip = ctx.emit.Program_Skip;
  if (skip.pending) skip.statement = ctx.Statement_Word;
}

void End_Skipped_Statement(CompileContext& ctx) {
  auto& skip = ctx.emit.Program_Skip;
  skip.passed_over = false;
  skip.cause.clear();
  skip.statement.clear();
}

}  // namespace kestra
