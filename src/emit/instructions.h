// One emitter per PIC instruction. Each writes one line of the program text
// ("\t" + mnemonic + " " + operands) through Emit_Asm_Line; the emitters
// that name a RAM register select its bank first (Select_Ram_Bank). They
// check nothing: choosing an instruction that exists on the core is the
// caller's task.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// Register with destination: _W writes ",W", _F writes ",F"; the selector
// takes to_file (true: ",F").
void Emit_Andwf_W(CompileContext& ctx, const std::string& reg);
void Emit_Andwf_F(CompileContext& ctx, const std::string& reg);
void Emit_Andwf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Iorwf_W(CompileContext& ctx, const std::string& reg);
void Emit_Iorwf_F(CompileContext& ctx, const std::string& reg);
void Emit_Iorwf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Xorwf_W(CompileContext& ctx, const std::string& reg);
void Emit_Xorwf_F(CompileContext& ctx, const std::string& reg);
void Emit_Xorwf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Addwf_W(CompileContext& ctx, const std::string& reg);
void Emit_Addwf_F(CompileContext& ctx, const std::string& reg);
void Emit_Addwf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Subwf_W(CompileContext& ctx, const std::string& reg);
void Emit_Subwf_F(CompileContext& ctx, const std::string& reg);
void Emit_Subwf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Comf_W(CompileContext& ctx, const std::string& reg);
void Emit_Comf_F(CompileContext& ctx, const std::string& reg);
void Emit_Comf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Swapf_W(CompileContext& ctx, const std::string& reg);
void Emit_Swapf_F(CompileContext& ctx, const std::string& reg);
void Emit_Swapf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Incf_W(CompileContext& ctx, const std::string& reg);
void Emit_Incf_F(CompileContext& ctx, const std::string& reg);
void Emit_Incf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Decf_W(CompileContext& ctx, const std::string& reg);
void Emit_Decf_F(CompileContext& ctx, const std::string& reg);
void Emit_Decf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Incfsz_W(CompileContext& ctx, const std::string& reg);
void Emit_Incfsz_F(CompileContext& ctx, const std::string& reg);
void Emit_Incfsz(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Decfsz_W(CompileContext& ctx, const std::string& reg);
void Emit_Decfsz_F(CompileContext& ctx, const std::string& reg);
void Emit_Decfsz(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Rrf_W(CompileContext& ctx, const std::string& reg);
void Emit_Rrf_F(CompileContext& ctx, const std::string& reg);
void Emit_Rrf(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Rlf_W(CompileContext& ctx, const std::string& reg);
void Emit_Rlf_F(CompileContext& ctx, const std::string& reg);
void Emit_Rlf(CompileContext& ctx, const std::string& reg, bool to_file);
// Movf: the W form is "Movfw reg"; Emit_Test_Register writes "Movf reg,F"
// to set the zero flag from the register.
void Emit_Movfw(CompileContext& ctx, const std::string& reg);
void Emit_Movf_F(CompileContext& ctx, const std::string& reg);
void Emit_Test_Register(CompileContext& ctx, const std::string& reg);
void Emit_Movf(CompileContext& ctx, const std::string& reg, bool to_file);
// 16-bit core.
void Emit_Addwfc_W(CompileContext& ctx, const std::string& reg);
void Emit_Addwfc_F(CompileContext& ctx, const std::string& reg);
void Emit_Addwfc(CompileContext& ctx, const std::string& reg, bool to_file);
void Emit_Infsnz_W(CompileContext& ctx, const std::string& reg);
void Emit_Subwfb_W(CompileContext& ctx, const std::string& reg);

// Register only, with bank selection (Mulwf to Cpfslt: 16-bit core).
void Emit_Clrf(CompileContext& ctx, const std::string& reg);
void Emit_Movwf(CompileContext& ctx, const std::string& reg);
void Emit_Mulwf(CompileContext& ctx, const std::string& reg);
void Emit_Tstfsz(CompileContext& ctx, const std::string& reg);
void Emit_Cpfseq(CompileContext& ctx, const std::string& reg);
void Emit_Cpfsgt(CompileContext& ctx, const std::string& reg);
void Emit_Cpfslt(CompileContext& ctx, const std::string& reg);

// Bit instructions; the _Nobank forms serve unbanked registers, code whose
// bank the caller has selected, and the bank switching itself.
void Emit_Btfss(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Btfsc(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bsf(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bcf(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Btg(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Btfss_Nobank(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Btfsc_Nobank(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bsf_Nobank(CompileContext& ctx, const std::string& reg, int bit);
void Emit_Bcf_Nobank(CompileContext& ctx, const std::string& reg, int bit);

// Literal and target forms: the text is written unchanged (a number, a
// label or an assembler expression). No bank selection; the branches and
// Emit_Goto leave the tracked bank alone.
void Emit_Movlw(CompileContext& ctx, const std::string& text);
void Emit_Andlw(CompileContext& ctx, const std::string& text);
void Emit_Iorlw(CompileContext& ctx, const std::string& text);
void Emit_Xorlw(CompileContext& ctx, const std::string& text);
void Emit_Retlw(CompileContext& ctx, const std::string& text);
void Emit_Addlw(CompileContext& ctx, const std::string& text);  // 14- and 16-bit cores
void Emit_Sublw(CompileContext& ctx, const std::string& text);  // 14- and 16-bit cores
void Emit_Mullw(CompileContext& ctx, const std::string& text);  // 16-bit core
void Emit_Movlb(CompileContext& ctx, const std::string& text);  // 16-bit core
void Emit_Goto(CompileContext& ctx, const std::string& label);
void Emit_Bra(CompileContext& ctx, const std::string& label);
void Emit_Bz(CompileContext& ctx, const std::string& label);
void Emit_Bnz(CompileContext& ctx, const std::string& label);
void Emit_Bc(CompileContext& ctx, const std::string& label);
void Emit_Bnc(CompileContext& ctx, const std::string& label);
void Emit_Tris(CompileContext& ctx, const std::string& port);  // 12-bit core
void Emit_Movff(CompileContext& ctx, const std::string& source, const std::string& destination);
void Emit_Lfsr(CompileContext& ctx, const std::string& first, const std::string& second);

// No operand. Emit_Clrwdt writes nothing unless the watchdog is enabled.
void Emit_Option(CompileContext& ctx);
void Emit_Retfie(CompileContext& ctx);
void Emit_Nop(CompileContext& ctx);
void Emit_Clrw(CompileContext& ctx);
void Emit_Clrwdt(CompileContext& ctx);

// STATUS flag macros: the special mnemonic on the 14- and 16-bit cores, the
// bit instruction on STATUS (C bit 0, DC bit 1, Z bit 2) on the 12-bit core.
void Emit_Clrc(CompileContext& ctx);
void Emit_Setc(CompileContext& ctx);
void Emit_Clrdc(CompileContext& ctx);
void Emit_Setdc(CompileContext& ctx);
void Emit_Clrz(CompileContext& ctx);
void Emit_Setz(CompileContext& ctx);
void Emit_Skpc(CompileContext& ctx);
void Emit_Skpnc(CompileContext& ctx);
void Emit_Skpdc(CompileContext& ctx);
void Emit_Skpndc(CompileContext& ctx);
void Emit_Skpz(CompileContext& ctx);
void Emit_Skpnz(CompileContext& ctx);

// Composites.
// Setf on the 16-bit core; elsewhere "Movlw 255" and "Movwf" (W = 255 after).
void Emit_Setf(CompileContext& ctx, const std::string& reg);
void Emit_Load_Register_Constant(CompileContext& ctx, const std::string& text, const std::string& reg);
void Emit_Incf_Jump_Zero(CompileContext& ctx, const std::string& reg, const std::string& label, bool to_file);
void Emit_Decf_Jump_Not_Zero(CompileContext& ctx, const std::string& reg, const std::string& label, bool to_file);
// Return from a subroutine: line marker, bank reset, "Return"; on the
// 12-bit core a pop of the software return stack and a jump to the return
// dispatch at the top of program memory.
void Emit_Return(CompileContext& ctx);

}  // namespace kestra
