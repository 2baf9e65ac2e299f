#include "driver/dispatcher.h"

namespace kestra {

// Stand-in: no statement has a generator yet.
void Dispatch_Statement(CompileContext&) {}

}  // namespace kestra
