#include <cctype>

#include "driver/context.h"
#include "driver/paths.h"
#include "library/library_frame.h"
#include "library/library_writer.h"

namespace kestra {

// Minimal file until this core's writer is built: processor, radix and the
// device's register names.
uint32_t Write_Library_18(CompileContext& ctx) {
  LibraryFile lib;
  if (!lib.open(ctx)) return 0;
  const std::string& dev = ctx.dev.Device_Name;
  lib.line("\tLIST P=" + dev + ", R=DEC");
  std::string kxd = Find_File_Nocase(ctx.files.Inc_Folder, "P" + dev + ".kxd");
  if (!kxd.empty()) {
    lib.line("\t#include \"" + kxd + "\"");
  } else {
    std::string lower;
    for (char c : dev) lower += char(std::tolower(static_cast<unsigned char>(c)));
    lib.line("\t#include <p" + lower + ".inc>");
  }
  lib.line("\torg 0");
  return lib.Library_Word_Count;
}

}  // namespace kestra
