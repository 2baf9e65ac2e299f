// Small code sequences that many generators share: the work registers of
// library test routines, the truth-value tail of a compare, and the 12-bit
// core's TRIS shadow updates.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

void Declare_PP2_Word(CompileContext& ctx);   // PP2, PP2H
void Declare_PP2_Dword(CompileContext& ctx);  // PP2 to PP2HHH
// GPR (PP4 on the 12-bit core), PP0, PP0H, PP1, PP1H.
void Declare_Test_Registers(CompileContext& ctx);

// The float compare routines' accumulators (_AEXP, KVL_AARG..., _BEXP,
// KVL_BARG...), "_FP_TEMPB0" for the ordering ones, and the routine's
// request flag (TAEQB@32, TAGEB@32, TAGTB@32).
void Declare_Float_Equal(CompileContext& ctx);
void Declare_Float_Greater_Equal(CompileContext& ctx);
void Declare_Float_Greater(CompileContext& ctx);

// End of a compare that has jumped to true_label when the relation holds:
// leaves 0 (fall-through) or 1 (true_label) in W.
void Emit_Truth_Tail(CompileContext& ctx, const std::string& true_label);

// 12-bit core: a whole direction byte (value: decimal text) or one bit of
// it into the RAM shadow of the port, then "Tris" of the port. Ports whose
// shadow the device does not keep get nothing.
void Set_Port_Direction_Shadow(CompileContext& ctx, const std::string& value,
                               const std::string& port);
void Set_Pin_Direction_Shadow(CompileContext& ctx, const std::string& value,
                              const std::string& port, int bit);

}  // namespace kestra
