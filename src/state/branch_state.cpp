#include "state/branch_state.h"

#include <algorithm>
#include <string>
#include <utility>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/messages.h"
#include "state/source_state.h"

namespace kestra {

void Reset_Branch_State(CompileContext& ctx) { ctx.branch = BranchState{}; }

namespace {

using Carried = EmitterState::Carried;

Carried carried(const EmitterState& e) {
  return {e.Current_Ram_Bank, e.Code_Page_Origin, e.Program_Skip};
}

void carry(EmitterState& e, const Carried& c) {
  e.Current_Ram_Bank = c.ram_bank;
  e.Code_Page_Origin = c.page_origin;
  e.Program_Skip = c.skip;
}

// What two arms both leave: a bank or page they differ in is not known; a
// skip still pending after either passes over what follows in that build,
// and where another arm wrote its instruction, nothing goes in front of it.
Carried joined(Carried a, const Carried& b) {
  if (a.ram_bank != b.ram_bank) a.ram_bank = kRamBankUnknown;
  if (a.page_origin != b.page_origin) a.page_origin.clear();
  EmitterState::ProgramSkip other = b.skip;
  if (!a.skip.pending && other.pending) std::swap(a.skip, other);
  a.skip.label = a.skip.label || other.label || (a.skip.pending && !other.pending);
  a.skip.passed_over = a.skip.passed_over || other.passed_over;
  if (a.skip.cause.empty()) a.skip.cause = other.cause;
  if (a.skip.statement.empty()) a.skip.statement = other.statement;
  return a;
}

void open_arms(CompileContext& ctx) {
  ctx.emit.Open_Arms.push_back({carried(ctx.emit), std::nullopt});
}

void next_arm(CompileContext& ctx) {
  if (ctx.emit.Open_Arms.empty()) return;
  auto& open = ctx.emit.Open_Arms.back();
  open.left = open.left ? joined(*open.left, carried(ctx.emit)) : carried(ctx.emit);
  carry(ctx.emit, open.at_if);
}

void close_arms(CompileContext& ctx) {
  if (ctx.emit.Open_Arms.empty()) return;
  auto& open = ctx.emit.Open_Arms.back();
  carry(ctx.emit, joined(open.left ? *open.left : open.at_if, carried(ctx.emit)));
  ctx.emit.Open_Arms.pop_back();
}

// A name in the first column, not set by "=": a label, which an
// assembler loop would place on each round.
bool places_label(std::string_view line, const std::string& second) {
  return !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';' && second != "=";
}

// The assembler's loops; a label the compiler writes inside one refuses
// the statement at its line, once.
void follow_while(CompileContext& ctx, const std::string& word, std::string_view line,
                  const std::string& second) {
  auto& b = ctx.branch;
  if (word == "WHILE") {
    ++b.While_Depth;
  } else if (word == "ENDW") {
    if (b.While_Depth > 0) --b.While_Depth;
  } else if (b.While_Depth > 0 && places_label(line, second) && !ctx.emit.Program_Text &&
             b.While_Refused_Line != ctx.drv.Current_Line_Index) {
    b.While_Refused_Line = ctx.drv.Current_Line_Index;
    // Found while the statement writes: it goes on reading its line, so
    // that its ends still close its blocks.
    const uint32_t at = ctx.scan.Line_Pos;
    Report_Error(ctx, Message::Statement_Between_While_Endw);
    ctx.scan.Line_Pos = at;
  }
}

}  // namespace

void Follow_Branch_Line(CompileContext& ctx, std::string_view line) {
  auto& b = ctx.branch;
  const auto [first, second] = Leading_Words(line);
  if (second == "MACRO") {
    b.In_Macro_Body = true;
    b.Macros_Defined.insert(first);
    return;
  }
  if (first == "ENDM") b.In_Macro_Body = false;
  // "#ifdef" as "ifdef"; "if(" as "if".
  std::string word = first.substr(!first.empty() && first[0] == '#');
  word = word.substr(0, word.find('('));
  if (!b.In_Macro_Body) follow_while(ctx, word, line, second);
  if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
    b.Path.push_back({b.Conditionals_Opened++, 0});
    b.Openings.emplace_back();
    open_arms(ctx);
  } else if (b.Path.empty()) {
    return;
  } else if (word == "ELSE") {
    b.Path.back().arm++;
    next_arm(ctx);
  } else if (word == "ENDIF") {
    b.Path.pop_back();
    b.Openings.pop_back();
    close_arms(ctx);
  }
}

void Note_Basic_Opening(CompileContext& ctx, const std::string& word) {
  auto& b = ctx.branch;
  if (!b.Openings.empty())
    b.Openings.back() = {word, ctx.Current_Line_Number, ctx.Current_File_Name};
}

const BranchPath& Current_Branch_Path(const CompileContext& ctx) { return ctx.branch.Path; }

bool Kept_Apart(const BranchPath& a, const BranchPath& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return a[i].conditional == b[i].conditional;
  return false;
}

bool Kept_With(const BranchPath& a, const BranchPath& b) {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool Refuse_Block_End_In_Other_Arm(CompileContext& ctx, const BranchPath& head,
                                   std::string_view head_word, std::string_view end_word) {
  if (ctx.branch.Path == head) return false;
  Report_Error(ctx, Message::Block_End_In_Other_Arm, {head_word, end_word});
  return true;
}

Once Write_Once(CompileContext& ctx, const std::string& key) {
  const BranchPath& here = ctx.branch.Path;
  auto& paths = ctx.branch.Written_Once[key];
  if (std::ranges::any_of(paths, [&](const BranchPath& p) { return Kept_With(p, here); }))
    return Once::Skipped;
  const Once once = paths.empty() && here.empty() ? Once::Plain : Once::Guarded;
  paths.push_back(here);
  return once;
}

bool Written_Once_Here(const CompileContext& ctx, const std::string& key) {
  const auto found = ctx.branch.Written_Once.find(key);
  return found != ctx.branch.Written_Once.end() &&
         std::ranges::any_of(found->second,
                             [&](const BranchPath& p) { return Kept_With(p, ctx.branch.Path); });
}

void Refuse_Open_Conditionals(CompileContext& ctx) {
  for (const BasicOpening& o : ctx.branch.Openings)
    if (!o.word.empty())
      Report_Error_At(ctx, o.line, o.file, Message::Conditional_Without_Endif, {o.word});
}

}  // namespace kestra
