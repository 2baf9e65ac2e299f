// The 14-bit routines that reach RAM through FSR, run in gpsim: the array
// routines on arrays that cross each bank boundary of devices with two,
// three and four banks (find@address in each of its forms), LOOKUPL entries,
// the pin-number routines, the edge wait and the LREAD jump; and where the
// array routines clear PCLATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "library/library_14_fixture.h"
#include "library/frame/writer_14.h"
#include "emit/bank_select.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library14Test;
using library_test::Lines;

// n capture bytes CAP0, CAP1 ... of the harness, in bank 0 from `at`,
// above the working registers.
std::string captures(uint32_t at, int n) {
  std::ostringstream s;
  s << "\tcblock " << at << "\r\n";
  for (int i = 0; i < n; ++i) s << "\tCAP" << i << "\r\n";
  s << "\tendc\r\n";
  return s.str();
}
std::string cap(uint32_t i) { return "CAP" + std::to_string(i); }

std::string hex(uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << v;
  return s.str();
}

struct BoundaryCase {
  const char* device;
  int bank;  // the array starts in this bank and runs into the next
};

void PrintTo(const BoundaryCase& c, std::ostream* os) {
  *os << c.device << "_from_bank" << c.bank;
}

class ArrayRoutines : public Library14Test, public ::testing::WithParamInterface<BoundaryCase> {
 protected:
  // Element byte i's address: the banks' RAM taken as one run.
  uint32_t byte_address(uint32_t start, uint32_t i) const {
    uint32_t a = start;
    for (uint32_t n = 0; n < i; ++n) {
      ++a;
      for (int k = 0; k < 3; ++k)
        if (a == uint32_t(ctx.dev.Bank_End[k]) + 1 && ctx.dev.Bank_Start[k + 1] != 0)
          a = uint32_t(ctx.dev.Bank_Start[k + 1]);
    }
    return a;
  }
};

// A BYTE array of six bytes before the boundary and four after it, and a
// WORD array whose fourth element straddles it. Every element is written
// by put@array (put@warray), checked where the model puts it, and read
// back by get@array (get@warray) through both entries.
TEST_P(ArrayRoutines, ElementsOnBothSidesOfTheBoundary) {
  const BoundaryCase& c = GetParam();
  device(c.device);
  working_registers();
  for (auto flag : {&kestra::LibraryRequestFlags::Need_put_array,
                    &kestra::LibraryRequestFlags::Need_get_array,
                    &kestra::LibraryRequestFlags::Need_put_warray,
                    &kestra::LibraryRequestFlags::Need_get_warray})
    ctx.requests.*flag = 1;
  write();
  constexpr int kElements = 10;
  for (const bool words : {false, true}) {
    const int size = words ? 2 : 1;
    const uint32_t start = uint32_t(ctx.dev.Bank_End[c.bank]) - (words ? 6 : 5);
    ASSERT_EQ(byte_address(start, words ? 7 : 6), uint32_t(ctx.dev.Bank_Start[c.bank + 1]));
    // Bit 8 of the array's address, in IRP.
    const std::string half = start > 255 ? "\tbsf STATUS,7\r\n" : "";
    const std::string lo = std::to_string(start & 255);
    auto value = [&](int i) { return uint32_t(i * 4099 + 300) & (words ? 0xFFFF : 0xFF); };

    std::ostringstream s;
    s << captures(0x40, size * kElements);
    for (int i = 0; i < kElements; ++i) {
      if (words) s << "\tmovlw " << (value(i) >> 8) << "\r\n\tmovwf PP0\r\n";
      s << "\tmovlw " << i << "\r\n\tmovwf GEN4H\r\n\tmovlw " << lo << "\r\n\tmovwf GEN4\r\n"
        << half << "\tmovlw " << (value(i) & 255) << "\r\n\tcall "
        << (words ? "put@warray" : "put@array") << "\r\n";
    }
    sim::Plan plan;
    plan.device = c.device;
    for (int i = 0; i < kElements; ++i) {
      const std::string entry = words ? "get@warray" : "get@array";
      s << "\tmovlw " << lo << "\r\n\tmovwf GEN3H\r\n\tmovlw " << i << "\r\n";
      if (i % 2) s << half << "\tcall " << entry << "\r\n";
      else s << "\tmovwf PP3\r\n" << half << "\tcall " << entry << "W\r\n";
      s << "\tmovwf " << cap(size * i) << "\r\n";
      if (words) s << "\tmovf PP0H,w\r\n\tmovwf " << cap(size * i + 1) << "\r\n";
      plan.expects.push_back({cap(size * i), size, value(i)});
    }
    sim::Outcome o = sim::run_file(harness(s.str()), plan);
    ASSERT_TRUE(o.passed) << o.report;
    for (int i = 0; i < size * kElements; ++i)
      EXPECT_EQ(o.run.byte(byte_address(start, i)), (value(i / size) >> (8 * (i % size))) & 255)
          << (words ? "WORD" : "BYTE") << " array byte " << i << " at "
          << hex(byte_address(start, i));
  }
}

