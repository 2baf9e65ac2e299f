// RAM-bank selection (stand-in until bank tracking lands).
#pragma once

namespace kestra {

struct CompileContext;

// Returns the bank selection to bank 0, where control can arrive from elsewhere.
void Reset_Ram_Bank(CompileContext& ctx);

}  // namespace kestra
