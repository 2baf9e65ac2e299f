#include "emit/line_writer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/reset_flags.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/emitter_state.h"
#include "state/included_arms.h"
#include "state/keyword_table.h"
#include "state/messages.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "target/line_flow.h"

namespace kestra {

namespace {

// The instructions a line's code is on this part, as the assembler writes
// it; nullopt where that is not known: a macro of the library's, or of the
// program's whose body may write another count at each use, table data
// of another form.
std::optional<uint32_t> instructions_in(CompileContext& ctx, const AsmLine& a) {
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
    case CodeSize::DataItems: return a.items;
    case CodeSize::DataBytes:
      if (!a.items || !core.byte_addressed) return a.items;
      return (*a.items + 1) / 2;
    case CodeSize::FillCount: {
      // The 16-bit core fills bytes, two to a word.
      const auto count = Program_Text_Value(ctx, a.value);
      if (!count || !core.byte_addressed) return count;
      if (*count % 2 != 0) return std::nullopt;
      return *count / 2;
    }
    case CodeSize::Unknown: break;
  }
  const auto m = ctx.emit.Macro_Words.find(a.word);
  if (m != ctx.emit.Macro_Words.end()) return m->second;
  return std::nullopt;
}

// A line the program counts itself: table data, or a use of a macro whose
// body it wrote. Where its count is not known the assembler may write more
// than one instruction.
bool counted_by_program(const CompileContext& ctx, const AsmLine& a) {
  return a.size == CodeSize::DataItems || a.size == CodeSize::DataBytes ||
         a.size == CodeSize::FillCount ||
         ctx.emit.Macro_Words.contains(a.word);
}

// A line as the assembler reads it: a first word that names a macro the
// program defines is its use, in the first column too, not a label.
bool names_macro(const CompileContext& ctx, const std::string& word) {
  // Among them those of the files the program's text includes.
  if (ctx.branch.Macros_Defined.contains(word) || ctx.emit.Macro_Words.contains(word)) return true;
  return std::ranges::any_of(ctx.sym.Macro_Table,
                             [&](const MacroEntry& m) { return m.Macro_Name == word; });
}

// A word the assembler may take for a macro the compiler does not know.
bool unknown_code_word(const CompileContext& ctx, const AsmLine& a) {
  return a.code && !Is_Known_Code_Word(a.word) && !names_macro(ctx, a.word);
}

// The label a line of the program's text begins with has no colon.
bool bare_label(std::string_view line, const std::string& label) {
  const size_t at = line.find_first_not_of(" \t") + label.size();
  return at >= line.size() || line[at] != ':';
}

AsmLine read_line(const CompileContext& ctx, std::string_view line, bool program_text) {
  AsmLine a = Read_Asm_Line(line, program_text);
  // Before a word it does not know either, a first word without a colon
  // may be a macro only the assembler knows: no label.
  const bool unknown_macro =
      !a.label.empty() && unknown_code_word(ctx, a) && bare_label(line, a.label);
  if (program_text && !a.label.empty() && (names_macro(ctx, a.label) || unknown_macro)) {
    AsmLine use;
    use.word = a.label;
    use.code = true;
    return use;
  }
  return a;
}

// Conditional and repeated assembly, and a macro's early exit, followed
// path by path through a macro body: each path's count is known, a loop's
// is not. An arm the assembler never keeps is no path (`kept`: what it
// does with an if's first arm).
void follow_body_directive(EmitterState::MacroBody& body, const std::string& word,
                           ArmKept kept = ArmKept::Maybe) {
  auto& open = body.conditionals;
  if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
    open.push_back({body.instructions, {}, false, kept});
    if (kept == ArmKept::Never) body.instructions.reset();
  } else if (word == "ELSE" && !open.empty()) {
    open.back().left.push_back(body.instructions);
    open.back().has_else = true;
    body.instructions = open.back().at_if;
    if (open.back().kept == ArmKept::Always) body.instructions.reset();
  } else if (word == "ENDIF" && !open.empty()) {
    auto c = std::move(open.back());
    open.pop_back();
    c.left.push_back(body.instructions);
    // Without an else, the build that leaves the arm out goes on from the if.
    if (!c.has_else && c.kept != ArmKept::Always) c.left.push_back(c.at_if);
    body.instructions.reset();
    for (const auto& n : c.left) {
      if (!n) continue;
      if (body.instructions && *body.instructions != *n) body.varies = true;
      body.instructions = n;
    }
  } else if (word == "EXITM") {
    if (body.instructions) body.exits.push_back(*body.instructions);
    body.instructions.reset();
  } else if (body.instructions) {
    // A loop, or an else or endif without its if.
    body.varies = true;
  }
}

