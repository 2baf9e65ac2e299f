// Stand-ins until the condition compiler lands: the block statements compile
// to nothing. Replace this file with the real generators.
#include "conditions/conditions.h"

namespace kestra {

void If_Statement(CompileContext&, uint32_t, const std::string&) {}
void While_Statement(CompileContext&, uint32_t, const std::string&) {}
void Repeat_Statement(CompileContext&, uint32_t, const std::string&) {}

}  // namespace kestra
