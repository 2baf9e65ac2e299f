// The assembler has the last word on what the compiler assumed of its
// addresses among the program's own lines (DriverState::Listing_Assumptions):
// after gpasm, what it wrote (its .COD: each line's address, and the
// machine words) confirms that each skip the compiler judged to pass over
// one instruction does. The program's jumps are confirmed by
// driver/program_jumps.h.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;
struct AssembledCode;

// Once the program text is final (before it is saved): each assumption's
// lines as lines of the .ASM, from 1, and each line's role
// (DriverState::Asm_Line_Roles).
void Place_Listing_Assumptions(CompileContext& ctx);
// Reads what the assembler wrote for the .ASM `asm_path` (its .COD
// `cod`); each disagreement is an error line added to the error file
// `err` at the program's line, which the driver names at the BASIC line.
// False where there is one.
bool Listing_Agrees(const CompileContext& ctx, const std::string& asm_path, const std::string& cod,
                    const std::string& err);
// Adds `text` as an error of the .ASM `asm_path` at its line `line` to the
// error file `err`.
void Add_Check_Error(const std::string& err, const std::string& asm_path, uint64_t line, const std::string& text);
// A line of the program text as a check's message names it: its code,
// without blanks around it or its comment.
std::string Checked_Line_Text(const std::string& line);
// Whether an error directive's text is one of those disagreements.
bool Is_Listing_Disagreement(const std::string& text);
// The program's line (from 1) and file of the disagreement at line
// `asm_line` of the .ASM; false where none.
bool Listing_Disagreement_Source(const CompileContext& ctx, uint64_t asm_line, uint64_t& line, std::string& file);

}  // namespace kestra
