#include "state/branch_state.h"

#include <algorithm>
#include <string>
#include <utility>

#include <cctype>
#include <optional>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/included_arms.h"
#include "state/merged_source.h"
#include "state/messages.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace kestra {

void Reset_Branch_State(CompileContext& ctx) {
  auto words = std::move(ctx.branch.Source_Words);
  auto heads = std::move(ctx.branch.Source_Word_Heads);
  auto included = std::move(ctx.branch.Included_Words);
  const bool unknown = ctx.branch.Source_Words_Unknown;
  const bool read = ctx.branch.Source_Words_Read && ctx.drv.Compile_Pass > 1;
  ctx.branch = BranchState{};
  ctx.branch.Source_Words = std::move(words);
  ctx.branch.Source_Word_Heads = std::move(heads);
  ctx.branch.Included_Words = std::move(included);
  ctx.branch.Source_Words_Unknown = unknown;
  ctx.branch.Source_Words_Read = read;
}

namespace {

bool symbol_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '?' || c == '#' ||
         c == '.';
}

// The operand after a line's first word (its conditional), its comment
// left out.
std::string_view operand_of(std::string_view line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos) return {};
  while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '(') ++at;
  std::string_view rest = line.substr(at);
  return rest.substr(0, rest.find(';'));
}

// A name the source never writes but the compiler may: a variable's part,
// a routine's or the library's own name, a setting the library names.
// Read alike in every pass: nothing the passes add counts.
bool compiler_may_name(CompileContext& ctx, const std::string& name) {
  if (name.empty() || name[0] == '_' || std::isdigit(static_cast<unsigned char>(name[0])) ||
      !std::ranges::all_of(name, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      }))
    return true;
  // A byte of a variable the source names.
  for (const char* part : {"H", "HH", "HHH"}) {
    const size_t n = std::char_traits<char>::length(part);
    if (name.size() > n && name.ends_with(part) && ctx.branch.Source_Words.contains(name.substr(0, name.size() - n)))
      return true;
  }
  return ctx.line.Compiler_May_Name && ctx.line.Compiler_May_Name(ctx, name);
}

// Whether the assembler holds `name` as defined where the current line
// stands, in every build; nullopt where that is not certain. A label or
// equ anywhere counts in its last pass, a set or #define only above.
std::optional<bool> surely_defined(CompileContext& ctx, const std::string& name) {
  if (name == "__" + Upper_Trimmed(ctx.dev.Device_Name)) return true;
  if (ctx.dev.Defines_Assembler_Name(name) ||
      std::ranges::any_of(ctx.dev.Hardware_Registers, [&](const HardwareRegister& r) { return r.name == name; })) {
    // The first pass reads another device's names.
    if (ctx.drv.Compile_Pass >= 2) return true;
    return std::nullopt;
  }
  if (const ProgramSymbol* s = Find_Program_Symbol(ctx, name)) {
    if (s->label) return std::nullopt;
    const BranchPath& here = Current_Branch_Path(ctx);
    const uint32_t line = uint32_t(ctx.drv.Current_Line_Index);
    const SymbolDefinition* last = nullptr;
    for (const SymbolDefinition& d : s->definitions) {
      if (Kept_Apart(d.branch, here)) continue;
      if (!d.placed) return std::nullopt;
      const bool text = d.form == SymbolForm::Text || d.form == SymbolForm::Undefine;
      // On the same line of the source (a file written in its include's
      // place): which comes first is not told here.
      if (d.line == line) return std::nullopt;
      if (d.line >= line) {
        if (d.form == SymbolForm::Fixed) return std::nullopt;
        continue;
      }
      if (!Kept_With(d.branch, here)) return std::nullopt;
      if (!text) return true;
      if (!last || d.line >= last->line) last = &d;
    }
    if (last && last->form == SymbolForm::Text) return true;
  }
  if (!ctx.branch.Source_Words_Read) Read_Source_Words(ctx);
  if (ctx.branch.Source_Words_Unknown || ctx.branch.Source_Words.contains(name) || compiler_may_name(ctx, name) ||
      std::ranges::any_of(ctx.branch.Source_Word_Heads, [&](const std::string& h) { return name.starts_with(h); }))
    return std::nullopt;
  return false;
}

