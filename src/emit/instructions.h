// One emitter per PIC instruction. Each writes one line of the program text
// ("\t" + mnemonic + " " + operands) through Emit_Asm_Line; the emitters
// that name a RAM register select its bank first. They check nothing:
// choosing an instruction that exists on the core is the caller's task.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Register only, with bank selection.
void Emit_Movwf(CompileContext& ctx, const std::string& reg);

// Bit instructions; the _Nobank forms serve unbanked registers, code whose
// bank the caller has selected, and the bank switching itself.
void Emit_Bsf(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bcf(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bsf_Nobank(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bcf_Nobank(CompileContext& ctx, const std::string& reg, int bit);

// Literal and target forms: the text is written unchanged. Emit_Goto leaves
// the tracked bank alone and knows nothing of code pages.
void Emit_Movlw(CompileContext& ctx, const std::string& text);
void Emit_Goto(CompileContext& ctx, const std::string& label);

// No operand. Emit_Clrwdt writes nothing unless the watchdog is enabled.
void Emit_Retfie(CompileContext& ctx);
void Emit_Clrwdt(CompileContext& ctx);

// Return from a subroutine (RETURN).
void Emit_Return(CompileContext& ctx);

}  // namespace kestra
