// Multiply and divide blocks of the 14-bit library.
#include "state/context.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size, whatever it holds; the file pads
// itself to it so that the count stays the address of the next word.
constexpr uint32_t kDiv32IncludeWords = 86;

}  // namespace

void Write_l_div(Writer14& w) {
  const std::string path = Support_File_Path(w.ctx, "DIV32_SRC.INC");
  if (path.empty()) {
    Report_Missing_Support_File(w.ctx, "DIV32_SRC.INC");
    w.stopped = true;
    return;
  }
  w.counted(Include_Line(path), kDiv32IncludeWords);
}

}  // namespace kestra