// Calls `each` with every word of `text` outside quotes and comments, in
// upper case, and the character after it; false where `each` says so or
// a quote is left open.
template <class Each> bool each_word(std::string_view text, Each each) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ';') break;
    if (c == '"' || c == '\'') {
      const size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close + 1;
      continue;
    }
    if (!symbol_char(c)) {
      ++i;
      continue;
    }
    std::string w;
    while (i < text.size() && symbol_char(text[i])) w += char(std::toupper(static_cast<unsigned char>(text[i++])));
    if (!each(w, i < text.size() ? text[i] : '\0')) return false;
  }
  return true;
}

// Every name the condition reads is a symbol of the program's own text
// (whose value the literal reader knows where a definition surely holds):
// not a variable, label or register, whose address the passes place.
bool names_only_program_symbols(CompileContext& ctx, std::string_view text) {
  if (text.find('$') != std::string_view::npos) return false;
  return each_word(text, [&](const std::string& w, char after) {
    // A number, or a radix letter before its quoted digits.
    if (std::isdigit(static_cast<unsigned char>(w[0])) || (w.size() == 1 && after == '\'')) return true;
    std::string probe = w;
    return Is_Program_Symbol(ctx, w) && !Search_Variable_Table(ctx, probe);
  });
}

BranchStep arm_step(BranchStep step, ArmKept kept) {
  if (kept == ArmKept::Never) step.arm |= kNeverKept;
  return step;
}

bool never_step(const BranchStep& s) { return (s.arm & kNeverKept) != 0; }

// A number as written, without names.
std::optional<uint32_t> plain_number(std::string_view text) {
  const std::string t = Upper_Trimmed(text);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return uint32_t(std::stoul(t));
}

// Past a quoted form at `at`: a string, a character 'c', or a radix
// letter's quoted digits; 0 where the quote opens a comment.
size_t past_quote(const std::string& line, size_t at) {
  const char q = line[at];
  const size_t close = line.find(q, at + 1);
  if (q == '"') return close == std::string::npos ? line.size() : close + 1;
  const bool radix = at > 0 && std::string_view("HhDdBbOoAa").find(line[at - 1]) != std::string_view::npos &&
                     (at == 1 || !symbol_char(line[at - 2]));
  const size_t character = at + (at + 1 < line.size() && line[at + 1] == '\\' ? 3 : 2);
  if (radix && close != std::string::npos) return close + 1;
  if (character < line.size() && line[character] == '\'') return character + 1;
  return 0;
}

}  // namespace

