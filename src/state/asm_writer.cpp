// The generated program text and the source-line markers that tie it to the
// BASIC lines for a debugger.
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

void Append_Asm_Line(CompileContext& ctx, const std::string& line) {
  Check_Label_References(ctx, line);
  if (ctx.drv.Compile_Pass == 4) ctx.buf.asmlist.push_back(line);
  Follow_Branch_Line(ctx, line);
  if (ctx.drv.Compile_Pass == 2) ctx.sym.Pass2_Lines.push_back({line, ctx.emit.Program_Text});
  ctx.emit.Labels_Since_Line.clear();
  ++ctx.emit.Lines_Written;
}

void Append_After_Program(CompileContext& ctx, const std::vector<std::string>& lines) {
  auto& text = ctx.buf.asmlist;
  for (auto at = text.begin(); at != text.end(); ++at)
    if (*at == kDefaultConfigurationBeforeEnd)
      at = text.insert(at, lines.begin(), lines.end()) + std::ptrdiff_t(lines.size());
  for (const std::string& line : lines) Append_Asm_Line(ctx, line);
}

void Emit_Line_Marker(CompileContext& ctx) {
  if (!ctx.diag.Source_Markers_On || !ctx.diag.Line_Marker_Pending) return;
  std::string text = ctx.scan.Source_Line_Raw;
  if (ctx.line.Label_On_Line) {
    size_t colon = text.find(':');
    text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  }
  for (char& c : text)
    if (c == '\t') c = ' ';
  size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  char number[24];
  std::snprintf(number, sizeof number, "%06llu",
                static_cast<unsigned long long>(ctx.Current_Line_Number) + 1);
  Append_Asm_Line(ctx, "F" + std::to_string(uint64_t(ctx.line.Current_File_Index) + 1) + "_" +
                         number + std::string(kLineMarkerIn) + ctx.Current_File_Name + "] " + text);
  ctx.diag.Line_Marker_Pending = false;
}

void Append_Check_Lines(CompileContext& ctx, std::initializer_list<std::string> lines) {
  // Labels on lines of their own still name what follows.
  auto labels = std::move(ctx.emit.Labels_Since_Line);
  Emit_Line_Marker(ctx);
  for (const std::string& line : lines) Append_Asm_Line(ctx, line);
  ctx.emit.Labels_Since_Line = std::move(labels);
}

std::string Error_Directive(Message message, std::initializer_list<std::string_view> parts) {
  return "\terror \"" + Message_Text(message, parts) + "\"";
}

bool Is_Line_Marker(std::string_view line) {
  return !line.empty() && line[0] == 'F' && line.find(kLineMarkerIn) != std::string_view::npos;
}

std::pair<std::string, std::string> Leading_Words(std::string_view line) {
  std::string words[2];
  size_t i = 0;
  for (auto& w : words) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';')
      w += char(std::toupper(static_cast<unsigned char>(line[i++])));
  }
  return {words[0], words[1]};
}

std::string Upper_Trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  std::string s(text.substr(b, e - b));
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace kestra
