// The generated program text and the source-line markers that tie it to the
// BASIC lines for a debugger.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "state/branch_state.h"
#include "state/context.h"
#include "state/emitter_state.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "state/diagnostics.h"
#include "state/library_inputs.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

// A line of an included file joins the run written right before it, or
// starts one after its marker.
void mark_included_line(CompileContext& ctx) {
  auto& text = ctx.buf.asmlist;
  const auto& at = *ctx.emit.Included_Line;
  auto& run = ctx.emit.Included_Run;
  const bool follows = run && run->path == at.path && run->first + run->count == at.line &&
                       run->marker + 1 + run->count == text.size() && run->marker < text.size();
  if (!follows) {
    // The marker's place is taken now, with the number 0 of a line that has none, and its text is
    // filled in below.
    run = EmitterState::IncludedRun{text.size(), at.path, at.line, 0};
    text.emplace_back();
    ctx.buf.asm_ids.push_back(0);
  }
  // Counts the line before it is in the text: Append_Asm_Line must push it right after, or the
  // marker covers a line too many.
  ++run->count;
  text[run->marker] = Included_Lines_Marker(run->path, run->first, run->count);
}

}  // namespace

// Takes one line into the program. Confirm_Arm_Before_Line runs first because it may append an
// "else" through this same function, which has to stand before `line`. Follow_Branch_Line runs
// after the push, since the check it may write belongs behind the conditional just added. The text
// is kept in pass 4 only, but the branches are followed in each pass.
void Append_Asm_Line(CompileContext& ctx, const std::string& line) {
  Confirm_Arm_Before_Line(ctx, line);
  Check_Label_References(ctx, line);
  if (ctx.drv.Compile_Pass == 4 && ctx.emit.Program_Text && ctx.emit.Included_Line) mark_included_line(ctx);
  if (ctx.drv.Compile_Pass == 4) {
    ctx.buf.asmlist.push_back(line);
    ctx.buf.asm_ids.push_back(++ctx.buf.Next_Asm_Id);
  }
  Follow_Branch_Line(ctx, line);
  if (ctx.drv.Compile_Pass == 2) ctx.sym.Pass2_Lines.push_back({line, ctx.emit.Program_Text});
  // Callers that add lines of the compiler's own take these labels out first and put them back
  // afterwards.
  ctx.emit.Labels_Since_Line.clear();
  ++ctx.emit.Lines_Written;
}

void Append_After_Program(CompileContext& ctx, const std::vector<std::string>& lines) {
  auto& text = ctx.buf.asmlist;
  auto& ids = ctx.buf.asm_ids;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != kDefaultConfigurationBeforeEnd) continue;
    text.insert(text.begin() + std::ptrdiff_t(at), lines.begin(), lines.end());
    // True only if the numbers matched the text one to one before the insertion; the new lines get
    // 0.
    if (ids.size() + lines.size() == text.size()) ids.insert(ids.begin() + std::ptrdiff_t(at), lines.size(), 0);
    // Steps back onto the line just found, which the insertion moved down: found at 40 with 3
    // lines added, it is now at 43 and the loop goes on at 44. Without this it would be found
    // again without end.
    at += lines.size();
  }
  for (const std::string& line : lines) Append_Asm_Line(ctx, line);
}

size_t Move_Asm_Lines_In_Front(CompileContext& ctx, size_t at, size_t first) {
  auto& lines = ctx.buf.asmlist;
  auto& ids = ctx.buf.asm_ids;
  if (at > first || first > lines.size()) return 0;
  std::rotate(lines.begin() + std::ptrdiff_t(at), lines.begin() + std::ptrdiff_t(first), lines.end());
  const size_t moved = lines.size() - first;
  if (ids.size() == lines.size()) {
    std::rotate(ids.begin() + std::ptrdiff_t(at), ids.begin() + std::ptrdiff_t(first), ids.end());
    // The compiler's words among the program's lines, run before the skip.
    for (size_t i = at; i < at + moved; ++i)
      if (ids[i] != 0) ctx.emit.Line_Roles[ids[i]] = LineRole::Added_In_Front;
  }
  return moved;
}

std::optional<size_t> Asm_Line_Of(const CompileContext& ctx, uint64_t id) {
  const auto& ids = ctx.buf.asm_ids;
  // Lines without a number share 0, so 0 finds none; and a number gives an index only while both
  // lists are equally long.
  if (id == 0 || ids.size() != ctx.buf.asmlist.size()) return std::nullopt;
  // Numbers grow along the text but for lines moved in front of a skip.
  for (size_t i = ids.size(); i-- > 0;)
    if (ids[i] == id) return i;
  return std::nullopt;
}

