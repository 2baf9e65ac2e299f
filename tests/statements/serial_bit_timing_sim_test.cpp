// The bit time of the software serial routines in gpsim, from the writes to
// the data pin's port: RSOUT's bit lasts dlus@w's delay and the cycles of
// its own loop, the delay chosen so that the bit comes nearest the rate
// (9600 baud takes 104 cycles at 4 MHz and 523 at 20 MHz). A constant
// SEROUT or SERIN mode whose rate the routine cannot make is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sim/sim.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

// The cycles between successive changes of bit 0 of a register as written.
std::vector<uint64_t> bit_cycles(const std::string& program, double mhz,
                                 const std::string& reg = "PORTB",
                                 const std::string& device = "16F877A") {
  sim::Plan plan;
  plan.device = device;
  plan.mhz = mhz;
  plan.cycles = 100000;
  plan.log = {reg};
  const sim::Outcome o = sim::run_text(program, "timing.bas", plan);
  EXPECT_TRUE(o.passed) << o.report;
  const auto writes = o.writes(reg);
  std::vector<uint64_t> changes;
  int level = -1;
  for (const auto& w : writes)
    if (int(w.value & 1) != level) {
      level = w.value & 1;
      changes.push_back(w.cycle);
    }
  std::vector<uint64_t> gaps;
  for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
  return gaps;
}

TEST(SerialBitTiming, RsoutBitIsTheDelayAndFifteenCycles) {
  for (const auto& [xtal, cycles] : {std::pair{4, 104}, std::pair{20, 523}}) {
    const auto gaps = bit_cycles("DEVICE 16F877A\r\nXTAL " + std::to_string(xtal) +
                                     "\r\nDECLARE RSOUT_MODE TRUE\r\nRSOUT $55\r\n"
                                     "test_done:\r\nSTOP\r\n",
                                 xtal);
    // Start bit, eight data bits, stop bit: ten writes, nine gaps.
    ASSERT_EQ(gaps.size(), 9u) << xtal << " MHz";
    for (uint64_t g : gaps) EXPECT_EQ(g, uint64_t(cycles)) << xtal << " MHz";
  }
}

// At every core the bit is the cycles the rate asks for, to the nearest the
// delay's microsecond steps make; before, the 16-bit loop was a cycle short
// of what the delay left for it (51, 103 and 102 cycles) and the 12- and
// 14-bit ones at 20 MHz were short by the microseconds cut off (134, 133).
TEST(SerialBitTiming, RsoutBitComesNearestTheRate) {
  struct Case {
    const char* device;
    int xtal;
    int baud;
    uint64_t cycles;
  };
  for (const Case& c : {Case{"18F452", 4, 19200, 52}, Case{"18F452", 4, 9600, 104},
                        Case{"18F452", 8, 19200, 105}, Case{"16F877A", 20, 38400, 128},
                        Case{"16F505", 20, 38400, 129}}) {
    const std::string where = std::string(c.device) + " at " + std::to_string(c.xtal) +
                              " MHz, " + std::to_string(c.baud) + " baud";
    const auto gaps = bit_cycles("DEVICE " + std::string(c.device) + "\r\nXTAL " +
                                     std::to_string(c.xtal) + "\r\nDECLARE SERIAL_BAUD " +
                                     std::to_string(c.baud) +
                                     "\r\nDECLARE RSOUT_MODE TRUE\r\nHIGH PORTB.0\r\n"
                                     "RSOUT $55\r\ntest_done:\r\nSTOP\r\n",
                                 c.xtal, "PORTB", c.device);
    // The idle level, then the start bit, eight data bits and the stop bit.
    ASSERT_EQ(gaps.size(), 10u) << where << ::testing::PrintToString(gaps);
    const double wanted = c.xtal * 1e6 / 4 / c.baud;
    for (size_t i = 1; i < gaps.size(); ++i) {
      EXPECT_EQ(gaps[i], c.cycles) << where << ", bit " << i;
      EXPECT_NEAR(double(gaps[i]), wanted, wanted * 0.025) << where;
    }
  }
}

