#include "library/routine_text.h"

#include <cctype>

namespace kestra {

void RoutineText::name_register(std::string_view name, uint32_t address) {
  registers_[std::string(name)] = address;
}

bool RoutineText::has_register(std::string_view name) const {
  return registers_.find(name) != registers_.end();
}

std::string RoutineText::reg(std::string_view name) const {
  auto it = registers_.find(name);
  return it == registers_.end() ? std::string(name) : std::to_string(it->second);
}

uint32_t Instruction_Words(int core, std::string_view text) {
  if (core != 18) return 1;
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 1;
  std::string_view m = text.substr(start, text.find_first_of(" \t", start) - start);
  std::string lower;
  for (char c : m) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return lower == "goto" || lower == "call" || lower == "movff" || lower == "lfsr" ? 2 : 1;
}

void RoutineText::ins(const std::string& text) {
  counted("\t" + text, Instruction_Words(file.Core, text));
}

void RoutineText::entry(const std::string& label, const std::string& text, char separator) {
  labels_.push_back({label, file.Library_Word_Count});
  counted(label + separator + text, Instruction_Words(file.Core, text));
}

void RoutineText::label(const std::string& name) {
  labels_.push_back({name, file.Library_Word_Count});
  file.line(name);
}

void RoutineText::text(const std::string& line) { file.line(line); }

void RoutineText::counted(const std::string& line, uint32_t words) {
  file.Library_Word_Count += words;
  file.line(line);
}

}  // namespace kestra
