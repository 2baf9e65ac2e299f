// Stand-ins until the typed moves land: each writes nothing. Replace this
// file with the real moves.
#include "emit/typed_moves.h"

namespace kestra {

void Load_Const_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Move_Byte_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_W(CompileContext&, const std::string&) {}
void Load_Const_To_Float(CompileContext&, const std::string&, const std::string&) {}
void Load_Real_Const_To_Float(CompileContext&, const std::string&, const std::string&) {}
void Load_Truncated_Const_To_W(CompileContext&, const std::string&) {}
void Load_Truncated_Const_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Load_Truncated_Const_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Load_Truncated_Const_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Load_Truncated_Const_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Move_Bit_To_W(CompileContext&, const std::string&, int) {}
void Move_Bit_To_Byte(CompileContext&, const std::string&, int, const std::string&) {}
void Move_Bit_To_Bit(CompileContext&, const std::string&, int, const std::string&, int) {}
void Move_Bit_To_Word(CompileContext&, const std::string&, int, const std::string&) {}
void Move_Bit_To_Dword(CompileContext&, const std::string&, int, const std::string&) {}
void Move_Bit_To_Float(CompileContext&, const std::string&, int, const std::string&) {}
void Move_Byte_To_W(CompileContext&, const std::string&) {}
void Move_Byte_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Move_Byte_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Move_Byte_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Move_Byte_To_Float(CompileContext&, const std::string&, const std::string&) {}
void Move_Word_To_W(CompileContext&, const std::string&) {}
void Move_Word_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Move_Word_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Move_Word_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Move_Word_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Move_Word_To_Float(CompileContext&, const std::string&, const std::string&) {}
void Move_Dword_To_W(CompileContext&, const std::string&) {}
void Move_Dword_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Move_Dword_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Move_Dword_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Move_Dword_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Move_Dword_To_Float(CompileContext&, const std::string&, const std::string&) {}
void Move_Float_To_W(CompileContext&, const std::string&) {}
void Move_Float_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Move_Float_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Move_Float_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Move_Float_To_Dword(CompileContext&, const std::string&, const std::string&) {}
void Move_Float_To_Float(CompileContext&, const std::string&, const std::string&) {}

}  // namespace kestra