namespace {

// The file an include line names ("name", <name> or name), where the line
// is one.
std::string included_name(const std::string& line) {
  const std::string upper = Upper_Trimmed(line);
  size_t at = upper.find("INCLUDE");
  if (at == std::string::npos) return {};
  const size_t start = at > 0 && upper[at - 1] == '#' ? at - 1 : at;
  if ((start > 0 && symbol_char(upper[start - 1])) || (start > 0 && upper.find_first_not_of(" \t@") < start))
    return {};
  const std::string trimmed = line.substr(line.find_first_not_of(" \t"));
  at = trimmed.find_first_of(" \t", trimmed.find_first_not_of(" \t@"));
  if (at == std::string::npos) return {};
  std::string name = trimmed.substr(trimmed.find_first_not_of(" \t", at));
  const char open = name.empty() ? '\0' : name[0];
  if (open == '"' || open == '<') {
    const size_t close = name.find(open == '"' ? '"' : '>', 1);
    return close == std::string::npos ? std::string() : name.substr(1, close - 1);
  }
  return name.substr(0, name.find_first_of(" \t;"));
}

// The files read so far, by path.
using FilesRead = std::set<std::string>;

void read_words(CompileContext& ctx, const std::string& line, int depth, FilesRead& files, bool merged = false);

// An assembler file the line includes: its words are the program's too.
// One read already (a file that includes itself behind its guard among
// them) adds none.
void read_included_words(CompileContext& ctx, const std::string& line, int depth, FilesRead& files) {
  const std::string name = included_name(line);
  if (name.empty()) return;
  std::vector<std::string> lines;
  std::string path;
  // A file the assembler cannot find defines nothing: its include line is
  // refused wherever the assembler may read it.
  if (depth < kMaxIncludeDepth && ctx.line.Assembler_Include_Found && !ctx.line.Assembler_Include_Found(ctx, name))
    return;
  if (depth >= kMaxIncludeDepth || !ctx.line.Read_Assembler_Include ||
      !ctx.line.Read_Assembler_Include(ctx, name, lines, &path, true)) {
    // A file the compiler cannot read may define anything.
    ctx.branch.Source_Words_Unknown = true;
    return;
  }
  if (!files.insert(path).second) return;
  for (const std::string& l : lines) read_words(ctx, l, depth + 1, files);
}

void read_words(CompileContext& ctx, const std::string& line, int depth, FilesRead& files, bool merged) {
  auto& words = ctx.branch.Source_Words;
  if (!merged) read_included_words(ctx, line, depth, files);
  std::string previous;
  for (size_t i = 0; i < line.size();) {
    // Comments and quoted text name nothing the assembler defines.
    if (line[i] == ';') break;
    if (line[i] == '"' || line[i] == '\'') {
      const size_t past = past_quote(line, i);
      if (past == 0) break;
      i = past;
      continue;
    }
    if (!symbol_char(line[i])) {
      ++i;
      continue;
    }
    std::string w;
    while (i < line.size() && symbol_char(line[i]))
      w += char(std::toupper(static_cast<unsigned char>(line[i++])));
    if (w == "REM" && previous.empty()) break;
    // "@name": an assembler line's mark, not the name's.
    w.erase(0, std::min(w.find_first_not_of('@'), w.size()));
    if (w.empty()) continue;
    const std::string before = previous.substr(previous[0] == '#');
    // The program's own #define and #undefine are followed line by line
    // (Find_Program_Symbol); an included file's define what they name.
    const bool named_only = before == "IFDEF" || before == "IFNDEF" || before == "DEFINED" ||
                            (depth == 0 && (before == "DEFINE" || before == "UNDEFINE"));
    // "name#v(n)": a name made of a value, any with its head.
    if (const size_t v = w.find("#V"); v != std::string::npos && i < line.size() && line[i] == '(') {
      if (v == 0) ctx.branch.Source_Words_Unknown = true;
      ctx.branch.Source_Word_Heads.insert(w.substr(0, v));
    }
    if (!named_only && !std::isdigit(static_cast<unsigned char>(w[0]))) words.insert(w);
    if (depth > 0) ctx.branch.Included_Words.insert(w);
    previous = w;
  }
}

}  // namespace

void Read_Source_Words(CompileContext& ctx) {
  ctx.branch.Source_Words.clear();
  ctx.branch.Source_Word_Heads.clear();
  ctx.branch.Included_Words.clear();
  ctx.branch.Source_Words_Unknown = false;
  FilesRead files;
  const auto& work = ctx.buf.workfile;
  for (size_t i = 0; i < work.size(); ++i) {
    // A BASIC INCLUDE's file follows it in the merged source, between its
    // FILE_REF lines: read there, as the program's own.
    const bool merged = i + 1 < work.size() && Upper_Trimmed(Split_Merged_Line(work[i + 1]).text).starts_with("FILE_REF");
    read_words(ctx, Split_Merged_Line(work[i]).text, 0, files, merged);
  }
  ctx.branch.Source_Words_Read = true;
}

