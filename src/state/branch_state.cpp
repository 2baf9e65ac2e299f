#include "state/branch_state.h"

#include <string>

#include "state/context.h"
#include "state/diagnostics.h"

namespace kestra {

void Reset_Branch_State(CompileContext& ctx) { ctx.branch = BranchState{}; }

void Follow_Branch_Line(CompileContext& ctx, std::string_view line) {
  auto& b = ctx.branch;
  const auto [first, second] = Leading_Words(line);
  if (second == "MACRO") {
    b.In_Macro_Body = true;
    b.Macros_Defined.insert(first);
    return;
  }
  if (first == "ENDM") b.In_Macro_Body = false;
  // "#ifdef" as "ifdef"; "if(" as "if".
  std::string word = first.substr(!first.empty() && first[0] == '#');
  word = word.substr(0, word.find('('));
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
