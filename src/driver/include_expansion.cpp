#include <filesystem>

#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

// The main file, tagged line by line between its file markers.
bool Expand_Includes(CompileContext& ctx) {
  auto& work = ctx.buf.workfile;
  work.clear();
  ctx.buf.loadfile.clear();
  if (!Load_Lines(ctx.files.Source_File_Name, ctx.buf.loadfile)) {
    ctx.drv.Include_Error_Text = "Cannot open " + ctx.files.Source_File_Name;
    return false;
  }
  work.push_back("FILE_REF S ");
  for (size_t i = 0; i < ctx.buf.loadfile.size(); ++i)
    work.push_back("[][][" + std::to_string(i) + "]" + ctx.buf.loadfile[i]);
  work.push_back("[][][" + std::to_string(ctx.buf.loadfile.size()) + "]");
  work.push_back("FILE_REF E ");
  ctx.buf.loadfile.clear();
  return true;
}

}  // namespace kestra
