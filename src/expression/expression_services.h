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
// negated or complemented constant) into a destination of the given kind
// through the typed moves: 0 BYTE, 1 WORD, 4 DWORD, 8 BIT, 12 W, 20/21 the
// array element the caller has read, 22 FLOAT. Constants are cut to the
// destination's width (a BYTE, W or BIT takes the low byte's text); SN and
// NN fold at that width.
void Move_Operand_To(CompileContext& ctx, const Operand_Descriptor& src, int32_t dest_kind,
                     const std::string& dest, int32_t dest_bit);
// A floating text into a FLOAT, each byte by a byte load.
void Load_Real_Constant_To(CompileContext& ctx, const std::string& text, const std::string& dest);

// Negation ('-') or complement ('~') of a variable of kind BYTE, WORD, DWORD
// or FLOAT (negation only) into a destination of the same kind, which may be
// the source itself.
void Sign_Variable_Into(CompileContext& ctx, char sign, int32_t kind, const std::string& src,
                        const std::string& dest);
// The same in place on the expression's target, of any target kind (W: the
// W register, BIT: the bit).
void Sign_Target_In_Place(CompileContext& ctx, char sign);

// A value-function handler by its table entry (builtin_functions.cpp).
struct Builtin_Function;
void Call_Value_Function(CompileContext& ctx, const Builtin_Function& fn, int32_t dest_kind,
                         std::string& dest, int32_t dest_bit);

// Array element reads into a BYTE (kind 0) or WORD (kind 1) temporary; the
// array name is in Current_Word and the scan is at its "[".
void Read_Array_Element_Into(CompileContext& ctx, int32_t array_kind, int32_t dest_kind,
                             const std::string& dest);

}  // namespace kestra