// SEROUT's bit comes from the mode word (84: 9600 baud): 104 cycles at
// 4 MHz, 519 at 20 MHz, the line changing once a bit. An open output
// (mode bit 15) drives a 0 and releases the line for a 1 through TRIS.
// The last data bit lasts as long as the others.
TEST(SerialBitTiming, SeroutBitFollowsTheMode) {
  for (const auto& [xtal, mode, reg, cycles] :
       {std::tuple{4, 84, "PORTB", 104}, std::tuple{20, 84, "PORTB", 519},
        std::tuple{4, 32852, "TRISB", 104}}) {
    const auto gaps = bit_cycles("DEVICE 16F877A\r\nXTAL " + std::to_string(xtal) +
                                     "\r\nHIGH PORTB.0\r\nSEROUT PORTB.0, " +
                                     std::to_string(mode) + ", [$55]\r\ntest_done:\r\nSTOP\r\n",
                                 xtal, reg);
    // Data bits 0 to 7 begin at the last eight changes.
    ASSERT_GE(gaps.size(), 8u) << ::testing::PrintToString(gaps);
    const uint64_t c = uint64_t(cycles);
    EXPECT_EQ(std::vector<uint64_t>(gaps.end() - 8, gaps.end()), std::vector<uint64_t>(8, c))
        << xtal << " MHz, mode " << mode;
  }
}

// The first character after reset, from a pin still an input: the line
// (the latch where the direction bit drives it, else pulled high) changes
// a bit time apart from the start edge on. A driven mode made the pin an
// output two cycles after writing the start bit's latch, so the start bit
// came two cycles short (51 for 53, 47 for 49).
TEST(SerialBitTiming, SeroutFirstStartBitAfterResetIsFull) {
  for (const auto& [xtal, mode, bit] : {std::tuple{4, 33, 53}, std::tuple{10, 0, 49}}) {
    sim::Plan plan;
    plan.device = "18F452";
    plan.mhz = xtal;
    plan.cycles = 20000;
    plan.log = {"PORTB", "TRISB"};
    const sim::Outcome o = sim::run_text("DEVICE 18F452\r\nXTAL " + std::to_string(xtal) +
                                             "\r\nSEROUT PORTB.0, " + std::to_string(mode) +
                                             ", [$55]\r\ntest_done:\r\nSTOP\r\n",
                                         "first.bas", plan);
    ASSERT_TRUE(o.passed) << o.report;
    std::vector<std::tuple<uint64_t, int, int>> writes;  // cycle, 0 latch / 1 direction, bit
    for (const auto& w : o.writes("PORTB")) writes.emplace_back(w.cycle, 0, w.value & 1);
    for (const auto& w : o.writes("TRISB")) writes.emplace_back(w.cycle, 1, w.value & 1);
    std::sort(writes.begin(), writes.end());
    int latch = 0, input = 1, level = 1;
    std::vector<uint64_t> changes;
    for (const auto& [cycle, which, value] : writes) {
      (which ? input : latch) = value;
      const int now = input ? 1 : latch;
      if (now != level) changes.push_back(cycle);
      level = now;
    }
    // The start bit, eight data bits, then the stop bit's edge.
    std::vector<uint64_t> gaps;
    for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
    EXPECT_EQ(gaps, std::vector<uint64_t>(9, uint64_t(bit)))
        << xtal << " MHz, mode " << mode << ": " << ::testing::PrintToString(gaps);
  }
}

// SERIN makes its pin an input at every sample, a write to TRISB: the eight
// data bits are sampled one bit time apart, a bit as long as SEROUT's.
TEST(SerialBitTiming, SerinSamplesOnceABit) {
  for (const auto& [device, xtal] : {std::pair{"16F877A", 4}, std::pair{"16F877A", 20},
                                     std::pair{"18F452", 4}, std::pair{"18F452", 20}}) {
    sim::Plan plan;
    plan.device = device;
    plan.mhz = xtal;
    plan.cycles = 100000;
    plan.log = {"TRISB"};
    sim::SerialInput in;
    in.pin = "portb1";
    in.bytes = "\x5A";
    plan.sends = {in};
    plan.expects = {{"GOT", 1, 0x5A}};
    const sim::Outcome o = sim::run_text("DEVICE " + std::string(device) + "\r\nXTAL " +
                                             std::to_string(xtal) + "\r\nDIM GOT AS BYTE\r\nSERIN PORTB.1, 84, [GOT]\r\n"
                                             "test_done:\r\nSTOP\r\n",
                                         "serin.bas", plan);
    ASSERT_TRUE(o.passed) << o.report;
    const auto writes = o.writes("TRISB");
    ASSERT_GE(writes.size(), 8u);
    std::vector<uint64_t> gaps;
    for (size_t i = writes.size() - 7; i < writes.size(); ++i)
      gaps.push_back(writes[i].cycle - writes[i - 1].cycle);
    const uint64_t bit = xtal == 4 ? 104 : 519;
    EXPECT_EQ(gaps, std::vector<uint64_t>(7, bit)) << device << " at " << xtal << " MHz";
  }
}

