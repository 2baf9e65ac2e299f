// Conditional assembly: the nest of if/ifdef/ifndef ... else ... endif that
// the program opens (BASIC #IF, #IFDEF, #IFNDEF, #ELSE, #ENDIF, and the
// assembler's own directives in ASM blocks and "@" lines), followed line by
// line as the program text is written. The compiler writes every branch;
// only the assembler knows which it keeps. Two lines kept apart by one
// conditional never reach the assembler together.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestra {

struct CompileContext;

// One conditional a line lies in: which one (numbered in the order the pass
// opens them) and which of its arms (0 before its else, 1 after).
struct BranchStep {
  uint32_t conditional = 0;
  uint32_t arm = 0;
  bool operator==(const BranchStep&) const = default;
};

// The conditionals a line lies in, the outermost first; empty outside any.
using BranchPath = std::vector<BranchStep>;

struct BranchState {
  BranchPath Path;               // of the line being written
  uint32_t Conditionals_Opened = 0;
  bool In_Conditional_Branch() const { return !Path.empty(); }
};

// Every pass starts outside any conditional.
void Reset_Branch_State(CompileContext& ctx);

// Follows a line as it is written: an if, ifdef or ifndef (with or without
// "#") opens a conditional, else moves to its second arm, endif closes it.
// A line that opens or closes lies outside the conditional it opens or
// closes. Unbalanced lines are the assembler's to refuse and change nothing.
void Follow_Branch_Line(CompileContext& ctx, std::string_view line);

// The path of the line being written.
const BranchPath& Current_Branch_Path(const CompileContext& ctx);

// The two lines lie in different arms of one conditional: the assembler
// never keeps both.
bool Kept_Apart(const BranchPath& a, const BranchPath& b);

}  // namespace kestra
