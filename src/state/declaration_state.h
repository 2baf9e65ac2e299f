// State of the variable declarers within a pass.
#pragma once

#include <cstdint>

namespace kestra {

// BIT variables are packed eight to a holder byte "B#VR" + number.
struct DeclarationState {
  uint32_t Bit_Holder_Count = 0;    // holders made so far; the first is number 1
  uint32_t Bit_Holder_Fill = 0;     // BIT variables in the current holder (0 to 8)
  uint32_t Bit_Holder_Address = 0;  // RAM address given to the current holder
};

}  // namespace kestra
