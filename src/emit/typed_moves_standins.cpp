// Stand-ins until the typed moves land: each writes nothing. Replace this
// file with the real moves.
#include "emit/typed_moves.h"

namespace kestra {

void Load_Const_To_Byte(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_Word(CompileContext&, const std::string&, const std::string&) {}
void Load_Const_To_Bit(CompileContext&, const std::string&, const std::string&, int) {}
void Store_W_To_Byte(CompileContext&, const std::string&) {}
void Store_W_To_Bit(CompileContext&, const std::string&, int) {}
void Move_Byte_To_Byte(CompileContext&, const std::string&, const std::string&) {}

}  // namespace kestra