INSTANTIATE_TEST_SUITE_P(All, ArrayRoutines,
                         ::testing::Values(BoundaryCase{"16F684", 0}, BoundaryCase{"16F628A", 0},
                                           BoundaryCase{"16F628A", 1}, BoundaryCase{"16F877A", 0},
                                           BoundaryCase{"16F877A", 1}, BoundaryCase{"16F877A", 2}),
                         [](const auto& info) {
                           return std::string(info.param.device) + "_from_bank" +
                                  std::to_string(info.param.bank);
                         });

// The declarations refuse an array AT an address whose bytes a variable
// index would not reach; they know where find@address puts a byte from
// Library_Array_Byte_Address. put@array writes each case's byte there,
// also from the odd starts: bank 1's SFRs, the mirror between banks 2 and
// 3, bank 3 itself.
TEST_F(Library14Test, FindAddressPutsEachByteWhereTheDeclarationsExpectIt) {
  struct Case {
    const char* device;
    uint32_t start, offset;
  };
  const Case cases[] = {
      {"16F877A", 0x20, 0x70}, {"16F877A", 0x9E, 5},    {"16F877A", 0xE0, 0x20},
      {"16F877A", 0x70, 0x10}, {"16F877A", 0x160, 0x14}, {"16F877A", 0x17C, 0},
      {"16F877A", 0x1A0, 4},   {"16F628A", 0x40, 0x50},  {"16F628A", 0xE0, 0x12},
      {"16F628A", 0x20, 0xD8}, {"16F684", 0x70, 0x14},
  };
  for (const Case& c : cases) {
    device(c.device);
    working_registers();
    ctx.requests.Need_put_array = 1;
    write();
    const uint32_t at = kestra::Library_Array_Byte_Address(ctx.dev, c.start, c.offset);
    std::ostringstream s;
    s << "\tmovlw " << c.offset << "\r\n\tmovwf GEN4H\r\n\tmovlw " << (c.start & 255)
      << "\r\n\tmovwf GEN4\r\n" << (c.start > 255 ? "\tbsf STATUS,7\r\n" : "")
      << "\tmovlw 0xA7\r\n\tcall put@array\r\n";
    sim::Plan plan;
    plan.device = c.device;
    sim::Outcome o = sim::run_file(harness(s.str()), plan);
    ASSERT_TRUE(o.passed) << o.report;
    EXPECT_EQ(o.run.byte(at), 0xA7u) << c.device << " start " << hex(c.start) << " offset "
                                     << c.offset << ": expected at " << hex(at);
  }
}

// The running word count decides: PCLATH is cleared before each call or
// jump into page 0 from a routine that lies above it.
TEST_F(Library14Test, ArrayRoutinesClearPclathAbovePage0) {
  device("16F84");
  working_registers();
  struct Case {
    uint32_t start;
    int clears;
  };
  for (const Case& c : {Case{2044, 2}, Case{2041, 1}, Case{2040, 0}}) {
    kestra::LibraryFile file;
    ASSERT_TRUE(file.open(ctx));
    kestra::Writer14 w(ctx, file);
    w.look_up_system_addresses();
    file.Library_Word_Count = c.start;
    kestra::Write_put_array(w);
    file.close();
    const Lines all = lines();
    EXPECT_EQ(std::count(all.begin(), all.end(), "\tclrf 10"), c.clears) << c.start;
  }
}

