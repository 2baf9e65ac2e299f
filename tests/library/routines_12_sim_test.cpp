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
namespace KESTRA_UNITY_ID {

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

// FSR's implemented bits into CAP1, with bank 0 selected again (its
// unused top bits may read as 1).
std::string fsr_capture(int mask = 127) {
  return "\tmovfw FSR\r\n\tbcf FSR,5\r\n\tbcf FSR,6\r\n\tandlw " + std::to_string(mask) +
         "\r\n\tmovwf CAP1\r\n";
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
      // Array addresses: past the top of a bank's window the next bank's
      // window, counted from the array's own bank; with one bank FSR is
      // loaded all the same.
      {"AddressIntoTheNextBank", "16F505", {&F::Need_find_address},
       byte("PP4", 0x0A) + call("find@address", 0x18) + fsr_capture(), {{"CAP1", 1, 0x32}}},
      {"AddressInTheFirstBank", "16F505", {&F::Need_find_address},
       byte("PP4", 0x05) + call("find@address", 0x18) + fsr_capture(), {{"CAP1", 1, 0x1D}}},
      {"AddressAcrossThreeGaps", "16F505", {&F::Need_find_address},
       byte("PP4", 0x30) + call("find@address", 0x10) + fsr_capture(), {{"CAP1", 1, 0x70}}},
      {"AddressFromTheSecondBank", "16F505", {&F::Need_find_address},
       byte("PP4", 0x05) + call("find@address", 0x3C) + fsr_capture(), {{"CAP1", 1, 0x51}}},
      {"WordAddressFromTheThirdBank", "16F505", {&F::Need_find_address, &F::Need_find_addressw},
       "\tbsf STATUS,0\r\n" + byte("PP4", 0x03) + call("find@addressw", 0x5C) + fsr_capture(),
       {{"CAP1", 1, 0x72}}},
      {"AddressOnOneBank", "12C508", {&F::Need_find_address},
       byte("PP4", 0x03) + call("find@address", 0x10) + fsr_capture(31), {{"CAP1", 1, 0x13}}},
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

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library12Test;

// A pull-up holds RB0 of the 16F505 high.
std::vector<std::string> pulled_up_rb0() {
  return {"module load pullup up1", "up1.voltage = 5", "up1.resistance = 10000", "node n_up",
          "attach n_up portb0 up1.pin"};
}

// One call of but@n for RB0 with the workspace in WS, pressed when the pin
// is at `pressed`; the jump flag C into bit `call` of EVENTS, and bit
// `call` of OKW set when the new workspace is `expected`.
std::string button_call(int pressed, int delay, int rate, int call, int expected) {
  const std::string bit = std::to_string(call);
  return byte("GEN", 6) + byte("GENH", 1) + byte("PP3", uint32_t(pressed)) +
         byte("PP2", uint32_t(delay)) + byte("PP2H", uint32_t(rate)) + byte("PP3H", 1) +
         "\tmovfw WS\r\n\tcall but@n\r\n\tbtfsc STATUS,0\r\n\tbsf EVENTS," + bit +
         "\r\n\tmovfw PP0\r\n\tmovwf WS\r\n\txorlw " + std::to_string(expected) +
         "\r\n\tbtfsc STATUS,2\r\n\tbsf OKW," + bit + "\r\n";
}

const char* const kButtonEquates = "WS equ 29\r\nEVENTS equ 30\r\nOKW equ 31\r\n";

class Button12 : public Library12Test {
 protected:
  sim::Outcome run(const std::string& body) {
    device12("16F505");
    ctx.settings.Button_Delay = 2;
    ctx.requests.Need_BUTTON = 1;
    write12();
    EXPECT_EQ(ctx.drv.Error_Count, 0) << testing::PrintToString(ctx.buf.ErrorMemo);
    sim::Plan plan;
    plan.device = "16F505";
    plan.gpsim_lines = pulled_up_rb0();
    return sim::run_file(harness(std::string(kButtonEquates) +
                                 "\tclrf WS\r\n\tclrf EVENTS\r\n\tclrf OKW\r\n" + body),
                         plan);
  }
};

// Delay 3, rate 2, held over eight calls: events at calls 1, 4, 6 and 8,
// the workspace 3, 2, 1, 2, 1, 2, 1, 2.
TEST_F(Button12, HeldDownRepeatsAtTheRate) {
  std::string body;
  const int workspace[] = {3, 2, 1, 2, 1, 2, 1, 2};
  for (int call = 0; call < 8; ++call) body += button_call(1, 3, 2, call, workspace[call]);
  const sim::Outcome o = run(body);
  ASSERT_TRUE(o.build.ok) << o.report;
  EXPECT_EQ(o.value("EVENTS"), 0xA9u);
  EXPECT_EQ(o.value("OKW"), 0xFFu);
}

// Delay 0: one event and workspace 255 at the press, none while held; a
// release (the pin no longer at the pressed level) resets the workspace.
TEST_F(Button12, DelayZeroGivesOneEventAPress) {
  const sim::Outcome o = run(button_call(1, 0, 2, 0, 255) + button_call(1, 0, 2, 1, 255) +
                             button_call(1, 0, 2, 2, 255) + button_call(0, 0, 2, 3, 0) +
                             button_call(1, 0, 2, 4, 255));
  ASSERT_TRUE(o.build.ok) << o.report;
  EXPECT_EQ(o.value("EVENTS"), 0x11u);
  EXPECT_EQ(o.value("OKW"), 0x1Fu);
}

// The debounce pause of a new press calls the microsecond delay from
// but@n's own level: the return lands back in the program.
TEST_F(Button12, DebouncePauseKeepsToTwoStackLevels) {
  const sim::Outcome o = run(button_call(1, 5, 1, 0, 5) + "\tmovlw 0x5A\r\n\tmovwf WS\r\n");
  ASSERT_TRUE(o.build.ok) << o.report;
  EXPECT_EQ(o.value("EVENTS"), 1u);
  EXPECT_EQ(o.value("OKW"), 1u);
  EXPECT_EQ(o.value("WS"), 0x5Au);
  // Two milliseconds of pause.
  EXPECT_GT(o.run.cycles, 2000u);
}

class Counter12 : public Library12Test {
 protected:
  // c@nt on RB0 for `ms` milliseconds at 4 MHz.
  sim::Outcome count(uint32_t ms, std::vector<std::string> wiring) {
    device12("16F505");
    ctx.dev.Xtal_Mhz = 4;
    ctx.requests.Need_c_nt = 1;
    write12();
    EXPECT_EQ(ctx.drv.Error_Count, 0) << testing::PrintToString(ctx.buf.ErrorMemo);
    sim::Plan plan;
    plan.device = "16F505";
    plan.cycles = 400000;
    plan.gpsim_lines = std::move(wiring);
    return sim::run_file(
        harness(word("PP1", ms) + "\tmovlw PORTB\r\n\tmovwf FSR\r\n\tmovlw 1\r\n\tcall c@nt\r\n"),
        plan);
  }
};

// A 1 kHz square wave on the pin: about one rising edge a millisecond.
TEST_F(Counter12, CountsRisingEdges) {
  const sim::Outcome o = count(20, {"module load pulsegen pg", "pg.period = 1000", "pg.set = 0",
                                    "pg.clear = 500", "node n1", "attach n1 portb0 pg.pin"});
  ASSERT_TRUE(o.passed) << o.report;
  const auto edges = o.value("PP1", 2);
  ASSERT_TRUE(edges);
  EXPECT_GE(*edges, 19u);
  EXPECT_LE(*edges, 21u);
}

// A pin that stays high counts nothing.
TEST_F(Counter12, SteadyPinCountsNothing) {
  const sim::Outcome o = count(5, pulled_up_rb0());
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("PP1", 2), 0u);
}

// The countdown runs exactly period x 50 passes of 20 cycles, also when
// that product's low byte is 0 (128 ms: 6400 passes, not 6656), and none
// for 0 ms; the two runs differ by those passes and the few cycles of the
// path into and out of the loop.
TEST_F(Counter12, RunsExactlyThePassesOfThePeriod) {
  const sim::Outcome full = count(128, pulled_up_rb0());
  ASSERT_TRUE(full.passed) << full.report;
  const sim::Outcome none = count(0, pulled_up_rb0());
  ASSERT_TRUE(none.passed) << none.report;
  EXPECT_LT(none.run.cycles, 1000u);
  EXPECT_GE(full.run.cycles - none.run.cycles, 6400u * 20u);
  EXPECT_LE(full.run.cycles - none.run.cycles, 6400u * 20u + 8u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
