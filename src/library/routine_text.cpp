#include "library/routine_text.h"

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

void RoutineText::ins(const std::string& text, uint32_t words) { counted("\t" + text, words); }

void RoutineText::entry(const std::string& label, const std::string& text, uint32_t words,
                        char separator) {
  labels_.push_back({label, file.Library_Word_Count});
  counted(label + separator + text, words);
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
