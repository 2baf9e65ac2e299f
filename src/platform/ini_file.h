// A small INI file: sections and keys matched without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

class IniFile {
 public:
  // False when the file cannot be read (the object is then empty).
  bool load(const std::string& path);
  bool save(const std::string& path) const;

  std::optional<std::string> read_string(const std::string& section, const std::string& key) const;
  // Decimal, "0x" or "$" hexadecimal; `fallback` when missing or not a number.
  int64_t read_integer(const std::string& section, const std::string& key, int64_t fallback) const;
  void write_string(const std::string& section, const std::string& key, const std::string& value);
  void write_integer(const std::string& section, const std::string& key, int64_t value) {
    write_string(section, key, std::to_string(value));
  }

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

// Parses an INI number: decimal (with sign), "0x..." or "$..." hexadecimal.
std::optional<int64_t> Parse_Ini_Integer(const std::string& text);

}  // namespace kestra
