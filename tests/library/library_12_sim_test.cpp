// The 12-bit routines that reach RAM and ports through FSR, run in gpsim:
// the LOOKUPL entry reader (a second RAM bank through FSR's bank bits on
// the 16F505) and the pin-number routines.
#include <gtest/gtest.h>

#include <sstream>

#include "library/library_12_fixture.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library12Test;

struct Entry {
  uint32_t code, pp0, pp0h;
  uint64_t expected;
  int bytes;  // of PP0:PP0H captured
};

class Lookupl12 : public Library12Test {
 protected:
  // Each entry: PP0, PP0H and W loaded, l@kl called, PP0 (and PP0H) copied
  // to the capture bytes from `at` up.
  void run_entries(const std::string& device, uint32_t at, const std::string& setup,
                   std::initializer_list<Entry> entries) {
    std::ostringstream s;
    s << setup;
    sim::Plan plan;
    plan.device = device;
    uint32_t capture = at;
    for (const Entry& e : entries) {
      s << "\tmovlw " << e.pp0 << "\r\n\tmovwf PP0\r\n\tmovlw " << e.pp0h
        << "\r\n\tmovwf PP0H\r\n\tmovlw " << e.code << "\r\n\tcall l@kl\r\n";
      for (int i = 0; i < e.bytes; ++i)
        s << "\tmovf " << (i ? "PP0H" : "PP0") << ",w\r\n\tmovwf " << capture + i << "\r\n";
      plan.expects.push_back({"CAP" + std::to_string(capture), e.bytes, e.expected});
      s << "CAP" << capture << " equ " << capture << "\r\n";
      capture += uint32_t(e.bytes);
    }
    sim::Outcome o = sim::run_file(harness(s.str()), plan);
    EXPECT_TRUE(o.passed) << o.report;
  }
};

// W = the entry's code: 0 the bytes are the value, 1 a BYTE and 2 a WORD at
// the address in PP0, 128 + n bit n of the byte there.
TEST_F(Lookupl12, EntriesOnOneBank) {
  device12("12C508");
  ctx.requests.Need_LOOKUPL = 1;
  write12();
  // 25 = 0x5A, 26 = 0xC3; captures from 27.
  run_entries("12C508", 27, "\tmovlw 0x5A\r\n\tmovwf 25\r\n\tmovlw 0xC3\r\n\tmovwf 26\r\n",
              {{0, 0x34, 0x12, 0x1234, 2}, {2, 25, 0, 0xC35A, 2}, {128 + 2, 25, 0, 0, 1}});
}

TEST_F(Lookupl12, EntriesInTheSecondBank) {
  device12("16F505");
  ctx.requests.Need_LOOKUPL = 1;
  write12();
  // 0x30 = 0x5A, 0x31 = 0xC3 in bank 1, written through FSR; captures from
  // 27 in bank 0.
  run_entries("16F505", 27,
              "\tmovlw 0x30\r\n\tmovwf FSR\r\n\tmovlw 0x5A\r\n\tmovwf INDF\r\n\tincf FSR,f\r\n"
              "\tmovlw 0xC3\r\n\tmovwf INDF\r\n\tclrf FSR\r\n",
              {{1, 0x30, 0x77, 0x5A, 2}, {2, 0x30, 0, 0xC35A, 2}, {128 + 1, 0x30, 0, 1, 1}});
}

// A pin number into its port and mask: 0-7 PORTB, 8-15 PORTC; TOGGLE flips
// the latch and makes the pin an output through the TRISC shadow.
TEST_F(Library12Test, PinNumbersTurnIntoPortAndMask) {
  device12("16F505");
  ctx.requests.Need_p_gen = ctx.requests.Need_p_gen2 = ctx.requests.Need_TOGGLE = 1;
  write12();
  // FSR's unused top bit may read as 1: the port address is its low bits.
  const std::string body =
      "\tmovlw 9\r\n\tcall p@gen\r\n\tmovlw 127\r\n\tandwf GEN,f\r\n"
      "\tmovlw 6\r\n\tcall p@gen2\r\n\tmovlw 127\r\n\tandwf PP2,f\r\n"
      "\tclrf PORTC\r\n\tmovlw 10\r\n\tcall t@gl\r\n";
  sim::Plan plan;
  plan.device = "16F505";
  plan.expects = {{"GEN", 1, 7},   {"GENH", 1, 2},     {"PP2", 1, 6},     {"PP2H", 1, 64},
                  {"PORTC", 1, 4}, {"TRISC", 1, 0xFB}, {"TRISB", 1, 0xFF}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
