// Before pass 1 the source and every INCLUDE file are merged into one list
// of tagged lines, so that the passes read a single text and still know the
// file and line of every statement.
#include "driver/include_expansion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "driver/assembler_run.h"
#include "driver/line_reader.h"
#include "driver/passes.h"
#include "platform/paths.h"

namespace kestra {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A merged line's file number or line index.
uint32_t number_of(const std::string& digits) {
  uint32_t n = 0;
  for (char c : digits) n = n * 10 + uint32_t(c - '0');
  return n;
}

// The parsed INCLUDE of one merged line.
enum class Include { None, Named, Unquoted };

// The name of an INCLUDE line, upper case as the directive writes it: the
// text after the quote up to the closing quote, or, with none, to the end of
// the line but no further than an apostrophe (which is kept).
Include parse_include(const std::string& text, std::string& name) {
  std::string line = upper(text);
  size_t p = 0;
  while (p < line.size() && is_blank(line[p])) ++p;
  size_t start = p;
  while (p < line.size() && std::isalnum(static_cast<unsigned char>(line[p]))) ++p;
  // INCLUDE_X is a name of its own, not the directive.
  if (line.compare(start, p - start, "INCLUDE") != 0 || (p < line.size() && line[p] == '_'))
    return Include::None;
  while (p < line.size() && is_blank(line[p])) ++p;
  if (p >= line.size() || line[p] != '"') return Include::Unquoted;
  ++p;
  size_t close = line.find('"', p);
  if (close == std::string::npos) {
    close = line.find('\'', p);
    close = close == std::string::npos ? line.size() : close + 1;
  }
  name = line.substr(p, close - p);
  return Include::Named;
}

// A line's first word as the statement reader takes it, upper case.
std::string first_word(const std::string& text) {
  size_t p = text.find_first_not_of(" \t");
  std::string word;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    const bool word_char = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view("_\"$%-~#").find(c) != std::string_view::npos;
    if (!word_char) break;
    word += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return word;
}

// Whether a statement of the line is ASM or ASM-: the block opens on the
// next line, whether the word stands first, after a ':', THEN or ELSE.
bool opens_asm_block(const std::string& text) {
  const std::string line = upper(text);
  bool statement_start = true;
  for (size_t p = 0; p < line.size();) {
    const char c = line[p];
    if (is_blank(c)) {
      ++p;
    } else if (c == '\'' || c == ';') {
      break;
    } else if (c == '"') {
      const size_t close = line.find('"', p + 1);
      if (close == std::string::npos) break;
      p = close + 1;
      statement_start = false;
    } else if (c == ':') {
      ++p;
      statement_start = true;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '@') {
      const size_t start = p;
      while (p < line.size() && (std::isalnum(static_cast<unsigned char>(line[p])) || line[p] == '_' ||
                                 line[p] == '#' || line[p] == '$' || line[p] == '@'))
        ++p;
      const std::string_view word(line.data() + start, p - start);
      if (statement_start && (word == "REM" || word.starts_with('@'))) break;
      if (statement_start && word == "ASM") return true;
      statement_start = word == "THEN" || word == "ELSE";
    } else {
      ++p;
      statement_start = false;
    }
  }
  return false;
}

// The source's folder, the program folder, then its INC folder.
std::string find_include(const CompileContext& ctx, const std::string& name) {
  std::error_code ec;
  const fs::path source_dir = fs::path(Resolved_Path(ctx.files.Source_File_Name)).parent_path();
  for (const std::string& folder :
       {source_dir.string(), ctx.files.Exe_Folder, ctx.files.Inc_Folder}) {
    if (folder.empty()) continue;
    std::string found = Find_File_Nocase(folder, name);
    if (!found.empty() && !fs::is_directory(found, ec)) return found;
  }
  return {};
}

// True when `path` is file `n` or one of the files that include it.
bool in_include_chain(const CompileContext& ctx, uint32_t n, const std::string& path) {
  const auto& src = ctx.sources;
  for (uint32_t guard = 0; guard <= src.Source_File_Count; ++guard) {
    std::error_code ec;
    if (n < src.Source_File_List.size() && fs::equivalent(src.Source_File_List[n], path, ec))
      return true;
    if (n == 0 || n >= src.Including_File.size()) return false;
    n = src.Including_File[n];
  }
  return false;
}

// Lines the passes compile once the main file's E marker is appended.
size_t compiled_lines(const CompileContext& ctx) { return ctx.buf.workfile.size() + 1 - 2; }

bool fail(CompileContext& ctx, const std::string& text) {
  ctx.drv.Include_Error_Text = text;
  return false;
}

const std::string kTooLong = "\tProgram too long! More than " + std::to_string(kLineIndexLimit) +
                             " lines to compile after INCLUDE files are merged";

// Why a source file was not read: `file` names it ("Include file X").
bool load_failed(CompileContext& ctx, SourceLoad status, const std::string& file,
                 const std::string& cannot_open) {
  switch (status) {
    case SourceLoad::Not_Regular_File: return fail(ctx, "\t" + file + " is not a regular file!");
    case SourceLoad::Too_Large:
      return fail(ctx, "\t" + file + " is larger than " +
                           std::to_string(kMaxSourceFileBytes >> 20) + " MB!");
    case SourceLoad::Too_Many_Lines: return fail(ctx, kTooLong);
    default: return fail(ctx, cannot_open);
  }
}

// Lines a file may have when inserted with its two markers.
size_t room_for_lines(const CompileContext& ctx) {
  const size_t used = compiled_lines(ctx) + 2;
  return used < size_t(kLineIndexLimit) ? size_t(kLineIndexLimit) - used : 0;
}

// Expands every INCLUDE line of the merged source, those of included files
// too, in order.
bool expand_all(CompileContext& ctx) {
  auto& work = ctx.buf.workfile;
  // The lines of an ASM block are the assembler's: an include there is
  // its own.
  bool in_block = false;
  for (size_t i = 0; i < work.size(); ++i) {
    MergedLine m = Split_Merged_Line(work[i]);
    const std::string word = first_word(m.text);
    if (in_block) {
      in_block = word != "ENDASM" && word != "ENDASM-";
      continue;
    }
    if (opens_asm_block(m.text)) {
      in_block = true;
      continue;
    }
    std::string name;
    Include kind = parse_include(m.text, name);
    if (kind == Include::None) continue;
    if (kind == Include::Unquoted) return fail(ctx, "\tQuotes missing in INCLUDE directive!");
    std::string path = find_include(ctx, name);
    if (path.empty()) return fail(ctx, "\tInclude file " + name + " Cannot be found!");
    const std::string file = File_Name_Only(m.file_name.empty() ? ctx.files.Source_File_Name : m.file_name);
    const uint32_t line = number_of(m.line_index) + 1;
    if (!ctx.switches.In_Memory && Is_Output_File(ctx.files, path)) {
      ctx.drv.Refusal_Text = Error_Line_At(line, file, kSourceIsOutput);
      return false;
    }
    if (in_include_chain(ctx, number_of(m.file_number), path))
      return fail(ctx, Error_Line_At(line, file, "Include file " + name + " includes itself"));
    if (ctx.sources.Source_File_Count >= kMaxSourceFiles)
      return fail(ctx, "\tToo many INCLUDE files! At most " +
                           std::to_string(kMaxSourceFiles - 1) + " files can be included");
    const SourceLoad read =
        Insert_Include_File(ctx, i + 1, path, File_Name_Only(name), room_for_lines(ctx));
    if (read != SourceLoad::Ok)
      return load_failed(ctx, read, "Include file " + name,
                         "\tInclude file " + name + " Cannot be found!");
    ctx.sources.Including_File.push_back(number_of(m.file_number));
  }
  if (compiled_lines(ctx) > size_t(kLineIndexLimit)) return fail(ctx, kTooLong);
  return true;
}

}  // namespace

