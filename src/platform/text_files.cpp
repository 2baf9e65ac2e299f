#include <filesystem>
#include <fstream>

#include "platform/text_files.h"

namespace kestra {

bool Save_Lines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& l : lines) out << l << "\r\n";
  return bool(out);
}

bool Load_Lines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return true;
}

namespace {

// Takes one line read up to its LF, within the limits of a source file.
SourceLoad take_source_line(std::string& l, std::vector<std::string>& lines, uintmax_t& bytes,
                            uintmax_t max_bytes, size_t max_lines) {
  bytes += l.size() + 1;
  if (bytes > max_bytes + 1) return SourceLoad::Too_Large;
  if (lines.size() == max_lines) return SourceLoad::Too_Many_Lines;
  if (!l.empty() && l.back() == '\r') l.pop_back();
  if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
  lines.push_back(std::move(l));
  return SourceLoad::Ok;
}

}  // namespace

SourceLoad Load_Source_Lines(const std::string& path, std::vector<std::string>& lines,
                             uintmax_t max_bytes, size_t max_lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return SourceLoad::Cannot_Open;
  if (!fs::is_regular_file(status)) return SourceLoad::Not_Regular_File;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return SourceLoad::Cannot_Open;
  if (size > max_bytes) return SourceLoad::Too_Large;
  std::ifstream in(path, std::ios::binary);
  if (!in) return SourceLoad::Cannot_Open;
  // The file may grow while it is read: the limits hold for what is read.
  uintmax_t bytes = 0;
  for (std::string l; std::getline(in, l);)
    if (SourceLoad r = take_source_line(l, lines, bytes, max_bytes, max_lines); r != SourceLoad::Ok)
      return r;
  return SourceLoad::Ok;
}

SourceLoad Split_Source_Lines(std::string_view text, std::vector<std::string>& lines,
                              uintmax_t max_bytes, size_t max_lines) {
  uintmax_t bytes = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string l(text.substr(start, end - start));
    start = end + 1;
    if (SourceLoad r = take_source_line(l, lines, bytes, max_bytes, max_lines); r != SourceLoad::Ok)
      return r;
  }
  return SourceLoad::Ok;
}

}  // namespace kestra
