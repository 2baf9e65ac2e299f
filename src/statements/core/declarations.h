// Variable, array, alias and constant declarations: DIM, SYMBOL and the
// "name VAR ..." / "name CON ..." forms. The declarers only add records to
// the variable table; RAM arrangement places them and the declaration
// writer turns them into program lines.
#pragma once

#include "state/declaration_state.h"
#include "state/operand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestra {

struct CompileContext;


// Start of every pass.
void Reset_Declaration_State(CompileContext& ctx);

// "name VAR type-or-target" and "name CON value": name is the statement word,
// word is "VAR" or "CON"; the scanner stands on that word.
void Var_Con_Declaration(CompileContext& ctx, const std::string& name, const std::string& word);

// Declarers. The scalar declarers and the array declarers read an optional
// modifier after the name (AT address, NO_LIST, SYSTEM; arrays: AT address
// [NON_BANKED]).
void Declare_Float_Variable(CompileContext& ctx, std::string name);
void Declare_Dword_Variable(CompileContext& ctx, std::string name);
void Declare_Word_Variable(CompileContext& ctx, std::string name);
void Declare_Byte_Variable(CompileContext& ctx, std::string name);
void Declare_Bit_Variable(CompileContext& ctx, std::string name);
// Alias of one bit of a variable; bit_text is a number.
void Declare_Bit_Alias(CompileContext& ctx, std::string alias, std::string variable,
                       const std::string& bit_text);
// Alias of a part (LOWBYTE, HIGHWORD, BYTE2 ...) or cast (WORD, DWORD,
// FLOAT) of a variable; any other word is a named constant giving a bit.
void Declare_Part_Alias(CompileContext& ctx, std::string alias, std::string variable,
                        const std::string& part);
// Alias of a variable, array, BIT, constant or label.
void Declare_Alias(CompileContext& ctx, std::string alias, std::string target);
// Named constant from a CONSTANT's decimal text or a FLOAT_CONSTANT's
// floating text; reads an optional NO_LIST.
void Declare_Constant(CompileContext& ctx, std::string name, const Operand& value);
void Declare_Byte_Array(CompileContext& ctx, std::string name, uint16_t count);
void Declare_Word_Array(CompileContext& ctx, std::string name, uint16_t count);
// Why the bytes the RAM arrangement gave a variable AT another variable's
// name cannot hold it ("" when they can), judged as an AT address's are:
// a value's bytes in one bank, an array's reached by a variable index.
std::string At_Name_Bytes_Refusal(CompileContext& ctx, const std::string& name,
                                  const std::vector<uint32_t>& bytes, bool array);
// The WORD, DWORD or FLOAT variable (or alias of one) whose other byte
// `name` names ("XW" for "XWH", "XD" for "XDHH"), or the WORD array whose
// "H" record it is, with its type; nullopt where `name` is no such name.
std::optional<Operand> Variable_Of_Byte_Name(CompileContext& ctx, const std::string& name);

}  // namespace kestra
