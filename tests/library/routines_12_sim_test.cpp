// The 12-bit library's arithmetic, trig, compare, bit-array, array-address,
// counter and button routines, each called from a small program in gpsim:
// the registers they leave against what the routine must compute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_12_fixture.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {

using library_test::Library12Test;

// A word loaded into a register pair, low byte in `name`.
std::string word(const std::string& name, uint32_t v) {
  return "\tmovlw " + std::to_string(v & 255) + "\r\n\tmovwf " + name + "\r\n\tmovlw " +
         std::to_string(v >> 8) + "\r\n\tmovwf " + name + "H\r\n";
}
std::string byte(const std::string& name, uint32_t v) {
  return "\tmovlw " + std::to_string(v) + "\r\n\tmovwf " + name + "\r\n";
}
std::string call(const std::string& label, uint32_t w) {
  return "\tmovlw " + std::to_string(w) + "\r\n\tcall " + label + "\r\n";
}
// Z (or C) copied into CAPZ as 0 or 1; the flags stay as they are.
std::string keep_flag(int bit) {
  return "\tmovlw 0\r\n\tbtfsc STATUS," + std::to_string(bit) +
         "\r\n\tmovlw 1\r\n\tmovwf CAPZ\r\n";
}

struct RoutineCase {
  const char* name;
  const char* device;
  std::vector<uint8_t kestra::LibraryRequestFlags::*> flags;
  std::string body;
  std::vector<sim::Expect> expects;
};

using F = kestra::LibraryRequestFlags;

