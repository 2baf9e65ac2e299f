/*
 * Checks the exact text an operator member emits, using a small hand-made variable table. SetUp
 * fills the table, then lines_on and refusal pass a member's operands by name through run and
 * collect the output with take. Both share one context, so each first resets the state its result
 * depends on.
 */
#include "operators/member_text_fixture.h"

#include <gtest/gtest.h>

#include "emit/emitter_reset.h"
#include "state/diagnostics.h"

namespace member_text {

using namespace kestra;

void run(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
         const MemberOperands& o) {
  Run_Member(ctx, unit, key, Operand_For(key.left, o.left, o.left_bit),
             Operand_For(key.right, o.right, o.right_bit),
             Operand_For(key.result, o.dest, o.dest_bit));
}

void MemberText::SetUp() {
  core(14);
  ctx.dev.Ram_Capacity = 4096;
  ctx.dev.Bank_Start[0] = 0x10;
  ctx.dev.Bank_End[0] = 0x1F;
  reg("STATUS", 3);
  // Addresses follow list order, so inserting a name moves all later ones: WV2 lands on 0x1F, the
  // last byte of bank 0's range, and WV2H on 0x20, just past it.
  uint32_t a = 0x10;  // bank 0 on the 12- and 14-bit cores
  for (const char* n : {"BY", "CY", "FL", "WV", "WVH", "DV", "DVH", "DVHH", "DVHHH", "DX",
                        "DXH", "DXHH", "DXHHH", "BY2", "FL2", "WV2", "WV2H", "DV2", "DV2H",
                        "DV2HH", "DV2HHH"})
    reg(n, a++);
  // The registers the 12-bit lines name lie where every bank reaches them.
  a = 0x08;
  for (const char* n : {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"}) reg(n, a++);
  a = 0x60;
  for (const char* n : {"FV", "FVH", "FVHH", "FVHHH", "PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PP4",
                        "PP4H", "PP6H", "GPR"})
    reg(n, a++);
}

Lines MemberText::lines_on(int core, const Unit& unit, const Operation_Key& key,
                           const MemberOperands& ops) {
  // Bank, label number and pending output are reset so that the text doesn't depend on which case
  // ran before.
  ctx.dev.Device_Core = core;
  ctx.emit.Current_Ram_Bank = 0;
  ctx.counters.Local_Label_Counter = 1;
  take();
  run(ctx, unit, key, ops);
  return take();
}

void MemberText::expect_lines(std::span<const TextCase> cases) {
  for (const TextCase& c : cases)
    EXPECT_EQ(lines_on(c.core, c.unit(), c.key, c.ops), c.lines)
        << Member_Name(c.unit().properties().id, c.key) << " " << c.ops.left << " "
        << c.ops.right << " on core " << c.core;
}

std::string MemberText::refusal(const Unit& unit, const Operation_Key& key,
                                const MemberOperands& ops) {
  // The core stays as SetUp or the last lines_on left it.
  ctx.drv.Compile_Pass = 3;
  ctx.buf.ErrorMemo.clear();
  ctx.diag.Line_Error_Reported = false;
  run(ctx, unit, key, ops);
  ctx.drv.Compile_Pass = 4;
  std::string text;
  for (const std::string& l : ctx.buf.ErrorMemo) text += l;
  // The prefix makes a comparison with the bare error text fail if lines were also written.
  return take().empty() ? text : "lines written: " + text;
}

}  // namespace member_text
