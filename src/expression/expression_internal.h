// Shared by the expression readers (parser, prescan, both evaluators): the
// character reader with its one character of look-ahead, the operator
// readers, names and values, and the built-in function table. Internal to
// src/expression.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expression/expression.h"
#include "state/messages.h"

namespace kestra {

// A reader's error; the prescan reports nothing (the parser meets the same
// error when it compiles the expression).
void Report_Expression_Error(CompileContext& ctx, Message message);

// Character level. After Expr_Next_Char, Parse_Char holds the character and
// Line_Pos points past it (never further than one past the end of the line).
void Expr_Next_Char(CompileContext& ctx);
char Peek_Char(const CompileContext& ctx);  // the character after Parse_Char
void Skip_Blanks(CompileContext& ctx);
// Reports "Expression Syntax error" unless Parse_Char is c; then reads on and
// skips blanks in both cases.
void Expect_Char(CompileContext& ctx, char c);
// A factor's own leading "-" or "~", read and kept in Sign_Char; ' ' when
// there is none.
char Read_Leading_Sign(CompileContext& ctx);

// A name into Current_Word (letters, digits, "_", '"', "$", "%", "." and
// "#"); false, with "Variable Expected", when Parse_Char cannot start one.
bool Parse_Name(CompileContext& ctx);
// A number or character constant into Number_Text, returned as a CONSTANT
// with its signed decimal text, or a FLOAT_CONSTANT with the floating text
// as written (a '-' sign goes in front of it; a '~' is refused). Empty, with
// "Value Expected", when Parse_Char cannot start one.
std::optional<Operand> Parse_Value(CompileContext& ctx, char sign);
// The characters of a number from Parse_Char: word characters and ".", and
// the signed exponent of a floating text ("1.0E-3").
std::string Collect_Number_Text(CompileContext& ctx);
// Value of a floating text or an integer text in any notation ("$FF" is 255).
double Number_Text_Value(CompileContext& ctx, const std::string& text);

// Operator readers, at a Parse_Char that starts one; they read its text (and
// the blanks after it) and return its code.
bool Is_Sum_Operator_Start(char c);   // + - ^ | M(AX, IN) D(IG) R(EV)
bool Is_Term_Operator_Start(char c);  // * ** */ / // &
uint32_t Read_Sum_Operator(CompileContext& ctx);
uint32_t Read_Term_Operator(CompileContext& ctx);
// At "<" or ">": a doubled one is read and its code returned; a lone one
// sets Parse_Char to "," (the expression ends there) and gives nothing.
std::optional<uint32_t> Read_Shift_Operator(CompileContext& ctx);

// The built-in functions that an expression may hold.
// The value function or command (as a function) for a word of an expression.
using ValueFunctionHandler = void (*)(CompileContext&, Operand& dest);
struct BuiltinFunction {
  std::string_view Name;
  // The widest temporary its value takes: BYTE always a BYTE; under byte
  // math every one is a BYTE; a DWORD one is a WORD for a BYTE or WORD target.
  Kind Width;
  std::string_view Handler_Name;  // as the service call names it
  ValueFunctionHandler Handler;
  int Prescan_Arguments;  // argument expressions the prescan counts; -1: a "(...)" group;
                          // kKeyAndList: one, then a "[...]" list
};
inline constexpr int kKeyAndList = -2;
// The parser's function for a word.
const BuiltinFunction* Find_Builtin_Function(std::string_view word);
Kind Builtin_Temp_Kind(const CompileContext& ctx, const BuiltinFunction& fn);

// Byte math: BYTE intermediates for a BYTE target under DECLARE BYTE_MATH.
bool Byte_Math_Active(const CompileContext& ctx);

// Parser (parser.cpp) and its emission schemes (parser_emission.cpp).
void Parse_Shift(CompileContext& ctx);
void Push_Operand_To_Temp(CompileContext& ctx);
void Pop_Operand(CompileContext& ctx);
void Emit_Operation(CompileContext& ctx);
void Save_Expression_Context(CompileContext& ctx);
void Restore_Expression_Context(CompileContext& ctx);
// The current operand into the target, when the expression made no operation.
void Store_Current_Operand(CompileContext& ctx);
// "PP" + n of the kind (BYTE, WORD, DWORD or FLOAT), declared (n up to 12)
// with the byte parts of its width.
Operand Declare_Expression_Temp(CompileContext& ctx, uint32_t n, Kind kind);
// A checked operand: "expression too complex" beyond the name width.
Operand Checked_Operand(CompileContext& ctx, Kind kind, const std::string& name, int bit = 0);

}  // namespace kestra
