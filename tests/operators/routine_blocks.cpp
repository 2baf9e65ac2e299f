/*
 * Gets the text of the requested routines by running the library writer into a temporary file,
 * reading it back after the close and deleting the folder. If the file cannot be opened, the text
 * is empty and `pending` stays unchanged.
 */
#include "operators/routine_blocks.h"

#include <filesystem>

#include "library/library_frame.h"
#include "library/writer_14.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "support/process.h"

namespace member_sim {

std::string Routine_Blocks_14(kestra::CompileContext& ctx, std::vector<std::string>& pending) {
  using namespace kestra;
  const auto dir = testing_support::Make_Temp_Dir("routines");
  ctx.files.Library_File_Name = (dir / "ROUTINES.KVL").string();
  LibraryFile file;
  if (!file.open(ctx)) return "";
  Writer14 w(ctx, file);
  w.look_up_system_addresses();
  Run_Prepass(w, Routine_Order_14());
  Write_Routine_Blocks(w, Routine_Order_14());
  file.close();
  const std::string text = testing_support::Read_File(ctx.files.Library_File_Name);
  std::filesystem::remove_all(dir);
  // Appended, so labels already in the caller's list stay.
  for (std::string_view p : w.pending) pending.emplace_back(p);
  return text;
}

}  // namespace member_sim
