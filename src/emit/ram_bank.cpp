#include "emit/ram_bank.h"

namespace kestra {

// Stand-in: no bank is tracked yet, so bank 0 is always selected.
void Reset_Ram_Bank(CompileContext&) {}

}  // namespace kestra
