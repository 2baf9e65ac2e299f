// The expression compiler: the entry that statement generators call, the
// operand prescan and the two constant evaluators. An expression is read
// from the scanner's current line at Line_Pos; constants fold into one
// constant load, everything else is parsed and each binary operation goes to
// the operator dispatcher (expression/operator_dispatch.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "expression/operation_records.h"

namespace kestra {

struct CompileContext;
class Operator_Registry;

// A call of another subsystem's service (a typed move, a constant load, a
// unary generator, an array element access, a value function), by name and
// arguments as text: "Load_Const_To_Byte(49, B)".
struct Service_Call {
  std::string Name;
  std::vector<std::string> Args;
  std::string Text() const;
};
// Returns true when it has taken the call (the service does not run).
using Service_Hook = std::function<bool(CompileContext&, const Service_Call&)>;

// What a function or array element inside an expression saves around the
// nested expression that its handler compiles.
struct Expression_Context {
  uint32_t Expr_Operand_Count = 0, Expr_Temp_Depth = 0, Expr_Operand_Index = 0;
  int32_t Expr_Target_Type = 0, Result_Operand_Bit = 0;
  std::string Expr_Target;
  // Beyond those six, so that the enclosing expression survives the nested one.
  uint32_t Expr_Temp_Base = 0, Expr_Temp_High = 0;
  Operand_Descriptor Left, Current;
  bool Expr_Has_Dword = false, Expr_Has_Float = false, Result_In_Target = false;
};

struct ExpressionState {
  // Prescan results (Count_Expression_Operands).
  uint32_t Expr_End_Pos = 0;   // the character that ended the expression
  uint32_t Expr_End_Next = 0;  // just after it
  bool Expr_Has_Dword = false;
  bool Expr_Has_Float = false;
  bool Expr_Has_Label = false;  // cleared only by its reader (READ)
  bool Expr_All_Int_Const = false;
  bool Expr_All_Const_Float = false;
  bool Prescan_Nested_Call = false;
  bool Prescan_Active = false;  // the readers report nothing while it is set
  std::vector<int32_t> Prescan_Operand_Kinds;

  // Reader state: the character under examination (Line_Pos is one past it)
  // and the sign written before the factor being read.
  char Parse_Char = '\0';
  char Sign_Char = ' ';

  // The expression being compiled.
  uint32_t Expr_Operand_Count = 0;
  uint32_t Expr_Operand_Index = 1;  // operations emitted + 1
  uint32_t Expr_Temp_Depth = 7;     // next operand-stack slot and "PP" number
  uint32_t Expr_Temp_Base = 7;      // first "PP" number of this expression
  uint32_t Expr_Temp_High = 7;      // above every slot and "PP" still in use
  int32_t Expr_Target_Type = 0;
  int32_t Result_Operand_Bit = 0;
  std::string Expr_Target;
  bool Result_In_Target = false;  // the last operation wrote the target
  Operation_Records Ops;
  std::vector<Operand_Descriptor> Operand_Stack;
  std::vector<Expression_Context> Saved_Contexts;

  // Test seams: when set, service calls go to the hook first, and members
  // come from this registry instead of the default one.
  Service_Hook Services_Hook;
  const Operator_Registry* Operator_Members = nullptr;
};

// Expression temporaries PP7 to PP12 and the operand stack.
inline constexpr uint32_t kFirstExpressionTemp = 7;
inline constexpr uint32_t kLastExpressionTemp = 12;
inline constexpr uint32_t kOperandStackSize = 20;
// Texts of operands are variable-name sized.
inline constexpr size_t kMaxOperandTextLength = 34;

// Number of operands of the expression at Line_Pos (at least 2 when it holds
// a built-in function); writes no code, reports nothing and leaves Line_Pos
// where it was. Sets Expr_End_Pos, Expr_End_Next and the flags above.
int Count_Expression_Operands(CompileContext& ctx);
// The same for a nested expression whose first character the caller has just
// read; keeps the caller's counts and leaves the scan at its end.
int Count_Sub_Expression(CompileContext& ctx);

// Compiles the expression at Line_Pos into a destination of the given kind
// (0 BYTE, 1 WORD, 4 DWORD, 8 BIT, 12 W, 20 BYTE array element, 21 WORD
// array element, 22 FLOAT), name and bit; leaves Line_Pos on the character
// that ended it and Temp_Variable_Depth as it was.
void Compile_Expression(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                        int dest_bit);

// Value of the constant integer expression at Line_Pos, unsigned 32-bit;
// leaves Parse_Char on the character that ended it, Line_Pos one past.
uint32_t Evaluate_Constant_Expression(CompileContext& ctx);
// Single-precision value of the constant expression at Line_Pos; also its
// text (7 significant digits) in Operand_Name.
float Evaluate_Float_Constant_Expression(CompileContext& ctx);

// A float cut toward zero to 32 bits: exact from -2^31 up to 2^32 - 1 (as the
// two's complement bits), saturated beyond, NaN gives 0.
uint32_t Float_To_Int32_Bits(double value);

}  // namespace kestra