ArmKept Arm_Kept(CompileContext& ctx, const std::string& word, std::string_view operand) {
  const auto& b = ctx.branch;
  if (Never_Kept(ctx)) return ArmKept::Never;
  // A macro's body or a loop's: its names may read otherwise at each use
  // or round.
  const bool each_time = b.In_Macro_Body || b.While_Depth > 0;
  if (word == "IF") {
    std::optional<uint32_t> v = plain_number(operand);
    const std::string upper = Upper_Trimmed(operand);
    if (!v && !each_time && upper.find("DEFINED") == std::string::npos && ctx.line.Assembler_Text_Value &&
        names_only_program_symbols(ctx, operand))
      v = ctx.line.Assembler_Text_Value(ctx, operand);
    if (!v) return ArmKept::Maybe;
    return *v != 0 ? ArmKept::Always : ArmKept::Never;
  }
  if (each_time) return ArmKept::Maybe;
  auto defined = Included_Text_Defines(ctx, Upper_Trimmed(operand));
  if (!defined) defined = surely_defined(ctx, Upper_Trimmed(operand));
  if (!defined) return ArmKept::Maybe;
  return *defined == (word == "IFDEF") ? ArmKept::Always : ArmKept::Never;
}

namespace {

// A line the compiler adds for a ruling: none of the program's text, and
// the labels before it still name what follows.
void append_check(CompileContext& ctx, const std::string& line) {
  const bool program_text = std::exchange(ctx.emit.Program_Text, false);
  auto labels = std::move(ctx.emit.Labels_Since_Line);
  Append_Asm_Line(ctx, line);
  ctx.emit.Labels_Since_Line = std::move(labels);
  ctx.emit.Program_Text = program_text;
}

// Notes a ruling on the conditional the current line opens and returns its
// index; -1 where nothing is ruled, or only because the line is never read
// (what rules that is checked), or where the line may be read again (a
// macro's body, a loop's round).
int32_t note_ruling(CompileContext& ctx, std::string_view line, bool loop, ArmKept kept, bool never_before) {
  auto& b = ctx.branch;
  if (kept == ArmKept::Maybe || never_before || b.In_Macro_Body || b.While_Depth > (loop ? 1u : 0u)) return -1;
  std::string condition(line.substr(0, line.find(';')));
  std::ranges::replace(condition, '"', '\'');
  std::ranges::replace(condition, '\t', ' ');
  condition = condition.substr(std::min(condition.size(), condition.find_first_not_of(' ')));
  while (!condition.empty() && condition.back() == ' ') condition.pop_back();
  const bool kept_first = kept == ArmKept::Always;
  const std::string reading = loop        ? "a loop that runs no round"
                              : kept_first ? "its first arm kept in every build"
                                           : "its first arm left out in every build";
  const std::string assembler = loop ? "runs it" : kept_first ? "leaves that arm out" : "keeps that arm";
  b.Arm_Rulings.push_back({uint32_t(ctx.Current_Line_Number), ctx.Current_File_Name,
                           Message_Text(Message::Conditional_Read_Otherwise, {condition, reading, assembler})});
  return int32_t(b.Arm_Rulings.size() - 1);
}

// The check of a ruling, in the arm ruled never kept: an error where the
// assembler keeps it.
void write_check(CompileContext& ctx, int32_t ruling) {
  if (ruling >= 0) append_check(ctx, "\terror \"" + ctx.branch.Arm_Rulings[size_t(ruling)].message + "\"");
}

// The test seam: a ruling at the line read the other way.
ArmKept misread(const CompileContext& ctx, ArmKept kept) {
  if (kept == ArmKept::Maybe || ctx.switches.Misread_Arm_Line != uint64_t(ctx.Current_Line_Number) + 1) return kept;
  return kept == ArmKept::Always ? ArmKept::Never : ArmKept::Always;
}

}  // namespace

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

// An arm the assembler never keeps leaves nothing; after one it always
// keeps, what it leaves holds.
void next_arm(CompileContext& ctx, ArmKept leaving) {
  if (ctx.emit.Open_Arms.empty()) return;
  auto& open = ctx.emit.Open_Arms.back();
  if (leaving != ArmKept::Never)
    open.left = open.left ? joined(*open.left, carried(ctx.emit)) : carried(ctx.emit);
  carry(ctx.emit, open.at_if);
}

