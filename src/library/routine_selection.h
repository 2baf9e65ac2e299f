// Routine selection shared by the library writers. Each core keeps one
// ordered table of routine blocks; a block is written when its request flag
// (or a writer mark) is set at the moment the writer reaches it, and it may
// request the blocks after it. Blocks are never revisited, so the order puts
// every routine after the routines that request it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_frame.h"
#include "state/request_flags.h"

namespace kestra {

struct CompileContext;

using RequestFlag = uint8_t LibraryRequestFlags::*;

// Blocks that only other blocks select, through the writer itself.
enum class WriterMark : uint8_t { in_bnf, in_bnf32, h_dig, read_status, x_insl, x_otlt, x_zn };
inline constexpr size_t kWriterMarkCount = 7;

struct BlockSelector {
  enum class By : uint8_t { Flag, Mark, Always, FlagAndLcdType };
  By by = By::Flag;
  RequestFlag flag = nullptr;
  WriterMark mark = WriterMark::in_bnf;
  uint32_t lcd_type = 0;  // By::FlagAndLcdType: the LCD_TYPE setting wanted
};

constexpr BlockSelector By_Flag(RequestFlag f) { return {BlockSelector::By::Flag, f}; }
constexpr BlockSelector By_Mark(WriterMark m) {
  return {BlockSelector::By::Mark, nullptr, m};
}
constexpr BlockSelector Always() { return {BlockSelector::By::Always}; }
constexpr BlockSelector By_Flag_And_Lcd_Type(RequestFlag f, uint32_t lcd_type) {
  return {BlockSelector::By::FlagAndLcdType, f, WriterMark::in_bnf, lcd_type};
}

// State every core's writer has while it writes its routine blocks.
class RoutineWriter {
 public:
  RoutineWriter(CompileContext& ctx, LibraryFile& file);
  CompileContext& ctx;
  LibraryFile& file;
  LibraryRequestFlags& need;  // the request flags, read and set while writing

  void set_mark(WriterMark m) { marks_[size_t(m)] = true; }
  bool marked(WriterMark m) const { return marks_[size_t(m)]; }
  bool selected(const BlockSelector& s) const;

  // Labels of the blocks written, in order; requested blocks that this
  // build does not write yet.
  std::vector<std::string> written;
  std::vector<std::string> pending;
  // Set by a block that cannot be written (a missing support file): the
  // writer stops there.
  bool stopped = false;

 private:
  std::array<bool, kWriterMarkCount> marks_{};
};

// One entry of a core's order: a routine block (label, selector, writer), or
// a one-line setter (no label: when selected it sets `sets` and writes
// nothing). A block whose writer is nullptr is not written by this build.
template <class Writer>
struct RoutineBlock {
  std::string_view label;
  BlockSelector when;
  void (*write)(Writer&) = nullptr;
  RequestFlag sets = nullptr;
};

template <class Writer>
void Write_Routine_Blocks(Writer& w, std::span<const RoutineBlock<Writer>> blocks) {
  for (const auto& b : blocks) {
    if (!w.selected(b.when)) continue;
    if (b.label.empty()) {
      if (b.sets) w.need.*b.sets = 1;
      continue;
    }
    if (b.write) {
      b.write(w);
      if (w.stopped) return;
      w.written.emplace_back(b.label);
    } else {
      w.pending.emplace_back(b.label);
    }
  }
}

}  // namespace kestra
