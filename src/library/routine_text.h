// Routine text of the library file, shared by the three writers. Every line
// of a routine goes through here with the program words it takes, so the
// word count the driver checks is the count of the text written. Registers
// that the routines write as addresses are named once and looked up by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_frame.h"

namespace kestra {

// Program words of one instruction line ("goto x", "movff a,b") on a core:
// goto, call, movff and lfsr take two on the 16-bit core, all else one.
uint32_t Instruction_Words(int core, std::string_view text);

class RoutineText {
 public:
  explicit RoutineText(LibraryFile& file) : file(file) {}
  LibraryFile& file;

  // A register the routines write as its decimal address (INDF, STATUS,
  // the system variables ...).
  void name_register(std::string_view name, uint32_t address);
  bool has_register(std::string_view name) const;
  // The named register's address; any other name as written, for the
  // device include or an equate to resolve.
  std::string reg(std::string_view name) const;

  // An instruction: "\t" and the text; its words follow from the mnemonic
  // on the file's core (Instruction_Words).
  void ins(const std::string& text);
  // An entry label with its first instruction on the same line, after a
  // blank or the separator given.
  void entry(const std::string& label, const std::string& text, char separator = ' ');
  // A label alone on its line: no word.
  void label(const std::string& name);
  // A directive, equate or blank line: no word.
  void text(const std::string& line);
  // A line that places `words` words by other means: a data table, a
  // macro call, a support file counted at a fixed size.
  void counted(const std::string& line, uint32_t words);

  // Program words written since "org 0": the address of the next word.
  uint32_t words() const { return file.Library_Word_Count; }

  // Every label written, at the address the word count gave it.
  struct Label {
    std::string name;
    uint32_t address;
  };
  const std::vector<Label>& labels() const { return labels_; }

 private:
  std::map<std::string, uint32_t, std::less<>> registers_;
  std::vector<Label> labels_;
};

}  // namespace kestra
