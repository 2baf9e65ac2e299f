// A routine block requested as a program would ask for it alone: its
// routine, what the generators request along with it, and the setting that
// selects its form. A block that only other blocks select is asked for
// through the first block that requests it.
#pragma once

#include <span>
#include <vector>

#include "library/frame/routine_selection.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace testing_support {

template <class Writer>
void Request_Alone(kestra::CompileContext& ctx,
                   std::span<const kestra::RoutineBlock<Writer>> order,
                   const kestra::RoutineBlock<Writer>& wanted) {
  using namespace kestra;
  std::vector<Routine> asked{wanted.when.routine};
  while (!asked.empty()) {
    const Routine r = asked.back();
    asked.pop_back();
    // A block written in every program (kAlways) needs nothing asked.
    if (r.empty()) continue;
    if (r.is_mark()) {
      for (const auto& other : order)
        if (!other.label.empty() && !other.when.routine.is_mark() &&
            Contains(other.requests, r)) {
          asked.push_back(other.when.routine);
          break;
        }
      continue;
    }
    if (ctx.requests.*r.flag()) continue;
    ctx.requests.*r.flag() = 1;
    const size_t at = Order_Position(order, r);
    if (at == kNotInOrder) continue;
    for (Routine with : order[at].requested_with)
      if (!with.empty()) asked.push_back(with);
  }
  // The graphic character writer reads its glyphs from a FONT table, which
  // the harness labels.
  if (wanted.when.variant == Variant::Graphic_Lcd) {
    ctx.settings.Lcd_Type = 1;
    ctx.settings.Internal_Font = 1;
  }
  if (wanted.when.variant == Variant::Signed_Dword_Terms) ctx.settings.Signed_Dword_Terms = 1;
  if (wanted.when.variant == Variant::Xout_Translate) ctx.settings.Xout_Translate = 1;
}

}  // namespace testing_support
