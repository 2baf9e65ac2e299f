// What the three library writers share: the file, the word count, the frame.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace kestra {

struct CompileContext;

class LibraryFile {
 public:
  // Creates the library file; on failure reports it (message box, error
  // line, error count) and returns false.
  bool open(CompileContext& ctx);
  // A line that is not code (labels, directives, comments).
  void line(const std::string& text) { out_ << text << "\r\n"; }
  // A line of code taking `words` instruction words.
  void code(const std::string& text, uint32_t words = 1) {
    line(text);
    word_count_ += words;
  }
  uint32_t word_count() const { return word_count_; }

 private:
  std::ofstream out_;
  uint32_t word_count_ = 0;
};

// Processor, radix and the device's register names.
void Write_Library_Head(CompileContext& ctx, LibraryFile& lib);

}  // namespace kestra
