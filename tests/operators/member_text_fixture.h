// Exact-text checks of operator members: a pass-4 context with a few
// variables in bank 0 and a call of one member with named operands.
#pragma once

#include <span>
#include <string>

#include "emit/emitter_fixture.h"
#include "emit/emitter_state.h"
#include "state/diagnostics.h"
#include "operators/operator_unit.h"

namespace member_text {

using emitter_test::Lines;

// A member's operands as the tests write them: name and bit of left, right
// and destination (no destination name for W).
struct MemberOperands {
  std::string left;
  int left_bit = 0;
  std::string right;
  int right_bit = 0;
  std::string dest;
  int dest_bit = 0;
};

inline void run(kestra::CompileContext& ctx, const kestra::Unit& unit,
                const kestra::Operation_Key& key, const MemberOperands& o) {
  using kestra::Operand_For;
  kestra::Run_Member(ctx, unit, key, Operand_For(key.left, o.left, o.left_bit),
                     Operand_For(key.right, o.right, o.right_bit),
                     Operand_For(key.result, o.dest, o.dest_bit));
}

// A member's fixed lines on a core.
struct TextCase {
  int core;
  const kestra::Unit& (*unit)();
  kestra::Operation_Key key;
  MemberOperands ops;
  Lines lines;
};

// BY, CY bytes, FL a bit holder, WV a WORD, DV and DX DWORDs, FV a FLOAT,
// the routines' registers, all in bank 0 so that the fixed sequences have
// no bank lines; the "2" destinations of the 12-bit scan reach into bank 1.
class MemberText : public emitter_test::EmitterTest {
 protected:
  void SetUp() override {
    core(14);
    ctx.dev.Ram_Capacity = 4096;
    ctx.dev.Bank_Start[0] = 0x10;
    ctx.dev.Bank_End[0] = 0x1F;
    reg("STATUS", 3);
    uint32_t a = 0x10;  // bank 0 on the 12- and 14-bit cores
    for (const char* n : {"BY", "CY", "FL", "WV", "WVH", "DV", "DVH", "DVHH", "DVHHH", "DX",
                          "DXH", "DXHH", "DXHHH", "BY2", "FL2", "WV2", "WV2H", "DV2", "DV2H",
                          "DV2HH", "DV2HHH"})
      reg(n, a++);
    // The registers the 12-bit lines name lie where every bank reaches them.
    a = 0x08;
    for (const char* n : {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP3H", "PP4", "GPR"}) reg(n, a++);
    a = 0x60;
    for (const char* n : {"FV", "FVH", "FVHH", "FVHHH", "PP0HH", "PP0HHH", "PP2H", "PP2HH",
                          "PP2HHH", "PP3"})
      reg(n, a++);
  }

  // Each case from bank 0 and the first label number.
  void expect_lines(std::span<const TextCase> cases) {
    for (const TextCase& c : cases) {
      ctx.dev.Device_Core = c.core;
      ctx.emit.Current_Ram_Bank = 0;
      ctx.counters.Local_Label_Counter = 1;
      take();
      run(ctx, c.unit(), c.key, c.ops);
      EXPECT_EQ(take(), c.lines) << kestra::Member_Name(c.unit().properties().id, c.key)
                                 << " on core " << c.core;
    }
  }

  // The error lines recorded in pass 3, and no lines written.
  std::string refusal(const kestra::Unit& unit, const kestra::Operation_Key& key,
                      const MemberOperands& ops) {
    ctx.drv.Compile_Pass = 3;
    ctx.buf.ErrorMemo.clear();
    ctx.diag.Line_Error_Reported = false;
    run(ctx, unit, key, ops);
    ctx.drv.Compile_Pass = 4;
    std::string text;
    for (const std::string& l : ctx.buf.ErrorMemo) text += l;
    return take().empty() ? text : "lines written: " + text;
  }
};

}  // namespace member_text
