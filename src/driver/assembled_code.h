// What gpasm wrote, read back from its symbolic-debug file (.COD): every
// line it read, in the order it read them, with its file, its number and
// the address the assembler stood at, and the program memory it filled.
// The checks after assembly read the machine words there, never the
// compiler's own count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

struct AssembledLine {
  uint32_t file = 0;     // in AssembledCode::files; 0 is the file assembled
  uint32_t line = 0;     // from 1
  uint32_t address = 0;  // program address: words, bytes on the 16-bit core
  bool code = false;     // the line wrote code at `address`
  // A line of a macro's body at a use, or read again by a while loop.
  bool expanded = false;
  // The line of the file assembled that this one belongs to: itself, or
  // the macro use or include line it was read for.
  size_t container = 0;
  // The last line of the file assembled read at or before this one, a
  // line of a macro's expansion too: what a line of another file was read
  // for.
  size_t parent = 0;
};

struct AssembledCode {
  std::vector<std::string> files;
  std::vector<AssembledLine> lines;
  bool byte_addressed = false;
  std::map<uint32_t, uint8_t> bytes;  // by byte address
  // The program word at `address`; nullopt where nothing was written.
  std::optional<uint16_t> word(uint32_t address) const;
  // One program word, in addresses (two on the 16-bit core).
  uint32_t word_size() const { return byte_addressed ? 2 : 1; }
  // Where the code line `i` wrote ends: the next line's address.
  uint32_t end_of(size_t i) const;
};

// nullopt where the file cannot be read as a .COD.
std::optional<AssembledCode> Read_Assembled_Code(const std::string& path, bool byte_addressed);

}  // namespace kestra
