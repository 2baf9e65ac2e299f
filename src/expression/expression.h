// Expression compiler entry points used by statements, operand lookup and
// declarations.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

struct ExpressionState {
  // Set by Count_Expression_Operands: the expression's last character and the
  // position just after it.
  uint32_t Expr_End_Pos = 0;
  uint32_t Expr_End_Next = 0;
  bool Expr_Has_Dword = false;
  bool Expr_All_Const_Float = false;
};

// Number of operands of the expression at Line_Pos (1 for a single operand);
// writes no code and leaves Line_Pos where it was.
int Count_Expression_Operands(CompileContext& ctx);
// Compiles the expression at Line_Pos into a destination of the given kind
// (0 BYTE, 1 WORD, 4 DWORD, 8 BIT, 12 W, 22 FLOAT), name and bit; leaves
// Line_Pos just after it and Temp_Variable_Depth as it was.
void Compile_Expression(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                        int dest_bit);
// Value of the constant integer expression at Line_Pos; leaves Line_Pos one
// character past the character that ended it.
uint32_t Evaluate_Constant_Expression(CompileContext& ctx);
// Single-precision value of the constant expression at Line_Pos, as decimal
// text in Operand_Name.
void Evaluate_Float_Constant_Expression(CompileContext& ctx);

}  // namespace kestra