void close_arms(CompileContext& ctx, ArmKept current) {
  if (ctx.emit.Open_Arms.empty()) return;
  auto& open = ctx.emit.Open_Arms.back();
  const Carried before = open.left ? *open.left : open.at_if;
  if (current == ArmKept::Never) carry(ctx.emit, before);
  else if (current != ArmKept::Always) carry(ctx.emit, joined(before, carried(ctx.emit)));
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
    // One that runs no round is never read.
    const bool never_before = Never_Kept(ctx);
    const bool never = !never_before && Arm_Kept(ctx, "IF", operand_of(line)) == ArmKept::Never;
    ++b.While_Depth;
    b.While_Never.push_back(never);
    // What its body carries is dropped with it.
    if (never) {
      ++b.Never_Steps;
      open_arms(ctx);
      write_check(ctx, note_ruling(ctx, line, true, ArmKept::Never, never_before));
    }
  } else if (word == "ENDW") {
    if (b.While_Depth > 0) --b.While_Depth;
    if (!b.While_Never.empty()) {
      if (b.While_Never.back()) {
        --b.Never_Steps;
        // The bank and page the loop found; a skip before it was followed
        // through it (ProgramSkip::unwritten).
        const auto skip = ctx.emit.Program_Skip;
        close_arms(ctx, ArmKept::Never);
        ctx.emit.Program_Skip = skip;
      }
      b.While_Never.pop_back();
    }
  } else if (b.While_Depth > 0 && places_label(line, second) && !ctx.emit.Program_Text && !Never_Kept(ctx) &&
             b.While_Refused_Line != ctx.drv.Current_Line_Index) {
    b.While_Refused_Line = ctx.drv.Current_Line_Index;
    // Found while the statement writes: it goes on reading its line, so
    // that its ends still close its blocks.
    const uint32_t at = ctx.scan.Line_Pos;
    Report_Error(ctx, Message::Statement_Between_While_Endw);
    ctx.scan.Line_Pos = at;
  }
}

void follow_line(CompileContext& ctx, std::string_view line);

// A symbol of the program's text that only arms never kept define, read
// by its assembler text where the assembler reads it: refused at its line,
// unless anything else may define it.
void refuse_dropped_symbols(CompileContext& ctx, std::string_view line) {
  auto& b = ctx.branch;
  if (b.Symbols_Dropped.empty() || Never_Kept(ctx) || b.In_Macro_Body || ctx.emit.Macro_Body.open) return;
  std::string word = Leading_Words(line).first;
  word = word.substr(!word.empty() && word[0] == '#');
  if (!ctx.emit.Program_Text && word != "IF" && word != "WHILE") return;
  each_word(line, [&](const std::string& w, char) {
    if (!b.Symbols_Dropped.contains(w) || Find_Program_Symbol(ctx, w) || b.Included_Words.contains(w) ||
        b.Source_Words_Unknown || b.Macros_Defined.contains(w) || ctx.dev.Defines_Assembler_Name(w))
      return true;
    std::string probe = w;
    if (Search_Variable_Table(ctx, probe) || Find_Label(ctx, false, w) == 1) return true;
    const uint32_t at = ctx.scan.Line_Pos;
    Report_Error(ctx, Message::Name_Only_In_Arm_Never_Kept, {w});
    ctx.scan.Line_Pos = at;
    return false;
  });
}

}  // namespace

void Follow_Branch_Line(CompileContext& ctx, std::string_view line) {
  const bool never_before = Never_Kept(ctx);
  refuse_dropped_symbols(ctx, line);
  follow_line(ctx, line);
  // A SYMBOL, DIM or constant the program declares where the assembler
  // never reads it holds only where it never reads: out of the table
  // after such lines, back in it inside the next.
  if (!never_before && Never_Kept(ctx)) {
    ctx.branch.Never_Records_From = ctx.sym.Var_Records.size();
    Restore_Never_Kept_Declarations(ctx);
  }
  if (never_before && !Never_Kept(ctx)) Drop_Program_Declarations(ctx, ctx.branch.Never_Records_From);
}