// W = kind, PP0:PP0H = value or address; the entry's value comes back in
// PP0:PP0H.
TEST_F(Library14Test, LookuplEntriesOfEveryKind) {
  device("16F877A");
  working_registers();
  ctx.requests.Need_LOOKUPL = 1;
  write();
  struct Entry {
    uint32_t kind, pp0, pp0h, expected;
  };
  // RAM: 0x50 = 0x5A, 0x51 = 0xC3, 0x120 = 0x81 (bank 2, through IRP).
  const Entry entries[] = {
      {0, 0x34, 0x12, 0x1234},        // a constant stays
      {1, 0x50, 0x00, 0x5A},          // BYTE
      {1, 0x20, 0x01, 0x81},          // BYTE above 255
      {2, 0x50, 0x00, 0xC35A},        // WORD
      {128 + 1, 0x50, 0x00, 1},       // BIT 1 of 0x5A
      {128 + 2, 0x50, 0x00, 0},       // BIT 2 of 0x5A
  };
  std::ostringstream s;
  s << captures(0x60, 2 * int(std::size(entries)));
  s << "\tmovlw 0x5A\r\n\tmovwf 0x50\r\n\tmovlw 0xC3\r\n\tmovwf 0x51\r\n"
    << "\tbsf STATUS,6\r\n\tmovlw 0x81\r\n\tmovwf 0x120\r\n\tbcf STATUS,6\r\n";
  sim::Plan plan;
  plan.device = "16F877A";
  uint32_t capture = 0;
  for (const Entry& e : entries) {
    s << "\tmovlw " << e.pp0 << "\r\n\tmovwf PP0\r\n\tmovlw " << e.pp0h
      << "\r\n\tmovwf PP0H\r\n\tmovlw " << e.kind << "\r\n\tcall l@kl\r\n\tmovf PP0,w\r\n\tmovwf "
      << cap(capture) << "\r\n\tmovf PP0H,w\r\n\tmovwf " << cap(capture + 1) << "\r\n";
    plan.expects.push_back({cap(capture), 2, e.expected});
    capture += 2;
  }
  sim::Outcome o = sim::run_file(harness(s.str()), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// A pin number into its port and mask: pin 9 is bit 1 of the high pin
// port, 17 counts as 1; TOGGLE inverts the latch and makes an output.
TEST_F(Library14Test, PinNumbersTurnIntoPortAndMask) {
  device("16F877A");
  working_registers();
  ctx.requests.Need_p_gen = ctx.requests.Need_p_gen2 = ctx.requests.Need_TOGGLE = 1;
  ctx.requests.Need_c_pin = 1;
  write();
  const std::string body =
      "\tmovlw 9\r\n\tcall p@gen\r\n\tmovlw 17\r\n\tcall p@gen2\r\n"
      "\tclrf PORTB\r\n\tmovlw 3\r\n\tcall t@gl\r\n";
  sim::Plan plan;
  plan.device = "16F877A";
  plan.expects = {{"GEN", 1, 5}, {"GENH", 1, 2}, {"GEN2", 1, 6},   {"GEN2H", 1, 2},
                  {"PORTB", 1, 8}, {"TRISB", 1, 0xF7}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

// The edge wait on a pin that never changes: it gives up after 65535
// passes, or after M - 1 with PULSIN_MAXIMUM M (one pass for M = 1), with Z
// set and a count of 0, ten cycles a pass.
TEST_F(Library14Test, EdgeWaitTimesOut) {
  for (uint32_t maximum : {0u, 1u, 2u, 100u}) {
    device("16F877A");
    working_registers();
    ctx.settings.Pulsin_Maximum = maximum;
    ctx.requests.Need_fl_st = 1;
    write();
    // FSR at PORTB, mask bit 0, PP1 the mask: fl@st waits while the pin
    // stays at the other level, 0.
    const std::string body =
        "\tcblock 0x60\r\n\tZFLAG\r\n\tendc\r\n\tmovlw 6\r\n\tmovwf FSR\r\n\tmovlw 1\r\n"
        "\tmovwf GEN\r\n\tmovwf PP1\r\n\tcall fl@st\r\n\tclrf ZFLAG\r\n\tbtfsc STATUS,2\r\n"
        "\tincf ZFLAG,f\r\n";
    sim::Plan plan;
    plan.device = "16F877A";
    plan.cycles = 2000000;
    plan.expects = {{"ZFLAG", 1, 1}, {"PP0", 1, 0}, {"PP0H", 1, 0}};
    sim::Outcome o = sim::run_file(harness(body), plan);
    ASSERT_TRUE(o.passed) << o.report;
    const uint64_t passes = maximum > 1 ? maximum - 1 : maximum == 1 ? 1 : 65535;
    EXPECT_GT(o.run.cycles, passes * 10) << maximum;
    EXPECT_LT(o.run.cycles, passes * 10 + 100) << maximum;
  }
}

TEST_F(Library14Test, LreadJumpsToTheTableWord) {
  device("16F877A");
  working_registers();
  sys("PP8", 0x5E);
  sys("PP8H", 0x5F);
  ctx.requests.Need_READIT = 1;
  write();
  const std::string body =
      "\tcblock 0x60\r\n\tGOT, GOTW\r\n\tendc\r\n"
      "\tmovlw low table\r\n\tmovwf PP8\r\n\tmovlw high table\r\n\tmovwf PP8H\r\n"
      "\tcall read@dat\r\n\tmovwf GOT\r\n"
      "\tmovlw low table + 1\r\n\tmovwf PP8\r\n\tmovlw high table\r\n\tcall read@datw\r\n"
      "\tmovwf GOTW\r\n\tgoto test_done\r\n\torg 0x300\r\ntable\r\n\tretlw 42\r\n\tretlw 43\r\n";
  sim::Plan plan;
  plan.device = "16F877A";
  plan.expects = {{"GOT", 1, 42}, {"GOTW", 1, 43}};
  sim::Outcome o = sim::run_file(harness(body), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
