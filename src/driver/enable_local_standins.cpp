// Stand-ins until the library request flags land: #ENABLE and #LOCAL
// compile to nothing. Delete this file when the real ones arrive.
#include "driver/driver_statements.h"

namespace kestra {

void Enable_Directive(CompileContext&) {}
void Local_Directive(CompileContext&) {}

}  // namespace kestra
