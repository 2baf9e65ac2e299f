// Typed moves: W, constants and BIT, BYTE, WORD, DWORD and FLOAT variables
// into W or a variable, with the narrowing, widening and float conversions
// between them, and the two floating-point accumulators of the library.
// Every instruction goes through the emitters, so bank selection is
// automatic. Multi-byte variables are written from the most significant byte
// down to the variable's own byte.
#pragma once

#include <cstdint>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// ---- the move family --------------------------------------------------------

// Moves source into destination by the shape that the move table gives the
// pair. A source is W, an integer constant (decimal text; negated and
// complemented constants as already folded), a floating constant, or a BIT,
// BYTE, WORD, DWORD or FLOAT variable; the destination W or one of those
// variables. Array elements move as their element type. A constant or any
// other destination is a caller's fault and writes nothing.
void Typed_Move(CompileContext& ctx, const Operand& source, const Operand& destination);
// How the move family names an operand in messages and test logs: "W",
// "Const 5", "Float_Const 1.5", "Bit F.3", "Byte B", "Word W", "Dword D",
// "Float F"; empty for a kind that no move takes.
std::string Move_Operand_Text(const Operand& o);

// ---- stores from W -----------------------------------------------------------

// On the 12-bit core a store into a TRIS or OPTION_REG shadow is followed by
// the "Tris" / "Option" that copies W into the real register.
void Store_W_To_Byte(CompileContext& ctx, const std::string& var);
void Store_W_To_Bit(CompileContext& ctx, const std::string& var, int bit);  // bit 0 of W
void Store_W_To_Word(CompileContext& ctx, const std::string& var);
void Store_W_To_Dword(CompileContext& ctx, const std::string& var);
void Store_W_To_Float(CompileContext& ctx, const std::string& var);  // W as an unsigned byte

// ---- constant loads ----------------------------------------------------------

// Integer constants as signed decimal text; a zero byte is a Clrf, a 255 a
// Setf on the 16-bit core, and the multi-byte loads reuse W when it already
// holds the next byte.
void Load_Const_To_W(CompileContext& ctx, const std::string& value);
void Load_Const_To_Byte(CompileContext& ctx, const std::string& value, const std::string& var);
// Warns "Values larger than 1 will be treated as 1" for a low byte above 1.
void Load_Const_To_Bit(CompileContext& ctx, const std::string& value, const std::string& var,
                       int bit);
void Load_Const_To_Word(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_Dword(CompileContext& ctx, const std::string& value, const std::string& var);
// The four bytes of the float, W reused between them.
void Load_Const_To_Float(CompileContext& ctx, const std::string& value, const std::string& var);
// The four bytes each by Load_Const_To_Byte.
void Load_Real_Const_To_Float(CompileContext& ctx, const std::string& value,
                              const std::string& var);
// A floating constant into an integer destination: truncated toward zero,
// with the "Value will be truncated to ..." warning.
void Load_Truncated_Const_To_W(CompileContext& ctx, const std::string& value);
void Load_Truncated_Const_To_Byte(CompileContext& ctx, const std::string& value,
                                  const std::string& var);
void Load_Truncated_Const_To_Bit(CompileContext& ctx, const std::string& value,
                                 const std::string& var, int bit);
void Load_Truncated_Const_To_Word(CompileContext& ctx, const std::string& value,
                                  const std::string& var);
void Load_Truncated_Const_To_Dword(CompileContext& ctx, const std::string& value,
                                   const std::string& var);

// ---- moves between variables -------------------------------------------------

// Movff can write `to` (a name or a number): the core has the instruction
// and `to` is not the program counter's low byte or the return stack's top
// (PCL, TOSL, TOSH, TOSU).
bool Movff_Writes(CompileContext& ctx, const std::string& to);
// The copy most moves rest on: Movff on the 16-bit core, Movfw/Movwf
// elsewhere and into a register Movff cannot write; a byte onto itself is
// "Movf x,F" (the flags follow it).
void Move_Byte_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);

void Move_Bit_To_W(CompileContext& ctx, const std::string& from, int from_bit);
void Move_Bit_To_Byte(CompileContext& ctx, const std::string& from, int from_bit,
                      const std::string& to);
void Move_Bit_To_Bit(CompileContext& ctx, const std::string& from, int from_bit,
                     const std::string& to, int to_bit);
