// Conditional assembly: the nest of if/ifdef/ifndef ... else ... endif that
// the program opens (BASIC #IF, #IFDEF, #IFNDEF, #ELSE, #ENDIF, and the
// assembler's own directives in ASM blocks and "@" lines), followed line by
// line as the program text is written. The compiler writes every branch;
// only the assembler knows which it keeps. Two lines kept apart by one
// conditional never reach the assembler together.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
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

// Where a BASIC #IF, #IFDEF or #IFNDEF opened a conditional: its word and
// line. Empty for the assembler's own spellings.
struct BasicOpening {
  std::string word;
  uint32_t line = 0;
  std::string file;
};

struct BranchState {
  BranchPath Path;               // of the line being written
  std::vector<BasicOpening> Openings;  // one per step of Path
  uint32_t Conditionals_Opened = 0;
  bool In_Conditional_Branch() const { return !Path.empty(); }
  // Between a "name macro" line and its endm: text the assembler writes
  // where the macro is called, not here. The macros defined so far, upper
  // case.
  bool In_Macro_Body = false;
  std::set<std::string> Macros_Defined;
  // Inside the assembler's while ... endw (BASIC #WHILE or its own):
  // how deep, and the last line refused there.
  uint32_t While_Depth = 0;
  int64_t While_Refused_Line = -1;
  // Write_Once: the paths of the statements of each key written so far.
  std::map<std::string, std::vector<BranchPath>> Written_Once;
};

// Every pass starts outside any conditional.
void Reset_Branch_State(CompileContext& ctx);

// Follows a line as it is written: an if, ifdef or ifndef (with or without
// "#") opens a conditional, else moves to its second arm, endif closes it.
// A line that opens or closes lies outside the conditional it opens or
// closes. Unbalanced lines are the assembler's to refuse and change nothing.
// What the emitter carries from line to line (EmitterState::Carried) goes
// with the arms: at an else back to what held at the if, after the endif
// what every arm leaves, an empty else arm included.
// A "name macro" line opens a macro body, endm closes it.
// Between while and endw the assembler writes its lines again on each
// round: a label the compiler writes there (a BASIC statement's line
// marker is one) would repeat, so the statement is refused at its line.
void Follow_Branch_Line(CompileContext& ctx, std::string_view line);

// The conditional just opened is the BASIC statement `word` at the current
// line.
void Note_Basic_Opening(CompileContext& ctx, const std::string& word);

// The path of the line being written.
const BranchPath& Current_Branch_Path(const CompileContext& ctx);

// The two lines lie in different arms of one conditional: the assembler
// never keeps both.
bool Kept_Apart(const BranchPath& a, const BranchPath& b);
// Every build that keeps a line of path `b` keeps the lines of path `a`
// (`a` is where `b` starts).
bool Kept_With(const BranchPath& a, const BranchPath& b);

// A block statement opened at `head` (the path of its line) goes on at the
// current line with `end_word` (its end, or ELSE): the assembler would keep
// one without the other unless both lie in one arm, or both outside every
// conditional. Refused at the current line otherwise; true then.
bool Refuse_Block_End_In_Other_Arm(CompileContext& ctx, const BranchPath& head,
                                   std::string_view head_word, std::string_view end_word);

// Statements of which the assembler must keep one, the first it keeps
// (BASIC-level ON INTERRUPT writes its check once): how the one at the
// current line is written.
enum class Once : uint8_t {
  Skipped,  // one before it is kept in every build that keeps this line
  Plain,    // the first, outside every conditional: as it stands
  Guarded,  // inside "ifndef" of the key (an assembler symbol), which it sets
};
Once Write_Once(CompileContext& ctx, const std::string& key);
// One of the key's statements is kept in every build that keeps the
// current line; otherwise code after them asks for the key's symbol.
bool Written_Once_Here(const CompileContext& ctx, const std::string& key);

// At the pass's end: each BASIC #IF, #IFDEF or #IFNDEF still open is
// refused at its line.
void Refuse_Open_Conditionals(CompileContext& ctx);

}  // namespace kestra
