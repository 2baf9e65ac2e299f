/*
 * Decides whether a block is written, reading the request flags through a reference, so that what
 * one block requests is seen when a later one is tested.
 */
#include "library/routine_selection.h"

#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

RoutineWriter::RoutineWriter(CompileContext& c, LibraryFile& f)
    : ctx(c), file(f), need(c.requests) {}

bool RoutineWriter::selected(const BlockSelector& s) const {
  switch (s.by) {
    case BlockSelector::By::Flag: return need.*s.flag != 0;
    case BlockSelector::By::Mark: return marked(s.mark);
    case BlockSelector::By::Always: return true;
    case BlockSelector::By::FlagAndLcdType:
      return need.*s.flag != 0 && ctx.settings.Lcd_Type == s.lcd_type;
  }
  // A selector outside the four kinds selects nothing.
  return false;
}

}  // namespace kestra
