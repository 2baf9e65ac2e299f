/*
 * Loads a whole .COD file into memory and decodes it as 512-byte blocks linked by block numbers,
 * with block 0 as the first directory. Read_Assembled_Code fills the byte map from the directory
 * chain, then the file names, then the lines, whose order it keeps because address carry,
 * container and parent all depend on the lines before. word and end_of then answer from that
 * stored result without touching the file.
 */
#include "driver/assembled_code.h"

#include <fstream>
#include <iterator>

namespace kestra {

namespace {

constexpr size_t kBlock = 512;
// The directory block: the index of code blocks (one per 512 bytes of
// program memory), then the tables' first and last blocks.
constexpr size_t kFileTable = 0x1ae, kLineTable = 0x1b2, kHighAddress = 0x1b7, kNextDirectory = 0x1b9;
constexpr size_t kCodeBlocks = 128;
constexpr size_t kFileEntry = 64, kLineEntry = 6;
constexpr uint8_t kNoCode = 0x10, kNotALine = 0xff;

// Low byte first; a read past the end gives 0, which callers take as no block.
uint16_t u16(const std::string& d, size_t at) {
  if (at + 2 > d.size()) return 0;
  return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

}  // namespace

std::optional<uint16_t> AssembledCode::word(uint32_t address) const {
  // Word address 0x10 becomes bytes 0x20 and 0x21; both must be present.
  const uint32_t at = byte_addressed ? address : address * 2;
  const auto lo = bytes.find(at), hi = bytes.find(at + 1);
  if (lo == bytes.end() || hi == bytes.end()) return std::nullopt;
  return uint16_t(lo->second | hi->second << 8);
}

uint32_t AssembledCode::end_of(size_t i) const {
  // Lines at the same address that wrote no code are passed over.
  for (size_t j = i + 1; j < lines.size(); ++j)
    if (lines[j].address != lines[i].address || lines[j].code) return lines[j].address;
  return lines[i].address + word_size();
}

std::optional<AssembledCode> Read_Assembled_Code(const std::string& path, bool byte_addressed) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < kBlock) return std::nullopt;
  AssembledCode out;
  out.byte_addressed = byte_addressed;
  auto block = [&](size_t b) { return b * kBlock; };
  // Program memory: each directory block indexes 64K bytes of it.
  for (size_t dir = 0, seen = 0; seen < 64 && block(dir) + kBlock <= d.size(); ++seen) {
    const uint32_t high = uint32_t(u16(d, block(dir) + kHighAddress)) << 16;
    for (size_t i = 0; i < kCodeBlocks; ++i) {
      const size_t b = u16(d, block(dir) + 2 * i);
      // Block 0 is the directory itself, so index 0 marks an unfilled stretch.
      if (b == 0 || block(b) + kBlock > d.size()) continue;
      for (size_t k = 0; k < kBlock; ++k) out.bytes[high + uint32_t(i * kBlock + k)] = uint8_t(d[block(b) + k]);
    }
    // A zero or self link ends the chain, and the cap of 64 stops longer cycles.
    const size_t next = u16(d, block(dir) + kNextDirectory);
    if (next == 0 || next == dir) break;
    dir = next;
  }
  for (size_t b = u16(d, kFileTable); b != 0 && b <= u16(d, kFileTable + 2); ++b)
    for (size_t k = 0; k + kFileEntry <= kBlock && block(b) + k + kFileEntry <= d.size(); k += kFileEntry) {
      const size_t n = uint8_t(d[block(b) + k]);
      if (n != 0 && n < kFileEntry) out.files.push_back(d.substr(block(b) + k + 1, n));
    }
  // The line table gives the low 16 bits of each address: past 64K bytes
  // the part above them follows the line read before.
  uint32_t high = 0, last = 0;
  size_t container = 0, main_line = 0, parent = 0;
  for (size_t b = u16(d, kLineTable); b != 0 && b <= u16(d, kLineTable + 2); ++b)
    for (size_t k = 0; k + kLineEntry <= kBlock && block(b) + k + kLineEntry <= d.size(); k += kLineEntry) {
      const size_t at = block(b) + k;
      AssembledLine l;
      l.file = uint8_t(d[at]);
      const uint8_t flags = uint8_t(d[at + 1]);
      l.line = u16(d, at + 2);
      if (l.line == 0 || flags == kNotALine) continue;
      const uint32_t low = u16(d, at + 4);
      // After 0xFFFE, a low part of 0x0002 gives 0x10002; the wide gap keeps small backward moves
      // from counting as a wrap.
      if (byte_addressed && (last & 0xFFFF) >= 0xC000 && low < 0x4000) high += 0x10000;
      l.address = high + low;
      l.code = (flags & kNoCode) == 0;
      last = l.address;
      if (l.file == 0) {
        l.expanded = l.line <= main_line;
        if (!l.expanded) {
          main_line = l.line;
          container = out.lines.size();
        }
      }
      if (l.file == 0) parent = out.lines.size();
      l.container = container;
      l.parent = parent;
      out.lines.push_back(l);
    }
  if (out.lines.empty()) return std::nullopt;
  return out;
}

}  // namespace kestra
