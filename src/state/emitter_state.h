// State of the instruction emitters: the tracked RAM bank and code page,
// the local jump labels, the byte-part name buffers and the constant split.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/included_arms.h"

namespace kestra {

// Current_Ram_Bank where no bank is known: the code after a 16-bit
// interrupt handler's label runs in whatever bank the interrupted code had.
inline constexpr int32_t kRamBankUnknown = -1;

struct EmitterState {
  // Bank that the code written so far has selected (0-3, or 0-15 on the
  // 16-bit core), or kRamBankUnknown. Straight-line code only: every
  // transfer resets it to 0.
  int32_t Current_Ram_Bank = 0;

  // The last instruction written is a skip of the program's own (an in-line
  // mnemonic, an "@" line, an ASM block's line): a bank switch written now
  // goes before it, where the register it tests allows. Its line in the
  // pass-4 text, the register as written and its address when known (any
  // bank reaches it: any_bank). SKIP is a jump over the next instruction
  // (jumps), which tests no register. A label written since (label) is
  // where code arrives from elsewhere: nothing more goes in front of the
  // skip. Once the instruction it passes over is written (passed_over),
  // the statement that wrote it may write no other; `cause` names what
  // would add one, for the refusal. Where the compiler selected the bank
  // the skip runs in just before it (bank_given: bank 0 before an in-line
  // instruction), the register must lie there, unless a switch for the
  // skipped instruction goes in front of it.
  struct ProgramSkip {
    bool pending = false;
    bool jumps = false;
    bool label = false;
    bool passed_over = false;
    // The conditional-assembly arm it lies in: a line written in another
    // arm goes nowhere in front of it.
    BranchPath path;
    size_t at = 0;
    std::string reg;
    bool known = false;
    bool any_bank = false;
    uint32_t address = 0;
    bool bank_given = false;
    int32_t bank = 0;
    std::string statement;  // the word of the statement after it
    std::string cause;
    std::string text;       // its line as written
    // Inside a loop of the program's assembler text that the assembler
    // writes no time ("while 0"): its depth of loops.
    int unwritten = 0;
    // The page of the jump it passes over is selected in front of it.
    bool page_in_front = false;
    // The Lines_Written count when the instruction it passes over was
    // judged (0: not yet).
    uint64_t passed_by = 0;
    // Its line's number in pass 4 (Buffers::asm_ids), 0 where none, and
    // the program's line (from 1) that wrote it (an include line for an
    // included file's).
    uint64_t id = 0;
    uint64_t source_line = 0;
    std::string source_file, where;
    // The skips in front of it that pass over it or over one another (a
    // chain: "btfss A / decfsz B / clrwdt"): what goes in front of it goes
    // in front of the first of them (`at` is there), and their registers
    // must lie in the bank switched to. A label between two of them keeps
    // everything where it is written (chain_label).
    struct Chained {
      std::string reg;
      bool known = false, any_bank = false;
      uint32_t address = 0;
    };
    std::vector<Chained> chain;
    bool chain_label = false;
  };
  ProgramSkip Program_Skip;
  // A program macro's body being written (from its Macro line to its
  // Endm): the instructions it writes, and whether that count may differ
  // between uses (conditional assembly, code of unknown size).
  // A macro body being written, counted path by path through its
  // conditional assembly: the instructions so far on the path followed
  // (nullopt past an Exitm, or in an arm never kept), at each open if the
  // count there, what its arms left and what the assembler does with its
  // first arm, and the count at each Exitm.
  struct MacroBody {
    struct Conditional {
      std::optional<uint32_t> at_if;
      std::vector<std::optional<uint32_t>> left;
      bool has_else = false;
      ArmKept kept = ArmKept::Maybe;
    };
    bool open = false;
    std::string name;
    std::optional<uint32_t> instructions = 0;
    bool varies = false;
    std::vector<Conditional> conditionals;
    std::vector<uint32_t> exits;
    // A line of the body is followed by the copy of the reset flags taken
    // again (not counted): its uses are too.
    bool refreshes = false;
    // A skip before the definition: it passes over what follows it.
    ProgramSkip skip_before;
  };
  MacroBody Macro_Body;
  // A conditional of the assembler's right after a skip (an if, ifdef or
  // ifndef): its arms are counted as a macro body's, and at its endif the
  // skip passes over what every path writes.
  struct SkippedConditional {
    bool open = false;
    std::string word;
    uint32_t line = 0;  // where it opens
    std::string file;
    MacroBody body;
    bool label = false;
    ProgramSkip skip;
  };
  SkippedConditional Skipped_Conditional;
  // Words of the program's text read as a label or as code the compiler
  // does not know, each with its first line: a macro of that name defined
  // after them was used before its definition, which the assembler refuses.
  struct WordBeforeMacro {
    uint32_t line = 0;
    std::string file;
  };
  std::map<std::string, WordBeforeMacro> Words_Before_Macros;
  // The instructions each macro whose body this pass has counted writes
  // at a use, where every use writes the same (nullopt where not).
  std::map<std::string, std::optional<uint32_t>> Macro_Words;
  // The line being written is text copied from the program.
  bool Program_Text = false;
  // The line being written is an instruction of the compiler's own (its
  // watchdog clears, END's sleep), not one the program asked for.
  bool Compiler_Line = false;
  // The last line written.
  std::string Last_Line;
  // Macros whose bodies hold a line the compiler writes something beside
  // (Holds_Marked_Line in emit/line_writer.h).
  std::set<std::string> Marked_Macros;
  // A line of a file the program's text includes, written in place of its
  // include line: the file as the assembler finds it, the line from 1.
  struct IncludedLine {
    std::string path;
    uint64_t line = 0;
    // The program's line that includes it (the outermost include line).
    uint32_t source_line = 0;
    std::string source_file;
  };
  std::optional<IncludedLine> Included_Line;
  int Included_Depth = 0;
  // What those lines define, while they are written.
  IncludedNames Included_Names;
  // The run of such lines written last, after its marker line (pass 4):
  // the marker's place in the program text, the file, its first line and
  // how many follow.
  struct IncludedRun {
    size_t marker = 0;
    std::string path;
    uint64_t first = 0, count = 0;
  };
  std::optional<IncludedRun> Included_Run;
  // Program macros whose bodies take the copy again after a line of their
  // own (not counted in Macro_Words).
  std::set<std::string> Refreshing_Macros;
  // The lines being written are the compiler's additions around a line of
  // the program's (the copy's refresh, the jumps past it): no words of a
  // macro body's count, nor of an arm's after a skip.
  bool Added_Lines = false;

