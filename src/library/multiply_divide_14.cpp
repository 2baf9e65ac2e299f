// Multiply and divide blocks of the 14-bit library.
#include "state/context.h"
#include "state/settings.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// DIV32_SRC.INC is counted at this size, whatever it holds; the file pads
// itself to it so that the count stays the address of the next word.
constexpr uint32_t kDiv32IncludeWords = 86;

}  // namespace

void Write_l_div(Writer14& w) {
  if (w.ctx.settings.Signed_Dword_Terms != 0) {
    w.pending.emplace_back("l@div (signed)");
    return;
  }
  w.need.Need_NEGATE32 = w.need.Need_FIN = 1;
  if (!Include_Support_File(w.ctx, w.file, "DIV32_SRC.INC")) {
    w.stopped = true;
    return;
  }
  w.file.Library_Word_Count += kDiv32IncludeWords;
}

}  // namespace kestra
