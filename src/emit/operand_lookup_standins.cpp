// Stand-in until operand lookup lands: the variable table holds nothing.
#include "emit/operand_lookup.h"

namespace kestra {

bool Find_Variable(CompileContext&, bool, std::string&) { return false; }

}  // namespace kestra