namespace {

void follow_line(CompileContext& ctx, std::string_view line) {
  auto& b = ctx.branch;
  const auto [first, second] = Leading_Words(line);
  if (second == "MACRO") {
    b.In_Macro_Body = true;
    if (Never_Kept(ctx)) {
      if (!b.Macros_Defined.contains(first)) b.Macros_Dropped.insert(first);
    } else {
      b.Macros_Defined.insert(first);
      b.Macros_Dropped.erase(first);
      b.Macro_Paths[first].push_back(b.Arms_Path);
    }
    return;
  }
  if (first == "ENDM") b.In_Macro_Body = false;
  // "#ifdef" as "ifdef"; "if(" as "if".
  std::string word = first.substr(!first.empty() && first[0] == '#');
  word = word.substr(0, word.find('('));
  if (!b.In_Macro_Body) follow_while(ctx, word, line, second);
  if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
    const bool never_before = Never_Kept(ctx);
    const ArmKept kept = misread(ctx, Arm_Kept(ctx, word, operand_of(line)));
    b.Path.push_back({b.Conditionals_Opened++, 0});
    b.Openings.emplace_back();
    b.Kept.push_back(kept);
    b.Ruled.push_back(note_ruling(ctx, line, false, kept, never_before));
    if (kept != ArmKept::Always) b.Arms_Path.push_back(arm_step(b.Path.back(), kept));
    if (kept == ArmKept::Never) ++b.Never_Steps;
    open_arms(ctx);
    if (kept == ArmKept::Never) write_check(ctx, b.Ruled.back());
  } else if (b.Path.empty()) {
    return;
  } else if (word == "ELSE") {
    b.Path.back().arm++;
    next_arm(ctx, b.Kept.back());
    ArmKept& kept = b.Kept.back();
    if (kept == ArmKept::Never) --b.Never_Steps;
    if (kept != ArmKept::Always) b.Arms_Path.pop_back();
    kept = kept == ArmKept::Always ? ArmKept::Never : kept == ArmKept::Never ? ArmKept::Always : kept;
    if (kept != ArmKept::Always) b.Arms_Path.push_back(arm_step(b.Path.back(), kept));
    if (kept == ArmKept::Never) ++b.Never_Steps;
    if (kept == ArmKept::Never) write_check(ctx, b.Ruled.back());
  } else if (word == "ENDIF") {
    close_arms(ctx, b.Kept.back());
    if (b.Kept.back() == ArmKept::Never) --b.Never_Steps;
    if (b.Kept.back() != ArmKept::Always) b.Arms_Path.pop_back();
    b.Path.pop_back();
    b.Openings.pop_back();
    b.Kept.pop_back();
    b.Ruled.pop_back();
  }
}

}  // namespace

void Refuse_Ifdef_Of_Name_Below(CompileContext& ctx, std::string_view line) {
  const auto& b = ctx.branch;
  const std::string first = Leading_Words(line).first;
  const std::string word = first.substr(!first.empty() && first[0] == '#');
  // In a macro's body or a loop it is read where it runs.
  if ((word != "IFDEF" && word != "IFNDEF") || ctx.drv.Compile_Pass < 2 || Never_Kept(ctx) || b.In_Macro_Body ||
      ctx.emit.Macro_Body.open || b.While_Depth > 0)
    return;
  const std::string name = Upper_Trimmed(operand_of(line));
  if (!Label_Only_Below(ctx, name)) return;
  const uint32_t at = ctx.scan.Line_Pos;
  Report_Error(ctx, Message::Conditional_Name_Defined_Below, {name});
  ctx.scan.Line_Pos = at;
}

void Confirm_Arm_Before_Line(CompileContext& ctx, std::string_view line) {
  const auto& b = ctx.branch;
  if (b.Ruled.empty() || b.Ruled.back() < 0 || b.Kept.back() != ArmKept::Always || b.Path.back().arm != 0) return;
  const std::string first = Leading_Words(line).first;
  // The else's own arm holds the check (Follow_Branch_Line).
  if (first == "ENDIF" || first == "#ENDIF") append_check(ctx, "\telse");
}

