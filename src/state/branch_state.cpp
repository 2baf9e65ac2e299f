#include "state/branch_state.h"

#include <string>

#include "state/context.h"
#include "state/diagnostics.h"

namespace kestra {

void Reset_Branch_State(CompileContext& ctx) { ctx.branch = BranchState{}; }

void Follow_Branch_Line(CompileContext& ctx, std::string_view line) {
  auto& b = ctx.branch;
  std::string word = Leading_Words(line).first;
  if (!word.empty() && word[0] == '#') word.erase(0, 1);
  if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
    b.Path.push_back({b.Conditionals_Opened++, 0});
  } else if (word == "ELSE") {
    if (!b.Path.empty()) b.Path.back().arm++;
  } else if (word == "ENDIF") {
    if (!b.Path.empty()) b.Path.pop_back();
  }
}

const BranchPath& Current_Branch_Path(const CompileContext& ctx) { return ctx.branch.Path; }

bool Kept_Apart(const BranchPath& a, const BranchPath& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return a[i].conditional == b[i].conditional;
  return false;
}

}  // namespace kestra
