// Typed moves: constant loads into variables and moves between them.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

void Load_Const_To_Byte(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_Word(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_Bit(CompileContext& ctx, const std::string& value, const std::string& var,
                       int bit);
void Store_W_To_Byte(CompileContext& ctx, const std::string& var);
void Store_W_To_Bit(CompileContext& ctx, const std::string& var, int bit);
void Move_Byte_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);

}  // namespace kestra
