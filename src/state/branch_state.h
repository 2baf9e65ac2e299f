// Conditional assembly: the nest of if/ifdef/ifndef ... else ... endif that
// the program opens (BASIC #IF, #IFDEF, #IFNDEF, #ELSE, #ENDIF, and the
// assembler's own directives in ASM blocks and "@" lines), followed line by
// line as the program text is written. The compiler writes every branch;
// it knows which the assembler keeps only where the condition reads the
// same in every build (Arm_Kept): an arm always kept is no conditional, a
// line in an arm never kept is never read. Two lines kept apart by one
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
// opens them) and which of its arms (0 before its else, 1 after; with
// kNeverKept where the assembler never keeps the arm).
struct BranchStep {
  uint32_t conditional = 0;
  uint32_t arm = 0;
  bool operator==(const BranchStep&) const = default;
};
inline constexpr uint32_t kNeverKept = 1u << 31;

// The conditionals a line lies in, the outermost first; empty outside any.
using BranchPath = std::vector<BranchStep>;

// What the compiler knows of an arm: the assembler keeps it in every build,
// in none, or it cannot tell.
enum class ArmKept : uint8_t { Maybe, Always, Never };

// Where a BASIC #IF, #IFDEF or #IFNDEF opened a conditional: its word and
// line. Empty for the assembler's own spellings.
struct BasicOpening {
  std::string word;
  uint32_t line = 0;
  std::string file;
};

// A conditional the compiler ruled on (an arm always or never kept, a loop
// that runs no round): where it stands, and the error its check in the
// program raises where the assembler reads it otherwise.
struct ArmRuling {
  uint32_t line = 0;  // counted from 0
  std::string file;
  std::string message;
};

struct BranchState {
  BranchPath Path;               // of the line being written, every step
  std::vector<BasicOpening> Openings;  // one per step of Path
  std::vector<ArmKept> Kept;     // one per step of Path: its arm's
  std::vector<int32_t> Ruled;    // one per step of Path: its Arm_Rulings entry, -1 none
  // This pass's rulings, each with the check written in the arm ruled
  // never kept (an else added for one with none), in the order written.
  std::vector<ArmRuling> Arm_Rulings;
  BranchPath Arms_Path;          // the steps of Path whose arm is not always kept
  uint32_t Never_Steps = 0;      // steps of Path, and open whiles, never kept
  // The variable table's size where the lines never kept began: what the
  // program declares there holds only there.
  size_t Never_Records_From = 0;
  uint32_t Conditionals_Opened = 0;
  // Inside an arm the assembler may drop, or one it never keeps.
  bool In_Conditional_Branch() const { return !Arms_Path.empty(); }
  // Between a "name macro" line and its endm: text the assembler writes
  // where the macro is called, not here. The macros defined so far, upper
  // case.
  bool In_Macro_Body = false;
  std::set<std::string> Macros_Defined;
  // Where each macro is defined where the assembler may read it: the path
  // of each definition.
  std::map<std::string, std::vector<BranchPath>> Macro_Paths;
  // Inside the assembler's while ... endw (BASIC #WHILE or its own):
  // how deep, and the last line refused there.
  uint32_t While_Depth = 0;
  std::vector<bool> While_Never;  // one per open while: it runs no round
  int64_t While_Refused_Line = -1;
  // Macros defined only where the assembler never reads them, and the
  // symbols of the program's text defined there.
  std::set<std::string> Macros_Dropped;
  std::set<std::string> Symbols_Dropped;
  // The words of the assembler files the program includes.
  std::set<std::string> Included_Words;
  // The words of the program's source outside the names that #define,
  // #undefine, ifdef and ifndef take: what a label, variable or symbol of
  // the program may be named. Read once per compile.
  std::set<std::string> Source_Words;
  bool Source_Words_Read = false;
  bool Source_Words_Unknown = false;  // a file it includes could not be read
  // The heads of names made with #v(...): any name with one may be defined.
  std::set<std::string> Source_Word_Heads;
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

// Before the program's own ifdef or ifndef line (BASIC's, or of its
// assembler text) is written: one of a label placed only below is refused
// at its line; the assembler's two passes would read it otherwise, and
// place the code after it apart.
void Refuse_Ifdef_Of_Name_Below(CompileContext& ctx, std::string_view line);

// Before a line is written: an endif that closes a conditional whose first
// arm is ruled always kept, and that has no else, gets one holding the
// check of the ruling.
void Confirm_Arm_Before_Line(CompileContext& ctx, std::string_view line);
// The ruling whose check raised the error directive `text` at line `at`
// (from 1) of the program as saved; null where the directive is no such
// check, one without a line where the program does not show which.
const ArmRuling* Failed_Arm_Ruling(const CompileContext& ctx, const std::vector<std::string>& program, uint64_t at,
                                   std::string_view text);

// The conditional just opened is the BASIC statement `word` at the current
// line.
void Note_Basic_Opening(CompileContext& ctx, const std::string& word);

// The path of the line being written: the conditionals around it whose
// arm the assembler may drop (an arm always kept counts as none).
const BranchPath& Current_Branch_Path(const CompileContext& ctx);

// The assembler never reads the line being written: it lies in an arm that
// no build keeps, or in a loop that runs no round.
bool Never_Kept(const CompileContext& ctx);

// What the assembler does with the first arm of a conditional opened by
// `word` (IF, IFDEF or IFNDEF) with `operand` at the current line, from
// what the compiler knows for certain there: a constant condition, the
// values the program's text surely gives above it, a name it surely
// defines, one that nothing defines (neither the program's text nor the
// compiler's), the device's own names. Maybe where not certain.
ArmKept Arm_Kept(CompileContext& ctx, const std::string& word, std::string_view operand);

// The words of the source that may name a symbol, and of the assembler
// files it includes, read once per compile, at the first name asked.
void Read_Source_Words(CompileContext& ctx);

// Every build has read a definition of macro `name` by the current line:
// the assembler knows it there even where it skips the line.
bool Macro_Read_In_Every_Build(const CompileContext& ctx, const std::string& name);

// The two lines lie in different arms of one conditional, or one of them
// where the assembler never keeps it: no build keeps both.
bool Kept_Apart(const BranchPath& a, const BranchPath& b);
// Every build that keeps a line of path `b` keeps the lines of path `a`
// (`a` is where `b` starts; none keeps a line never kept).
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
