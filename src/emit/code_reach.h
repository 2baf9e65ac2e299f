// Which code a label reaches, from the program text pass 2 wrote: each
// line read once for the label it defines and where its code goes next
// (target/line_flow.h), every line the compiler writes and every line it
// copies from the program alike.
#pragma once

#include <cstddef>
#include <string>

namespace kestra {

struct CompileContext;

// True when the code after `label` (upper case) reaches line `line` of
// pass 2's text: by running on, skips, jumps, branches and calls to the
// labels their operands name, a label whose address the code takes (a
// computed jump's table may start there: all of its code up to the next
// label), the code after a computed jump or a forward jump to "$ + n" up
// to the next label. A return, a jump the compiler does not read the
// target of, and table data end the way on.
bool Pass2_Line_Reached_From(CompileContext& ctx, const std::string& label, size_t line);

}  // namespace kestra
