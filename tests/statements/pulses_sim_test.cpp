// The pin timing statements in gpsim on a 12-, a 14- and a 16-bit device:
// PULSIN and COUNT against gpsim's pulse generator, PULSOUT, SERVO and
// PWM decoded from the cycle-stamped writes to the port, HPWM's register
// values, BUTTON against a push button on a pull-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

const char* const kDevices[] = {"16F877A", "18F452", "16F505"};

// The program after its DEVICE line, run on the device.
sim::Outcome run(const std::string& device, const std::string& body, sim::Plan plan) {
  plan.device = device;
  if (plan.cycles == 1000000) plan.cycles = 400000;
  return sim::run_text("DEVICE " + device + "\r\n" + body + "test_done:\r\nGOTO test_done\r\n",
                       "pulses.bas", plan);
}

// A pulse generator on RB0: high for `high` of every `period` cycles.
std::vector<std::string> pulses_on_rb0(int period, int high) {
  return {"module load pulsegen pg",
          "pg.period = " + std::to_string(period),
          "pg.set = 0",
          "pg.clear = " + std::to_string(high),
          "node n_pg",
          "attach n_pg portb0 pg.pin"};
}

// PULSIN counts passes of 10 cycles of the level (one either way, by where
// the edges fall in a pass), by port bit or pin number, as a statement or a
// value; COUNT counts the rising edges in a number of milliseconds, none in
// a period of 0.
TEST(PulsesSim, PulsinAndCountMeasureThePulseGenerator) {
  const std::string body =
      "DIM HI AS WORD\r\nDIM LO AS WORD\r\nDIM HN AS WORD\r\nDIM HF AS WORD\r\n"
      "DIM HB AS BYTE\r\nDIM CT AS WORD\r\nDIM CF AS WORD\r\nDIM CB AS BYTE\r\n"
      "PULSIN PORTB.0, HIGH, HI\r\nPULSIN PORTB.0, 0, LO\r\nPULSIN 0, 1, HN\r\n"
      "HF = PULSIN PORTB.0, LOW\r\nHB = PULSIN PORTB.0, 2\r\n"
      "COUNT PORTB.0, 20, CT\r\nCF = COUNT 0, 5\r\nCOUNT PORTB.0, 0, CB\r\n"
      "DIM WA[3] AS WORD\r\nDIM BA[3] AS BYTE\r\nDIM IX AS BYTE\r\nIX = 1\r\n"
      "PULSIN PORTB.0, 1, WA[IX]\r\nCOUNT PORTB.0, 20, BA[IX + 1]\r\n";
  for (const char* device : kDevices) {
    sim::Plan plan;
    plan.gpsim_lines = pulses_on_rb0(1000, 300);
    const sim::Outcome o = run(device, body, plan);
    ASSERT_TRUE(o.passed) << o.report;
    for (const char* name : {"HI", "HN", "HB"}) {
      EXPECT_GE(*o.value(name, name[1] == 'B' ? 1 : 2), 29u) << device << " " << name;
      EXPECT_LE(*o.value(name, name[1] == 'B' ? 1 : 2), 31u) << device << " " << name;
    }
    for (const char* name : {"LO", "HF"}) {
      EXPECT_GE(*o.value(name, 2), 69u) << device << " " << name;
      EXPECT_LE(*o.value(name, 2), 71u) << device << " " << name;
    }
    EXPECT_GE(*o.value("CT", 2), 19u) << device;
    EXPECT_LE(*o.value("CT", 2), 21u) << device;
    EXPECT_GE(*o.value("CF", 2), 4u) << device;
    EXPECT_LE(*o.value("CF", 2), 6u) << device;
    EXPECT_EQ(*o.value("CB"), 0u) << device;
    // Into an element, stored once through the element's write.
    EXPECT_GE(*o.value("WA#1", 2), 29u) << device;
    EXPECT_LE(*o.value("WA#1", 2), 31u) << device;
    EXPECT_GE(*o.value("BA#2"), 19u) << device;
    EXPECT_LE(*o.value("BA#2"), 21u) << device;
  }
}

