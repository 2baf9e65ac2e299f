// Typed moves: constant loads into variables and moves between them.
#pragma once

#include <string>

namespace kestra {

struct CompileContext;

void Load_Const_To_Byte(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_Word(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_Bit(CompileContext& ctx, const std::string& value, const std::string& var,
                       int bit);
void Load_Const_To_Dword(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Const_To_W(CompileContext& ctx, const std::string& value);
// Floating texts: the value in the device's float format.
void Load_Const_To_Float(CompileContext& ctx, const std::string& value, const std::string& var);
void Load_Real_Const_To_Float(CompileContext& ctx, const std::string& value,
                              const std::string& var);
// Floating texts cut toward zero, with the truncation warning.
void Load_Truncated_Const_To_W(CompileContext& ctx, const std::string& value);
void Load_Truncated_Const_To_Byte(CompileContext& ctx, const std::string& value,
                                  const std::string& var);
void Load_Truncated_Const_To_Bit(CompileContext& ctx, const std::string& value,
                                 const std::string& var, int bit);
void Load_Truncated_Const_To_Word(CompileContext& ctx, const std::string& value,
                                  const std::string& var);
void Load_Truncated_Const_To_Dword(CompileContext& ctx, const std::string& value,
                                   const std::string& var);

// Moves between variables: (source[, source bit], destination[, destination
// bit]); a move into W has no destination.
void Move_Bit_To_W(CompileContext& ctx, const std::string& from, int from_bit);
void Move_Bit_To_Byte(CompileContext& ctx, const std::string& from, int from_bit, const std::string& to);
void Move_Bit_To_Bit(CompileContext& ctx, const std::string& from, int from_bit, const std::string& to, int to_bit);
void Move_Bit_To_Word(CompileContext& ctx, const std::string& from, int from_bit, const std::string& to);
void Move_Bit_To_Dword(CompileContext& ctx, const std::string& from, int from_bit, const std::string& to);
void Move_Bit_To_Float(CompileContext& ctx, const std::string& from, int from_bit, const std::string& to);
void Move_Byte_To_W(CompileContext& ctx, const std::string& from);
void Move_Byte_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Byte_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to, int to_bit);
void Move_Byte_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Byte_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Byte_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_W(CompileContext& ctx, const std::string& from);
void Move_Word_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to, int to_bit);
void Move_Word_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Word_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_W(CompileContext& ctx, const std::string& from);
void Move_Dword_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to, int to_bit);
void Move_Dword_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Dword_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_W(CompileContext& ctx, const std::string& from);
void Move_Float_To_Byte(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Bit(CompileContext& ctx, const std::string& from, const std::string& to, int to_bit);
void Move_Float_To_Word(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Dword(CompileContext& ctx, const std::string& from, const std::string& to);
void Move_Float_To_Float(CompileContext& ctx, const std::string& from, const std::string& to);

}  // namespace kestra
