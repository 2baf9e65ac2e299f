#include "operators/member_text_fixture.h"

namespace member_text {

using namespace kestra;

void Run(CompileContext& ctx, const Unit& unit, const Operation_Key& key,
         const MemberOperands& o) {
  Run_Member(ctx, unit, key, Operand_For(key.left, o.left, o.left_bit),
             Operand_For(key.right, o.right, o.right_bit),
             Operand_For(key.result, o.dest, o.dest_bit));
}

void MemberText::SetUp() {
  core(14);
  ctx.dev.Bank_Start[0] = 0x10;
  ctx.dev.Bank_End[0] = 0x1F;
  reg("STATUS", 3);
  uint32_t a = 0x10;  // bank 0 on the 12- and 14-bit cores
  for (const char* n : {"BY", "CY", "FL", "WV", "WVH", "DV", "DVH", "DVHH", "DVHHH", "DX",
                        "DXH", "DXHH", "DXHHH", "BY2", "FL2", "WV2", "WV2H", "DV2", "DV2H",
                        "DV2HH", "DV2HHH"})
    reg(n, a++);
}

}  // namespace member_text