// What the assembler does with the first arm of a conditional the line
// opens. A line the branch follower reads (`followed`) is read from all
// the compiler knows there; another (a file's the program includes) only
// by a number.
ArmKept arm_of(CompileContext& ctx, const AsmLine& a, bool followed) {
  std::string word = a.word.substr(!a.word.empty() && a.word[0] == '#');
  word = word.substr(0, word.find('('));
  if (word != "IF" && word != "IFDEF" && word != "IFNDEF") return ArmKept::Maybe;
  if (followed) return Arm_Kept(ctx, word, a.value);
  if (word != "IF" || a.value.empty() || a.value.find_first_not_of("0123456789") != std::string::npos)
    return ArmKept::Maybe;
  return a.value.find_first_not_of('0') == std::string::npos ? ArmKept::Never : ArmKept::Always;
}

bool assembly_flow_directive(const std::string& word) {
  for (const char* w : {"IF", "IFDEF", "IFNDEF", "ELSE", "ENDIF", "WHILE", "ENDW", "EXITM"})
    if (word == w) return true;
  return false;
}

// A line's words added along the paths of a macro body or an included
// file.
void count_line(CompileContext& ctx, EmitterState::MacroBody& body, const AsmLine& a, ArmKept kept) {
  if (a.code) {
    // Lines past an Exitm are not written.
    if (!body.instructions) return;
    const auto n = instructions_in(ctx, a);
    if (n) *body.instructions += *n;
    else body.varies = true;
  } else if (assembly_flow_directive(a.word)) {
    follow_body_directive(body, a.word, kept);
  }
}

// The compiler's additions around a line (the copy's refresh, the jumps
// past it) are no words of the count: the body, and its uses, hold a
// refresh.
void count_in_macro_body(CompileContext& ctx, const AsmLine& a, ArmKept kept) {
  auto& body = ctx.emit.Macro_Body;
  if (!body.open) return;
  if (ctx.emit.Added_Lines || (a.code && ctx.emit.Refreshing_Macros.contains(a.word))) body.refreshes = true;
  if (!ctx.emit.Added_Lines) count_line(ctx, body, a, kept);
}

// The words a body writes where every path writes the same; nullopt where
// not.
std::optional<uint32_t> words_of(const EmitterState::MacroBody& body) {
  std::optional<uint32_t> words;
  bool varies = body.varies || !body.conditionals.empty();
  std::vector<uint32_t> ends = body.exits;
  if (body.instructions) ends.push_back(*body.instructions);
  for (uint32_t n : ends) {
    if (words && *words != n) varies = true;
    words = n;
  }
  if (varies) return std::nullopt;
  return words;
}

// The statement as the refusal names it: its word, or the assignment.
std::string skipped_statement(CompileContext& ctx, std::string word) {
  if (Keyword_Token(ctx, word) != Token::None) return word;
  std::string name = word;
  if (Find_Variable(ctx, false, name)) return "the assignment to " + word;
  return word;
}

// The line being written as an included file names it ("line 7 of
// wait.inc"); "" for any other.
std::string included_here(const CompileContext& ctx) {
  const auto& at = ctx.emit.Included_Line;
  if (!at) return "";
  return "line " + std::to_string(at->line) + " of " + std::filesystem::path(at->path).filename().string();
}

// The program's line writing now (from 1): for an included file's line,
// its include line.
std::pair<uint64_t, std::string> source_here(const CompileContext& ctx) {
  if (const auto& at = ctx.emit.Included_Line) return {uint64_t(at->source_line) + 1, at->source_file};
  return {uint64_t(ctx.Current_Line_Number) + 1, ctx.Current_File_Name};
}

// The skip's instruction is written: the bank the skip runs in must
// reach its register.
void pass_over(CompileContext& ctx) {
  auto& skip = ctx.emit.Program_Skip;
  skip.pending = false;
  skip.passed_by = ctx.emit.Lines_Written;
  // The listing check confirms it where the instruction is the next line.
  if (skip.id != 0)
    ctx.emit.Skip_Judged = EmitterState::SkipJudged{skip.id,    ctx.emit.Lines_Written, skip.text,
                                                    skip.where, skip.source_line, skip.source_file};
  if (skip.bank_given && !Skip_Reaches_Register(ctx, skip, skip.bank))
    Report_Arranged_Error(ctx, Message::Bank_Switch_Before_Skip,
                          {skip.reg, std::to_string(skip.bank)});
}

// The program's own text right after a skip, `word` writing `count`
// instructions (nullopt: not known): one is the instruction the skip
// passes over, none passes the skip on; more, or a count not known, is
// refused at its line.
void judge_program_words(CompileContext& ctx, const std::string& word,
                         std::optional<uint32_t> count) {
  if (count == 0u) return;
  if (ctx.switches.Test_Skips_Misjudged) count = 1;
  pass_over(ctx);
  if (count == 1u) return;
  ctx.emit.Program_Skip = {};
  if (!count) return Report_Error(ctx, Message::Skip_Over_Assembler_Text, {word});
  Report_Error(ctx, Message::Skip_Over_Assembler_Macro, {word, std::to_string(*count)});
}

