#include <set>
#include <span>
#include <string>

#include "library/frame/library_frame.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_12.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"

namespace kestra {

namespace {

// Runs f on the order table of the core's writer, as Write_Library picks it;
// with `settings`, the requests the settings and the graphic print add to
// it first, as the 14- and 16-bit writers make them.
template <class F>
decltype(auto) with_core_order(CompileContext& ctx, LibraryRequestFlags* settings, F f) {
  const auto set = Core_Target(ctx).instruction_set;
  if (settings && set != kCore12) {
    Setting_Requests(ctx, *settings);
    Graphic_Print_Requests(ctx, *settings);
  }
  switch (set) {
    case kCore12: return f(Routine_Order_12());
    case kCore14: return f(Routine_Order_14());
    default: return f(Routine_Order_18());
  }
}

// Calls f with each row of the routines the library will write, as the
// requests stand. The selection runs on a copy: the flags stay as the
// generators set them.
template <class F>
void for_rows_to_write(CompileContext& ctx, F f) {
  if (ctx.settings.Library_Option == 0) return;
  LibraryRequestFlags flags = ctx.requests;
  RoutineSelection s(ctx, flags);
  with_core_order(ctx, &flags, [&](auto order) {
    for (const auto* row : Rows_To_Write(s, order)) f(*row);
  });
}

}  // namespace

const CrystalRange* Crystal_Refused_By(CompileContext& ctx, const LibraryRequestFlags& requested) {
  LibraryRequestFlags flags = requested;
  RoutineSelection s(ctx, flags);
  const CoreTarget& core = Core_Target(ctx);
  const uint32_t xtal = ctx.dev.Xtal_Mhz;
  return with_core_order(ctx, nullptr, [&](auto order) -> const CrystalRange* {
    for (const auto* row : Rows_To_Write(s, order))
      if (row->crystals && !row->crystals->serves(core, xtal)) return row->crystals;
    return nullptr;
  });
}

bool Library_May_Define(std::string_view name) {
  if (Frame_Defines(name)) return true;
  // Every row of every core, whatever the requests: read alike in every pass.
  auto in_rows = [&](auto order) {
    for (const auto& row : order) {
      bool named = !row.label.empty() && Upper_Trimmed(row.label) == name;
      auto is_name = [&](std::string_view n) { named = named || Upper_Trimmed(n) == name; };
      For_Each_Name(row.uses, is_name);
      For_Each_Name(row.labels, is_name);
      if (named) return true;
    }
    return false;
  };
  return in_rows(Routine_Order_12()) || in_rows(Routine_Order_14()) || in_rows(Routine_Order_18());
}

void Declare_Library_Variables(CompileContext& ctx) {
  for_rows_to_write(ctx, [&](const auto& row) {
    For_Each_Name(row.uses,
                  [&](std::string_view name) { Declare_System_Variable(ctx, std::string(name)); });
  });
}

void Refuse_Labels_Of_Library(CompileContext& ctx) {
  std::set<std::string> routines;
  for_rows_to_write(ctx, [&](const auto& row) {
    if (!row.label.empty()) routines.insert(Upper_Trimmed(row.label));
  });
  ctx.sym.Library_Labels = routines;
  for (const auto& [name, at] : ctx.sym.Labels_To_Recheck) {
    std::string probe = name;
    if (routines.contains(name)) {
      if (ctx.sym.Duplicate_Label_Lines.size() < kMaxDuplicateLabels)
        ctx.sym.Duplicate_Label_Lines.push_back(at);
    } else if (Search_Variable_Table(ctx, probe)) {
      ctx.buf.ErrorMemo.push_back(Error_Line_At(
          at.line, at.file, Message_Text(Message::Duplicate_Label_Variable_Name_Found, {name})));
      ctx.drv.Error_Count++;
    }
  }
}

}  // namespace kestra
