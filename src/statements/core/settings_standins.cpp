// Stand-ins until the settings block lands: DECLARE and its companions
// compile to nothing. Delete this file when the real ones arrive.
#include "statements/core/statements.h"

namespace kestra {

void Declare_Statement(CompileContext&, int) {}
void Set_Defaults_Statement(CompileContext&) {}
void Remarks_Directive(CompileContext&) {}
void Define_Directive(CompileContext&) {}
// Only the words themselves; the real one reports the others.
bool Parse_Switch_Value(CompileContext&, const std::string& word) {
  return word == "ON" || word == "TRUE" || word == "1";
}

}  // namespace kestra
