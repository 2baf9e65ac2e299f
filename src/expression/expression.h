// The expression compiler: the entry that statement generators call, the
// operand prescan and the two constant evaluators. An expression is read
// from the scanner's current line at Line_Pos; constants fold into one
// constant load, everything else is parsed and each binary operation goes to
// the operator dispatcher (expression/operator_dispatch.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expression/operation_records.h"
#include "state/expression_state.h"
#include "state/messages.h"

namespace kestra {

struct CompileContext;

// Number of operands of the expression at Line_Pos (at least 2 when it holds
// a built-in function); writes no code, reports nothing and leaves Line_Pos
// where it was. Sets Expr_End_Pos, Expr_End_Next and the flags above.
int Count_Expression_Operands(CompileContext& ctx);
// The same for a nested expression whose first character the caller has just
// read; keeps the caller's counts and leaves the scan at its end.
int Count_Sub_Expression(CompileContext& ctx);

// Compiles the expression at Line_Pos into a destination (BYTE, WORD, DWORD,
// BIT, W, BYTE or WORD array element, FLOAT); leaves Line_Pos on the
// character that ended it and Temp_Variable_Depth as it was.
void Compile_Expression(CompileContext& ctx, const Operand& dest);
inline void Compile_Expression(CompileContext& ctx, Kind dest_kind, const std::string& dest_name,
                               int dest_bit) {
  Compile_Expression(ctx, Operand{dest_kind, dest_name, dest_bit});
}

// Reads "[index]" at Line_Pos: the index as an operand of kind BYTE, WORD,
// DWORD, FLOAT, BIT, CONSTANT or INDEX_IN_W ("WREG"); "PP0" (a BYTE) when
// it was refused. Mode 2 compiles an expression index into W; modes 0 and 1
// skip it, and mode 1 restores Line_Pos. Modes 0 and 2 refuse an expression
// of constants past the end of `array` (the array's operand, its element
// count in `bit`): every statement that takes an element reads its index
// here.
Operand Parse_Array_Index(CompileContext& ctx, int mode, const Operand& array);
Operand Peek_Array_Index(CompileContext& ctx);

// Value of the constant integer expression at Line_Pos, unsigned 32-bit;
// leaves Parse_Char on the character that ended it, Line_Pos one past.
uint32_t Evaluate_Constant_Expression(CompileContext& ctx);
// The literal operand of an in-line mnemonic at Line_Pos, as the assembler
// reads it: HIGH and LOW bind to the operand after them, ".42" is decimal,
// and a label stands for its address. The value in signed decimal (a HIGH
// or LOW of a whole value as written: "HIGH 1000"), or, where a label takes
// part, the assembler text that computes it, grouped as the compiler reads
// the operators. Parse_Char and Line_Pos are left as by
// Evaluate_Constant_Expression.
std::string Evaluate_Assembler_Literal(CompileContext& ctx);
// The value of assembler text the program wrote (an operand of its own
// assembler line: a count, a while's condition), read as such a literal
// as the assembler reads it where it stands, its comparisons too; none
// where the compiler does not know every part of it, cannot read it whole,
// or the assembler groups its operators otherwise. Reports nothing: the
// assembler judges the text.
std::optional<uint32_t> Assembler_Text_Value(CompileContext& ctx, std::string_view text);
// A name of the program's own assembler text that an operand at the
// current line reads as its symbol: defined there (a #define of no text,
// or of text naming a word nothing defines, stands for nothing).
bool Names_Program_Symbol(CompileContext& ctx, const std::string& name);
// The same, where no name of BASIC's stands before it: no variable, or a
// register's name as the compiler writes it (of the device's header, of a
// variable), which the program's definition replaces for the assembler.
bool Program_Symbol_Wins(CompileContext& ctx, const std::string& name);
// A number of an in-line mnemonic's operand (a register's address or
// offset, a bit, an array index, a jump target's offset, a destination,
// an access operand), read as the literal operand is (".42" and H'2A'
// among the number forms, a symbol of the program's own assembler text by
// its value): one number, or a constant expression. Its value, or where
// only the assembler knows it (such a symbol defined with other values, a
// bit name of the device's header) the text that gives it; `address` where
// a variable's or a label's address takes part, which is no constant.
// Parse_Char and Line_Pos as above.
enum class AssemblerRead : uint8_t { Number, Expression };
struct AssemblerConstant {
  std::optional<int64_t> value;
  std::string text;  // the assembler's, where the value is not known
  bool address = false;
  // The assembler groups the operators otherwise ("4 + 1 & 3").
  bool regrouped = false;
};
AssemblerConstant Evaluate_Assembler_Constant(CompileContext& ctx, AssemblerRead read);
// The operators and operands after a register at Line_Pos, read with its
// address `left` as their first operand ("B1 + 4 << 1" is (B1 + 4) << 1):
// the value of the whole, as above.
AssemblerConstant Evaluate_Assembler_After(CompileContext& ctx, int64_t left);
// The same where the compiler needs the value: nullopt, refused with
// `refusal`, for anything else.
std::optional<int64_t> Evaluate_Assembler_Value(
    CompileContext& ctx, AssemblerRead read, Message refusal = Message::Offset_Must_Be_Constant);
// The same value as a number, its sign decided from the value: from -2^31
// up to 2^32 - 1 (3000000000 is positive, 0 - 5 is -5).
int64_t Evaluate_Constant_Value(CompileContext& ctx);
// An integer constant past its BYTE or WORD destination still loads, with
// the warning "Value will overflow a BYTE (WORD) size variable".
void Warn_Constant_Overflow(CompileContext& ctx, int64_t value, Kind dest);
// Single-precision value of the constant expression at Line_Pos.
float Evaluate_Float_Constant_Expression(CompileContext& ctx);
// Its text as a named floating constant keeps it: 7 significant digits.
std::string Float_Short_Text(float value);

// A floating value as text in general format with 15 significant digits.
std::string Float_Constant_Text(double value);

// A float cut toward zero to 32 bits: exact from -2^31 up to 2^32 - 1 (as the
// two's complement bits), saturated beyond, NaN gives 0.
uint32_t Float_To_Int32_Bits(double value);

}  // namespace kestra
