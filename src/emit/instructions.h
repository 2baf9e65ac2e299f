// One emitter per PIC instruction. Each writes one line of the program text
// ("\t" + mnemonic + " " + operands) through Emit_Asm_Line; the emitters
// that name a RAM register select its bank first (Select_Ram_Bank). They
// check nothing: choosing an instruction that exists on the core is the
// caller's task.
#pragma once

#include <string>

#include "target/instruction_table.h"
#include "emit/line_writer.h"

namespace kestra {

struct CompileContext;

// The emitters of the instruction table, by operand form:
//   f,d  Emit_<M>_W(reg) writes ",W", Emit_<M>_F(reg) ",F", Emit_<M>(reg, to_file)
//   f    Emit_<M>(reg)
//   f,b  Emit_<M>(reg, bit); Emit_<M>_Nobank(reg, bit) for unbanked
//        registers, code whose bank the caller has selected, and the bank
//        switching itself
//   k, target  Emit_<M>(text): the text unchanged (a number, a label or an
//        assembler expression), no bank selection; branches and Emit_Goto
//        leave the tracked bank alone
//   pair Emit_<M>(first, second)
//   none Emit_<M>()
// Own emitters: Emit_Clrwdt writes nothing unless the watchdog is enabled;
// the STATUS flag macros (Clrc ... Skpnz) write the bit instruction on
// STATUS (C bit 0, DC bit 1, Z bit 2) on the 12-bit core, which has no
// special mnemonics; Emit_Setf writes "Movlw 255" and "Movwf" (W = 255
// after) where the core has no Setf; Emit_Return: line marker, bank reset,
// "Return"; on the 12-bit core a pop of the software return stack and a
// jump to the return dispatch at the top of program memory.
#define KESTRA_EMITTER_FileDest(m)                                    \
  void Emit_##m##_W(CompileContext& ctx, const std::string& reg);     \
  void Emit_##m##_F(CompileContext& ctx, const std::string& reg);     \
  void Emit_##m(CompileContext& ctx, const std::string& reg, bool to_file);
#define KESTRA_EMITTER_File(m) void Emit_##m(CompileContext& ctx, const std::string& reg);
#define KESTRA_EMITTER_Bit(m)                                         \
  void Emit_##m(CompileContext& ctx, const std::string& reg, int bit); \
  void Emit_##m##_Nobank(CompileContext& ctx, const std::string& reg, int bit);
#define KESTRA_EMITTER_Literal(m) void Emit_##m(CompileContext& ctx, const std::string& text);
#define KESTRA_EMITTER_Target(m) void Emit_##m(CompileContext& ctx, const std::string& label);
#define KESTRA_EMITTER_Pair(m) \
  void Emit_##m(CompileContext& ctx, const std::string& first, const std::string& second);
#define KESTRA_EMITTER_None(m) void Emit_##m(CompileContext& ctx);
#define KESTRA_EMITTER_Gen(form, m) KESTRA_EMITTER_##form(m)
#define KESTRA_EMITTER_Own(form, m) KESTRA_EMITTER_##form(m)
#define KESTRA_EMITTER_Not(form, m)
#define KESTRA_EMITTER_DECLARATION(m, form, cores, words16, emitter, flow) KESTRA_EMITTER_##emitter(form, m)
KESTRA_INSTRUCTIONS(KESTRA_EMITTER_DECLARATION)
#undef KESTRA_EMITTER_DECLARATION

// Composites.
void Emit_Load_Register_Constant(CompileContext& ctx, const std::string& text, const std::string& reg);
void Emit_Incf_Jump_Zero(CompileContext& ctx, const std::string& reg, const std::string& label, bool to_file);
void Emit_Decf_Jump_Not_Zero(CompileContext& ctx, const std::string& reg, const std::string& label, bool to_file);
// Emit_Return restoring W, STATUS and BSR from the shadow registers
// ("Return 1"), on a core that has them.
void Emit_Fast_Return(CompileContext& ctx);

}  // namespace kestra