// The program's own line is the instruction it chose to skip, unless the
// assembler writes it as another count, or may: what it cannot tell may be
// a macro of more. Nullopt where not known.
std::optional<uint32_t> program_line_words(CompileContext& ctx, const AsmLine& a) {
  const auto count = instructions_in(ctx, a);
  const bool one = !count && !counted_by_program(ctx, a) && !unknown_code_word(ctx, a);
  return one ? 1u : count;
}

// "#ifdef" as "ifdef", "if(" as "if".
std::string conditional_word(const std::string& word) {
  std::string w = word.substr(!word.empty() && word[0] == '#');
  return w.substr(0, w.find('('));
}

bool opens_conditional(const std::string& word) {
  return word == "IF" || word == "IFDEF" || word == "IFNDEF";
}

// A line inside a conditional right after a skip, counted along its arms.
void count_skipped_conditional(CompileContext& ctx, const AsmLine& a, bool program_text, ArmKept kept) {
  auto& c = ctx.emit.Skipped_Conditional;
  // A macro's definition writes nothing where it stands.
  if (ctx.emit.Macro_Body.open) return;
  if (!a.code) {
    const std::string word = conditional_word(a.word);
    if (assembly_flow_directive(word)) follow_body_directive(c.body, word, kept);
    if (!a.label.empty() && c.body.instructions) c.label = true;
    return;
  }
  if (!a.label.empty() && c.body.instructions) c.label = true;
  if (!c.body.instructions) return;
  const auto n = program_text ? program_line_words(ctx, a) : instructions_in(ctx, a);
  if (n) *c.body.instructions += *n;
  else c.body.varies = true;
}

// After its endif is written (the arms have joined what they carry): the
// skip passes over what every path writes, where that is one instruction,
// or on to what follows where none; else it is refused at the line.
void finish_skipped_conditional(CompileContext& ctx) {
  auto& c = ctx.emit.Skipped_Conditional;
  if (!c.open || !c.body.conditionals.empty()) return;
  auto done = std::exchange(c, {});
  ctx.emit.Program_Skip = std::move(done.skip);
  if (done.label) ctx.emit.Program_Skip.label = true;
  const auto count = words_of(done.body);
  if (count == 0u || count == 1u) {
    judge_program_words(ctx, done.word, count);
    // The instruction lies in the arms, written already: the listing
    // check has no one line to confirm.
    ctx.emit.Skip_Judged.reset();
    return;
  }
  // Refused where the conditional opens.
  ctx.emit.Program_Skip = {};
  if (!count) return Report_Error_At(ctx, done.line, done.file, Message::Skip_Over_Assembler_Text, {done.word});
  Report_Error_At(ctx, done.line, done.file, Message::Skip_Over_Assembler_Macro,
                  {done.word, std::to_string(*count)});
}

void judge_after_skip(CompileContext& ctx, const AsmLine& a, bool program_text, ArmKept kept) {
  if (ctx.emit.Skipped_Conditional.open) return count_skipped_conditional(ctx, a, program_text, kept);
  auto& skip = ctx.emit.Program_Skip;
  // The assembler's own if/else: its arms are counted where they stand.
  if (skip.pending && !a.code && opens_conditional(conditional_word(a.word))) {
    auto& c = ctx.emit.Skipped_Conditional;
    c = {};
    c.open = true;
    c.word = program_text || ctx.Statement_Word.empty() ? a.word : ctx.Statement_Word;
    c.line = ctx.Current_Line_Number;
    c.file = ctx.Current_File_Name;
    c.skip = std::exchange(skip, {});
    follow_body_directive(c.body, "IF", kept);
    return;
  }
  if (!skip.pending && !skip.passed_over) return;
  if (skip.unwritten) {
    if (a.word == "WHILE") ++skip.unwritten;
    if (a.word == "ENDW") --skip.unwritten;
    return;
  }
  if (skip.pending && !a.label.empty()) skip.label = true;
  // A loop the assembler writes no time passes the skip on; another
  // may write any count.
  if (skip.pending && program_text && a.word == "WHILE") {
    if (Program_Text_Value(ctx, a.value) == 0u) {
      skip.unwritten = 1;
      return;
    }
    ctx.emit.Program_Skip = {};
    return Report_Error(ctx, Message::Skip_Over_Assembler_Text, {a.word});
  }
  if (!a.code) return;
  if (skip.pending) {
    const auto count = instructions_in(ctx, a);
    if (program_text) return judge_program_words(ctx, a.word, program_line_words(ctx, a));
    // What writes no instruction passes the skip on.
    if (count == 0u) return;
    pass_over(ctx);
    skip.passed_over = true;
    if (count == 1u) return;
  }
  const std::string cause = skip.cause.empty() ? "its code" : skip.cause;
  const std::string word = skip.statement.empty() ? ctx.Statement_Word : skip.statement;
  skip = {};
  Report_Error(ctx, Message::Skip_Over_Several_Instructions, {skipped_statement(ctx, word), cause});
}

