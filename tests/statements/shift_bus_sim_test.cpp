// SHOUT into two chained 74HC595 modules (outputs read back on PORTD and
// PORTC) and SHIN from a 74HC165 module (parallel inputs on PORTD, serial
// input on RC0), in every mode and with 1 to 16 bits, on the 16F877A and
// the 18F452, against a model of the shift registers written here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Mode {
  const char* word;
  int code;
};

void wire(sim::Plan& plan, const std::string& node, const std::string& pins) {
  plan.gpsim_lines.push_back("node " + node);
  plan.gpsim_lines.push_back("attach " + node + " " + pins);
}

void pulls(sim::Plan& plan) {
  plan.gpsim_lines.push_back("module load pullup pu");
  plan.gpsim_lines.push_back("pu.voltage = 5");
  plan.gpsim_lines.push_back("module load pulldown pd");
}

uint32_t value_for(int count) { return (0xB5A3u ^ (uint32_t(count) * 0x1111u)) & 0xFFFFu; }
uint32_t mask(int n) { return n >= 16 ? 0xFFFFu : (1u << n) - 1; }
uint32_t reversed(uint32_t v, int n) {
  uint32_t r = 0;
  for (int i = 0; i < n; ++i) r |= (v >> i & 1) << (n - 1 - i);
  return r;
}

// The 16 stages after a clear and n bits: the last bit in stage 0. Most
// significant first puts the value's bit k in stage k.
uint32_t chain_after_shout(uint32_t v, int n, bool msb_first) {
  return msb_first ? v & mask(n) : reversed(v & mask(n), n);
}

TEST(ShiftOut, IntoTwoChainedShiftRegisters) {
  const Mode modes[] = {{"LSBFIRST", 0}, {"MSBFIRST", 1}, {"LSBFIRST_H", 4}, {"MSBFIRST_H", 5}};
  for (const char* device : {"16F877A", "18F452"}) {
    for (const Mode& m : modes) {
      SCOPED_TRACE(std::string(device) + " " + m.word);
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 400000;
      plan.gpsim_lines = {"module load TTL595 sr", "module load TTL595 sr2"};
      pulls(plan);
      wire(plan, "n_ds", "portb0 sr.Ds");
      wire(plan, "n_sck", "portb1 sr.SCK sr2.SCK");
      wire(plan, "n_rck", "portb2 sr.RCK sr2.RCK");
      wire(plan, "n_qs", "sr.Qs sr2.Ds");
      wire(plan, "n_mr", "pu.pin sr.MR sr2.MR");
      wire(plan, "n_oe", "pd.pin sr.OE sr2.OE");
      for (int q = 0; q < 8; ++q) {
        wire(plan, "n_lo" + std::to_string(q), "sr.Q" + std::to_string(q) + " portd" + std::to_string(q));
        wire(plan, "n_hi" + std::to_string(q), "sr2.Q" + std::to_string(q) + " portc" + std::to_string(q));
      }
      std::string program = "DEVICE " + std::string(device) +
                            "\r\nDIM VALUE AS WORD\r\nDIM PARTS[3] AS WORD\r\nTRISD = 255\r\nTRISC = 255\r\nLOW PORTB.2\r\n";
      for (int n = 1; n <= 16; ++n) {
        const std::string lo = "LO" + std::to_string(n), hi = "HI" + std::to_string(n);
        program += "DIM " + lo + " AS BYTE\r\nDIM " + hi + " AS BYTE\r\n";
        program += "SHOUT PORTB.0, PORTB.1, " + std::string(m.word) + ", [0\\16]\r\n";
        program += "VALUE = " + std::to_string(value_for(n)) + "\r\n";
        // Every third count from an expression, every fourth from an array
        // element.
        std::string item = "VALUE";
        if (n % 3 == 0) item = "VALUE + 0";
        else if (n % 4 == 0) item = "PARTS[2]";
        program += "PARTS[2] = VALUE\r\nSHOUT PORTB.0, PORTB.1, " + std::string(m.word) +
                   ", [" + item + "\\" + std::to_string(n) + "]\r\n";
        program += "HIGH PORTB.2\r\nLOW PORTB.2\r\n" + lo + " = PORTD\r\n" + hi + " = PORTC\r\n";
        const uint32_t chain = chain_after_shout(value_for(n), n, m.code & 1);
        plan.expects.push_back({lo, 1, chain & 255});
        plan.expects.push_back({hi, 1, chain >> 8});
      }
      program += "test_done:\r\nGOTO test_done\r\n";
      const sim::Outcome o = sim::run_text(program, "shout.bas", plan);
      EXPECT_TRUE(o.passed) << o.report;
    }
  }
}

// The 74HC165 shows D7 after the load, then D6 ... D0 and, from the
// eighth clock on, its serial input.
uint32_t shin_model(uint32_t parallel, int serial, int n, int code) {
  std::vector<int> stream;
  for (int i = 7; i >= 0; --i) stream.push_back(int(parallel >> i & 1));
  while (stream.size() < 40) stream.push_back(serial);
  const size_t first = (code & 2) ? 1 : 0;  // sampled after the pulse
  uint32_t r = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t b = uint32_t(stream[first + size_t(i)]);
    if (code & 1) r |= b << i;  // first bit in bit 0
    else r |= b << (n - 1 - i);
  }
  return r;
}

