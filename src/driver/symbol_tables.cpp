/*
 * Collects label and macro names in pass 1, each kept once in the order first met.
 */
#include "driver/symbol_tables.h"

#include <algorithm>

#include "driver/context.h"

namespace kestra {

void Add_Label_Name(CompileContext& ctx, const std::string& name) {
  if (ctx.drv.Compile_Pass != 1) return;
  auto& names = ctx.labels.Label_Names;
  // A repeat stores its place, not its name; line index 4 is recorded as 5.
  if (std::find(names.begin(), names.end(), name) != names.end())
    ctx.labels.Duplicate_Labels.push_back({ctx.Current_Line_Number + 1, ctx.Current_File_Name});
  else
    names.push_back(name);
}

void Add_Macro_Name(CompileContext& ctx, const std::string& name) {
  if (ctx.drv.Compile_Pass != 1) return;
  auto& names = ctx.labels.Macro_Names;
  // Repeated macro names are dropped without a record.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace kestra
