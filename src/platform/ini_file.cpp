/*
 * Keeps an INI file in memory as an ordered list of sections, each with its own entries. load
 * fills the list line by line, read_string searches it, write_string changes it in place and save
 * writes it back whole. Comments and lines without "=" are not kept, so a load and save drops
 * them. Values are stored as text, and read_integer parses them at each call.
 */
#include "platform/ini_file.h"

#include <cctype>
#include <fstream>

namespace kestra {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool equal_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<int64_t> Parse_Ini_Integer(const std::string& raw) {
  std::string t = trim(raw);
  if (t.empty()) return std::nullopt;
  bool neg = false;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') {
    neg = t[0] == '-';
    i = 1;
  }
  int base = 10;
  if (t.compare(i, 2, "0x") == 0 || t.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  } else if (i < t.size() && t[i] == '$') {
    base = 16;
    i += 1;
  }
  // A lone sign or prefix, such as "-", "0x" or "$", has no digits and is not a number.
  if (i >= t.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    int d;
    char c = char(std::toupper(static_cast<unsigned char>(t[i])));
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    // Tested before the multiplication can overflow: with v = 922337203685477580 in base 10, a
    // next digit of 7 passes and gives INT64_MAX, while 8 is refused. As v stays within INT64_MAX,
    // negating it below cannot overflow.
    if (v > (INT64_MAX - d) / base) return std::nullopt;
    v = v * base + d;
  }
  return neg ? -v : v;
}

bool IniFile::load(const std::string& path) {
  sections_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      sections_.push_back({trim(t.substr(1, t.size() - 2)), {}});
      // Taken anew after each push_back, which may move the sections and leave the earlier pointer
      // dangling.
      current = &sections_.back();
      continue;
    }
    // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". Entries above the
    // first section header are dropped.
    size_t eq = t.find('=');
    if (eq == std::string::npos || !current) continue;
    current->entries.push_back({trim(t.substr(0, eq)), trim(t.substr(eq + 1))});
  }
  return true;
}

bool IniFile::save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& s : sections_) {
    out << '[' << s.name << "]\r\n";
    for (const auto& e : s.entries) out << e.key << '=' << e.value << "\r\n";
    out << "\r\n";
  }
  return bool(out);
}

std::optional<std::string> IniFile::read_string(const std::string& section,
                                                const std::string& key) const {
  // The first matching entry wins; a section of that name without the key does not end the search.
  for (const auto& s : sections_)
    if (equal_nocase(s.name, section))
      for (const auto& e : s.entries)
        if (equal_nocase(e.key, key)) return e.value;
  return std::nullopt;
}

int64_t IniFile::read_integer(const std::string& section, const std::string& key,
                              int64_t fallback) const {
  auto s = read_string(section, key);
  if (!s) return fallback;
  auto v = Parse_Ini_Integer(*s);
  return v ? *v : fallback;
}

void IniFile::write_string(const std::string& section, const std::string& key,
                           const std::string& value) {
  Section* sec = nullptr;
  for (auto& s : sections_)
    if (equal_nocase(s.name, section)) sec = &s;
  if (!sec) {
    sections_.push_back({section, {}});
    sec = &sections_.back();
  }
  for (auto& e : sec->entries)
    if (equal_nocase(e.key, key)) {
      e.value = value;
      return;
    }
  sec->entries.push_back({key, value});
}

}  // namespace kestra
