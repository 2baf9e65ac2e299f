/*
 * Turns the routines requested in a context into assembler text for a member program. Three entry
 * points choose a core's writer and block order, and one template does the work: it writes the
 * blocks to a temporary file, then reads them back. System addresses are looked up before the
 * prepass, which goes over the same order as the writing.
 */
#include "operators/member_library.h"

#include <algorithm>

#include "library/frame/writer_12.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "support/process.h"

namespace member_sim {

using namespace kestra;

namespace {

template <class Writer>
std::string routines_of(CompileContext& ctx, std::vector<std::string>& pending,
                        std::span<const RoutineBlock<Writer>> order, const char* core) {
  sim::TempDir dir;
  ctx.files.Library_File_Name = (dir.path() / "routines.kvl").string();
  ctx.files.Inc_Folder = std::string(KESTRA_INC_DIR) + "/";
  LibraryFile file;
  if (!file.open(ctx)) return "";
  Writer w(ctx, file);
  w.look_up_system_addresses();
  Run_Prepass(w, order);
  Write_Routine_Blocks(w, order);
  // The file is closed before it is read back, so that no text is left in a buffer.
  file.close();
  // The labels are copied into strings that outlive the writer.
  for (std::string_view p : w.pending) pending.emplace_back(p);
  std::string text = std::string("_CORE = ") + core + "\n" +
                     testing_support::Read_File(ctx.files.Library_File_Name);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace

std::string Library_Routines_12(CompileContext& ctx, std::vector<std::string>& pending) {
  return routines_of<Writer12>(ctx, pending, Routine_Order_12(), "12");
}

std::string Library_Routines_14(CompileContext& ctx, std::vector<std::string>& pending) {
  return routines_of<Writer14>(ctx, pending, Routine_Order_14(), "14");
}

std::string Library_Routines_18(CompileContext& ctx, std::vector<std::string>& pending) {
  return routines_of<Writer18>(ctx, pending, Routine_Order_18(), "18");
}

}  // namespace member_sim
