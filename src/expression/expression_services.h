// How the expression compiler reaches the services of other subsystems: the
// typed moves and constant loads, the unary generators, the array element
// reads and writes and the value-function handlers. Each call goes through
// ExpressionState::Services_Hook when a test has set it.
#pragma once

#include <cstdint>
#include <string>

#include "expression/operation_records.h"

namespace kestra {

struct CompileContext;

// Moves an operand (variable, temporary, integer or floating constant text,
// negated or complemented constant) into a destination (BYTE, WORD, DWORD,
// BIT, W, FLOAT, or the BYTE or WORD array element the caller has read)
// through the typed moves. Constants are cut to the destination's width (a
// BYTE, W or BIT takes the low byte's text); SN and NN fold at that width.
void Move_Operand_To(CompileContext& ctx, const Operand& src, const Operand& dest);

// "KVL@VAR" + Temp_Variable_Depth, declared with its byte parts (kind 0
// BYTE, 1 WORD, 4 DWORD, 22 FLOAT) when missing; the depth stays.
std::string New_Temp_Variable(CompileContext& ctx, Kind kind);
// The expression's prescan found an operand of this kind.
bool Prescan_Found(const ExpressionState& ex, Kind kind);
// On a core without FLOAT: "FLOATS" refused at the line and the expression
// skipped. True when refused.
bool Refuse_Float_Without_Support(CompileContext& ctx);
// A floating text into a FLOAT, each byte by a byte load.
void Load_Real_Constant_To(CompileContext& ctx, const std::string& text, const std::string& dest);

// Negation ('-') or complement ('~') of a variable of kind BYTE, WORD, DWORD
// or FLOAT (negation only) into a destination of the same kind, which may be
// the source itself.
void Sign_Variable_Into(CompileContext& ctx, char sign, const Operand& src, const Operand& dest);
// The same in place on the expression's target, of any target kind (W: the
// W register, BIT: the bit).
void Sign_Target_In_Place(CompileContext& ctx, char sign);

// A value-function handler by its table entry (builtin_functions.cpp).
struct BuiltinFunction;
void Call_Value_Function(CompileContext& ctx, const BuiltinFunction& fn, Operand& dest);

// Array element reads into a BYTE or WORD temporary; the array (BYTE_ARRAY
// or WORD_ARRAY) is named in Current_Word and the scan is at its "[".
void Read_Array_Element_Into(CompileContext& ctx, Kind array_kind, const Operand& dest);

// A value command (INKEY, ADIN, LOOKUP, ...) whose word stands at the scan
// position, compiled into dest: false when the word is no value command.
bool Value_Command_Into(CompileContext& ctx, const std::string& word, const Operand& dest);
// A macro's invocation with dest as its result variable; the arguments
// follow at the scan position.
void Macro_Result_Into(CompileContext& ctx, const std::string& macro, const Operand& dest);

}  // namespace kestra
