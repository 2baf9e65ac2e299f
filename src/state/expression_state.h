// The expression compiler's state: the operation records the parser hands
// to the operator dispatcher, the prescan results and the expression being
// compiled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/operand.h"

namespace kestra {

struct CompileContext;
class OperatorRegistry;

// Operator codes (Binary_Operator). 12, 13 and 14 are not used.
namespace op {
inline constexpr uint32_t ADD = 0;          // +
inline constexpr uint32_t SUBTRACT = 1;     // -
inline constexpr uint32_t DIVIDE = 2;       // /
inline constexpr uint32_t MODULUS = 3;      // //
inline constexpr uint32_t MULTIPLY = 4;     // *
inline constexpr uint32_t MUL_HIGH = 5;     // **  the 32-bit product >> 16
inline constexpr uint32_t MUL_MIDDLE = 6;   // */  the 32-bit product >> 8
inline constexpr uint32_t AND = 7;          // &
inline constexpr uint32_t OR = 8;           // |
inline constexpr uint32_t XOR = 9;          // ^
inline constexpr uint32_t SHIFT_LEFT = 10;  // <<
inline constexpr uint32_t SHIFT_RIGHT = 11; // >>
inline constexpr uint32_t MAX = 15;
inline constexpr uint32_t MIN = 16;
inline constexpr uint32_t REV = 17;
inline constexpr uint32_t DIG = 18;
}  // namespace op

// One binary operation as the parser hands it to the dispatcher. Operands
// are variables, temporaries, constant texts (NM, and SN or NN until the
// dispatcher folds them), floating texts. The result is the expression's
// target (its kind and bit) or a temporary.
struct OperationRecords {
  Operand Left, Right, Result;
  // The operand the factor parsed last; after an operation, the result.
  Operand Current;
  uint32_t Binary_Operator = 0;
  // The key the dispatcher found for the operation, signed constants folded.
  std::optional<Operation_Key> Key;
};

// A call of another subsystem's service (a typed move, a constant load, a
// unary generator, an array element access, a value function), by name and
// arguments as text: "Load_Const_To_Byte(49, B)".
struct ServiceCall {
  std::string Name;
  std::vector<std::string> Args;
  std::string Text() const;
};
// Returns true when it has taken the call (the service does not run).
using ServiceHook = std::function<bool(CompileContext&, const ServiceCall&)>;

// What a function or array element inside an expression saves around the
// nested expression that its handler compiles.
struct ExpressionContext {
  uint32_t Expr_Operand_Count = 0, Expr_Temp_Depth = 0, Expr_Operand_Index = 0;
  Operand Expr_Target;
  // Beyond those, so that the enclosing expression survives the nested one.
  uint32_t Expr_Temp_Base = 0, Expr_Temp_High = 0;
  Operand Left, Current;
  bool Expr_Has_Dword = false, Expr_Has_Float = false, Expr_Has_Float_Constant = false;
  bool Result_In_Target = false;
};

struct ExpressionState {
  // Prescan results (Count_Expression_Operands).
  uint32_t Expr_End_Pos = 0;   // the character that ended the expression
  uint32_t Expr_End_Next = 0;  // just after it
  bool Expr_Has_Dword = false;
  bool Expr_Has_Float = false;
  bool Expr_Has_Float_Constant = false;  // a floating constant among its own operands
  bool Expr_Has_Label = false;  // cleared only by its reader (READ)
  bool Expr_All_Int_Const = false;
  bool Expr_All_Const_Float = false;
  bool Prescan_Nested_Call = false;
  bool Prescan_Active = false;  // the readers report nothing while it is set
  // The integer constant evaluator cut a floating constant's fraction off.
  bool Const_Fraction_Cut = false;
  // The symbols of the program's assembler text whose values the literal
  // reader is reading: one that names itself has none it knows.
  std::vector<std::string> Symbols_Being_Read;
  std::vector<Kind> Prescan_Operand_Kinds;
  std::vector<std::string> Prescan_Labels;  // the labels it names, nested ones too
  // Its value as assembler text, when integer constants and labels give it
  // (empty otherwise), and the expression as written.
  std::string Prescan_Asm_Text;
  std::string Prescan_Written;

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
  // The destination: its kind, name and bit.
  Operand Expr_Target;
  bool Result_In_Target = false;  // the last operation wrote the target
  OperationRecords Ops;
  std::vector<Operand> Operand_Stack;
  std::vector<ExpressionContext> Saved_Contexts;
  // Recursion depths (Nesting_Level): expressions, their parenthesised
  // groups and nested expressions (function arguments, array indexes);
  // operator members running other members.
  uint32_t Expression_Depth = 0;
  uint32_t Member_Depth = 0;

  // Test seams: when set, service calls go to the hook first, and members
  // come from this registry instead of the default one.
  ServiceHook Services_Hook;
  const OperatorRegistry* Operator_Members = nullptr;
};

// Expression temporaries PP7 to PP12 and the operand stack.
inline constexpr uint32_t kFirstExpressionTemp = 7;
inline constexpr uint32_t kLastExpressionTemp = 12;
inline constexpr uint32_t kOperandStackSize = 20;
// Expression levels open at once: the expression itself, each "(" group and
// each expression compiled inside another. A line of 250 characters could
// open some 120 of them.
inline constexpr uint32_t kMaxExpressionNesting = 32;
// Members running members: swaps, narrowings, widenings, a FLOAT unit's
// integer member, a member built apart. Each chain is a few levels.
inline constexpr uint32_t kMaxMemberNesting = 16;

// Texts of operands are variable-name sized.
inline constexpr size_t kMaxOperandTextLength = 34;

}  // namespace kestra
