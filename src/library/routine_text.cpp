/*
 * Writes routine lines to the library file and advances its word count by each instruction's size,
 * so a label's address is the count at the moment it is written.
 */
#include "library/routine_text.h"

#include <stdexcept>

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

uint32_t RoutineText::instruction_words(std::string_view text) const {
  // The table reads and writes carry their pointer mode: "tblrd*+".
  const std::string_view mnemonic = text.substr(0, text.find_first_of(" \t*+-"));
  const auto op = Find_Instruction(mnemonic);
  // Thrown before the line is written or counted, so a misspelt mnemonic cannot shift later
  // addresses unnoticed.
  if (!op) throw std::logic_error("routine text: no instruction \"" + std::string(mnemonic) + "\"");
  return core.words(*op);
}

void RoutineText::ins(const std::string& text) { counted("\t" + text, instruction_words(text)); }

void RoutineText::entry(const std::string& label, const std::string& text, char separator) {
  // Recorded before the count moves: at 40 words the label gets 40, and a one-word instruction
  // then makes it 41.
  labels_.push_back({label, file.Library_Word_Count});
  counted(label + separator + text, instruction_words(text));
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