// A line after which the program reads the reset flags taken again: an
// instruction of the program's own that changes TO and PD. A macro's body
// holds its own refresh.
bool refreshed_after(const CompileContext& ctx, const AsmLine& a) {
  return a.code && (a.op == Op::Sleep || a.op == Op::Clrwdt) && Refreshes_Reset_Flags(ctx, *a.op);
}

// A line of a macro's body that the compiler writes something beside
// marks the macro.
void note_marked_line(CompileContext& ctx, std::string_view line, const AsmLine& a) {
  if (ctx.emit.Macro_Body.open && Holds_Marked_Line(ctx, line, a))
    ctx.emit.Marked_Macros.insert(ctx.emit.Macro_Body.name);
}

// The line's code is followed by the copy taken again inside it: a use
// of a macro whose body does.
bool holds_refresh(const CompileContext& ctx, const AsmLine& a) {
  return a.code && ctx.emit.Refreshing_Macros.contains(a.word);
}

// The refresh goes right after the line. After a skip it is refused at
// the line: a line that writes one instruction of its own has been
// written past the skip (jumped_over) instead.
void refresh_after(CompileContext& ctx, const AsmLine& a, bool after_skip, bool program_text) {
  if (after_skip || (ctx.emit.Skipped_Conditional.open && !ctx.emit.Macro_Body.open)) {
    ctx.emit.Program_Skip = {};
    return Report_Error(ctx, Message::Skip_Over_Several_Instructions, {a.word, "the copy of the reset flags"});
  }
  Refresh_Reset_Flags(ctx, program_text);
}

// Lines written now go in front of the skip an arm holds: its
// instruction is still the one written next.
void write_in_front(CompileContext& ctx, EmitterState::ProgramSkip& skip, const std::vector<std::string>& lines) {
  auto& list = ctx.buf.asmlist;
  const size_t first = list.size();
  for (const std::string& l : lines) Emit_Asm_Line(ctx, l);
  if (ctx.drv.Compile_Pass != 4 || skip.at > first || first > list.size()) return;
  skip.at += Move_Asm_Lines_In_Front(ctx, skip.at, first);
}

void write_line(CompileContext& ctx, const std::string& line, bool program_text);

