// Steps shared by the typed-move files (not for other areas).
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

// 12-bit core: true for the RAM shadows of TRIS and OPTION ("TRISA",
// "TRISB", "TRISIO", "TRISC", "OPTION_REG").
bool Is_Shadow_Register(const CompileContext& ctx, const std::string& name);
// 12-bit core, after a store into a shadow: the "Tris" or "Option" that
// copies W into the real register. Nothing elsewhere.
void Emit_Shadow_Follow_Up(CompileContext& ctx, const std::string& name);
// The same after a bit change of a shadow: the shadow is loaded into W first.
void Emit_Shadow_Reload_Follow_Up(CompileContext& ctx, const std::string& name);

// The integer the library left in A, read as a DWORD whose own byte is KVL_AARG.
inline constexpr const char* kAargInteger = "KVL_AARG";

// A FLOAT variable converted by "INT@3232" into the integer in A.
void Convert_Float_To_Aarg_Integer(CompileContext& ctx, const std::string& var);

}  // namespace kestra
