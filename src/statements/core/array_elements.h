// Array element access as the other statements use it, beside the element
// reads and writes of expression/value_functions.h: the bank test, the work
// registers and request flags of the library's array routines, and LOADBIT
// with a bit number known only at run time.
#pragma once

#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// True when the array lies wholly inside one of banks 0 to 3 (always on the
// 16-bit core), so that its elements are reached through FSR directly.
bool Array_Fits_One_Bank(CompileContext& ctx, const std::string& array);

// Work registers of the library's array routines, declared on every path of
// a member; the Request_ forms also set the routine's flag.
void Declare_Put_Array_Vars(CompileContext& ctx);
void Declare_Get_Array_Vars(CompileContext& ctx);
void Declare_Put_Warray_Vars(CompileContext& ctx);
void Declare_Get_Warray_Vars(CompileContext& ctx);
void Request_Put_Array(CompileContext& ctx);
void Request_Get_Array(CompileContext& ctx);
void Request_Put_Warray(CompileContext& ctx);
void Request_Get_Warray(CompileContext& ctx);
void Request_Find_Address(CompileContext& ctx);
void Request_Array_Pointer_Vars(CompileContext& ctx);  // a@bit and c2@fb

// Bit (bit_number + offset) of the BYTE, WORD or DWORD variable `target`
// := bit 0 of a BYTE value, a BIT value, or 1 for a constant other than 0.
// The bit number is a BYTE, WORD or DWORD variable (its low byte) or a BIT.
// These are the six LOADBIT members; their names (Loadbit_Byte_Index_Var
// ...) come from Loadbit_Member_Name.
void Load_Bit_At_Index(CompileContext& ctx, const Operand& value, const std::string& target,
                       int offset, const Operand& bit_number);
std::string Loadbit_Member_Name(const Operand& value, const Operand& bit_number);

// The element of `array` (a BYTE or WORD array) at an index already read
// (a constant, a variable; never W) into dest, as the element reads store
// it: for a statement that reads and writes one element with one index.
void Read_Element_At(CompileContext& ctx, const Operand& array, const Operand& index,
                     const Operand& dest);

// The own record of `array`'s element at a constant index (its decimal
// text), "<array>#<i>": of a WORD element its low byte, at the address the
// RAM arrangement gave that element. Empty, reported, when the index lies
// outside the array.
std::optional<std::string> Constant_Element_Record(CompileContext& ctx, const Operand& array,
                                                   const std::string& index);

}  // namespace kestra
