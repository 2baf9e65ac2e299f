#include "operators/member_library.h"

#include <algorithm>

#include "library/writer_14.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "support/process.h"

namespace member_sim {

using namespace kestra;

std::string Library_Routines_14(CompileContext& ctx, std::vector<std::string>& pending) {
  sim::TempDir dir;
  ctx.files.Library_File_Name = (dir.path() / "routines.kvl").string();
  ctx.files.Inc_Folder = std::string(KESTRA_INC_DIR) + "/";
  LibraryFile file;
  if (!file.open(ctx)) return "";
  Writer14 w(ctx, file);
  w.look_up_system_addresses();
  Run_Prepass(w, Routine_Order_14());
  Write_Routine_Blocks(w, Routine_Order_14());
  file.close();
  for (std::string_view p : w.pending) pending.emplace_back(p);
  std::string text = "_CORE = 14\n" + testing_support::Read_File(ctx.files.Library_File_Name);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace member_sim
