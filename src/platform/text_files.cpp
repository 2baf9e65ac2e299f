/*
 * Moves whole text files between disk and vectors of lines. Load_Source_Lines checks the file's
 * kind and size, reads it in blocks and hands the text to Split_Source_Lines, which finds the line
 * ends and applies the limits again. The loading functions append to `lines` without clearing it.
 */
#include <filesystem>
#include <fstream>

#include "platform/text_files.h"

namespace kestra {

bool Save_Lines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& l : lines) out << l << "\r\n";
  // A full disk shows at the last flush: the close is checked too.
  out.close();
  return !out.fail();
}

bool Load_Lines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  // getline also sets the fail bit at the normal end of the file, so only the bad bit tells a read
  // error.
  return !in.bad();
}

SourceLoad Load_Source_Lines(const std::string& path, std::vector<std::string>& lines,
                             uintmax_t max_bytes, size_t max_lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Asked before the file is opened, since opening a pipe could block.
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return SourceLoad::Cannot_Open;
  if (!fs::is_regular_file(status)) return SourceLoad::Not_Regular_File;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return SourceLoad::Cannot_Open;
  if (size > max_bytes) return SourceLoad::Too_Large;
  std::ifstream in(path, std::ios::binary);
  if (!in) return SourceLoad::Cannot_Open;
  // The file may grow while it is read: the limit holds for what is read.
  std::string text;
  text.reserve(size_t(size));
  char block[1 << 16];
  // The last, short block fails the read but still has bytes to take: 70000 bytes come as 65536
  // and then 4464.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, size_t(in.gcount()));
    if (text.size() > max_bytes) return SourceLoad::Too_Large;
  }
  if (in.bad()) return SourceLoad::Cannot_Open;
  return Split_Source_Lines(text, lines, max_bytes, max_lines);
}

SourceLoad Split_Source_Lines(std::string_view text, std::vector<std::string>& lines,
                              uintmax_t max_bytes, size_t max_lines) {
  if (text.size() > max_bytes) return SourceLoad::Too_Large;
  size_t start = 0;
  while (start < text.size()) {
    // CR LF, LF and a lone CR each end a line.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // Exactly max_lines lines pass; lines already in the vector count too.
    if (lines.size() == max_lines) return SourceLoad::Too_Many_Lines;
    std::string l(text.substr(start, end - start));
    if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    lines.push_back(std::move(l));
    start = end + 1;
    // For "a\r\nb", end is 1 and start goes to 2, then to 3 past the LF; otherwise the pair would
    // add an empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
  return SourceLoad::Ok;
}

}  // namespace kestra
