// The 12-bit pin-timing, shift, sound and bus routines run in gpsim on the
// 12C508, against gpsim's modules where it has one (pulse generator, I2C
// EEPROM) and the logged writes to GPIO otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_12_fixture.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library12Test;

std::string load(const char* reg, uint32_t v) {
  return "\tmovlw " + std::to_string(v) + "\r\n\tmovwf " + reg + "\r\n";
}

// FSR := GPIO, W := the mask.
std::string pin(uint32_t mask) { return load("FSR", 6) + "\tmovlw " + std::to_string(mask) + "\r\n"; }

class Pins12 : public Library12Test {
 protected:
  sim::Outcome run(const std::string& body, sim::Plan plan) {
    plan.device = "12C508";
    return sim::run_file(harness(body + "\tgoto test_done\r\n"), plan);
  }
};

// The pin inverted for 10 cycles a pass, then back; a width of 0 leaves it.
TEST_F(Pins12, PulsoutInvertsThePinForTheWidth) {
  device12("12C508");
  ctx.requests.Need_p_out = 1;
  write12();
  std::string body = "\tclrf GPIO\r\n";
  for (uint32_t width : {5u, 1u, 0u}) body += load("PP0", width) + load("PP0H", 0) + pin(2) + "\tcall p@out\r\n";
  sim::Plan plan;
  plan.log = {"GPIO"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  std::vector<sim::Write> toggles;
  for (const auto& w : o.writes("GPIO"))
    if (toggles.empty() ? (w.value & 2) : ((w.value ^ toggles.back().value) & 2)) toggles.push_back(w);
  ASSERT_EQ(toggles.size(), 4u);
  EXPECT_EQ(toggles[1].cycle - toggles[0].cycle, 51u);
  EXPECT_EQ(toggles[3].cycle - toggles[2].cycle, 11u);
  EXPECT_EQ(toggles[3].value & 2, 0);
}

// A pulse generator high for 500 of every 1000 cycles: PULSIN of the high
// level waits out the pulse under way and times the next, 10 cycles a
// sample (on GP2); RCIN times the level the pin holds from the call.
TEST_F(Pins12, PulsinTimesTheNextWholePulse) {
  device12("12C508");
  ctx.requests.Need_p_in = ctx.requests.Need_rc_in = 1;
  write12();
  const std::string body = load("PP0", 1) + pin(4) + "\tcall p@in\r\n\tmovf PP0,w\r\n\tmovwf GEN\r\n" +
                           load("PP0", 1) + pin(4) + "\tcall rc@in\r\n";
  sim::Plan plan;
  plan.cycles = 20000;
  plan.gpsim_lines = {"module load pulsegen pg", "pg.period = 1000", "pg.set = 100",
                      "pg.clear = 600", "node n_pg", "attach n_pg gpio2 pg.pin"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  const uint64_t width = o.value("GEN").value_or(0);
  EXPECT_GE(width, 49u);
  EXPECT_LE(width, 51u);
  const uint64_t rest = o.value("PP0", 2).value_or(0);
  EXPECT_GT(rest, 0u);
  EXPECT_LE(rest, 51u);
}

// With PULSIN_MAXIMUM the count gives up after that many samples: 0 and Z
// set; a level that changes in time gives the same count as without it.
TEST_F(Pins12, BoundedEdgeTimingGivesUp) {
  device12("12C508");
  ctx.settings.Pulsin_Maximum = 20;
  ctx.requests.Need_rc_in = 1;
  write12();
  // GP2 idles high with nothing on it: RCIN of the high level times out.
  const std::string body = "\tmovlw 255\r\n\ttris GPIO\r\n" + load("PP0", 1) + pin(4) +
                           "\tcall rc@in\r\n\tmovf STATUS,w\r\n\tmovwf GEN\r\n";
  sim::Plan plan;
  plan.cycles = 20000;
  plan.gpsim_lines = {"module load pullup up4", "up4.voltage = 5", "up4.resistance = 10000",
                      "node n_up", "attach n_up gpio2 up4.pin"};
  plan.expects = {{"PP0", 1, 0}, {"PP0H", 1, 0}};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("GEN").value_or(0) & 4, 4u);
}

// SHOUT of 0x01, 8 bits, the lowest first: data on GP0, clock on GP1 idle
// low; each bit is on the data pin when the clock rises.
TEST_F(Pins12, ShoutSendsTheLowestBitFirst) {
  device12("12C508");
  ctx.requests.Need_SHOUT = 1;
  write12();
  const std::string body = "\tclrf GPIO\r\n" + load("GEN", 6) + load("GENH", 1) + load("PP2", 6) +
                           load("PP2H", 2) + load("GPR", 0) + load("PP0", 0x01) + load("PP0H", 0) +
                           "\tcall sh@ot8\r\n";
  sim::Plan plan;
  plan.log = {"GPIO"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  std::string bits;
  int clock = 0;
  for (const auto& w : o.writes("GPIO")) {
    const int now = (w.value >> 1) & 1;
    if (!clock && now) bits += char('0' + (w.value & 1));
    clock = now;
  }
  EXPECT_EQ(bits, "10000000");
}

// SOUND with a tone: the pin toggles every 128 - note passes, each pass
// the same length; note 0 keeps it still; duration 0 returns at once.
TEST_F(Pins12, SoundTogglesAtTheNotesHalfPeriod) {
  device12("12C508");
  ctx.requests.Need_SOUND = 1;
  write12();
  std::string body = "\tclrf GPIO\r\n" + load("GEN", 6) + load("GENH", 1);
  body += load("PP1", 100) + "\tmovlw 2\r\n\tcall noise\r\n";
  body += "\tmovlw 1\r\n\tmovwf GPR\r\n";  // a mark between the runs
  body += load("PP1", 0) + "\tmovlw 1\r\n\tcall noise\r\n";
  body += load("PP1", 100) + "\tmovlw 0\r\n\tcall noise\r\n";
  sim::Plan plan;
  plan.cycles = 100000;
  plan.log = {"GPIO", "GPR"};
  const sim::Outcome o = run(body, plan);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("GPR");
  ASSERT_FALSE(marks.empty());
  std::vector<uint64_t> tone;
  int level = 0;
  for (const auto& w : o.writes("GPIO")) {
    const int now = w.value & 1;
    if (now != level) {
      if (w.cycle > marks.back().cycle) ADD_FAILURE() << "the pin moved after the tone";
      tone.push_back(w.cycle);
    }
    level = now;
  }
  // Two units of 240 passes at 28 passes a half period.
  ASSERT_GE(tone.size(), 16u);
  ASSERT_LE(tone.size(), 18u);
  for (size_t i = 2; i < tone.size(); ++i) EXPECT_EQ(tone[i] - tone[i - 1], tone[1] - tone[0]);
}

// A byte written to an I2C EEPROM and read back; a control byte no device
// answers closes the transfer with C and PP4 bit 0 set.
TEST_F(Pins12, I2cWriteThenReadBack) {
  device12("12C508");
  ctx.requests.Need_BUSIN = ctx.requests.Need_BUSOUT = ctx.requests.Need_DELAYMS = 1;
  write12();
  std::string body = "\tclrf GPIO\r\n";
  auto out = [](const char* entry, uint32_t v) {
    return "\tmovlw " + std::to_string(v) + "\r\n\tcall " + entry + "\r\n";
  };
  body += out("busout", 0xA0) + out("busout", 0) + out("busout", 0x10) + out("busout2", 0x5A);
  body += "\tmovlw 0\r\n\tbtfsc STATUS,0\r\n\tmovlw 1\r\n\tmovwf GEN\r\n";
  body += "\tmovlw 10\r\n\tcall dl@ms\r\n";
  body += out("busout", 0xA0) + out("busout", 0) + out("busout2", 0x10);
  body += out("busout", 0xA0) + "\tcall busin2\r\n\tmovf PP1,w\r\n\tmovwf GENH\r\n";
  body += out("busout", 0xAE) + out("busout2", 0);
  body += "\tmovlw 0\r\n\tbtfsc STATUS,0\r\n\tmovlw 1\r\n\tmovwf PP3\r\n";
  sim::Plan plan;
  plan.cycles = 200000;
  plan.gpsim_lines = {"module load e24xx256 ee",
                      "module load pullup pu0", "pu0.voltage = 5", "pu0.resistance = 10000",
                      "module load pullup pu1", "pu1.voltage = 5", "pu1.resistance = 10000",
                      "node n_sda", "attach n_sda gpio0 ee.SDA pu0.pin",
                      "node n_scl", "attach n_scl gpio1 ee.SCL pu1.pin"};
  plan.expects = {{"GEN", 1, 0}, {"GENH", 1, 0x5A}, {"PP3", 1, 1}};
  const sim::Outcome o = run(body, plan);
  EXPECT_TRUE(o.passed) << o.report;
  EXPECT_EQ(o.value("PP4").value_or(0) & 1, 1u);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// A DS18B20 on GP0 with its pull-up: the reset finds it (C set), skip-ROM,
// convert, and after a reset skip-ROM and read-scratchpad give the
// temperature in half degrees, lowest byte first. With nothing on the bus
// the reset returns C clear.
TEST_F(Pins12, OneWireThermometer) {
  device12("12C508");
  ctx.requests.Ow_Presence_Check = 1;
  ctx.requests.Need_OWRESET2 = ctx.requests.Need_OWRITE = ctx.requests.Need_OREAD = 1;
  ctx.requests.Need_DELAYMS = 1;
  write12();
  auto send = [](uint32_t v) { return "\tmovlw " + std::to_string(v) + "\r\n\tcall ow@out\r\n"; };
  const std::string carry_to = "\tmovlw 0\r\n\tbtfsc STATUS,0\r\n\tmovlw 1\r\n\tmovwf ";
  std::string body = "\tclrf GPIO\r\n" + load("GEN", 6) + load("GENH", 1);
  body += "\tmovlw 1\r\n\tcall ow@rst2\r\n" + carry_to + "PP3\r\n";
  body += send(0xCC) + send(0x44) + "\tmovlw 255\r\n\tcall dl@ms\r\n";
  body += "\tmovlw 1\r\n\tcall ow@rst2\r\n" + send(0xCC) + send(0xBE);
  body += "\tcall ow@in\r\n\tmovf PP1,w\r\n\tmovwf PP2\r\n\tcall ow@in\r\n\tmovf PP1,w\r\n\tmovwf PP2H\r\n";
  sim::Plan plan;
  plan.cycles = 600000;
  plan.gpsim_lines = {"module library libgpsim_extras", "module load ds18b20 ds", "ds.temperature = 25",
                      "module load pullup pu0", "pu0.voltage = 5", "pu0.resistance = 4700",
                      "node n_ow", "attach n_ow gpio0 ds.pin pu0.pin"};
  plan.expects = {{"PP3", 1, 1}, {"PP2", 1, 50}, {"PP2H", 1, 0}};
  const sim::Outcome o = run(body, plan);
  EXPECT_TRUE(o.passed) << o.report;
}

TEST_F(Pins12, OneWireResetWithNoDevice) {
  device12("12C508");
  ctx.requests.Ow_Presence_Check = 1;
  ctx.requests.Need_OWRESET2 = 1;
  write12();
  const std::string body = "\tclrf GPIO\r\n" + load("GEN", 6) + load("GENH", 1) +
                           "\tmovlw 1\r\n\tcall ow@rst2\r\n\tmovlw 0\r\n\tbtfsc STATUS,0\r\n"
                           "\tmovlw 1\r\n\tmovwf PP3\r\n\tmovlw 0\r\n\tcall ow@rst2\r\n"
                           "\tmovlw 0\r\n\tbtfsc STATUS,0\r\n\tmovlw 1\r\n\tmovwf PP3H\r\n";
  sim::Plan plan;
  plan.cycles = 20000;
  plan.gpsim_lines = {"module load pullup pu0", "pu0.voltage = 5", "pu0.resistance = 4700",
                      "node n_ow", "attach n_ow gpio0 pu0.pin"};
  // No answer: C clear; a reset the mode does not ask for: C set.
  plan.expects = {{"PP3", 1, 0}, {"PP3H", 1, 1}};
  const sim::Outcome o = run(body, plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// PWM for two cycles of 256 passes: the pin is 1 on `duty` passes of each
// 256, and left an input at the end.
TEST_F(Pins12, PwmDutyOfEveryCycle) {
  for (uint32_t duty : {0u, 64u, 255u}) {
    device12("12C508");
    ctx.requests.Need_PWM = 1;
    write12();
    const std::string body = "\tclrf GPIO\r\n" + load("PP1", duty) + load("PP0", 2) +
                             load("PP0H", 0) + pin(1) + "\tcall p@wm\r\n";
    sim::Plan plan;
    plan.cycles = 50000;
    plan.log = {"GPIO"};
    const sim::Outcome o = run(body, plan);
    ASSERT_TRUE(o.passed) << o.report;
    size_t high = 0, passes = 0;
    for (const auto& w : o.writes("GPIO")) {
      if (w.cycle == o.writes("GPIO").front().cycle) continue;  // the clrf
      ++passes;
      high += w.value & 1;
    }
    EXPECT_EQ(passes, 512u) << duty;
    EXPECT_EQ(high, 2 * duty) << duty;
    EXPECT_EQ(o.value("TRISB").value_or(0) & 1, 1u) << duty;
  }
}

// POT saturates at 255 on a pin a pull-up holds high, and reads 0 on one a
// pull-down takes low at once.
TEST_F(Pins12, PotSaturatesAndReadsADischargedPin) {
  for (const char* module : {"pullup", "pulldown"}) {
    device12("12C508");
    ctx.requests.Need_pot_core = 1;
    write12();
    const std::string body = load("PP2", 255) + pin(2) + "\tcall pot\r\n";
    sim::Plan plan;
    plan.cycles = 200000;
    plan.gpsim_lines = {std::string("module load ") + module + " r1", "r1.resistance = 10000",
                        "node n_r", "attach n_r gpio1 r1.pin"};
    if (std::string(module) == "pullup") plan.gpsim_lines.push_back("r1.voltage = 5");
    plan.expects = {{"PP0H", 1, std::string(module) == "pullup" ? 255u : 0u}};
    const sim::Outcome o = run(body, plan);
    EXPECT_TRUE(o.passed) << module << ": " << o.report;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