SourceLoad Insert_Include_File(CompileContext& ctx, size_t index, const std::string& path,
                               const std::string& name, size_t max_lines) {
  auto& load = ctx.buf.loadfile;
  auto& src = ctx.sources;
  const uint32_t n = src.Source_File_Count;
  load.clear();
  const SourceLoad read = Load_Source_Lines(path, load, kMaxSourceFileBytes, max_lines);
  if (read != SourceLoad::Ok) {
    load.clear();
    return read;
  }
  std::vector<std::string> lines;
  lines.reserve(load.size() + 2);
  lines.push_back(Make_Merged_Line(n, name, 0, "FILE_REF S " + std::to_string(n + 1) + "," + name));
  for (size_t j = 0; j < load.size(); ++j)
    lines.push_back(Make_Merged_Line(n, name, uint32_t(j), load[j]));
  lines.push_back(Make_Merged_Line(n, name, uint32_t(load.size()),
                                   "FILE_REF E " + std::to_string(n + 1) + "," + name));
  load.clear();
  auto& work = ctx.buf.workfile;
  work.insert(work.begin() + std::ptrdiff_t(std::min(index, work.size())), lines.begin(),
              lines.end());
  src.Source_File_List.resize(n);
  src.Source_File_List.push_back(path);
  src.Source_File_Count = n + 1;
  return SourceLoad::Ok;
}