  // Pass 4: what each line written is, by its number (Buffers::asm_ids):
  // a line of the program's own text, a line the compiler wrote among them
  // (Added_Lines, or moved in front of a skip of the program's), or
  // compiled code. The program's jumps are assembled once more without the
  // compiler's lines among them (driver/program_jumps.h).
  std::map<uint64_t, LineRole> Line_Roles;
  // On a part whose Goto reaches one code page: the label at the first
  // line of the program's current run of lines (since compiled code or an
  // ORG), in the conditional arm it stands in, whose page the compiler's
  // page selections among the run select again (Select_Run_Page); "" where
  // none. The lines being written go in front of a skip
  // (Writing_In_Front): they stand in the run.
  std::string Program_Run_Label;
  BranchPath Program_Run_Path;
  uint32_t Program_Run_Count = 0;
  int Writing_In_Front = 0;
  // A jump of the program's text whose target depends on where code
  // stands ("$", a label and an offset): its line's number, its text and
  // where to refuse it.
  struct ProgramJump {
    uint64_t id = 0;
    std::string text, where;
    uint64_t source_line = 0;
    std::string source_file;
  };
  std::vector<ProgramJump> Program_Jumps;
  // The skip whose instruction is the next line written: its line's number
  // and text, and Lines_Written when it was judged.
  struct SkipJudged {
    uint64_t id = 0;
    uint64_t lines = 0;
    std::string text, where;
    uint64_t source_line = 0;
    std::string source_file;
  };
  std::optional<SkipJudged> Skip_Judged;

  // "E@LB" local labels of the multi-byte arithmetic (Make_Jump_Labels).
  std::array<std::string, 6> Jump_Label_Buffers;

  // Byte-part names of the operands of the operation being generated;
  // index 0, 1, 2 hold the H, HH and HHH parts.
  std::string Dest_High_Name;
  std::string Word_High_Name;
  std::array<std::string, 3> A_Part_Names, B_Part_Names, C_Part_Names, D_Part_Names;

  // Split_Constant results.
  uint32_t Split_High_Byte = 0;  // value >> 8, not masked
  uint32_t Split_Low_Byte = 0;
  std::string Split_High_Text, Split_Low_Text;

  // Several code pages (12- and 14-bit cores): a label whose page the page
  // bits (PCLATH, or the STATUS page bits) held when the code that follows
  // it by fall-through began; empty when they may hold any page. The code
  // after the start code begins with them on its page.
  std::string Code_Page_Origin = "Start@";

  // A table guard's Org has moved code forward: the program's end is
  // checked against program memory.
  bool Code_Moved_Up = false;
  // The program has written an Org of its own (Emit_Program_Org).
  bool Program_Org_Written = false;

  // The program's labels placed since the last line written (in every
  // pass): those of the table a statement lays down next.
  std::vector<std::string> Labels_Since_Line;
  // Lines written in this pass.
  uint64_t Lines_Written = 0;
  // A CDATA table whose strings had not ended at its last byte: the labels
  // of those strings with the offset, from each, of the byte after it, and
  // Lines_Written at its end. A CDATA statement right after (labels alone
  // between) carries them on.
  std::vector<std::pair<std::string, uint32_t>> Open_Cdata_Strings;
  uint64_t Open_Cdata_Lines = 0;

  // What the code written so far leaves for the next line, which an arm of
  // conditional assembly may change. The assembler keeps one arm
  // (state/branch_state.h): at an else the compiler assumes what held at
  // its if, after the endif what every arm leaves.
  struct Carried {
    int32_t ram_bank = 0;
    std::string page_origin;
    ProgramSkip skip;
  };
  // Per open conditional, the outermost first: what held at its if, and
  // what the arms before the one being written leave.
  struct OpenArms {
    Carried at_if;
    std::optional<Carried> left;
  };
  std::vector<OpenArms> Open_Arms;

  // 12-bit core: which TRIS shadows the device keeps. Set from the port
  // count by every pass reset, never cleared within a compile.
  bool Tris_Shadow_A = false, Tris_Shadow_B = false, Tris_Shadow_C = false;
};

}  // namespace kestra
