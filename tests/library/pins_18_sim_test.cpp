// The 16-bit library's LOOKUPL entry reader and pin decoder in gpsim on the
// 18F452: every entry code of l@kl, the pin descriptors of p@gen and
// p@gen2, and the masks of c@bt, once where the writer puts the table and
// once with the table moved across a 256-byte boundary.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "support/process.h"

using library_test::Library14Test;
using library_test::Lines;

namespace {
namespace KESTRA_UNITY_ID {

class Pins18 : public Library14Test, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Library14Test::SetUp();
    device("18F452");
    ctx.dev.Access_Ram_End = 127;
    ctx.dev.Lfsr_Needed = 1;
    ctx.dev.Pin_Port_Low = "PORTB";
    ctx.dev.Pin_Port_High = "PORTC";
    working_registers();
    sys("GENL", 0x30);
    sys("GEN2L", 0x31);
    for (int i = 0; i < 20; ++i) sys("R" + std::to_string(i), 0x40 + i);
    auto& n = ctx.requests;
    n.Need_LOOKUPL = n.Need_p_gen = n.Need_p_gen2 = n.Need_c_pin = 1;
    kestra::Write_Library_18(ctx);
  }

  // Nops in front of c@bt (c@pin runs through them) until c@tbl lies 8
  // bytes below a 256-byte boundary: its entries then straddle it.
  void move_table_across_a_boundary(const std::string& body) {
    sim::AsmResult first = sim::assemble(harness(body), "18F452");
    ASSERT_TRUE(first.ok) << first.errors;
    const uint32_t table = sim::read_symbols(first.lst).at("c@tbl");
    const uint32_t nops = ((0xF8 - (table & 0xFF)) & 0xFF) / 2;
    Lines all = lines();
    auto at = std::find_if(all.begin(), all.end(),
                           [](const std::string& l) { return l.rfind("c@bt ", 0) == 0; });
    ASSERT_NE(at, all.end());
    all.insert(at, nops, "\tnop");
    std::string text;
    for (const auto& l : all) text += l + "\r\n";
    testing_support::Write_File(ctx.files.Library_File_Name, text);
  }
};

// W = code, PP0H:PP0 = the entry's bytes; the result into two R registers.
std::string lookup(int low, int high, int code, int r) {
  return "\tmovlw " + std::to_string(low) + "\r\n\tmovwf PP0\r\n\tmovlw " + std::to_string(high) +
         "\r\n\tmovwf PP0H\r\n\tmovlw " + std::to_string(code) +
         "\r\n\tcall l@kl\r\n\tmovff PP0,R" + std::to_string(r) + "\r\n\tmovff PP0H,R" +
         std::to_string(r + 1) + "\r\n";
}

TEST_P(Pins18, EntryReaderDescriptorsAndMasks) {
  std::string body;
  // Data in bank 1: a word 0xCDAB and a byte with only bit 5 set.
  for (auto [value, address] : {std::pair{0xAB, 0x150}, {0xCD, 0x151}, {0x20, 0x152}})
    body += "\tmovlw " + std::to_string(value) + "\r\n\tmovff WREG," + std::to_string(address) + "\r\n";
  body += lookup(0x34, 0x12, 0, 0);     // the value itself
  body += lookup(0x50, 0x01, 1, 2);     // a BYTE
  body += lookup(0x50, 0x01, 2, 4);     // a WORD
  body += lookup(0x52, 0x01, 133, 6);   // bit 5, set
  body += lookup(0x52, 0x01, 132, 8);   // bit 4, clear
  body += "\tmovlw 11\r\n\tcall p@gen\r\n\tmovlw 16\r\n\tcall p@gen2\r\n";
  for (int pin = 0; pin < 8; ++pin)
    body += "\tmovlw " + std::to_string(pin) + "\r\n\tcall c@pin\r\n\tmovwf R" +
            std::to_string(10 + pin) + "\r\n";
  if (GetParam()) move_table_across_a_boundary(body);

  sim::Plan plan;
  plan.device = "18F452";
  plan.cycles = 20000;
  plan.expects = {{"R0", 1, 0x34}, {"R1", 1, 0x12}, {"R2", 1, 0xAB}, {"R3", 1, 0},
                  {"R4", 1, 0xAB}, {"R5", 1, 0xCD}, {"R6", 1, 1},    {"R7", 1, 0},
                  {"R8", 1, 0},    {"R9", 1, 0},
                  // pin 11: bit 3 of PORTC; pin 16 acts as pin 0, bit 0 of PORTB
                  {"GEN", 1, 0x82}, {"GENL", 1, 0x0F}, {"GENH", 1, 8},
                  {"GEN2", 1, 0x81}, {"GEN2L", 1, 0x0F}, {"GEN2H", 1, 1}};
  for (int pin = 0; pin < 8; ++pin)
    plan.expects.push_back({"R" + std::to_string(10 + pin), 1, uint64_t(1) << pin});
  const sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
  if (GetParam()) {
    const uint32_t table = o.build.symbols.at("c@tbl");
    EXPECT_EQ(table & 0xFF, 0xF8u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Pins18, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AcrossABoundary" : "AsWritten"; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
