#include "library/library_frame.h"

#include <cctype>

#include "driver/context.h"
#include "driver/paths.h"

namespace kestra {

bool LibraryFile::open(CompileContext& ctx) {
  const std::string& name = ctx.files.Library_File_Name;
  out_.open(name, std::ios::binary | std::ios::trunc);
  if (out_) return true;
  ctx.ui->message_box("Unable to Create " + name + "\r\nMake sure it's not Write Protected");
  ctx.buf.ErrorMemo.push_back("Unable to Create Library file " + name);
  ctx.drv.Error_Count++;
  return false;
}

void Write_Library_Head(CompileContext& ctx, LibraryFile& lib) {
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
}

}  // namespace kestra
