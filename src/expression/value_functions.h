// The value functions, value commands and array element accesses that an
// expression (or an assignment) may call. Their generators live with the
// statements; the expression compiler knows them only by these declarations.
//
// A value function reads its argument from the scan position and stores the
// result into the destination (kind, name, bit). A value command is a
// statement that can also give a value: as_function 1 with a destination, 0
// as a statement. Array element reads take the array name from Current_Word
// with the scan at its "[", load the element into the destination (kind 0,
// 1, 4, 8, 12, 20, 21) and leave the scan after the "]"; the writes store a
// value (kind, text, bit; kind 11 for a constant) into the element whose
// name the caller has read (its index, already read, in the operand state's
// Array_Index_Name, _Kind and _Bit).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// A value function word at the scan position (not yet consumed) compiled
// into the destination (kind, name, bit); false when the word is none.
bool Value_Function_Dispatch(CompileContext& ctx, const std::string& word, int dest_kind,
                             const std::string& dest_name, int dest_bit);

// Core statements (statements/core).
void Random_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name,
                    int dest_bit);
void Sin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Cos_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Val_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Abs_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Dcd_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Ncd_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Sqr_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Dig_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Getbit_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Read_Byte_Array_Element(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                             int dest_bit);
void Read_Word_Array_Element(CompileContext& ctx, int dest_kind, const std::string& dest_name,
                             int dest_bit);
void Write_Byte_Array_Element(CompileContext& ctx, int value_kind, const std::string& value,
                              int value_bit);
void Write_Word_Array_Element(CompileContext& ctx, int value_kind, const std::string& value,
                              int value_bit);

// Hardware and bus I/O (statements/hardware_io).
void Adin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Pulsin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Pot_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Rcin_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Counter_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Shin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Busin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Hbusin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Oread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Cread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Eread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Eread_Function_16(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

// Data tables and lookups (statements/tables).
void Lookup_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookupl_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookdown_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Lookdownl_Command(CompileContext& ctx, int as_function, int dest_kind, std::string& dest_name, int dest_bit);
void Read_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Lread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

// Text, display and serial I/O (statements/text_io).
void Rsin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Rsin_Function_12(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Hrsin_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Inkey_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Pixel_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);
void Lcdread_Function(CompileContext& ctx, int dest_kind, const std::string& dest_name, int dest_bit);

}  // namespace kestra
