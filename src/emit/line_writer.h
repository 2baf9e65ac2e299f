// The emitters' line writer: every generated line goes through it. Right
// after a skip of the program's own (Note_Program_Skip in bank_select.h)
// it holds what is written to the one instruction the skip passes over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/emitter_state.h"
#include "target/line_flow.h"

namespace kestra {

struct CompileContext;

// Appends one line to the generated program (Append_Asm_Line). After a
// skip of the program's own, once the bank and page selections have gone
// in front of it, the first instruction written is the one it passes
// over: the statement writing it is refused at its line when that is not
// one instruction of the core, or when it writes another. A label written
// in between keeps all that follows after it.
// An instruction of the program's own that changes the reset flags TO and
// PD (SLEEP, CLRWDT) is followed by the copy the program reads taken
// again (emit/reset_flags.h); a skip before it is refused at its line.
// In a macro's body the copy is taken in the body.
void Emit_Asm_Line(CompileContext& ctx, const std::string& line);
// A line of the compiler's own (its watchdog clears, END's sleep, the
// library's include): the copy of the reset flags is not taken after it.
void Emit_Compiler_Line(CompileContext& ctx, const std::string& line);
// The same for text copied from the program unread (an "@" line, a line of
// an ASM block): an instruction there is the program's own, taken as one,
// but a macro of the assembler's that it writes as another count on the
// part (NEGF on the 12- and 14-bit cores, LGOTO, BANKSEL ...) is refused.
void Emit_Program_Text(CompileContext& ctx, const std::string& line);
// The value of assembler text the program wrote, through the literal
// reader the line loop offers (decimal digits alone without it); none
// where it is not known.
std::optional<uint32_t> Program_Text_Value(CompileContext& ctx, std::string_view text);
// The lines of the file an include line of the program's text names, as
// the assembler finds it; false where none can be read.
bool Read_Included_File(const CompileContext& ctx, std::string_view line, std::vector<std::string>& lines);
// A line of the program's text that the compiler writes something beside:
// SLEEP or CLRWDT (the copy of the reset flags taken again), a
// configuration line (CONFIG, __CONFIG, __FUSES: the symbols that say it
// gave its word), a use of a macro whose body holds one.
bool Holds_Marked_Line(const CompileContext& ctx, std::string_view line, const AsmLine& a);
// What becomes of an include line of the program's text: a file that
// holds such a line, or includes one that does, is written in place of
// the line, its lines the program's own; one too deep to tell or write
// is refused at the line, as is one naming a file the assembler cannot
// find (Missing; a file that includes such a file is written in place, so
// that the refusal stands at that file's line); others, and files the
// compiler cannot read (the assembler's own headers), stay include lines.
// `lines` and `path` take the file's.
enum class IncludedFileUse : uint8_t { Not_Include, As_Written, Written_In_Place, Too_Deep, Missing };
IncludedFileUse Included_File_Use(CompileContext& ctx, std::string_view line, std::vector<std::string>& lines,
                                  std::string& path);
// A line of the program's own text as the assembler reads it: a macro
// the program defines, used without operands, is code, not a label.
AsmLine Read_Program_Line(const CompileContext& ctx, std::string_view line);
// What a statement written after a skip adds to its instruction (the
// return stack in RAM, ON INTERRUPT's check), named in the refusal.
void Name_Skip_Cause(CompileContext& ctx, const std::string& cause);
// A mnemonic the program is warned is more than one instruction (BZ on the
// 12- and 14-bit cores, DJNZ ...): written as it stands, a skip before it
// passing over its first instruction.
void Waive_Skip_Rule(CompileContext& ctx);
// While it lives, the lines written go elsewhere in program memory (an
// Org away and back): a skip before them passes over what follows them.
class WrittenElsewhere {
 public:
  explicit WrittenElsewhere(CompileContext& ctx);
  ~WrittenElsewhere();
  WrittenElsewhere(const WrittenElsewhere&) = delete;
  WrittenElsewhere& operator=(const WrittenElsewhere&) = delete;

 private:
  CompileContext& ctx_;
  EmitterState::ProgramSkip skip_;
};
// A program macro's body, from after its Macro line to before its Endm:
// the lines written are counted along each path of its conditional
// assembly and to each Exitm, and a use of the macro after a skip is one
// instruction where every path writes one. A macro the program's own
// text defines ("name macro" ... "endm") is counted the same way.
void Begin_Macro_Body(CompileContext& ctx, const std::string& name);
void End_Macro_Body(CompileContext& ctx);
// Around each statement: its word names it in a refusal; after it, a skip
// before it has passed over it.
void Begin_Skipped_Statement(CompileContext& ctx);
void End_Skipped_Statement(CompileContext& ctx);

}  // namespace kestra
