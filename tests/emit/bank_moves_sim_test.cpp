// Emitted code run in gpsim: moves between variables in all four banks of a
// 16F877A, a loop and a bit jump across banks, a call and return.
#include <gtest/gtest.h>

#include "emit/bank_select.h"
#include "emit/calls_jumps_labels.h"
#include "emit/emitter_fixture.h"
#include "emit/instructions.h"
#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::EmitterTest;
using namespace kestra;

class BankMovesInGpsim : public EmitterTest {};

TEST_F(BankMovesInGpsim, SixteenF877A) {
  // The test code lies in page 0, so plain Call and Goto reach everything.
  core(14, 3, 1);
  ctx.settings.Optimise_Bit_Test = 1;  // the default: bit jumps must still select the bank
  const std::pair<const char*, uint32_t> vars[] = {
      {"STATUS", 0x03}, {"A0", 0x20},    {"B0", 0x21},   {"A1", 0xA0},   {"B1", 0xA1},
      {"FLAG1", 0xA2},  {"FLAG2", 0xA3}, {"A2", 0x110},  {"B2", 0x111},  {"C2", 0x112},
      {"A3", 0x190},    {"B3", 0x191}};
  std::string equates;
  for (auto [name, address] : vars) {
    reg(name, address);
    if (std::string(name) != "STATUS")
      equates += std::string(name) + " equ " + std::to_string(address) + "\n";
  }

  for (const char* name : {"B0", "B2", "FLAG1", "FLAG2"}) Emit_Clrf(ctx, name);
  // A chain of moves through every bank.
  Emit_Load_Register_Constant(ctx, "17", "A0");
  Emit_Movfw(ctx, "A0");
  Emit_Movwf(ctx, "A3");
  Emit_Incf_F(ctx, "A3");     // 18
  Emit_Movfw(ctx, "A3");
  Emit_Movwf(ctx, "A1");
  Emit_Addwf_F(ctx, "A1");    // 36
  Emit_Movfw(ctx, "A1");
  Emit_Movwf(ctx, "A2");
  Emit_Swapf_W(ctx, "A2");    // 0x42
  Emit_Movwf(ctx, "B0");
  Emit_Setf(ctx, "B3");
  Emit_Load_Register_Constant(ctx, "99", "B1");
  Emit_Clrf(ctx, "B1");
  // A loop whose body starts in bank 0 and whose jump back leaves bank 2.
  Emit_Load_Register_Constant(ctx, "5", "C2");
  Emit_Movfw(ctx, "A0");  // bank 0 where the label is placed
  Place_Label(ctx, "LOOP");
  Emit_Incf_F(ctx, "B0");
  Emit_Incf_F(ctx, "B2");
  Emit_Decf_Jump_Not_Zero(ctx, "C2", "LOOP", true);
  // Bit jumps on a bank-3 register: bit 1 of 18 is set, bit 0 is clear.
  Emit_Jump_If_Bit(ctx, true, "A3", 1, "SKIP1");
  Emit_Incf_F(ctx, "FLAG1");
  Place_Label(ctx, "SKIP1");
  Emit_Jump_If_Bit(ctx, true, "A3", 0, "SKIP2");
  Emit_Incf_F(ctx, "FLAG2");
  Place_Label(ctx, "SKIP2");
  // A subroutine entered from bank 1.
  Emit_Movfw(ctx, "A1");
  Emit_Call(ctx, "SUB");
  Emit_Incf_F(ctx, "A0");     // 18: bank 0 again after the return
  Emit_Goto(ctx, "test_done");
  Place_Label(ctx, "SUB");
  Emit_Incf_F(ctx, "A2");     // 37
  Emit_Return(ctx);

  // The compiler writes decimal numbers; its library file sets the radix.
  std::string text = "\tlist p=16f877a, r=dec\n\t#include <p16f877a.inc>\nram_bank = 0\n" + equates +
                     "\torg 0\n";
  for (const auto& l : take()) text += l + "\n";
  text += "test_done\n\tgoto test_done\n\tend\n";

  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 2000;
  for (auto [name, value] : {std::pair{"A0", 18}, {"B0", 0x42 + 5}, {"A1", 36}, {"B1", 0},
                             {"FLAG1", 0}, {"FLAG2", 1}, {"A2", 37}, {"B2", 5}, {"C2", 0},
                             {"A3", 18}, {"B3", 255}})
    plan.expects.push_back({name, 1, uint64_t(value)});
  sim::Outcome o = sim::run_text(text, "banks.asm", plan);
  EXPECT_TRUE(o.passed) << o.report << "\n" << text;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
