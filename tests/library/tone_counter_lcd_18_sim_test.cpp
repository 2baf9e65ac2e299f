// The 16-bit library's timed and table routines in gpsim on the 18F452:
// COUNT against the CCP1 PWM wired to the counted pin, FREQOUT and DTMFOUT
// (phase steps from the crystal, tone and silence lengths), the LCD clear
// and cursor sequences through a ch@snd that records what it is sent, and
// the bit-field helpers with a field that crosses a 256-byte RAM page.
#include <gtest/gtest.h>

#include <string>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_18.h"
#include "sim/sim.h"
#include "support/process.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

using library_test::Library14Test;

namespace {
namespace KESTRA_UNITY_ID {

std::string ins(const std::string& text) { return "\t" + text + "\r\n"; }
std::string load(const std::string& reg, uint32_t value) {
  return ins("movlw " + std::to_string(value & 255)) + ins("movwf " + reg);
}
// The pin descriptor of RB0.
std::string pin_rb0() {
  return ins("movlw low PORTB") + ins("movwf GEN") + ins("movlw high PORTB") + ins("movwf GENL") +
         load("GENH", 1);
}

class Timed18 : public Library14Test {
 protected:
  void SetUp() override {
    Library14Test::SetUp();
    device("18F452");
    ctx.dev.Access_Ram_End = 127;
    ctx.dev.Lfsr_Needed = 1;
    working_registers();
    sys("GENL", 0x3E);
    sys("MARK", 0x3F);
  }
  void write18() {
    kestra::Write_Library_18(ctx);
    ASSERT_EQ(ctx.drv.Error_Count, 0u) << testing::PrintToString(ctx.buf.ErrorMemo);
  }
  sim::Outcome run(const std::string& body, sim::Plan plan) {
    plan.device = "18F452";
    return sim::run_file(harness(body), plan);
  }
};

// 10 kHz from CCP1 (RC2) into RB0: 100 rising edges in 10 ms, 1280 in
// 128 ms (whose pass count, 128 * 50, has a low byte of 0), none in 0 ms.
TEST_F(Timed18, CountCountsRisingEdgesForThePeriod) {
  ctx.requests.Need_c_nt = 1;
  write18();
  std::string body = load("PR2", 99) + load("CCPR1L", 50) + load("CCP1CON", 12) +
                     ins("bcf TRISC,2") + load("T2CON", 4);
  int r = 0;
  for (uint32_t ms : {10u, 128u, 0u}) {
    body += pin_rb0() + load("PP1", ms) + load("PP1H", ms >> 8) + ins("call c@nt") +
            ins("movff PP1," + std::to_string(0x60 + r)) +
            ins("movff PP1H," + std::to_string(0x61 + r));
    r += 2;
  }
  sim::Plan plan;
  plan.cycles = 400000;
  plan.wires = {{"portc2", "portb0"}};
  const sim::Outcome o = run(body + ins("goto test_done"), plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_NEAR(double(o.run.value(0x60, 2).value_or(0)), 100, 1);
  EXPECT_NEAR(double(o.run.value(0x62, 2).value_or(0)), 1280, 1);
  EXPECT_EQ(o.run.value(0x64, 2).value_or(1), 0u);
}

class Tone18 : public Timed18, public ::testing::WithParamInterface<uint32_t> {};

// One tone of 1000 Hz for 3 ms, then the key 5 (770 and 1336 Hz) for 2 ms
// with 1 ms of silence: the steps the routines leave, the phase the first
// tone reached, and the time each took.
TEST_P(Tone18, StepsAndLengthsFollowTheCrystal) {
  using kestra::Tone_Passes_Per_Ms_18;
  using kestra::Tone_Step_18;
  const uint32_t xtal = GetParam();
  ctx.dev.Xtal_Mhz = xtal;
  ctx.requests.Need_fr_out = ctx.requests.Need_fr_out1 = ctx.requests.Need_dtmf_o = 1;
  write18();
  const std::string body = pin_rb0() + load("GEN2", 3) + load("GEN2H", 0) + load("PP2", 1000) +
                           load("PP2H", 1000 >> 8) + ins("movwf MARK") + ins("call fr@out1") +
                           ins("movwf MARK") + ins("movff PP5,0x60") + ins("movff PP5H,0x61") +
                           ins("movff PP2,0x62") + ins("movff PP2H,0x63") + load("GEN2", 2) +
                           load("GEN4", 1) + load("GEN4H", 0) + ins("movlw 5") +
                           ins("movwf MARK") + ins("call dtmf@o") + ins("movwf MARK") +
                           ins("goto test_done");
  sim::Plan plan;
  plan.cycles = 200000;
  plan.log = {"MARK", "PORTB"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  const uint32_t k = Tone_Passes_Per_Ms_18(xtal);
  const uint32_t step = Tone_Step_18(xtal, 1000);
  EXPECT_EQ(o.run.value(0x62, 2).value_or(0), step);
  EXPECT_EQ(o.run.value(0x60, 2).value_or(0), (step * 3 * k) & 0xFFFF);
  EXPECT_EQ(o.value("PP2", 2).value_or(0), Tone_Step_18(xtal, 1336));
  EXPECT_EQ(o.value("PP7", 2).value_or(0), Tone_Step_18(xtal, 770));
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 4u);
  // Every pass writes the pin once and takes the same time: 100 cycles on
  // the device, 98 in gpsim, which counts a table read (two in each sine)
  // as one cycle.
  const auto pin = o.writes("PORTB");
  ASSERT_GT(pin.size(), 10u);
  constexpr uint64_t kPass = 98;
  for (size_t i = 1; i < pin.size(); ++i)
    if (pin[i].cycle - pin[i - 1].cycle != kPass && pin[i].cycle < marks[1].cycle) {
      ADD_FAILURE() << "a pass of " << pin[i].cycle - pin[i - 1].cycle << " cycles";
      break;
    }
  const uint64_t tone = marks[1].cycle - marks[0].cycle;
  EXPECT_GE(tone, 3 * k * kPass);
  EXPECT_LE(tone, 3 * k * kPass + 200);
  // DTMF: 2 ms of tone, then dly@w's millisecond.
  const uint64_t key = marks[3].cycle - marks[2].cycle;
  const uint64_t ms = uint64_t(xtal) * 250;
  EXPECT_GE(key, 2 * k * kPass + ms);
  EXPECT_LE(key, 2 * k * kPass + ms + ms / 20 + 250);
}

INSTANTIATE_TEST_SUITE_P(Crystals, Tone18, ::testing::Values(4u, 20u));

// The step of a frequency is f * 65536 * 400 / Fosc, truncated.
TEST(ToneStep18, IsTheFrequencyOverTheSampleRate) {
  for (uint32_t xtal : {4u, 8u, 10u, 16u, 20u, 40u})
    for (uint32_t hz : {697u, 1000u, 1633u, 5000u}) {
      const double exact = hz * 65536.0 * 400 / (xtal * 1e6);
      EXPECT_NEAR(double(kestra::Tone_Step_18(xtal, hz)), exact, exact / 5000 + 1)
          << xtal << " MHz, " << hz << " Hz";
    }
  EXPECT_EQ(kestra::Tone_Passes_Per_Ms_18(4), 10u);
  EXPECT_EQ(kestra::Tone_Passes_Per_Ms_18(20), 50u);
}

// ch@snd stands in: every byte it is sent goes to the buffer at 0x100.
const char* const kRecorder = "ch@snd\r\n\tmovwf POSTINC1\r\n\treturn\r\n";

class Lcd18 : public Timed18, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Lcd18, ClearAndCursorSequences) {
  const uint32_t lines = GetParam();
  ctx.settings.Lcd_Lines = lines;
  ctx.requests.Need_LCD_CLS = ctx.requests.Need_LCD_CURSOR = ctx.requests.Need_lcd_crs = 1;
  ctx.requests.Need_DELAYUS = 1;
  // The library's own ch@snd gives way to the recorder below.
  kestra::Write_Library_18(ctx);
  {
    std::string kvl = testing_support::Read_File(ctx.files.Library_File_Name);
    const size_t at = kvl.find("\nch@snd");
    ASSERT_NE(at, std::string::npos);
    kvl.replace(at, 7, "\nlibrary@ch@snd");
    testing_support::Write_File(ctx.files.Library_File_Name, kvl);
  }
  std::string body = ins("lfsr 1,0x100");
  const std::pair<uint32_t, uint32_t> cursors[] = {{1, 1}, {2, 5}, {1, 0}, {3, 1}, {4, 2}, {0, 3}};
  for (auto [line, column] : cursors)
    body += load("GEN", line) + ins("movlw " + std::to_string(column)) + ins("call lcd@cur");
  body += ins("movlw 200") + ins("call lcd@crs") + ins("movwf MARK") + ins("call lcd@cls") +
          ins("movwf MARK") + ins("goto test_done") + kRecorder;
  sim::Plan plan;
  plan.cycles = 100000;
  plan.log = {"MARK"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  // 128 + the display address: two lines at 0 and 64; four at 0, 64, 20, 84.
  // Lines past the two wrap in the byte: 128 + 64 * (line - 1) + column - 1.
  const uint32_t two[] = {128, 196, 128, 0, 65, 66};
  const uint32_t four[] = {128, 196, 128, 148, 213, 130};
  std::vector<uint32_t> expected;
  for (size_t i = 0; i < std::size(cursors); ++i) {
    expected.push_back(254);
    expected.push_back((lines > 2 ? four[i] : two[i]) & 255);
  }
  for (uint32_t b : {254u, 200u, 254u, 1u}) expected.push_back(b);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(o.run.ram.at(0x100 + uint32_t(i)), expected[i]) << "byte " << i;
  EXPECT_EQ(o.value("BPFH").value_or(0), 128u);
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(double(marks[1].cycle - marks[0].cycle), 30000, 100);
}

INSTANTIATE_TEST_SUITE_P(Lines, Lcd18, ::testing::Values(2u, 4u));

// A bit field at 0x1F0: bit n of it is found at 0x1F0 + n / 8, across the
// page boundary too, read with Z and set or cleared from the carry.
TEST_F(Timed18, BitFieldAcrossARamPage) {
  ctx.requests.Need_a_bit = ctx.requests.Need_c2_fb = 1;
  write18();
  std::string body;
  auto at = [&](uint32_t n) {
    return ins("lfsr 0,0x1F0") + ins("clrc") + ins("movlw " + std::to_string(n)) + ins("call a@bit");
  };
  // Set bits 3, 128 and 255, then clear 128 again; read 255 and 254.
  for (uint32_t n : {3u, 128u, 255u}) body += at(n) + ins("setc") + ins("call c2@fb");
  body += at(128) + ins("clrc") + ins("call c2@fb");
  body += at(255) + ins("movwf 0x60") + ins("movff PP4,0x61") + at(254) + ins("movwf 0x62");
  body += ins("goto test_done");
  sim::Plan plan;
  plan.cycles = 10000;
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.run.ram.at(0x1F0), 8u);
  EXPECT_EQ(o.run.ram.at(0x200), 0u);
  EXPECT_EQ(o.run.ram.at(0x20F), 128u);
  EXPECT_EQ(o.run.ram.at(0x60), 128u);
  EXPECT_EQ(o.run.ram.at(0x61), 128u);
  EXPECT_EQ(o.run.ram.at(0x62), 0u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