void Move_Bit_To_Word(CompileContext& ctx, const std::string& from, int from_bit,
                      const std::string& to);
void Move_Bit_To_Dword(CompileContext& ctx, const std::string& from, int from_bit,
                       const std::string& to);
void Move_Bit_To_Float(CompileContext& ctx, const std::string& from, int from_bit,
                       const std::string& to);

void Move_Byte_To_W(CompileContext& ctx, const std::string& from);
void Move_Byte_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to,
                      int to_bit);  // bit 0 of the byte
void Move_Byte_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Byte_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Byte_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);

void Move_Word_To_W(CompileContext& ctx, const std::string& from);
void Move_Word_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to,
                      int to_bit);
void Move_Word_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);

void Move_Dword_To_W(CompileContext& ctx, const std::string& from);
void Move_Dword_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to,
                       int to_bit);
void Move_Dword_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);

// Through the library's "INT@3232" (truncation toward zero).
void Move_Float_To_W(CompileContext& ctx, const std::string& from);
void Move_Float_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to,
                       int to_bit);
void Move_Float_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);

// Wide W: a value in W (low byte) plus the upper bytes of an accumulator
// variable acc ("PP0", "PP2", ...). Stores write W first, loads load it last.
void Store_Wide_W_To_Word(CompileContext& ctx, const std::string& acc, const std::string& var);
void Store_Wide_W_To_Dword(CompileContext& ctx, const std::string& acc, const std::string& var);
void Store_Wide_W_To_Dword_Zero_Extend(CompileContext& ctx, const std::string& acc,
                                       const std::string& var);
void Load_Word_To_Wide_W(CompileContext& ctx, const std::string& var, const std::string& acc);
void Load_Dword_To_Wide_W(CompileContext& ctx, const std::string& var, const std::string& acc);

// ---- floating-point accumulators ---------------------------------------------

// A is _AEXP, KVL_AARGHHH (sign, high mantissa), KVL_AARGHH, KVL_AARGH, and
// KVL_AARG (low byte of an integer); B the same with _BEXP and KVL_BARG.
void Declare_Float_Aarg(CompileContext& ctx);
void Declare_Float_Barg(CompileContext& ctx);
// _SIGN, _FP_FLAGS, _FP_TEMP, _AEXP, then A, then B.
void Declare_Float_Work_Vars(CompileContext& ctx);

void Load_Float_To_Aarg(CompileContext& ctx, const std::string& var);
void Load_Float_To_Barg(CompileContext& ctx, const std::string& var);
void Store_Aarg_To_Float(CompileContext& ctx, const std::string& var);
void Load_Float_Const_To_Aarg(CompileContext& ctx, const std::string& value);
void Load_Float_Const_To_Barg(CompileContext& ctx, const std::string& value);

// An integer variable converted to a float in A by the library ("FLO@0832U",
// "FLO@1632U", "FLO@3232S" for a signed DWORD, "FLO@3232U" for 32 bits
// that hold an unsigned value), its request flag set.
void Convert_Bit_To_Aarg(CompileContext& ctx, const std::string& var, int bit);
void Convert_Byte_To_Aarg(CompileContext& ctx, const std::string& var);
void Convert_Word_To_Aarg(CompileContext& ctx, const std::string& var);
void Convert_Dword_To_Aarg(CompileContext& ctx, const std::string& var,
                           bool is_unsigned = false);
// The same, then copied into B; A keeps the value.
void Convert_Bit_To_Barg(CompileContext& ctx, const std::string& var, int bit);
void Convert_Byte_To_Barg(CompileContext& ctx, const std::string& var);
void Convert_Word_To_Barg(CompileContext& ctx, const std::string& var);
void Convert_Dword_To_Barg(CompileContext& ctx, const std::string& var,
                           bool is_unsigned = false);

// The integer the library left in A (KVL_AARG low) into a variable.
void Store_Aarg_To_Dword(CompileContext& ctx, const std::string& var);
void Store_Aarg_To_Word(CompileContext& ctx, const std::string& var);
void Store_Aarg_To_Byte(CompileContext& ctx, const std::string& var);
void Store_Aarg_To_Bit(CompileContext& ctx, const std::string& var, int bit);

}  // namespace kestra