const ArmRuling* Failed_Arm_Ruling(const CompileContext& ctx, const std::vector<std::string>& program, uint64_t at,
                                   std::string_view text) {
  const auto is_check = [](std::string_view t) { return Message_Matches(Message::Conditional_Read_Otherwise, t); };
  if (!is_check(text)) return nullptr;
  // The checks stand in the order of the rulings: the one raised is the
  // one of as many checks before it.
  constexpr std::string_view kHead = "\terror \"";
  size_t before = 0;
  for (uint64_t i = 0; i + 1 < at && i < program.size(); ++i) {
    const std::string_view l = program[i];
    if (l.starts_with(kHead) && l.size() > kHead.size() && is_check(l.substr(kHead.size(), l.size() - kHead.size() - 1)))
      ++before;
  }
  static const ArmRuling unplaced;
  const auto& rulings = ctx.branch.Arm_Rulings;
  return before < rulings.size() && rulings[before].message == text ? &rulings[before] : &unplaced;
}

void Note_Basic_Opening(CompileContext& ctx, const std::string& word) {
  auto& b = ctx.branch;
  if (!b.Openings.empty())
    b.Openings.back() = {word, ctx.Current_Line_Number, ctx.Current_File_Name};
}

const BranchPath& Current_Branch_Path(const CompileContext& ctx) { return ctx.branch.Arms_Path; }

bool Never_Kept(const CompileContext& ctx) { return ctx.branch.Never_Steps > 0; }

namespace {

// Every choice of arms keeps one of the paths (none holds a step never
// kept): split on a conditional, each of its arms must be covered.
bool paths_cover_every_build(const std::vector<BranchPath>& paths) {
  if (paths.empty()) return false;
  if (std::ranges::any_of(paths, [](const BranchPath& p) { return p.empty(); })) return true;
  const uint32_t split = paths.front().front().conditional;
  std::vector<BranchPath> arm[2];
  for (const BranchPath& p : paths) {
    const auto at = std::ranges::find_if(p, [&](const BranchStep& s) { return s.conditional == split; });
    BranchPath rest = p;
    if (at == p.end()) {
      arm[0].push_back(rest);
      arm[1].push_back(std::move(rest));
      continue;
    }
    const uint32_t a = at->arm;
    rest.erase(rest.begin() + (at - p.begin()));
    if (a < 2) arm[a].push_back(std::move(rest));
  }
  return paths_cover_every_build(arm[0]) && paths_cover_every_build(arm[1]);
}

}  // namespace

bool Macro_Read_In_Every_Build(const CompileContext& ctx, const std::string& name) {
  const auto it = ctx.branch.Macro_Paths.find(name);
  return it != ctx.branch.Macro_Paths.end() && paths_cover_every_build(it->second);
}

// Steps compared by their conditional: a path leaves out those whose arm
// is always kept.
bool Kept_Apart(const BranchPath& a, const BranchPath& b) {
  if (std::ranges::any_of(a, never_step) || std::ranges::any_of(b, never_step)) return true;
  for (const BranchStep& s : a)
    for (const BranchStep& t : b)
      if (s.conditional == t.conditional && s.arm != t.arm) return true;
  return false;
}

bool Kept_With(const BranchPath& a, const BranchPath& b) {
  if (std::ranges::any_of(b, never_step)) return true;
  return std::ranges::all_of(a, [&](const BranchStep& s) { return std::ranges::find(b, s) != b.end(); });
}

bool Refuse_Block_End_In_Other_Arm(CompileContext& ctx, const BranchPath& head,
                                   std::string_view head_word, std::string_view end_word) {
  if (Current_Branch_Path(ctx) == head) return false;
  Report_Error(ctx, Message::Block_End_In_Other_Arm, {head_word, end_word});
  return true;
}

Once Write_Once(CompileContext& ctx, const std::string& key) {
  // The assembler drops what it would write.
  if (Never_Kept(ctx)) return Once::Skipped;
  const BranchPath& here = Current_Branch_Path(ctx);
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
                             [&](const BranchPath& p) { return Kept_With(p, Current_Branch_Path(ctx)); });
}

void Refuse_Open_Conditionals(CompileContext& ctx) {
  for (const BasicOpening& o : ctx.branch.Openings)
    if (!o.word.empty())
      Report_Error_At(ctx, o.line, o.file, Message::Conditional_Without_Endif, {o.word});
}