// A line of the program's own that writes one instruction, after which
// (or inside which) the copy of the reset flags is taken again, right
// after a skip or as the instruction of an arm a skip passes over: the
// skip passes over one jump to it, so that the copy says whether it ran
// without the skip's operand read again.
//     goto L1 / goto L2 / L1: line, refresh / L2:
// W, the flags, FSR and the bank are left as they were. Where a Goto
// reaches only its own page, L1's page is selected in front of the skip
// (in an arm by its address from the skip's, as L1 may lie in an arm the
// assembler leaves out), and L2's on both paths. False where the line is
// not such a line.
bool jumped_over(CompileContext& ctx, const std::string& line, const AsmLine& a, bool program_text) {
  if (ctx.emit.Compiler_Line || !a.code || !(refreshed_after(ctx, a) || holds_refresh(ctx, a))) return false;
  auto& arm = ctx.emit.Skipped_Conditional;
  const bool in_arm = arm.open && !ctx.emit.Macro_Body.open;
  if (!in_arm && (!ctx.emit.Program_Skip.pending || ctx.emit.Program_Skip.unwritten)) return false;
  const auto words = program_text ? program_line_words(ctx, a) : instructions_in(ctx, a);
  if (words != 1u) return false;
  const auto& skip = in_arm ? arm.skip : ctx.emit.Program_Skip;
  const bool paged = Code_Pages_Tracked(ctx);
  const bool in_front = paged && !skip.jumps;
  const std::string word = program_text || ctx.Statement_Word.empty() ? a.word : ctx.Statement_Word;
  // A label between the skip and the line, or between two skips of its
  // chain: every jump to it leaves its page selected, the page of the
  // jumps after it, from the chain's first skip on (checked below).
  const bool label = in_front && (in_arm ? arm.label : skip.label || skip.chain_label);
  const size_t chained = in_arm ? 0 : skip.chain.size();
  const bool added = std::exchange(ctx.emit.Added_Lines, true);
  const std::string past = Next_Label_Name(ctx, "rf@lb"), after = Next_Label_Name(ctx, "rf@lb");
  const bool branches = Core_Target(ctx).branches();
  // Lines but the skip's instruction are no words of the arm's.
  auto held_arm = std::exchange(arm, {});
  // Where the compiler's words start, in front of the skip.
  std::string anchor;
  {
    // Inside a macro's body the labels are each use's own, declared before
    // any line names them.
    std::optional<BeforeProgramSkip> before;
    if (in_front && !in_arm) before.emplace(ctx, InFront::NearPageSelection);
    if (before && before->moves()) anchor = past + "a";
    if (ctx.emit.Macro_Body.open)
      Emit_Asm_Line(ctx, "\tlocal " + past + "," + after + (anchor.empty() ? "" : "," + anchor));
    if (!anchor.empty()) Emit_Asm_Line(ctx, anchor);
    if (before) Emit_Asm_Line(ctx, "\tset@page " + past);
  }
  if (in_front && in_arm && !held_arm.skip.page_in_front) {
    held_arm.skip.page_in_front = true;
    // The skip, a Goto, set@page and a Goto before L1, in any arm.
    const std::string anchor = Next_Label_Name(ctx, "rf@lb");
    const int words = 3 + Code_Page_Select_Words(ctx);
    write_in_front(ctx, held_arm.skip, {"\tset@page " + anchor + " + " + std::to_string(words), anchor});
  }
  arm = std::move(held_arm);
  // The skip's instruction.
  if (branches) Emit_Bra(ctx, past);
  else Emit_Goto(ctx, past);
  ctx.emit.Program_Skip = {};
  held_arm = std::exchange(arm, {});
  const int32_t bank = ctx.emit.Current_Ram_Bank;
  if (paged) Emit_Asm_Line(ctx, "\tset@page " + after);
  if (branches) Emit_Bra(ctx, after);
  else Emit_Goto(ctx, after);
  Emit_Asm_Line(ctx, past);
  if (label)
    Emit_Statement_Check(
        ctx, Pages_Differ(ctx, past, past + " - " + std::to_string(2 + Code_Page_Select_Words(ctx) + chained)),
        Message::Skip_Label_Page_Boundary, {word});
  ctx.emit.Added_Lines = added;
  write_line(ctx, line, program_text);
  ctx.emit.Added_Lines = true;
  // The refresh of a statement's CLRWDT may have selected the copy's bank.
  if (ctx.emit.Current_Ram_Bank != bank) {
    if (bank == kRamBankUnknown) ctx.emit.Current_Ram_Bank = bank;
    else if (Core_Target(ctx).bank_select != BankSelect::Movlb)
      Select_Ram_Bank_Of_Address(ctx, uint32_t(bank) * Core_Target(ctx).bank_size);
  }
  if (paged) Emit_Asm_Line(ctx, "\tset@page " + after);
  Emit_Asm_Line(ctx, after);
  if (paged && !ctx.emit.Macro_Body.open) ctx.emit.Code_Page_Origin = after;
  else Forget_Code_Page(ctx);
  Select_Run_Page(ctx, anchor.empty() ? past + " - " + std::to_string(2 + Code_Page_Select_Words(ctx)) : anchor,
                  after, word);
  ctx.emit.Added_Lines = added;
  arm = std::move(held_arm);
  finish_skipped_conditional(ctx);
  return true;
}

// A macro the program's own text defines is counted as the compiler's
// program macros are. A word read before it as a label or unknown code
// was a use before the definition: refused at its line.
void follow_program_macro(CompileContext& ctx, std::string_view line) {
  const auto [first, second] = Leading_Words(line);
  // A definition the assembler never reads defines nothing.
  if (second == "MACRO" && Never_Kept(ctx)) return;
  if (second == "MACRO") {
    const auto used = ctx.emit.Words_Before_Macros.find(first);
    if (used != ctx.emit.Words_Before_Macros.end())
      Report_Error_At(ctx, used->second.line, used->second.file, Message::Macro_Not_Found, {first});
    Begin_Macro_Body(ctx, first);
  } else if (first == "ENDM") {
    End_Macro_Body(ctx);
  }
}

// A word of the program's text, outside any macro's body, that the
// assembler would read as a macro's use were the macro defined here: a
// lone name, or code the compiler does not know.
void note_word_before_macros(CompileContext& ctx, std::string_view line, const AsmLine& a) {
  if (ctx.emit.Macro_Body.open || ctx.branch.In_Macro_Body || Never_Kept(ctx)) return;
  std::string word;
  if (a.code && unknown_code_word(ctx, a)) word = a.word;
  else if (!a.code && a.word.empty() && !a.label.empty() && bare_label(line, a.label)) word = a.label;
  // A macro defined only where the assembler never reads it.
  if (!word.empty() && ctx.branch.Macros_Dropped.contains(word))
    return Report_Error(ctx, Message::Macro_Not_Found, {word});
  if (!word.empty())
    ctx.emit.Words_Before_Macros.try_emplace(word, EmitterState::WordBeforeMacro{ctx.Current_Line_Number,
                                                                                  ctx.Current_File_Name});
}

// The words a file the program's text includes writes where it stands,
// counted path by path as a macro's body is, and whether a label stands
// among them.
struct FileWords {
  EmitterState::MacroBody body;
  bool label = false;
};

