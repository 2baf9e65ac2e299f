// Single operands that the text statements' items and options read the
// same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// A data pin (GEN, GENH; GENL on the 16-bit core) or a flow pin (GEN2 ...):
// a port bit loaded as its descriptor, any other single operand a pin
// number in W that p@gen or p@gen2 turns into one at run time. An
// expression, an array or a missing operand is refused (false).
bool Load_Serial_Pin(CompileContext& ctx, bool flow);

// SEROUT's and SERIN's header: the data pin, after a backslash the flow
// pin, a comma, the mode into PP5 and a comma. Whether a flow pin was
// given; empty after a reported error.
std::optional<bool> Load_Serial_Pins_And_Mode(CompileContext& ctx);

// A value into a WORD or BYTE register or W: an expression compiled, one
// operand loaded by its kind (of a wider one the low byte into a byte). An
// array name without an index loads nothing. False (reported) when the
// operand is missing.
bool Load_Item_Operand(CompileContext& ctx, const Operand& dest);

// STR name[\\count], the word STR at the scan: the BYTE array, its name as
// written and the count, by default the array's size (`given` tells whether
// a count was written). False after a reported error.
bool Read_Str_Operands(CompileContext& ctx, Operand& array, std::string& name,
                       uint32_t& count, bool* given = nullptr);

}  // namespace kestra