void Emit_Line_Marker(CompileContext& ctx) {
  if (!ctx.diag.Source_Markers_On || !ctx.diag.Line_Marker_Pending) return;
  std::string text = ctx.scan.Source_Line_Raw;
  // What stands up to the first colon is the label, which is left out of the marker's text.
  if (ctx.line.Label_On_Line) {
    size_t colon = text.find(':');
    text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  }
  for (char& c : text)
    if (c == '\t') c = ' ';
  size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  char number[24];
  // Counted from 1 and padded to at least six digits: index 41 gives "000042", and in the first
  // file the marker begins "F1_000042".
  std::snprintf(number, sizeof number, "%06llu",
                static_cast<unsigned long long>(ctx.Current_Line_Number) + 1);
  // A label in a macro's body would stand at each use: a comment there.
  Append_Asm_Line(ctx, std::string(ctx.branch.In_Macro_Body ? ";" : "") + "F" +
                           std::to_string(uint64_t(ctx.line.Current_File_Index) + 1) + "_" + number +
                           std::string(kLineMarkerIn) + ctx.Current_File_Name + "] " + text);
  // One marker for each time it is made pending, however many lines the statement writes.
  ctx.diag.Line_Marker_Pending = false;
}

void Append_Check_Lines(CompileContext& ctx, std::initializer_list<std::string> lines) {
  // Labels on lines of their own still name what follows.
  auto labels = std::move(ctx.emit.Labels_Since_Line);
  // The marker is appended like any line and clears the labels too, so they are taken out before
  // it.
  Emit_Line_Marker(ctx);
  for (const std::string& line : lines) Append_Asm_Line(ctx, line);
  ctx.emit.Labels_Since_Line = std::move(labels);
}

std::string Error_Directive(Message message, std::initializer_list<std::string_view> parts) {
  return "\terror \"" + Message_Text(message, parts) + "\"";
}

// `count` must be at least 1: first 5 and count 3 give "5 to 7", but a count of 0 gives "5 to 4",
// which Read_Included_Lines_Marker refuses.
std::string Included_Lines_Marker(const std::string& path, uint64_t first, uint64_t count) {
  return std::string(kIncludedLinesMarker) + std::to_string(first) + " to " + std::to_string(first + count - 1) +
         " of [" + path + "]";
}

std::optional<IncludedLines> Read_Included_Lines_Marker(std::string_view line) {
  if (!line.starts_with(kIncludedLinesMarker)) return std::nullopt;
  line.remove_prefix(kIncludedLinesMarker.size());
  // Reads digits and the text that must follow them, and moves `line` past both only when both are
  // there.
  const auto number = [&](std::string_view after) -> std::optional<uint64_t> {
    uint64_t n = 0;
    size_t i = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) n = n * 10 + uint64_t(line[i] - '0');
    if (i == 0 || !line.substr(i).starts_with(after)) return std::nullopt;
    line.remove_prefix(i + after.size());
    return n;
  };
  IncludedLines out;
  const auto first = number(" to ");
  const auto last = first ? number(" of [") : std::nullopt;
  if (!last || *last < *first || !line.ends_with(']')) return std::nullopt;
  out.first = *first;
  out.count = *last - *first + 1;
  // Only the last "]" is cut off, so a path may hold brackets itself.
  out.path = std::string(line.substr(0, line.size() - 1));
  return out;
}

bool Names_Line_Marker(std::string_view name) {
  const size_t bar = name.find('_');
  // Needs a digit between "F" and "_" and something after the bar: "F1_000042" has its bar at 2,
  // while "F_1" and "F1_" are refused.
  if (name.size() < 2 || name[0] != 'F' || bar == std::string_view::npos || bar < 2 || bar + 1 == name.size())
    return false;
  return std::all_of(name.begin() + 1, name.begin() + std::ptrdiff_t(bar), [](char c) { return c >= '0' && c <= '9'; });
}

bool Is_Line_Marker(std::string_view line) {
  return !line.empty() && line[0] == 'F' && line.find(kLineMarkerIn) != std::string_view::npos;
}

std::string_view Line_Marker_Of(std::string_view line) {
  // Emit_Line_Marker puts a ";" in front within a macro's body. The result is a view into `line`
  // and lives no longer than its text.
  if (line.starts_with(';')) line.remove_prefix(1);
  return Is_Line_Marker(line) ? line : std::string_view();
}

std::pair<std::string, std::string> Leading_Words(std::string_view line) {
  std::string words[2];
  size_t i = 0;
  for (auto& w : words) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A ";" ends a word and is not passed, so nothing is read from a comment: "nop;x y" gives
    // "NOP" and an empty second word.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';')
      w += char(std::toupper(static_cast<unsigned char>(line[i++])));
  }
  return {words[0], words[1]};
}

std::string Upper_Trimmed(std::string_view text) {
  // Control characters are trimmed like blanks; the unsigned casts keep bytes above 127 from
  // comparing as negative and being cut.
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  std::string s(text.substr(b, e - b));
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace kestra
