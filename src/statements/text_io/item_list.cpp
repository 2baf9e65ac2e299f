/*
 * Drives the comma-separated lists of the text statements and emits the conditional jumps that
 * follow their library calls. Run_Item_List finds where an item starts and hands it to the
 * caller's function, which must move the scan past it; the loop then steps over the separator or
 * ends. The closing bracket is checked only when no item has failed.
 */
#include "statements/text_io/item_list.h"

#include "emit/calls_jumps_labels.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/source_state.h"

namespace kestra {

void Run_Item_List(CompileContext& ctx, bool bracketed, const std::function<bool(char)>& item) {
  ctx.scan.List_Item_Count = 0;
  for (;;) {
    char c = Peek_Nonblank_Char(ctx);
    if (At_Statement_End(ctx) || (bracketed && c == ']')) break;
    if (!item(c)) return;
    c = Peek_Nonblank_Char(ctx);
    // Noted before the separator step, which moves the scan.
    const bool ended = bracketed ? c == ']' : At_Statement_End(ctx);
    const bool next = bracketed ? Next_Bracket_Item(ctx) : Next_Statement_Item(ctx);
    if (!next || At_Line_End(ctx) || ended) break;
  }
  if (bracketed) {
    if (!Check_Close_Bracket(ctx, Peek_Nonblank_Char(ctx))) return;
    Step_Over(ctx);
    Check_Statement_End(ctx);
  }
}

void Emit_Timeout_Test(CompileContext& ctx, const TimeoutTest& test) {
  if (test.on) Emit_Jump_If_Bit(ctx, false, "STATUS", 0, test.label);
}

void Emit_Parity_Test(CompileContext& ctx, const TimeoutTest& test) {
  if (test.on) Emit_Jump_If_Bit(ctx, true, "PP4", 0, test.label);
}

std::optional<uint32_t> Read_Digit_Count(CompileContext& ctx, uint32_t word_length,
                                         uint32_t places) {
  const uint32_t at = ctx.scan.Line_Pos + word_length;
  if (!Is_Number_Start(Char_At(ctx, at))) return std::nullopt;
  uint32_t n = 0;
  for (uint32_t i = 0; i < places; ++i) {
    const char c = Char_At(ctx, at + i);
    if (c < '0' || c > '9') break;
    // For DEC12 the loop makes 1, then 1 * 10 + 2 = 12.
    n = n * 10 + uint32_t(c - '0');
  }
  return n;
}

}  // namespace kestra
