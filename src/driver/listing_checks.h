// The assembler has the last word on what the compiler assumed of its
// addresses among the program's own lines (DriverState::Listing_Assumptions):
// after gpasm, its listing confirms that each skip the compiler judged to
// pass over one instruction does, and that each "$"-relative operand it
// counted reaches the instruction the program's words name.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Once the program text is final (before it is saved): each assumption's
// lines as lines of the .ASM, from 1.
void Place_Listing_Assumptions(CompileContext& ctx);
// Reads the listing `lst` of the .ASM `asm_path`; each disagreement is an
// error line added to the error file `err` at the program's line, which
// the driver names at the BASIC line. False where there is one.
bool Listing_Agrees(const CompileContext& ctx, const std::string& asm_path, const std::string& lst,
                    const std::string& err);
// Whether an error directive's text is one of those disagreements.
bool Is_Listing_Disagreement(const std::string& text);
// The program's line (from 1) and file of the disagreement at line
// `asm_line` of the .ASM; false where none.
bool Listing_Disagreement_Source(const CompileContext& ctx, uint64_t asm_line, uint64_t& line, std::string& file);

}  // namespace kestra
