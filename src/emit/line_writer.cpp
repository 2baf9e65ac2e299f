#include "emit/line_writer.h"

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "front_end/operand_lookup.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/keyword_table.h"
#include "state/messages.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

const MacroEntry* program_macro(const CompileContext& ctx, const std::string& word) {
  for (const auto& m : ctx.sym.Macro_Table)
    if (m.Macro_Name == word) return &m;
  return nullptr;
}

// The instructions a line's code is on this part, as the assembler writes
// it; nullopt where that is not known: a macro of the library's, or of the
// program's whose body may write another count at each use.
std::optional<uint32_t> instructions_in(const CompileContext& ctx, const AsmLine& a) {
  const CoreTarget& core = Core_Target(ctx);
  const bool long_forms = core.page_select == PageSelect::Long;
  const uint32_t banks = uint32_t(ctx.dev.Actual_Banks);
  switch (a.size) {
    case CodeSize::One: return 1;
    case CodeSize::Two: return 2;
    case CodeSize::RowOrTwo: return core.has(*a.op) ? 1 : 2;
    case CodeSize::PageBits: return Code_Page_Select_Words(ctx);
    case CodeSize::PageBitsAndOne: return Code_Page_Select_Words(ctx) + 1;
    case CodeSize::PageWord: return Code_Page_Select_Words(ctx) > 0 ? 2 : 0;
    case CodeSize::BankBits:
      if (core.bank_select == BankSelect::Movlb) return 1;
      return (banks >= 1 ? 1 : 0) + (banks >= 2 ? 1 : 0);
    case CodeSize::IndirectBank: return core.indirect_bank_bit ? 1 : 0;
    case CodeSize::PageAware:
      if (long_forms) return 1;
      return std::nullopt;
    case CodeSize::Unknown: break;
  }
  const MacroEntry* m = program_macro(ctx, a.word);
  if (m && m->Macro_One_Instruction) return 1;
  return std::nullopt;
}

bool one_instruction(const CompileContext& ctx, const AsmLine& a) {
  return instructions_in(ctx, a) == 1u;
}

// Conditional and repeated assembly, and a macro's early exit: a body
// holding one may write a different count at each use.
bool assembly_flow_directive(const std::string& word) {
  for (const char* w : {"IF", "IFDEF", "IFNDEF", "ELSE", "ENDIF", "WHILE", "ENDW", "EXITM"})
    if (word == w) return true;
  return false;
}

void count_in_macro_body(CompileContext& ctx, const std::string& line, bool program_text) {
  auto& body = ctx.emit.Macro_Body;
  if (!body.open) return;
  const AsmLine a = Read_Asm_Line(line, program_text);
  if (a.code) {
    if (one_instruction(ctx, a)) ++body.instructions;
    else body.varies = true;
  } else if (assembly_flow_directive(a.word)) {
    body.varies = true;
  }
}

// The statement as the refusal names it: its word, or the assignment.
std::string skipped_statement(CompileContext& ctx, std::string word) {
  if (Keyword_Token(ctx, word) != Token::None) return word;
  std::string name = word;
  if (Find_Variable(ctx, false, name)) return "the assignment to " + word;
  return word;
}

void refuse_program_text(CompileContext& ctx, const AsmLine& a, uint32_t count) {
  ctx.emit.Program_Skip = {};
  Report_Error(ctx, Message::Skip_Over_Assembler_Macro, {a.word, std::to_string(count)});
}

void judge_after_skip(CompileContext& ctx, const std::string& line, bool program_text) {
  auto& skip = ctx.emit.Program_Skip;
  if (!skip.pending && !skip.passed_over) return;
  const AsmLine a = Read_Asm_Line(line, program_text);
  if (skip.pending && !a.label.empty()) skip.label = true;
  if (!a.code) return;
  if (skip.pending) {
    skip.pending = false;
    if (skip.bank_given && !Skip_Reaches_Register(ctx, skip, skip.bank))
      Report_Arranged_Error(ctx, Message::Bank_Switch_Before_Skip,
                            {skip.reg, std::to_string(skip.bank)});
    // The program's own line is the instruction it chose to skip, unless
    // the assembler writes it as another count.
    const auto count = instructions_in(ctx, a);
    if (program_text && (!count || count == 1u)) return;
    if (program_text) return refuse_program_text(ctx, a, *count);
    skip.passed_over = true;
    if (count == 1u) return;
  }
  const std::string cause = skip.cause.empty() ? "its code" : skip.cause;
  const std::string word = skip.statement.empty() ? ctx.Statement_Word : skip.statement;
  skip = {};
  Report_Error(ctx, Message::Skip_Over_Several_Instructions, {skipped_statement(ctx, word), cause});
}

}  // namespace

void Emit_Asm_Line(CompileContext& ctx, const std::string& line) {
  judge_after_skip(ctx, line, false);
  count_in_macro_body(ctx, line, false);
  Append_Asm_Line(ctx, line);
}

void Emit_Program_Text(CompileContext& ctx, const std::string& line) {
  judge_after_skip(ctx, line, true);
  count_in_macro_body(ctx, line, true);
  ctx.emit.Program_Text = true;
  Append_Asm_Line(ctx, line);
  ctx.emit.Program_Text = false;
}

void Name_Skip_Cause(CompileContext& ctx, const std::string& cause) {
  auto& skip = ctx.emit.Program_Skip;
  if ((skip.pending || skip.passed_over) && skip.cause.empty()) skip.cause = cause;
}

void Waive_Skip_Rule(CompileContext& ctx) { ctx.emit.Program_Skip = {}; }

void Begin_Macro_Body(CompileContext& ctx, const std::string& name) {
  ctx.emit.Macro_Body = {true, name, 0, false};
}

void End_Macro_Body(CompileContext& ctx) {
  auto& body = ctx.emit.Macro_Body;
  if (!body.open) return;
  // A macro defined in several arms of conditional assembly is one
  // instruction only where every definition is.
  const bool one = !body.varies && body.instructions == 1;
  const bool first = ctx.emit.Macros_Counted.insert(body.name).second;
  for (auto& m : ctx.sym.Macro_Table)
    if (m.Macro_Name == body.name) m.Macro_One_Instruction = one && (first || m.Macro_One_Instruction);
  body = {};
}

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