// A mode known when compiling is judged as SERIAL_BAUD is, whether it is
// written as a constant or as an expression the constant evaluator folds:
// 19200 baud (mode 32) needs a 12 us delay on the 16F877A at 4 MHz, below
// the 24 us that dlus@w makes, and would go out 10 % slow there. The
// refusal names the nearest rate a mode within reach makes: mode 38's
// 58-cycle bit, not the 61 cycles of a delay below the shortest (16393,
// which no mode makes); on the 18F452 mode 33's 53 cycles (18868); at
// 8 MHz, where modes 0 to 8 lie below the reach, mode 9's 58 cycles
// (34483), not 33898. Mode 32 on the 18F452, 1.9 % slow at mode 33's
// bit, is made; a mode in a variable stays a matter of the run.
TEST(SerialModeRate, ConstantModeOutOfReachRefusedAtItsLine) {
  struct Case {
    const char* device;
    int xtal;
    const char* statement;
    std::string error;  // empty: compiles
  };
  const std::string mode32 = " mode 32 (19231 baud) cannot be produced with a 4MHz crystal: ";
  const std::string near14 = "the nearest rate is 17241, 10.3% off";
  const std::string mode32_14 = mode32 + near14;
  const std::string mode31_18 = " mode 31 (19608 baud) cannot be produced with a 4MHz crystal: the "
                                "nearest rate is 18868, 3.8% off";
  const std::string inverted14 =
      " mode 16416 (19231 baud) cannot be produced with a 4MHz crystal: " + near14;
  const std::string mode38k = " (38462 baud) cannot be produced with a 4MHz crystal: the nearest "
                              "rate is 17241, 55.2% off";
  const std::string mode38k_18 = " (38462 baud) cannot be produced with a 4MHz crystal: the "
                                 "nearest rate is 18868, 50.9% off";
  const std::string mode38k_8 = " (38462 baud) cannot be produced with a 8MHz crystal: the "
                                "nearest rate is 34483, 10.3% off";
  const Case cases[] = {
      {"16F877A", 4, "SEROUT PORTB.1, 32, [\"OK\"]", "SEROUT" + mode32_14},
      {"16F877A", 4, "SEROUT PORTB.1\\PORTB.2, 32, 5, [B]", "SEROUT" + mode32_14},
      {"16F877A", 4, "SERIN PORTB.1, 32, [B]", "SERIN" + mode32_14},
      {"18F452", 4, "SEROUT PORTB.1, 31, [\"OK\"]", "SEROUT" + mode31_18},
      {"16F877A", 8, "SEROUT PORTB.1, 6, [\"OK\"]", "SEROUT mode 6" + mode38k_8},
      {"16F877A", 8, "SERIN PORTB.1, 6, [B]", "SERIN mode 6" + mode38k_8},
      // Expressions and floating constants the evaluator folds.
      {"16F877A", 4, "SEROUT PORTB.1, 32 + INVERTED, [\"OK\"]", "SEROUT" + inverted14},
      {"16F877A", 4, "SERIN PORTB.1, 16 + 16, [B]", "SERIN" + mode32_14},
      {"16F877A", 4, "SEROUT PORTB.1, 32.0, [\"OK\"]", "SEROUT" + mode32_14},
      {"16F877A", 4, "SERIN PORTB.1, 6 + 16384, [B]", "SERIN mode 16390" + mode38k},
      {"16F877A", 4, "SEROUT PORTB.1, MODE38K + 16384, [\"OK\"]", "SEROUT mode 16390" + mode38k},
      {"16F877A", 4, "SEROUT PORTB.1, (1000000 / 38400) - 20, [\"OK\"]", "SEROUT mode 6" + mode38k},
      {"18F452", 4, "SERIN PORTB.1, (1000000 / 38400) - 20, [B]", "SERIN mode 6" + mode38k_18},
      {"18F452", 4, "SEROUT PORTB.1, 15 + 16, [\"OK\"]", "SEROUT" + mode31_18},
      {"18F452", 4, "SEROUT PORTB.1, 32, [\"OK\"]", ""},
      {"16F877A", 8, "SEROUT PORTB.1, 32, [\"OK\"]", ""},
      {"16F877A", 4, "SEROUT PORTB.1, 84, [\"OK\"]", ""},
      {"16F877A", 4, "SEROUT PORTB.1, (1000000 / 9600) - 20, [\"OK\"]", ""},
      {"18F452", 4, "SERIN PORTB.1, 84.0 + INVERTED, [B]", ""},
      {"16F877A", 4, "SEROUT PORTB.1, M, [\"OK\"]", ""},
  };
  for (const Case& c : cases) {
    namespace fs = std::filesystem;
    const fs::path dir = testing_support::Make_Temp_Dir("serial_mode");
    testing_support::Write_File(dir / "PROG.bas",
                                "DEVICE " + std::string(c.device) + "\r\nXTAL " +
                                    std::to_string(c.xtal) +
                                    "\r\nDIM B AS BYTE\r\nDIM M AS WORD\r\nSYMBOL INVERTED = "
                                    "16384\r\nSYMBOL MODE38K = 6\r\n" +
                                    c.statement + "\r\nSTOP\r\n");
    const auto r = testing_support::Run_Process({KESTRA_EXE, (dir / "PROG.bas").string()}, dir);
    const std::string report = testing_support::Read_File(dir / "PROG.KVR");
    const std::string where = std::string(c.device) + ": " + c.statement;
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << where << "\n" << report;
      EXPECT_TRUE(fs::exists(dir / "PROG.HEX")) << where;
    } else {
      EXPECT_NE(r.status, 0) << where;
      EXPECT_EQ(report, "ERROR\r\nError at Line [7]\tIn file [PROG.bas]\t\t*** " + c.error +
                            "! ***\r\n")
          << where;
      EXPECT_FALSE(fs::exists(dir / "PROG.HEX")) << where;
    }
    if (!HasFailure()) fs::remove_all(dir);
  }
}