TEST(ShiftIn, FromAParallelInShiftRegister) {
  const Mode modes[] = {{"MSBPRE", 0},   {"LSBPRE", 1},   {"MSBPOST", 2},   {"LSBPOST", 3},
                        {"MSBPRE_H", 4}, {"LSBPRE_H", 5}, {"MSBPOST_H", 6}, {"LSBPOST_H", 7}};
  for (const char* device : {"16F877A", "18F452"}) {
    for (const Mode& m : modes) {
      SCOPED_TRACE(std::string(device) + " " + m.word);
      sim::Plan plan;
      plan.device = device;
      plan.cycles = 400000;
      plan.gpsim_lines = {"module load TTL165 si"};
      pulls(plan);
      wire(plan, "n_q7", "si.Q7 portb3");
      wire(plan, "n_cp", "portb4 si.CP");
      wire(plan, "n_pl", "portb5 si.PL");
      wire(plan, "n_ds", "portc0 si.Ds");
      wire(plan, "n_ce", "pd.pin si.CE");
      for (int d = 0; d < 8; ++d)
        wire(plan, "n_d" + std::to_string(d), "portd" + std::to_string(d) + " si.D" + std::to_string(d));
      const std::string idle = (m.code & 4) ? "HIGH" : "LOW";
      std::string program = "DEVICE " + std::string(device) +
                            "\r\nDIM ELEMENTS[3] AS WORD\r\nTRISD = 0\r\nTRISC.0 = 0\r\nHIGH PORTB.5\r\n";
      for (int n = 1; n <= 16; ++n) {
        const uint32_t parallel = (0x5Cu + uint32_t(n) * 37u) & 255;
        const int serial = n & 1;
        const std::string r = "RECEIVED" + std::to_string(n);
        program += "DIM " + r + " AS WORD\r\n";
        program += "PORTD = " + std::to_string(parallel) + "\r\nPORTC.0 = " +
                   std::to_string(serial) + "\r\n";
        program += idle + " PORTB.4\r\nLOW PORTB.5\r\nHIGH PORTB.5\r\n";
        // Every fourth count through the value function, every fifth into
        // an array element.
        if (n % 4 == 0) {
          program += r + " = SHIN PORTB.3, PORTB.4, " + std::string(m.word) + ", " +
                     std::to_string(n) + "\r\n";
        } else if (n % 5 == 0) {
          program += "SHIN PORTB.3, PORTB.4, " + std::string(m.word) + ", [ELEMENTS[1]\\" +
                     std::to_string(n) + "]\r\n" + r + " = ELEMENTS[1]\r\n";
        } else {
          program += "SHIN PORTB.3, PORTB.4, " + std::string(m.word) + ", [" + r + "\\" +
                     std::to_string(n) + "]\r\n";
        }
        plan.expects.push_back({r, 2, shin_model(parallel, serial, n, m.code)});
      }
      program += "test_done:\r\nGOTO test_done\r\n";
      const sim::Outcome o = sim::run_text(program, "shin.bas", plan);
      EXPECT_TRUE(o.passed) << o.report;
    }
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

struct ShiftDelayCase {
  uint32_t mhz, us;
};

void PrintTo(const ShiftDelayCase& c, std::ostream* os) { *os << c.mhz << " MHz, " << c.us << " us"; }

class ShiftDelay12 : public ::testing::TestWithParam<ShiftDelayCase> {};

// SHIFT_DELAYUS on the 16F505: every clock pulse of SHOUT and SHIN, read
// from the logged writes to PORTB (clock on RB1, idle low), lasts the
// declared time and not much more, and SHOUT's bits (data on RB0, read at
// each rising edge) are those of the value.
TEST_P(ShiftDelay12, ClockPulsesLastTheDeclaredTime) {
  const ShiftDelayCase c = GetParam();
  sim::Plan plan;
  plan.device = "16F505";
  plan.mhz = c.mhz;
  plan.cycles = (200000 + 12 * uint64_t(c.us)) * c.mhz / 4;
  plan.log = {"PORTB"};
  const std::string program = "DEVICE 16F505\r\nXTAL " + std::to_string(c.mhz) +
                              "\r\nDECLARE SHIFT_DELAYUS " + std::to_string(c.us) +
                              "\r\nDIM VALUE AS BYTE\r\nLOW PORTB.1\r\n"
                              "SHOUT PORTB.0, PORTB.1, MSBFIRST, [$A5]\r\n"
                              "SHIN PORTB.2, PORTB.1, MSBPRE, [VALUE\\4]\r\n"
                              "test_done:\r\nGOTO test_done\r\n";
  const sim::Outcome o = sim::run_text(program, "shift12.bas", plan);
  ASSERT_TRUE(o.passed) << o.report;
  std::vector<double> widths;
  std::string bits;
  int clock = 0;
  uint64_t rose = 0;
  for (const auto& w : o.writes("PORTB")) {
    const int now = w.value >> 1 & 1;
    if (now && !clock) {
      rose = w.cycle;
      if (bits.size() < 8) bits += char('0' + (w.value & 1));
    }
    if (!now && clock) widths.push_back(double(w.cycle - rose) * 4 / c.mhz);
    clock = now;
  }
  EXPECT_EQ(bits, "10100101");
  ASSERT_EQ(widths.size(), 12u);
  for (double width : widths) {
    EXPECT_GE(width, c.us);
    EXPECT_LE(width, c.us + 3.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Crystals, ShiftDelay12,
                         ::testing::Values(ShiftDelayCase{4, 10}, ShiftDelayCase{20, 10},
                                           ShiftDelayCase{4, 1000}, ShiftDelayCase{20, 300}),
                         [](const auto& info) {
                           return std::to_string(info.param.mhz) + "MHz_" +
                                  std::to_string(info.param.us) + "us";
                         });

}  // namespace KESTRA_UNITY_ID
}  // namespace