bool take_program_line(CompileContext& ctx, const std::string& line, int depth, FileWords* words,
                       IncludedArms* arms = nullptr);

bool read_included(const CompileContext& ctx, const std::string& name, std::vector<std::string>& lines,
                   std::string* path = nullptr) {
  const auto read = ctx.line.Read_Assembler_Include;
  return !name.empty() && read && read(ctx, name, lines, path, false);
}

// The assembler finds no file by the name (false where that is not known).
bool missing_included(const CompileContext& ctx, const std::string& name) {
  const auto found = ctx.line.Assembler_Include_Found;
  return !name.empty() && found && !found(ctx, name);
}

// The lines of a file the program's text includes (the file the assembler
// reads) stand where the include line does: their macros are counted, and
// a skip before the include line passes over what the whole file writes,
// counted into `words` where an outer file is counted. Where the file
// cannot be read, a skip before it is refused. Such a file holds no line
// the compiler writes something beside (Included_File_Use).
// `arms` follows the lines of the outer files, from the include line of
// the program's text on.
void take_included_file(CompileContext& ctx, const AsmLine& a, int depth, FileWords* words,
                        IncludedArms* arms) {
  std::optional<IncludedArms> first;
  if (!arms) arms = &first.emplace(ctx);
  std::vector<std::string> lines;
  const bool readable = depth < kMaxIncludeDepth && read_included(ctx, a.value, lines);
  auto& skip = ctx.emit.Program_Skip;
  if (words || !skip.pending) {
    if (!readable && words) words->body.varies = true;
    for (const std::string& l : lines) take_program_line(ctx, l, depth + 1, words, arms);
    return;
  }
  if (!readable) {
    skip = {};
    return Report_Error(ctx, Message::Skip_Over_Assembler_Text, {a.word});
  }
  FileWords file;
  auto before = std::exchange(skip, {});
  for (const std::string& l : lines) take_program_line(ctx, l, depth + 1, &file, arms);
  ctx.emit.Program_Skip = std::move(before);
  if (file.label) ctx.emit.Program_Skip.label = true;
  judge_program_words(ctx, a.word, words_of(file.body));
}

// A line of the program's own text where it stands: judged after a skip,
// a macro it defines counted, a file it includes taken whole; in a file
// whose words are counted, what it writes there counted. True where the
// reset flags are taken again after it (a line the compiler writes). An
// include line in an arm the assembler never reads is not followed.
bool take_program_line(CompileContext& ctx, const std::string& line, int depth, FileWords* words,
                       IncludedArms* arms) {
  const bool read = !arms || arms->Follow(line);
  const AsmLine a = read_line(ctx, line, true);
  const ArmKept kept = arm_of(ctx, a, depth == 0);
  judge_after_skip(ctx, a, true, kept);
  note_word_before_macros(ctx, line, a);
  const auto [first, second] = Leading_Words(line);
  if (first == "ENDM") follow_program_macro(ctx, line);
  count_in_macro_body(ctx, a, kept);
  if (words && !ctx.emit.Macro_Body.open) {
    count_line(ctx, words->body, a, kept);
    // A macro's count leaves out the refresh its body holds.
    if (holds_refresh(ctx, a)) words->body.varies = true;
    if (!a.label.empty()) words->label = true;
  }
  note_marked_line(ctx, line, a);
  // The library's include is the compiler's: its sleeps take the copy.
  const bool changes = depth == 0 && !ctx.emit.Compiler_Line && refreshed_after(ctx, a);
  if ((a.word == "INCLUDE" || a.word == "#INCLUDE") && read) take_included_file(ctx, a, depth, words, arms);
  if (second == "MACRO") follow_program_macro(ctx, line);
  return changes;
}

std::string operand_text(std::string_view line, const AsmLine& a) {
  const auto [at, size] = Operand_Span(line, a);
  return std::string(line.substr(at, size));
}

// A jump's target that depends on where code stands: "$" (not the
// number "$2A"), or anything but one name or one number ("lt + 2", "(lt)").
bool lands_by_position(const std::string& operand) {
  if (operand.empty()) return false;
  if (operand[0] == '$' && operand.size() > 1 &&
      operand.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
    return false;
  for (const char c : operand)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("_.'?@#").find(c) == std::string_view::npos)
      return true;
  return false;
}

// Pass 4: what the line just written is (EmitterState::Line_Roles), and
// the program's jumps whose target depends on where code stands.
void note_role(CompileContext& ctx, const std::string& line, const AsmLine& a, bool program_text) {
  const auto& ids = ctx.buf.asm_ids;
  if (ctx.drv.Compile_Pass != 4 || ids.empty() || ids.size() != ctx.buf.asmlist.size()) return;
  const uint64_t id = ids.back();
  auto& roles = ctx.emit.Line_Roles;
  if (ctx.emit.Added_Lines) {
    roles[id] = LineRole::Added;
    return;
  }
  if (!program_text) {
    if (a.code) roles[id] = LineRole::Compiled;
    return;
  }
  roles[id] = LineRole::Program;
  if (!a.code || !a.op || Instruction_Of(*a.op).form != OperandForm::Target || !lands_by_position(operand_text(line, a)))
    return;
  const auto [source_line, source_file] = source_here(ctx);
  ctx.emit.Program_Jumps.push_back({id, line, included_here(ctx), source_line, source_file});
}

