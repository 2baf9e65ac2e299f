// "+" and "-" through the expression compiler and the operator dispatcher's
// registry: expressions of BYTE, WORD, DWORD and BIT variables (in banks 1
// to 3 of a 16F877A) and constants compiled into each kind of target and run
// in gpsim, checked against plain C++ arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "expression/expression.h"
#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

// Compiles a table of sums and differences into one assembly program, runs it once in gpsim and
// compares every target with C++ arithmetic. The symbol table is filled by hand through record(),
// which gives the compiler its operands and targets without any declarations being parsed. Code
// gathers in ctx.buf.asmlist in execution order: first the operand loads, then each case's
// expression, while the simulation plan collects one expectation per case. The equates are built
// last, from the same symbol records, and put in front of that code.
void record(CompileContext& ctx, const std::string& name, const std::string& target,
            uint32_t address, int type, int size = 0) {
  Var_Record r;
  r.Var_Name = name;
  r.Var_Target = target;
  r.Var_Address = address;
  r.Var_Type = Kind(type);
  r.Var_Size = uint16_t(size);
  r.Var_Kind = var_kind::USER;
  ctx.sym.Var_Records.push_back(r);
}

// Kinds other than WORD and DWORD, including BIT and WREG, take one byte, so their targets also
// get a whole register.
int bytes_of(int k) {
  return k == kind::WORD ? 2 : k == kind::DWORD ? 4 : 1;
}

struct Case {
  const char* expression;
  int kind;
  uint32_t expected;  // a BIT target: the bit
};

