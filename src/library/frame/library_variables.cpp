#include <span>
#include <string>

#include "library/frame/library_writer.h"
#include "library/frame/writer_12.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

template <class Writer>
void declare_uses(CompileContext& ctx, RoutineSelection& s,
                  std::span<const RoutineBlock<Writer>> order) {
  for (const auto* row : Rows_To_Write(s, order))
    For_Each_Name(row->uses,
                  [&](std::string_view name) { Declare_System_Variable(ctx, std::string(name)); });
}

template <class Writer>
bool reaches_delays(RoutineSelection& s, std::span<const RoutineBlock<Writer>> order) {
  Rows_To_Write(s, order);
  return s.need.Need_DELAYUS != 0;
}

}  // namespace

bool Requests_Reach_Delays(CompileContext& ctx, const LibraryRequestFlags& requested) {
  if (requested.Need_DELAYUS) return true;
  LibraryRequestFlags flags = requested;
  RoutineSelection s(ctx, flags);
  switch (Core_Target(ctx).instruction_set) {
    case kCore12: return reaches_delays(s, Routine_Order_12());
    case kCore14: return reaches_delays(s, Routine_Order_14());
    default: return reaches_delays(s, Routine_Order_18());
  }
}

void Declare_Library_Variables(CompileContext& ctx) {
  if (ctx.settings.Library_Option == 0) return;
  // The selection runs on a copy: the flags stay as the generators set them.
  LibraryRequestFlags flags = ctx.requests;
  RoutineSelection s(ctx, flags);
  // The rows of the core's writer, as Write_Library picks it.
  switch (Core_Target(ctx).instruction_set) {
    case kCore12: declare_uses(ctx, s, Routine_Order_12()); break;
    case kCore14:
      Setting_Requests_14(ctx, flags);
      Graphic_Print_Requests(ctx, flags);
      declare_uses(ctx, s, Routine_Order_14());
      break;
    default:
      Graphic_Print_Requests(ctx, flags);
      declare_uses(ctx, s, Routine_Order_18());
      break;
  }
}

}  // namespace kestra
