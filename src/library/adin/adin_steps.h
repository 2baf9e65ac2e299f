// The conversion step of rd@ad shared by the 14- and 16-bit writers.
#pragma once

#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// rd@ad's conversion: the ADIN_STIME sampling wait, then the GO bit set in
// `adcon0` (the control register's address) and waited for.
void Adin_Sample_And_Convert(RoutineWriter& w, const std::string& adcon0);

}  // namespace kestra
