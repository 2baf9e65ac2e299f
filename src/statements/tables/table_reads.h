// Steps the memory readers share (READ, LREAD, EREAD, CREAD): an address
// operand into a WORD, and bytes fetched one at a time into W stored into
// a destination by its kind.
#pragma once

#include <functional>
#include <string>

#include "state/operand.h"

namespace kestra {

struct CompileContext;

// A single address operand into the WORD `word`: a number, a floating
// constant (truncated), a variable of any kind by its typed move, an array
// element (its "[" next) or a label's address.
void Load_Table_Address(CompileContext& ctx, const Operand& o, const std::string& word);

// Fetches byte i of the destination into W (fetch(i)) and stores it, for
// each byte of the destination's kind: W and a BYTE element (whose write is
// the caller's) keep one byte in W, BIT takes bit 0. False for a kind that
// is no place to read into (a constant, a label): nothing is written.
bool Read_Bytes_Into(CompileContext& ctx, const Operand& dest,
                     const std::function<void(int)>& fetch);

// An array element (its "[" next) read into from fetched bytes: through
// PP0 (and PP0H for a WORD element), then written.
void Read_Into_Element(CompileContext& ctx, const Operand& array,
                       const std::function<void(int)>& fetch);

}  // namespace kestra