// Pass 4: the line just written is the instruction a skip passes over.
void note_skip_judged(CompileContext& ctx, const AsmLine& a) {
  auto& judged = ctx.emit.Skip_Judged;
  if (!judged || !a.code) return;
  const auto& ids = ctx.buf.asm_ids;
  if (judged->lines + 1 == ctx.emit.Lines_Written && !ids.empty() && ids.size() == ctx.buf.asmlist.size())
    ctx.drv.Listing_Assumptions.push_back({ListingAssumption::What::Skip, judged->id, ids.back(), judged->text,
                                           judged->where, judged->source_line, judged->source_file});
  judged.reset();
}

// A line of the program's own text that writes code, the first of its run
// (code pages tracked): a label of the compiler's before it, whose page the
// compiler's words among the run select again (Select_Run_Page). An ORG
// of the program's, compiled code and the compiler's labels end the run.
void mark_program_run(CompileContext& ctx, const AsmLine& a) {
  auto& run = ctx.emit.Program_Run_Label;
  if (a.word == "ORG") return run.clear();
  // Another conditional arm than the label's: one of its own, which every
  // build that keeps this line keeps.
  const bool same_arm = ctx.emit.Program_Run_Path == Current_Branch_Path(ctx);
  if (!a.code || (!run.empty() && same_arm) || !Code_Pages_Tracked(ctx) || ctx.emit.Macro_Body.open || ctx.emit.Added_Lines ||
      ctx.emit.Program_Skip.pending || ctx.emit.Skipped_Conditional.open || ctx.branch.While_Depth != 0)
    return;
  const std::string label = Program_Run_Label_Name(++ctx.emit.Program_Run_Count);
  Emit_Asm_Line(ctx, label);
  run = label;
  ctx.emit.Program_Run_Path = Current_Branch_Path(ctx);
}

void write_line(CompileContext& ctx, const std::string& line, bool program_text) {
  const bool after_skip = ctx.emit.Program_Skip.pending;
  if (program_text) {
    mark_program_run(ctx, read_line(ctx, line, true));
    const bool changes = take_program_line(ctx, line, 0, nullptr);
    ctx.emit.Program_Text = true;
    Append_Asm_Line(ctx, line);
    ctx.emit.Program_Text = false;
    const AsmLine written = read_line(ctx, line, true);
    note_role(ctx, line, written, true);
    note_skip_judged(ctx, written);
    ctx.emit.Last_Line = line;
    if (changes) refresh_after(ctx, read_line(ctx, line, true), after_skip, true);
    return finish_skipped_conditional(ctx);
  }
  const AsmLine a = read_line(ctx, line, false);
  // Compiled code and the compiler's labels (where a jump arrives with
  // the page it selected) end the program's run of lines; what goes in
  // front of a skip of the program's stands in it, and a label between a
  // skip and what it passes over keeps the page of the jumps after it.
  const bool ends_run = a.code || (!a.label.empty() && !ctx.emit.Program_Skip.pending);
  if (ends_run && !ctx.emit.Added_Lines && ctx.emit.Writing_In_Front == 0) ctx.emit.Program_Run_Label.clear();
  const ArmKept kept = arm_of(ctx, a, true);
  judge_after_skip(ctx, a, false, kept);
  count_in_macro_body(ctx, a, kept);
  if (!ctx.emit.Compiler_Line) note_marked_line(ctx, line, a);
  const bool changes = !ctx.emit.Compiler_Line && refreshed_after(ctx, a);
  if (a.word == "#INCLUDE") take_included_file(ctx, a, 0, nullptr, nullptr);
  Append_Asm_Line(ctx, line);
  note_role(ctx, line, a, false);
  note_skip_judged(ctx, a);
  ctx.emit.Last_Line = line;
  if (changes) refresh_after(ctx, a, after_skip, false);
  finish_skipped_conditional(ctx);
}

}  // namespace

std::optional<uint32_t> Program_Text_Value(CompileContext& ctx, std::string_view text) {
  if (ctx.line.Assembler_Text_Value) return ctx.line.Assembler_Text_Value(ctx, text);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return uint32_t(std::stoul(std::string(text)));
}

bool Read_Included_File(const CompileContext& ctx, std::string_view line, std::vector<std::string>& lines) {
  return read_included(ctx, read_line(ctx, line, true).value, lines);
}

