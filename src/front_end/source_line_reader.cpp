// Reading one tagged line of the merged source into the scanner.
#include <cctype>

#include "state/context.h"
#include "front_end/scanner.h"
#include "state/diagnostics.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "state/merged_source.h"

namespace kestra {

namespace {

bool is_space(char c) { return static_cast<unsigned char>(c) <= ' '; }

uint32_t digits_value(const std::string& field) {
  uint64_t v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    v = v * 10 + uint64_t(c - '0');
    if (v > UINT32_MAX) return UINT32_MAX;
  }
  return uint32_t(v);
}

}  // namespace

bool Read_Source_Line(CompileContext& ctx) {
  auto& s = ctx.scan;
  auto& drv = ctx.drv;
  s.Line_Text.clear();
  s.Source_Line_Raw.clear();
  s.Line_Length = 0;
  ctx.line.Line_Text_Verbatim.clear();
  ctx.line.Nul_In_Line = false;
  if (drv.Current_Line_Index >= drv.Line_Index_Limit || drv.Current_Line_Index < 0 ||
      size_t(drv.Current_Line_Index) >= ctx.buf.workfile.size())
    return false;

  MergedLine tagged = Split_Merged_Line(ctx.buf.workfile[size_t(drv.Current_Line_Index)]);
  ctx.line.Current_File_Index = digits_value(tagged.file_number);
  ctx.Current_File_Name =
      File_Name_Only(tagged.file_name.empty() ? ctx.files.Source_File_Name : tagged.file_name);
  ctx.Current_Line_Number = digits_value(tagged.line_index);

  std::string text = tagged.text;
  ctx.line.Nul_In_Line = text.find('\0') != std::string::npos;
  // Only blanks and tabs indent a line: any other control byte in front of
  // a statement is refused by the statement reader.
  size_t first = 0;
  while (first < text.size() && Is_Blank(text[first])) ++first;
  text.erase(0, first);
  ctx.line.Line_Text_Verbatim = text;
  // A NUL is no blank: it stays, so that a line of NULs is refused too.
  size_t end = text.size();
  while (end > 0 && is_space(text[end - 1]) && text[end - 1] != '\0') --end;
  text.resize(end);

  if (text.size() > kMaxLineLength) {
    text.resize(kMaxLineLength);
    Report_Warning(ctx, Warning_Kind::Text,
                   "Line longer than 250 characters. Any characters after 250 will be ignored");
  }
  if (text.empty()) return false;
  s.Line_Length = uint32_t(text.size());
  s.Source_Line_Raw = text;
  s.Line_Text = text;
  for (char& c : s.Line_Text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return true;
}

}  // namespace kestra
