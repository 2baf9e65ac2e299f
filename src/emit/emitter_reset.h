// State of the instruction emitters: the tracked RAM bank, the local jump
// labels, the byte-part name buffers and the constant split.
#pragma once

#include "state/emitter_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestra {

struct CompileContext;


// Start of every pass: every field back to its default but the TRIS
// shadows, which only grow within a compile (from the port count).
void Reset_Emitter(CompileContext& ctx);

}  // namespace kestra