// Included files read ahead (included_arms.h).
namespace {

bool path_starts_with(const BranchPath& path, const BranchPath& prefix) {
  return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

}  // namespace

void IncludedNames::Note(std::string_view line, const BranchPath& path) {
  const auto [first, second] = Leading_Words(line);
  std::string name;
  bool defined = true;
  if (first == "#DEFINE" || first == "#UNDEFINE") {
    name = second.substr(0, second.find('('));
    defined = first == "#DEFINE";
  } else if (second == "EQU" || second == "SET") {
    name = first.substr(0, first.find(':'));
  }
  if (!name.empty()) names_[name] = {defined, path};
}

std::optional<bool> IncludedNames::Defined(const std::string& name, const BranchPath& path) const {
  const auto found = names_.find(name);
  if (found == names_.end() || !path_starts_with(path, found->second.path)) return std::nullopt;
  return found->second.defined;
}

IncludedArms::IncludedArms(CompileContext& ctx)
    : ctx_(ctx),
      path_(ctx.branch.Path),
      next_conditional_(ctx.branch.Conditionals_Opened),
      never_steps_(Never_Kept(ctx) ? 1 : 0) {
  if (ctx.emit.Included_Depth > 0) names_ = ctx.emit.Included_Names;
}

ArmKept IncludedArms::judge(const std::string& word, std::string_view operand) {
  if (word != "IF") {
    const std::string name = Upper_Trimmed(operand);
    if (const auto d = names_.Defined(name, path_)) return *d == (word == "IFDEF") ? ArmKept::Always : ArmKept::Never;
    // Defined in an arm closed since: in some builds only.
    if (names_.Noted(name)) return ArmKept::Maybe;
  } else {
    // A condition that names what the text defines reads otherwise here.
    const std::string text = Upper_Trimmed(operand);
    for (size_t i = 0; i < text.size();) {
      size_t end = i;
      while (end < text.size() && symbol_char(text[end])) ++end;
      if (end > i && names_.Noted(text.substr(i, end - i))) return ArmKept::Maybe;
      i = std::max(end, i + 1);
    }
  }
  return Arm_Kept(ctx_, word, operand);
}

bool IncludedArms::Follow(std::string_view line) {
  const auto [first, second] = Leading_Words(line);
  // A macro's body is read where the macro is used.
  if (in_macro_) {
    if (first == "ENDM") in_macro_ = false;
    return !never();
  }
  if (second == "MACRO") {
    in_macro_ = true;
    return !never();
  }
  // "#ifdef" as "ifdef"; "if(" as "if".
  std::string word = first.substr(!first.empty() && first[0] == '#');
  word = word.substr(0, word.find('('));
  if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
    const bool read = !never();
    // Inside an arm never read, every arm is never read.
    const ArmKept kept = read ? judge(word, operand_of(line)) : ArmKept::Never;
    path_.push_back({next_conditional_++, 0});
    arms_.push_back({kept, !read});
    if (kept == ArmKept::Never) ++never_steps_;
    return read;
  }
  if (word == "ELSE" && !arms_.empty()) {
    Arm& arm = arms_.back();
    path_.back().arm++;
    if (arm.dead) return false;
    if (arm.kept == ArmKept::Never) --never_steps_;
    if (arm.kept != ArmKept::Maybe) arm.kept = arm.kept == ArmKept::Always ? ArmKept::Never : ArmKept::Always;
    if (arm.kept == ArmKept::Never) ++never_steps_;
    return true;
  }
  if (word == "ENDIF" && !arms_.empty()) {
    if (arms_.back().kept == ArmKept::Never) --never_steps_;
    arms_.pop_back();
    path_.pop_back();
    return !never();
  }
  if (!never()) names_.Note(line, path_);
  return !never();
}

std::optional<bool> Included_Text_Defines(const CompileContext& ctx, const std::string& name) {
  if (ctx.emit.Included_Depth == 0) return std::nullopt;
  return ctx.emit.Included_Names.Defined(name, ctx.branch.Path);
}

void Note_Included_Text_Line(CompileContext& ctx, std::string_view line) {
  if (!Never_Kept(ctx) && !ctx.branch.In_Macro_Body) ctx.emit.Included_Names.Note(line, ctx.branch.Path);
}

}  // namespace kestra