bool Holds_Marked_Line(const CompileContext& ctx, std::string_view line, const AsmLine& a) {
  if (a.code && (a.op == Op::Sleep || a.op == Op::Clrwdt)) return true;
  const auto [first, second] = Leading_Words(line);
  for (const std::string& word : {first, second})
    if (word == "CONFIG" || word == "__CONFIG" || word == "__FUSES") return true;
  return a.code && ctx.emit.Marked_Macros.contains(a.word);
}

namespace {

// Whether a file's lines, or those of the files it includes, hold a line
// the compiler writes something beside; nullopt where that cannot be told
// (too deep). An include line in an arm the assembler never reads (behind
// its file's guard) is not followed.
std::optional<bool> file_holds_marked_line(const CompileContext& ctx, const std::vector<std::string>& lines,
                                           int depth, IncludedArms& arms) {
  for (const std::string& l : lines) {
    const bool read = arms.Follow(l);
    const AsmLine a = read_line(ctx, l, true);
    if (Holds_Marked_Line(ctx, l, a)) return true;
    if ((a.word != "INCLUDE" && a.word != "#INCLUDE") || !read) continue;
    std::vector<std::string> inner;
    // Refused at its own line, in the file written in place.
    if (!read_included(ctx, a.value, inner)) {
      if (missing_included(ctx, a.value)) return true;
      continue;
    }
    if (depth + 1 >= kMaxIncludeDepth) return std::nullopt;
    const auto holds = file_holds_marked_line(ctx, inner, depth + 1, arms);
    if (holds != false) return holds;
  }
  return false;
}

}  // namespace

IncludedFileUse Included_File_Use(CompileContext& ctx, std::string_view line, std::vector<std::string>& lines,
                                  std::string& path) {
  const AsmLine a = read_line(ctx, line, true);
  if (a.word != "INCLUDE" && a.word != "#INCLUDE") return IncludedFileUse::Not_Include;
  lines.clear();
  if (!read_included(ctx, a.value, lines, &path))
    return missing_included(ctx, a.value) ? IncludedFileUse::Missing : IncludedFileUse::As_Written;
  IncludedArms arms(ctx);
  const auto holds = file_holds_marked_line(ctx, lines, ctx.emit.Included_Depth, arms);
  if (holds == false) return IncludedFileUse::As_Written;
  if (!holds || ctx.emit.Included_Depth >= kMaxIncludeDepth) return IncludedFileUse::Too_Deep;
  return IncludedFileUse::Written_In_Place;
}

AsmLine Read_Program_Line(const CompileContext& ctx, std::string_view line) {
  return read_line(ctx, line, true);
}

void Emit_Asm_Line(CompileContext& ctx, const std::string& line) {
  if (!jumped_over(ctx, line, read_line(ctx, line, false), false)) write_line(ctx, line, false);
}

void Emit_Compiler_Line(CompileContext& ctx, const std::string& line) {
  ctx.emit.Compiler_Line = true;
  Emit_Asm_Line(ctx, line);
  ctx.emit.Compiler_Line = false;
}

void Emit_Program_Text(CompileContext& ctx, const std::string& line) {
  if (!jumped_over(ctx, line, read_line(ctx, line, true), true)) write_line(ctx, line, true);
}

void Name_Skip_Cause(CompileContext& ctx, const std::string& cause) {
  auto& skip = ctx.emit.Program_Skip;
  if ((skip.pending || skip.passed_over) && skip.cause.empty()) skip.cause = cause;
}

void Waive_Skip_Rule(CompileContext& ctx) { ctx.emit.Program_Skip = {}; }

WrittenElsewhere::WrittenElsewhere(CompileContext& ctx) : ctx_(ctx), skip_(ctx.emit.Program_Skip) {
  ctx.emit.Program_Skip = {};
}

WrittenElsewhere::~WrittenElsewhere() { ctx_.emit.Program_Skip = skip_; }

void Begin_Macro_Body(CompileContext& ctx, const std::string& name) {
  ctx.emit.Macro_Body = {};
  ctx.emit.Macro_Body.open = true;
  ctx.emit.Macro_Body.name = name;
  // A definition writes no instruction where it stands.
  ctx.emit.Macro_Body.skip_before = std::exchange(ctx.emit.Program_Skip, {});
}

void End_Macro_Body(CompileContext& ctx) {
  auto& body = ctx.emit.Macro_Body;
  if (!body.open) return;
  // Every path's count: each Exitm's, and the end's where a path gets there.
  const std::optional<uint32_t> words = words_of(body);
  // A macro defined in several arms of conditional assembly writes one
  // count only where every definition does.
  const auto [at, first] = ctx.emit.Macro_Words.try_emplace(body.name, words);
  if (!first && at->second != words) at->second.reset();
  if (body.refreshes) ctx.emit.Refreshing_Macros.insert(body.name);
  ctx.emit.Program_Skip = std::move(body.skip_before);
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
