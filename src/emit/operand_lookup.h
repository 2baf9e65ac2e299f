// Operand lookup: classifies a name or number and leaves its kind code,
// storage name and bit number in the current-operand state.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;

struct OperandState {
  int32_t Operand_Kind = 0;   // kind:: code
  std::string Operand_Name;   // storage name, constant text or label
  int32_t Operand_Bit = 0;    // bit number of a BIT, element count of an array
  uint32_t Found_Address = 0; // address of the record of the last successful search
  std::string Found_Name;     // table name of that record; emptied by every search

  // The last array index read by Parse_Array_Index.
  std::string Array_Index_Name = "PP0";
  uint8_t Array_Index_Kind = 0;  // 0, 1, 4, 8, 9 (in W), 11 or 22
  uint8_t Array_Index_Bit = 0;
};

// Classifies text (a name with an optional "." part or bit suffix, a number,
// a label); report 1 reports a name that is not in the table.
void Lookup_Operand(CompileContext& ctx, bool report, const std::string& text);
// Searches the variable table for name, which receives the one-letter guard
// in place; with report, declares system names on first use (passes 1 to 3)
// and reports a missing name.
bool Find_Variable(CompileContext& ctx, bool report, std::string& name);
// 1 when the label table holds name, -1 otherwise (always in pass 1).
int Find_Label(CompileContext& ctx, bool report, const std::string& name);
// RAM address of a variable; the current-operand state is left unchanged.
uint32_t Variable_Address(CompileContext& ctx, const std::string& name);
bool Same_Ram_Bank(CompileContext& ctx, const std::string& name1, const std::string& name2);
// True (and reported) when the name is already declared.
bool Check_Duplicate_Variable(CompileContext& ctx, const std::string& name);
std::string Port_Tris_Name(CompileContext& ctx, const std::string& port);
// Reads "[index]" at Line_Pos. Mode 2 compiles an expression index into W;
// modes 0 and 1 skip it, and mode 1 restores Line_Pos.
std::string Parse_Array_Index(CompileContext& ctx, int mode);
std::string Peek_Array_Index(CompileContext& ctx);

}  // namespace kestra
