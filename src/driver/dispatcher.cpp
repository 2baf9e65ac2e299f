#include "driver/dispatcher.h"

#include <algorithm>
#include <optional>
#include <string>

#include "driver/dispatch_rows.h"
#include "state/compile_state.h"
#include "state/branch_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "front_end/scanner.h"
#include "library/frame/library_writer.h"
#include "state/messages.h"
#include "state/request_flags.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"
#include "target/serial_timing.h"

namespace kestra {

namespace {

using namespace dispatch;

bool matches(CompileContext& ctx, const Match& m, const std::string& word, Token tok) {
  switch (m.by) {
    case By::Name: return word == m.word;
    case By::Token: return tok == m.token;
    case By::TokenRange: return tok >= m.token && tok <= m.last;
    case By::Test: return m.test(ctx, word, tok);
    case By::Any: return true;
  }
  return false;
}

bool refused(CompileContext& ctx, const Refusal& r) {
  bool applies = false;
  switch (r.when) {
    case Refuse::Never: return false;
    case Refuse::Always: applies = true; break;
    case Refuse::NoRoutines: applies = !Core_Target(ctx).statement_routines; break;
    case Refuse::NoFlashErase: applies = !Core_Target(ctx).flash_erase; break;
    case Refuse::NoUsb: applies = ctx.dev.Onboard_Usb != 1; break;
  }
  if (!applies) return false;
  if (r.worded) Report_Error(ctx, r.message);
  else Report_Error(ctx, r.code, r.text);
  return true;
}

void emit_hooks(CompileContext& ctx, Hooks hooks) {
  switch (hooks) {
    case Hooks::None: break;
    case Hooks::Debug: Debug_Hook(ctx); break;
    case Hooks::Both: Statement_Hooks(ctx); break;
    case Hooks::BothWhereInterrupts:
      Core_Target(ctx).interrupts ? Statement_Hooks(ctx) : Debug_Hook(ctx);
      break;
  }
}

void act(CompileContext& ctx, const Action& a) {
  // Past its pass the statement has nothing to do; what follows it on the
  // line is compiled all the same.
  if (ctx.drv.Compile_Pass > a.last_pass) return Pass_Over_Statement(ctx);
  Generator g = a.generator;
  if (a.own && Core_Target(ctx).instruction_set == a.own_core) g = a.own;
  if (g) g(ctx);
}

// Runs the rows in order; false when none matched.
bool run_rows(CompileContext& ctx, std::span<const Row> rows, const std::string& word, Token tok) {
  for (const Row& row : rows) {
    if (!matches(ctx, row.match, word, tok)) continue;
    if (refused(ctx, row.refusal)) return true;
    emit_hooks(ctx, row.hooks);
    act(ctx, row.action);
    if (!row.goes_on) return true;
  }
  return false;
}

// The routines a statement asked for that were not asked for before it;
// empty when none.
std::optional<LibraryRequestFlags> new_requests(const LibraryRequestFlags& before,
                                                const LibraryRequestFlags& after) {
  LibraryRequestFlags added;
  bool any = false;
  for (const RequestFlagEntry& e : Request_Flag_Table())
    if (after.*e.flag && !(before.*e.flag)) {
      added.*e.flag = 1;
      any = true;
    }
  if (!any) return std::nullopt;
  return added;
}

// Runs the statement rows; a statement whose routines first take in one
// that does not serve the crystal (its row's crystal range) is refused at
// its line, unless it reported an error of its own.
void run_statement_rows(CompileContext& ctx, const std::string& word) {
  const Token tok = Keyword_Token(ctx, word);
  const uint32_t x = ctx.dev.Xtal_Mhz;
  if (ctx.drv.Compile_Pass != 3 || x == 0) {
    run_rows(ctx, Statement_Rows(), word, tok);
    return;
  }
  const LibraryRequestFlags before = ctx.requests;
  const uint32_t errors = ctx.drv.Error_Count;
  run_rows(ctx, Statement_Rows(), word, tok);
  if (ctx.drv.Error_Count != errors) return;
  const auto added = new_requests(before, ctx.requests);
  if (!added) return;
  const CrystalRange* refused = Crystal_Refused_By(ctx, *added);
  if (!refused) return;
  Report_Error(ctx, Message::Delay_Crystal_Refused,
               {std::to_string(x), refused->routine,
                tok == Token::None ? std::string("this statement") : word});
}

}  // namespace

void Reset_Dispatch_State(CompileContext& ctx) {
  DispatchState fresh;
  fresh.Debug_Enabled = ctx.dispatch.Debug_Enabled;
  fresh.Debug_Handler_Label = std::move(ctx.dispatch.Debug_Handler_Label);
  fresh.Interrupt_Check_Label = std::move(ctx.dispatch.Interrupt_Check_Label);
  ctx.dispatch = std::move(fresh);
}

void Dispatch_Statement(CompileContext& ctx) {
  const std::string word = ctx.Statement_Word;
  if (word.empty()) return;

  // Every pass: the device and the hardware interrupt handlers.
  if (run_rows(ctx, Every_Pass_Rows(), word, Token::None)) return;

  int pass = ctx.drv.Compile_Pass;
  if (pass == 1) ctx.dispatch.Interrupts_Enabled = false;
  if (pass <= 3) ctx.dispatch.Debug_Enabled = false;
  if (pass == 1) {
    // Labels and macro names are all pass 1 collects, those of the
    // program's own assembler text too (its symbols, those of #DEFINE and
    // DEFINE among them), with the conditional-assembly branch each lies in.
    static constexpr std::string_view kBranchWords[] = {"#IF",     "#IFDEF",    "#IFNDEF", "#ELSE", "#ENDIF",
                                                        "#DEFINE", "#UNDEFINE", "DEFINE",  "#WHILE", "#ENDW"};
    // A macro's body, BASIC's too, is read where the macro is used.
    if (ctx.scan.Current_Word == "MACRO" && word != "ENDM") Follow_Branch_Line(ctx, word + "\tMacro");
    else if (word == "ENDM") Follow_Branch_Line(ctx, "\tEndm");
    else if (word == "ASM" || word == "ASM-") Asm_Statement(ctx);
    else if (word == "S_ASM") Asm_Line_Statement(ctx);
    else if (std::ranges::find(kBranchWords, word) != std::end(kBranchWords))
      run_statement_rows(ctx, word);
    return;
  }

  run_statement_rows(ctx, word);
}

}  // namespace kestra