// PULSIN_MAXIMUM bounds every wait: a pulse within it is measured as
// before, one longer gives 0, and 1 gives up after one pass.
TEST(PulsesSim, PulsinMaximumBoundsTheWaits) {
  for (const char* device : kDevices)
    for (const auto& [maximum, low, high] :
         {std::tuple{1000, 28u, 31u}, std::tuple{20, 0u, 0u}, std::tuple{1, 0u, 0u}}) {
      sim::Plan plan;
      plan.gpsim_lines = pulses_on_rb0(1000, 300);
      const sim::Outcome o = run(device,
                                 "DECLARE PULSIN_MAXIMUM " + std::to_string(maximum) +
                                     "\r\nDIM HI AS WORD\r\nPULSIN PORTB.0, 1, HI\r\n",
                                 plan);
      ASSERT_TRUE(o.passed) << o.report;
      EXPECT_GE(*o.value("HI", 2), low) << device << " " << maximum;
      EXPECT_LE(*o.value("HI", 2), high) << device << " " << maximum;
    }
}

// Cycles at which bit `bit` of the logged register changed, as written.
std::vector<uint64_t> changes(const std::vector<sim::Write>& writes, int bit) {
  std::vector<uint64_t> at;
  int level = 0;
  for (const auto& w : writes)
    if (((w.value >> bit) & 1) != level) {
      level = (w.value >> bit) & 1;
      at.push_back(w.cycle);
    }
  return at;
}

// PULSOUT inverts the pin for 10 cycles a count (by port bit, by pin
// number, after HIGH has made it a low output); SERVO holds it high for the
// microseconds; PWM writes the pin once a pass, high in duty of every 256.
TEST(PulsesSim, PulsoutServoAndPwmFromThePortLog) {
  const std::string body =
      "PORTB = 0\r\nTRISB = 0\r\nPULSOUT PORTB.1, 100\r\nPULSOUT 1, 50\r\n"
      "TRISB = 255\r\nPULSOUT PORTB.1, 30, HIGH\r\nSERVO PORTB.2, 1500\r\n"
      "SERVO PORTB.2, 200\r\nPWM PORTB.4, 64, 2\r\nPWM 4, 10, 0\r\n";
  for (const char* device : kDevices) {
    sim::Plan plan;
    plan.log = {"PORTB"};
    const sim::Outcome o = run(device, body, plan);
    ASSERT_TRUE(o.passed) << o.report;
    const auto writes = o.writes("PORTB");
    const auto pulses = changes(writes, 1);
    ASSERT_EQ(pulses.size(), 6u) << device;
    // On the 16F505 the logged edges stand one cycle further apart.
    const uint64_t late = std::string(device) == "16F505" ? 1 : 0;
    EXPECT_EQ(pulses[1] - pulses[0], 1000u + late) << device;
    EXPECT_EQ(pulses[3] - pulses[2], 500u + late) << device;
    EXPECT_EQ(pulses[5] - pulses[4], 300u + late) << device;
    const auto servo = changes(writes, 2);
    ASSERT_EQ(servo.size(), 4u) << device;
    EXPECT_GE(servo[1] - servo[0], 1500u) << device;
    EXPECT_LE(servo[1] - servo[0], 1515u) << device;
    EXPECT_GE(servo[3] - servo[2], 200u) << device;
    EXPECT_LE(servo[3] - servo[2], 215u) << device;
    size_t high = 0;
    for (const auto& w : writes) high += (w.value >> 4) & 1;
    EXPECT_EQ(high, 128u) << device;
  }
}

