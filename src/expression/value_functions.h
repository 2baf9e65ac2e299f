// The value functions, value commands and array element accesses that an
// expression (or an assignment) may call. Their generators live with the
// statements; the expression compiler knows them only by these declarations.
//
// A value function reads its argument from the scan position and stores the
// result into the destination. A value command is a statement that can also
// give a value: as_function with a destination, otherwise as a statement.
// Array element reads take the array name from Current_Word with the scan at
// its "[", load the element into the destination (BYTE, WORD, DWORD, BIT, W,
// an array element, FLOAT) and leave the scan after the "]"; the writes
// store a value (a variable, or a CONSTANT's text) into the element whose
// name the caller has read (its index, already read, in the operand state's
// Array_Index).
#pragma once

#include <cstdint>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// A value function word at the scan position (not yet consumed) compiled
// into the destination; false when the word is none.
bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, const Operand& dest);
// True for a value function whose value alone is one byte: it reads as many
// bytes as its destination holds (EREAD), and only a variable of the
// program asks for more.
bool Value_Function_Is_Byte(CompileContext& ctx, const std::string& word);
// A value function into a work register of the statement's own (W, a BYTE
// or a WORD), not a variable of the program: a one-byte value goes into the
// low byte, the bytes above it cleared.
bool Value_Function_Into_Register(CompileContext& ctx, const std::string& word,
                                  const Operand& reg);

// Macros (statements/device). A macro called as a statement gets
// destination kind 0, name "X" and bit 0; as a value, the destination of its
// result.
enum class MacroForm : uint8_t { Statement, Function };
void Macro_Call(CompileContext& ctx, MacroForm form, const std::string& name, Kind dest_type,
                const std::string& dest_name, int dest_bit);

// Core statements (statements/core).
void Random_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Sin_Function(CompileContext& ctx, const Operand& dest);
void Cos_Function(CompileContext& ctx, const Operand& dest);
void Val_Function(CompileContext& ctx, const Operand& dest);
void Abs_Function(CompileContext& ctx, const Operand& dest);
void Dcd_Function(CompileContext& ctx, const Operand& dest);
void Ncd_Function(CompileContext& ctx, const Operand& dest);
void Sqr_Function(CompileContext& ctx, const Operand& dest);
void Dig_Function(CompileContext& ctx, const Operand& dest);
void Div32_Function(CompileContext& ctx, const Operand& dest);
void Peek_Function(CompileContext& ctx, const Operand& dest);
void Varptr_Function(CompileContext& ctx, const Operand& dest);
void Getbit_Function(CompileContext& ctx, const Operand& dest);
void Read_Byte_Array_Element(CompileContext& ctx, const Operand& dest);
void Read_Word_Array_Element(CompileContext& ctx, const Operand& dest);
void Write_Byte_Array_Element(CompileContext& ctx, const Operand& value);
void Write_Word_Array_Element(CompileContext& ctx, const Operand& value);
// The element of a BYTE array at the index a BYTE variable holds, into W.
void Get_Byte_Array_Index_Byte(CompileContext& ctx, const std::string& array,
                               const std::string& index);

// Hardware and bus I/O (statements/hardware_io).
void Adin_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Pulsin_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Pot_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Rcin_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Counter_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Shin_Function(CompileContext& ctx, const Operand& dest);
void Busin_Function(CompileContext& ctx, const Operand& dest);
void Hbusin_Function(CompileContext& ctx, const Operand& dest);
void Oread_Function(CompileContext& ctx, const Operand& dest);
void Cread_Function(CompileContext& ctx, const Operand& dest);
void Eread_Function(CompileContext& ctx, const Operand& dest);

// Data tables and lookups (statements/tables).
void Lookup_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Lookupl_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Lookdown_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Lookdownl_Command(CompileContext& ctx, bool as_function, Operand& dest);
void Read_Function(CompileContext& ctx, const Operand& dest);
void Lread_Function(CompileContext& ctx, const Operand& dest);

// Text, display and serial I/O (statements/text_io).
void Rsin_Function(CompileContext& ctx, const Operand& dest);
void Hrsin_Function(CompileContext& ctx, const Operand& dest);
void Inkey_Function(CompileContext& ctx, const Operand& dest);
void Pixel_Function(CompileContext& ctx, const Operand& dest);
void Lcdread_Function(CompileContext& ctx, const Operand& dest);

}  // namespace kestra
