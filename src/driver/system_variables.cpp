#include "driver/context.h"
#include "driver/passes.h"

namespace kestra {

void Declare_System_Variables_Pass2(CompileContext&) {}
void Declare_System_Variables_Pass3(CompileContext&) {}

}  // namespace kestra