// The 12-bit delays serve no 24 MHz crystal. A statement whose routine
// times with them is refused at its own line, named; before, the library
// alone reported the crystal, without a line, for a program that used
// neither DELAYUS nor DELAYMS.
TEST(SerialModeRate, CrystalTheDelaysLackRefusedAtTheStatement) {
  namespace fs = std::filesystem;
  const fs::path dir = testing_support::Make_Temp_Dir("serial_crystal");
  struct Case {
    const char* name;
    const char* statements;
    std::vector<std::pair<int, const char*>> refused;  // line, what needs the delays
  };
  const Case cases[] = {
      {"PROG", "RSOUT \"Hi\"\r\nRSIN X\r\nX = RSIN\r\nDELAYMS 10\r\n",
       {{4, "RSOUT"}, {5, "RSIN"}, {6, "RSIN"}, {7, "DELAYMS"}}},
      // Routines that take the delays in through another routine; a value
      // function names no statement. SOUND pads its own pass, without them.
      {"OTHER",
       "OWRITE PORTC.0, 1, [X]\r\nX = POT PORTC.1, 255\r\nSOUND PORTC.2, [10, 20]\r\n"
       "BUTTON PORTC.3, 0, 255, 0, X, 1, LBL\r\nLBL:\r\n",
       {{4, "OWRITE"}, {5, "this statement"}, {7, "BUTTON"}}},
  };
  for (const Case& c : cases) {
    const std::string file = std::string(c.name) + ".bas";
    testing_support::Write_File(dir / file, std::string("DEVICE 16F505\r\nXTAL 24\r\nDIM X AS BYTE\r\n") +
                                                c.statements + "STOP\r\n");
    const auto r = testing_support::Run_Process({KESTRA_EXE, (dir / file).string()}, dir);
    EXPECT_NE(r.status, 0) << c.name;
    std::string expected = "ERROR\r\n";
    for (const auto& [line, what] : c.refused)
      expected += "Error at Line [" + std::to_string(line) + "]\tIn file [" + file +
                  "]\t\t*** Crystal Frequency of 24MHz not supported by the DELAYUS and DELAYMS "
                  "routines, which " + what + " needs! ***\r\n";
    EXPECT_EQ(testing_support::Read_File(dir / (std::string(c.name) + ".KVR")), expected) << c.name;
    EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + ".HEX"))) << c.name;
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