TEST(AddSubExpressionsInGpsim, VariablesAndConstants) {
  const uint32_t AB = 200, BY = 100, WA = 65535, WB = 40000, DWA = 0xFFFFFFFF, DWB = 5;
  const uint32_t FLAG = 1;
  // Expected values use unsigned 32-bit arithmetic, which wraps as the registers do, and are
  // masked for narrower targets. AB + BY is 300, so the BYTE target holds 44; AB - WA wraps to
  // 0xFFFF00C9 in a DWORD.
  const Case cases[] = {
      {"AB + BY", kind::WORD, AB + BY},
      {"AB + BY", kind::BYTE, (AB + BY) & 0xFF},
      {"WA + 1", kind::DWORD, WA + 1},
      {"WB + WB", kind::DWORD, WB + WB},
      {"DWA + 1", kind::DWORD, DWA + 1},
      {"DWB - 7", kind::DWORD, DWB - 7},
      {"AB - WA", kind::DWORD, AB - WA},
      {"WA - 300 + AB", kind::WORD, (WA - 300 + AB) & 0xFFFF},
      {"FLAG + FLAG", kind::BYTE, FLAG + FLAG},
      {"FLAG + FLAG", kind::BIT, 0},
      {"DWB + -5", kind::DWORD, DWB - 5},
      {"AB + 1", kind::BIT, (AB + 1) & 1},
      {"WB - AB - 1", kind::WORD, (WB - AB - 1) & 0xFFFF},
      {"DWA - DWB", kind::DWORD, DWA - DWB},
      {"BY - AB", kind::WREG, (BY - AB) & 0xFF},
      {"70000 - WB + DWB", kind::DWORD, 70000 - WB + DWB},
      {"1 - FLAG", kind::WORD, 1 - FLAG},
  };

  CompileContext ctx;
  ctx.drv.Compile_Pass = 4;
  ctx.dev.Device_Core = 14;
  ctx.dev.Actual_Banks = 3;
  ctx.dev.Code_Page_Count = 1;
  ctx.dev.Ram_Capacity = 1000;
  const std::pair<uint32_t, uint32_t> banks[] = {{0x20, 0x7F}, {0xA0, 0xEF}, {0x110, 0x16F},
                                                 {0x190, 0x1EF}};
  for (int b = 0; b < 4; ++b) {
    ctx.dev.Bank_Start[b] = banks[b].first;
    ctx.dev.Bank_End[b] = banks[b].second;
  }
  record(ctx, "STATUS", "STATUS", 3, kind::BYTE);
  ctx.sym.Var_Records.back().Var_Kind = var_kind::HARDWARE;

  // Operands in banks 1 to 3, each with its value.
  std::vector<std::pair<std::string, uint32_t>> loads;
  auto variable = [&](const std::string& name, uint32_t address, int k, uint32_t value) {
    record(ctx, name, name, address, k);
    // Byte 0 is covered by the record just made with the variable's full kind. The higher bytes
    // need records of their own, since the loads and the equates refer to them by name.
    for (int b = 1; b < bytes_of(k); ++b)
      record(ctx, Byte_Part_Name(name, b), Byte_Part_Name(name, b), address + b, kind::BYTE);
    // Splits the value low byte first: WB = 40000 gives 64 and then 156.
    for (int b = 0; b < bytes_of(k); ++b)
      loads.push_back({Byte_Part_Name(name, b), (value >> (8 * b)) & 255});
  };
  variable("AB", 0xA0, kind::BYTE, AB);
  variable("BY", 0x110, kind::BYTE, BY);
  variable("WA", 0x190, kind::WORD, WA);
  variable("WB", 0xA2, kind::WORD, WB);
  variable("DWA", 0x112, kind::DWORD, DWA);
  variable("DWB", 0x192, kind::DWORD, DWB);
  variable("FLAGS", 0xA8, kind::BYTE, FLAG << 3);
  // For a BIT record the size argument carries the bit number. FLAG is bit 3 of FLAGS, which is
  // why FLAGS was loaded with FLAG << 3, that is 8.
  record(ctx, "FLAG", "FLAGS", 0xA8, kind::BIT, 3);
  for (const auto& [name, value] : loads)
    Emit_Load_Register_Constant(ctx, std::to_string(value), name);

  // Targets in bank 0; temporaries and system variables after them.
  ctx.sym.Next_Ram_Address = 0x50;
  sim::Plan plan;
  uint32_t next = 0x20;
  int n = 0;
  for (const Case& c : cases) {
    const std::string target = "T" + std::to_string(n++);
    const int bytes = bytes_of(c.kind);
    for (int b = 0; b < bytes; ++b)
      record(ctx, Byte_Part_Name(target, b), Byte_Part_Name(target, b), next + b, kind::BYTE);
    next += bytes;
    // The register starts with the opposite of the expected bit in all eight places, and the
    // expression goes to bit 5. An expected 1 must turn 0 into 0x20 and an expected 0 must turn
    // 255 into 0xDF, so a bit never written or a changed neighbour both show.
    if (c.kind == kind::BIT) Emit_Load_Register_Constant(ctx, c.expected ? "0" : "255", target);
    // Presents the expression to the scanner as a complete source line, read from its first
    // character.
    ctx.scan.Line_Text = ctx.scan.Source_Line_Raw = c.expression;
    ctx.scan.Line_Length = uint32_t(ctx.scan.Line_Text.size());
    ctx.scan.Line_Pos = 0;
    Compile_Expression(ctx, Kind(c.kind), c.kind == kind::WREG ? "WREG" : target, 5);
    // The result is still in W, which the next case would overwrite, so it is stored at once where
    // the plan can check it.
    if (c.kind == kind::WREG) Emit_Movwf(ctx, target);
    const uint32_t expected = c.kind == kind::BIT ? (c.expected ? 0x20 : 0xDF) : c.expected;
    plan.expects.push_back({target, bytes, expected});
  }
  // Targets grow up from 0x20 and temporaries start at 0x50, so an overlap would let a later
  // expression spoil an earlier result. The present cases need 45 bytes and end at 0x4D; new ones
  // must fit in what is left.
  ASSERT_LE(next, 0x50u);
  ASSERT_TRUE(ctx.buf.ErrorMemo.empty()) << ctx.buf.ErrorMemo.front();

  // Built after compilation so that variables recorded during it are defined too. Hardware
  // registers are left out because the device's include file defines them, and bits because the
  // register holding them has its own equate.
  std::string equates;
  for (const auto& r : ctx.sym.Var_Records)
    if (r.Var_Kind != var_kind::HARDWARE && r.Var_Type != kind::BIT)
      equates += r.Var_Name + " equ " + std::to_string(r.Var_Address) + "\n";
  // The decimal radix matters: addresses and constants are written with std::to_string and carry
  // no base prefix.
  std::string text = "\tlist p=16F877A\n\tradix dec\n\t#include <p16f877a.inc>\n"
                     "\t__config _WDT_OFF\nram_bank = 0\n" + equates + "\torg 0\n";
  for (const auto& l : ctx.buf.asmlist) text += l + "\n";
  // The closing loop holds the processor in place, so it does not run on into unprogrammed memory
  // before the results are read.
  text += "test_done\n\tgoto test_done\n\tend\n";
  plan.device = "16F877A";
  plan.cycles = 20000;
  const sim::Outcome o = sim::run_text(text, "add_sub.asm", plan);
  EXPECT_TRUE(o.passed) << o.report << "\n" << text;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
