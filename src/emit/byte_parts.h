// Byte parts of multi-byte variables: a WORD, DWORD or FLOAT named x is the
// byte symbols x (least significant; a FLOAT's exponent), xH, xHH and xHHH.
// The makers fill the name buffers of EmitterState that the operator
// generators read right after, and return the buffer.
#pragma once

#include <cstdint>
#include <string>

// Split_Constant's users read decimal texts too (Decimal_Text_Value).
#include "front_end/number_literals.h"

namespace kestra {

struct CompileContext;

// Pure form: name + "H" (part 1), "HH" (2) or "HHH" (3); part 0 is the name.
std::string Byte_Part_Name(const std::string& name, int part);

const std::string& Make_Dest_High_Name(CompileContext& ctx, const std::string& name);
const std::string& Make_Word_High_Name(CompileContext& ctx, const std::string& name);
const std::string& Make_A_Part_H(CompileContext& ctx, const std::string& name);
const std::string& Make_A_Part_HH(CompileContext& ctx, const std::string& name);
const std::string& Make_A_Part_HHH(CompileContext& ctx, const std::string& name);
const std::string& Make_B_Part_H(CompileContext& ctx, const std::string& name);
const std::string& Make_B_Part_HH(CompileContext& ctx, const std::string& name);
const std::string& Make_B_Part_HHH(CompileContext& ctx, const std::string& name);
const std::string& Make_C_Part_H(CompileContext& ctx, const std::string& name);
const std::string& Make_C_Part_HH(CompileContext& ctx, const std::string& name);
const std::string& Make_C_Part_HHH(CompileContext& ctx, const std::string& name);
const std::string& Make_D_Part_H(CompileContext& ctx, const std::string& name);
const std::string& Make_D_Part_HH(CompileContext& ctx, const std::string& name);
const std::string& Make_D_Part_HHH(CompileContext& ctx, const std::string& name);
// All three of a set, in the order H, HH, HHH.
void Part_Names_A(CompileContext& ctx, const std::string& name);
void Part_Names_B(CompileContext& ctx, const std::string& name);
void Make_C_Part_Names(CompileContext& ctx, const std::string& name);
void Make_D_Part_Names(CompileContext& ctx, const std::string& name);


// Split_High_Byte := v >> 8 (not masked), Split_Low_Byte := v & 255, and
// their decimal texts.
void Split_Constant(CompileContext& ctx, const std::string& text);

}  // namespace kestra
