// Compare members for running FOR loops in gpsim before the real ones land:
// the real members where they exist, the condition tests' working members
// for BYTE, WORD and constant operands, and for the exit tests with a DWORD
// a signed 32-bit compare of the tests' own (a DWORD makes the compare
// signed). FOR programs compiled with these run unchanged once the real
// members are registered.
#pragma once

#include "conditions/compare_members.h"

namespace for_test {

const kestra::Compare_Registry& For_Loop_Members();

}  // namespace for_test
