/*
 * Opens the 14-bit library file, writes its head and returns the word count, or 0 when opening
 * fails.
 */
#include "driver/context.h"
#include "library/library_frame.h"
#include "library/library_writer.h"

namespace kestra {

uint32_t Write_Library_14(CompileContext& ctx) {
  LibraryFile lib;
  if (!lib.open(ctx)) return 0;
  Write_Library_Head(ctx, lib);
  return lib.word_count();
}

}  // namespace kestra