// HPWM's registers for a crystal, duty and frequency: Timer 2 on with the
// prescaler from XTAL * 10^6 / 1024 / frequency (1, 4 or 16), PR2 one
// below the period count (held at 255 for frequencies the timer cannot
// reach, however far below), the ten-bit duty period x duty / 64.
TEST(PulsesSim, HpwmRegisters) {
  struct Case {
    int xtal, channel, duty;
    uint32_t frequency;
    uint32_t t2con, pr2, ccprl, ccpcon;
  };
  const Case cases[] = {
      {20, 1, 128, 5000, 5, 249, 125, 12},  {20, 1, 255, 20000, 4, 249, 255, 12},
      {4, 1, 64, 1000, 5, 249, 62, 44},     {4, 1, 128, 100, 7, 255, 128, 12},
      {4, 1, 128, 10, 7, 255, 128, 12},     {4, 1, 128, 40000, 4, 24, 12, 44},
      {4, 1, 0, 65535, 4, 14, 0, 12},       {4, 2, 128, 1000, 5, 249, 125, 12},
  };
  // The 16F628A has a CCP module and no MSSP.
  for (const char* device : {"16F877A", "18F452", "16F628A"})
    for (const Case& c : cases) {
      if (c.channel == 2 && std::string(device) == "16F628A") continue;
      sim::Plan plan;
      plan.mhz = c.xtal;
      const sim::Outcome o =
          run(device,
              "XTAL " + std::to_string(c.xtal) + "\r\nDIM F AS WORD\r\nF = " +
                  std::to_string(c.frequency) + "\r\nHPWM " + std::to_string(c.channel) +
                  ", " + std::to_string(c.duty) + ", F\r\n",
              plan);
      ASSERT_TRUE(o.passed) << o.report;
      const std::string n = std::to_string(c.channel);
      const std::string what = std::string(device) + " " + std::to_string(c.frequency) + " Hz";
      EXPECT_EQ(*o.value("T2CON"), c.t2con) << what;
      EXPECT_EQ(*o.value("PR2"), c.pr2) << what;
      EXPECT_EQ(*o.value("CCPR" + n + "L"), c.ccprl) << what;
      EXPECT_EQ(*o.value("CCP" + n + "CON"), c.ccpcon) << what;
    }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// HPWM drives the device's own CCP output unless CCP1_PIN or CCP2_PIN says
// otherwise: the pin wired to T0CKI (RA4), timer 0 counts the PWM's rising
// edges over 10 ms at 1 kHz. A declared pin wins, even where the module's
// output is not: then no edge reaches the counter.
TEST(PulsesSim, HpwmDrivesTheDevicesCcpPin) {
  struct Case {
    const char* device;
    int channel;
    const char* pin;
    const char* declare;
    uint32_t low, high;
  };
  const Case cases[] = {
      {"16F877A", 1, "portc2", "", 9, 11},
      {"16F877A", 2, "portc1", "", 9, 11},
      // gpsim's 18F452 crashes once a CCP2 PWM runs: CCP1 only there.
      {"18F452", 1, "portc2", "", 9, 11},
      {"16F628A", 1, "portb3", "", 9, 11},
      {"16F877A", 1, "portc2", "DECLARE CCP1_PIN PORTB.2\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    const bool pic18 = std::string(c.device) == "18F452";
    sim::Plan plan;
    plan.wires.emplace_back(c.pin, "porta4");
    const std::string counter = pic18 ? "T0CON = %11101000\r\nTMR0L = 0\r\n"
                                      : "OPTION_REG = %00111000\r\nTMR0 = 0\r\n";
    const sim::Outcome o =
        run(c.device,
            std::string(c.declare) + "DIM EDGES AS BYTE\r\nHPWM " + std::to_string(c.channel) +
                ", 128, 1000\r\n" + counter + "DELAYMS 10\r\nEDGES = " +
                (pic18 ? "TMR0L" : "TMR0") + "\r\n",
            plan);
    const std::string what = std::string(c.device) + " CCP" + std::to_string(c.channel) + " " +
                             c.declare;
    ASSERT_TRUE(o.passed) << what << o.report;
    const auto edges = o.value("EDGES");
    ASSERT_TRUE(edges) << what;
    EXPECT_GE(*edges, c.low) << what;
    EXPECT_LE(*edges, c.high) << what;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
