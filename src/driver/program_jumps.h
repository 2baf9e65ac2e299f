// The program's own jumps whose target depends on where code stands ("$",
// a label and an offset, in any form and radix the assembler reads) land
// where the program's lines alone make them land: the .ASM is assembled
// once more without the words the compiler wrote among the program's
// lines, and each jump's landing is read there from its machine word. A
// jump that the compiler's words move off that instruction is written to
// reach it ("$" and the distance the assembler laid out), and every such
// jump is then confirmed on the final machine words. A target inside
// compiled code, and what cannot be read, is refused at the jump's line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/assembled_code.h"

namespace kestra {

struct CompileContext;

// Assembles the program text `lines` with macros expanded, apart from the
// outputs; nullopt where the assembler fails.
using AssembleExpanded = std::function<std::optional<AssembledCode>(const std::vector<std::string>& lines)>;

// After a clean assembly of the .ASM `asm_path`. Where a jump is written
// anew, the .ASM is saved again and `reassemble` makes the outputs again
// (false where that fails). Each refusal or miss is an error line added
// to the error file `err`; false where there is one.
bool Program_Jumps_Land(CompileContext& ctx, const std::string& asm_path, const std::string& err,
                        const AssembleExpanded& assemble, const std::function<bool()>& reassemble);

}  // namespace kestra