const std::vector<RoutineCase>& Cases() {
  static const std::vector<RoutineCase> cases{
      // Digits, division, multiplication.
      {"DigUnits", "12C508", {&F::Need_DIG}, word("PP0", 1234) + call("dig", 0), {{"PP2", 1, 4}}},
      {"DigThousands", "12C508", {&F::Need_DIG}, word("PP0", 1234) + call("dig", 3),
       {{"PP2", 1, 1}}},
      {"DigPastTheValue", "12C508", {&F::Need_DIG}, word("PP0", 1234) + call("dig", 4),
       {{"PP2", 1, 0}}},
      {"Divide", "12C508", {&F::Need_DIVIDE},
       word("PP0", 1000) + word("PP1", 7) + "\tcall d@vd\r\n", {{"PP0", 2, 142}, {"PP2", 2, 6}}},
      {"DivideByZero", "12C508", {&F::Need_DIVIDE},
       word("PP0", 1000) + word("PP1", 0) + "\tcall d@vd\r\n",
       {{"PP0", 2, 65535}, {"PP2", 2, 1000}}},
      {"DivideByALargeDivisor", "12C508", {&F::Need_DIVIDE},
       word("PP0", 65535) + word("PP1", 40000) + "\tcall d@vd\r\n",
       {{"PP0", 2, 1}, {"PP2", 2, 25535}}},
      {"Multiply", "12C508", {&F::Need_MULTIPLY},
       word("PP3", 300) + word("PP1", 300) + "\tcall m@py\r\n", {{"PP0", 2, 1}, {"PP2", 2, 0x5F90}}},
      {"Div32AfterMultiply", "12C508", {&F::Need_MULTIPLY, &F::Need_dv_32w},
       word("PP3", 300) + word("PP1", 300) + "\tcall m@py\r\n" + word("PP1", 300) +
           "\tcall dv@32p\r\n",
       {{"PP0", 2, 300}, {"PP2", 2, 0}}},
      {"Div32ByAByte", "12C508", {&F::Need_DIV32},
       word("PP0", 1) + word("PP2", 0x86A0) + call("dv@32", 200),  // 100000 / 200
       {{"PP0", 2, 500}, {"PP2", 2, 0}}},
      // Reversal, shifts, negation.
      {"ReverseEight", "12C508", {&F::Need_REVERSE}, word("PP0", 1) + call("r@bs", 8),
       {{"PP0", 2, 0x80}}},
      {"ReverseNone", "12C508", {&F::Need_REVERSE}, word("PP0", 0xFFFF) + call("r@bs", 0),
       {{"PP0", 2, 0}}},
      {"ShiftLeft15", "12C508", {&F::Need_LEFTSHIFT}, word("PP0", 1) + call("l@sh", 15),
       {{"PP0", 2, 0x8000}}},
      {"ShiftLeft16", "12C508", {&F::Need_LEFTSHIFT}, word("PP0", 1) + call("l@sh", 16),
       {{"PP0", 2, 0}}},
      {"ShiftLeftNone", "12C508", {&F::Need_LEFTSHIFT}, word("PP0", 0x1234) + call("l@sh", 0),
       {{"PP0", 2, 0x1234}}},
      {"ShiftRight", "12C508", {&F::Need_RIGHTSHIFT},
       word("PP0", 0x8000) + "\tbsf STATUS,0\r\n" + call("r@sh", 1), {{"PP0", 2, 0x4000}}},
      {"NegateOne", "12C508", {&F::Need_NEGATE}, word("PP0", 1) + "\tcall n@gt\r\n",
       {{"PP0", 2, 65535}}},
      {"NegateZero", "12C508", {&F::Need_NEGATE}, word("PP0", 0) + "\tcall n@gt\r\n",
       {{"PP0", 2, 0}}},
      // SIN and COS: 127 x the value, a signed byte.
      {"SinAngles", "12C508", {&F::Need_SIN},
       call("sin", 0) + "\tmovfw PP0\r\n\tmovwf CAP1\r\n" + call("sin", 64) +
           "\tmovfw PP0\r\n\tmovwf CAP2\r\n" + call("sin", 128) +
           "\tmovfw PP0\r\n\tmovwf CAP3\r\n" + call("sin", 192) +
           "\tmovfw PP0\r\n\tmovwf CAP4\r\n" + call("sin", 255) +
           "\tmovfw PP0\r\n\tmovwf CAP5\r\n" + call("sin", 32),
       {{"CAP1", 1, 0}, {"CAP2", 1, 127}, {"CAP3", 1, 0}, {"CAP4", 1, 0x81}, {"CAP5", 1, 0xFD},
        {"PP0", 1, 90}}},
      {"CosAngles", "12C508", {&F::Need_COS},
       call("cos", 0) + "\tmovfw PP0\r\n\tmovwf CAP1\r\n" + call("cos", 128),
       {{"CAP1", 1, 127}, {"PP0", 1, 0x81}}},
      // Compares: Z clear when the relation holds.
      {"TestEqualWithGreaterOrEqual", "12C508", {&F::Need_t_st},
       word("PP0", 5) + word("PP1", 5) + call("t@st", 3) + keep_flag(2), {{"CAPZ", 1, 0}}},
      {"TestEqualWithGreater", "12C508", {&F::Need_t_st},
       word("PP0", 5) + word("PP1", 5) + call("t@st", 1) + keep_flag(2), {{"CAPZ", 1, 1}}},
      {"TestEqualWithLess", "12C508", {&F::Need_t_st},
       word("PP0", 5) + word("PP1", 5) + call("t@st", 4) + keep_flag(2), {{"CAPZ", 1, 1}}},
      {"TestHighBytesFirst", "12C508", {&F::Need_t_st},
       word("PP0", 0x0100) + word("PP1", 0x00FF) + call("t@st", 1) + keep_flag(2),
       {{"CAPZ", 1, 0}}},
      {"GreaterBytes", "12C508", {&F::Need_t_gtb},
       byte("PP0", 5) + call("t@gtb", 3) + keep_flag(2), {{"CAPZ", 1, 0}}},
      {"LessBytes", "12C508", {&F::Need_t_ltb},
       byte("PP0", 5) + call("t@ltb", 3) + keep_flag(2), {{"CAPZ", 1, 1}}},
      {"LessOrEqualWordWithByte", "12C508", {&F::Need_t_lew},
       word("PP0", 0x0105) + call("t@lew", 200) + keep_flag(2), {{"CAPZ", 1, 1}}},
      {"EqualWords", "12C508", {&F::Need_t_e},
       word("PP0", 0x1234) + byte("PP1H", 0x12) + call("t@e", 0x34) + keep_flag(2),
       {{"CAPZ", 1, 0}}},
      // Bit arrays: bit 13 of the array at CAP1 is bit 5 of CAP2.
      {"BitAddressAndWrite", "12C508", {&F::Need_a_bit, &F::Need_c2_fb},
       byte("CAP2", 0x10) + "\tmovlw CAP1\r\n\tmovwf PP0\r\n" + call("a@bit", 13) +
           keep_flag(2) + "\tmovfw PP0\r\n\tmovwf CAP3\r\n\tmovfw PP4\r\n\tmovwf CAP4\r\n" +
           "\tbsf STATUS,0\r\n\tcall c2@fb\r\n",
       {{"CAPZ", 1, 1}, {"CAP2", 1, 0x30}, {"CAP4", 1, 0x20}}},
      {"BitClear", "12C508", {&F::Need_a_bit, &F::Need_c2_fb},
       byte("CAP2", 0xFF) + "\tmovlw CAP1\r\n\tmovwf PP0\r\n" + call("a@bit", 9) +
           keep_flag(2) + "\tbcf STATUS,0\r\n\tcall c2@fb\r\n",
       {{"CAPZ", 1, 0}, {"CAP2", 1, 0xFD}}},
  };
  return cases;
}

class Routines12 : public Library12Test, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(Routines12, LeaveWhatTheyMustCompute) {
  const RoutineCase& c = GetParam();
  device12(c.device);
  for (auto flag : c.flags) ctx.requests.*flag = 1;
  ASSERT_GT(write12(), 0u);
  ASSERT_EQ(ctx.drv.Error_Count, 0) << testing::PrintToString(ctx.buf.ErrorMemo);
  // Captures above the system variables.
  std::string equates;
  const char* names[] = {"CAPZ", "CAP1", "CAP2", "CAP3", "CAP4", "CAP5"};
  for (int i = 0; i < 6; ++i) equates += std::string(names[i]) + " equ " + std::to_string(26 + i) + "\r\n";
  sim::Plan plan;
  plan.device = c.device;
  plan.expects = c.expects;
  sim::Outcome o = sim::run_file(harness(equates + c.body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, Routines12, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
