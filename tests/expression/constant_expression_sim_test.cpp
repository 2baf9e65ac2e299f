// Constant expressions compiled into each kind of target run in gpsim: the
// one constant load that the fold leaves must put the value that a plain C++
// model of the expression gives into the target. The emitted lines are
// framed as a small .asm program on a 16F84; the targets are placed through
// the variable table directly.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "expression/expression.h"
#include "sim/sim.h"
#include "state/diagnostics.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// The bytes of a float as the device keeps them (own byte the exponent, then
// H: sign and high fraction, HH, HHH), the fraction cut to 22 bits.
uint32_t pic_float(float value) {
  const uint32_t b = std::bit_cast<uint32_t>(value);
  if ((b & 0x7F800000u) == 0) return 0;
  const uint32_t e = (b >> 23) & 0xFF, h = ((b >> 31) << 7) | ((b >> 16) & 0x7F);
  return e | h << 8 | ((b >> 8) & 0xFF) << 16 | (b & 0xFE) << 24;
}

struct Case {
  const char* expression;
  int kind;          // target kind
  uint32_t expected; // the target's bytes (a BIT target: the bit)
};

int bytes_of(int k) {
  switch (k) {
    case kind::WORD: return 2;
    case kind::DWORD:
    case kind::FLOAT: return 4;
    default: return 1;
  }
}

TEST(ConstantExpressionsInGpsim, OneLoadGivesTheModelledValue) {
  const Case cases[] = {
      {"300 + 5", kind::BYTE, (300 + 5) & 0xFF},
      {"300 + 5", kind::WREG, (300 + 5) & 0xFF},
      {"300 + 5", kind::WORD, 300 + 5},
      {"2 * 3 + 4 * 5 - 1", kind::WORD, 2 * 3 + 4 * 5 - 1},
      {"-2 * -3", kind::BYTE, 6},
      {"0 - 1", kind::DWORD, 0xFFFFFFFFu},
      {"70000 * 3 + 1", kind::DWORD, 70000 * 3 + 1},
      {"1 << 10 >> 3", kind::WORD, (1 << 10) >> 3},
      {"$FF MAX 300", kind::WORD, 300},
      {"1000 ** 65536", kind::WORD, uint32_t((1000ull * 65536) >> 16)},
      {"~0 // 7", kind::BYTE, (0xFFFFFFFFu % 7) & 0xFF},
      {"\"A\" + 1", kind::BYTE, 'A' + 1},
      {"10 / 4.0", kind::WORD, 2},
      {"-2.5 * 1", kind::BYTE, uint32_t(-2) & 0xFF},
      {"1.0E-3 * 1000", kind::WORD, 1},
      {"$FF * 1.0", kind::WORD, 255},
      {"5 - 4", kind::BIT, 1},
      {"4 - 4", kind::BIT, 0},
      {"3 * 4", kind::FLOAT, pic_float(12.0f)},
      {"0 - 3", kind::FLOAT, pic_float(-3.0f)},
      {"10 / 4.0", kind::FLOAT, pic_float(2.5f)},
      {"1.0 / 3", kind::FLOAT, pic_float(1.0f / 3.0f)},
      {"-(1.5 + 1) * 2", kind::FLOAT, pic_float(-5.0f)},
  };

  CompileContext ctx;
  ctx.drv.Compile_Pass = 4;
  ctx.dev.Device_Core = 14;
  ctx.dev.Actual_Banks = 1;
  ctx.dev.Code_Page_Count = 1;
  ctx.dev.Ram_Capacity = 1000;
  auto record = [&](const std::string& name, uint32_t address) {
    ctx.sym.Next_Ram_Address = address;
    Add_Variable_Entry(ctx, name, var_kind::HARDWARE);
  };
  record("STATUS", 3);

  std::string equates;
  sim::Plan plan;
  uint32_t next = 0x0C;
  int n = 0;
  for (const Case& c : cases) {
    const std::string target = "T" + std::to_string(n++);
    const int bytes = bytes_of(c.kind);
    for (int b = 0; b < bytes; ++b) {
      record(Byte_Part_Name(target, b), next + b);
      equates += Byte_Part_Name(target, b) + " equ " + std::to_string(next + b) + "\n";
    }
    next += bytes;
    // A BIT target is bit 5 of a byte that starts with the other value.
    if (c.kind == kind::BIT) Emit_Load_Register_Constant(ctx, c.expected ? "0" : "255", target);

    ctx.scan.Line_Text = ctx.scan.Source_Line_Raw = c.expression;
    ctx.scan.Line_Length = uint32_t(ctx.scan.Line_Text.size());
    ctx.scan.Line_Pos = 0;
    Compile_Expression(ctx, Kind(c.kind), c.kind == kind::WREG ? "WREG" : target, 5);
    if (c.kind == kind::WREG) Emit_Movwf(ctx, target);

    const uint32_t expected = c.kind == kind::BIT ? (c.expected ? 0x20 : 0xDF) : c.expected;
    plan.expects.push_back({target, bytes, expected});
  }
  ASSERT_LE(next, 0x50u);
  // Values past a BYTE target warn; nothing is refused.
  ASSERT_EQ(ctx.diag.Errors_Raised, 0u);

  std::string text = "\tlist p=16F84\n\tradix dec\n\t#include <p16f84.inc>\nram_bank = 0\n" +
                     equates + "\torg 0\n";
  for (const auto& l : ctx.buf.asmlist) text += l + "\n";
  text += "test_done\n\tgoto test_done\n\tend\n";
  plan.device = "16F84";
  plan.cycles = 20000;
  const sim::Outcome o = sim::run_text(text, "constants.asm", plan);
  EXPECT_TRUE(o.passed) << o.report << "\n" << text;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