bool Expand_Includes(CompileContext& ctx) {
  auto& work = ctx.buf.workfile;
  auto& load = ctx.buf.loadfile;
  work.clear();
  load.clear();
  ctx.sources = SourceFiles{};
  ctx.drv.Refusal_Text.clear();
  ctx.sources.Source_File_List.push_back(ctx.files.Source_File_Name);
  ctx.sources.Including_File.push_back(0);
  // The main file's lines, its start marker and the empty line after it are
  // compiled.
  const size_t max_lines = size_t(kLineIndexLimit) - 1;
  const SourceLoad read =
      ctx.switches.In_Memory
          ? Split_Source_Lines(ctx.files.Source_Text, load, kMaxSourceFileBytes, max_lines)
          : Load_Source_Lines(ctx.files.Source_File_Name, load, kMaxSourceFileBytes, max_lines);
  if (read != SourceLoad::Ok) {
    load.clear();
    return load_failed(ctx, read, "Source file " + ctx.files.Source_File_Name,
                       "\tCannot open " + ctx.files.Source_File_Name);
  }
  const std::string name = File_Name_Only(ctx.files.Source_File_Name);
  work.push_back(Make_Merged_Line(0, "", 0, "FILE_REF S 1," + name));
  for (size_t i = 0; i <= load.size(); ++i)
    work.push_back(Make_Merged_Line(0, "", uint32_t(i), i < load.size() ? load[i] : ""));
  load.clear();
  bool ok = expand_all(ctx);
  work.push_back(Make_Merged_Line(0, "", 0, "FILE_REF E 1," + name));
  return ok;
}

}  // namespace kestra

namespace kestra {

namespace {

// The file the assembler reads for the name: the folders it runs with,
// then, with `headers`, its own processor headers; nullopt where that
// folder is not known.
std::optional<std::string> assembler_include(const CompileContext& ctx, const std::string& name, bool headers) {
  const AssemblerFolders folders = Assembler_Folders(ctx);
  std::string found = Find_Assembler_Include(folders.work, folders.include, name);
  if (!found.empty() || !headers || name.find('/') != std::string::npos) return found;
  const auto folder = Assembler_Header_Folder(ctx);
  if (!folder) return std::nullopt;
  return Find_Assembler_Include(*folder, {*folder}, name);
}

}  // namespace

bool Assembler_Include_Found(const CompileContext& ctx, const std::string& name) {
  const auto found = assembler_include(ctx, name, true);
  // A folder by the name stops the assembler's search as a file would.
  std::error_code ec;
  return !found || fs::is_regular_file(*found, ec);
}

bool Read_Assembler_Include(const CompileContext& ctx, const std::string& name, std::vector<std::string>& lines,
                            std::string* path, bool headers) {
  const std::string found = assembler_include(ctx, name, headers).value_or("");
  std::error_code ec;
  if (found.empty() || !fs::is_regular_file(found, ec) || !Load_Lines(found, lines)) return false;
  if (path) *path = fs::absolute(found, ec).lexically_normal().string();
  return true;
}

}  // namespace kestra
