// The 14-bit value-function routines run in gpsim against models written
// here: sine and cosine at all 256 angles, SQR and NCD of every word, ABS
// of every byte and the word and double-word edges, DCD, DIG, DIG@32 and the
// random generator's sequence and period. A program checks each result as
// it goes and stops at the first wrong one, leaving the case in CASENO.
// Sine and cosine, ABS, DCD and DIG run on the 18F452 too.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "library/library_14_fixture.h"
#include "library/frame/library_writer.h"
#include "sim/sim.h"
#include "support/process.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"

namespace {
namespace KESTRA_UNITY_ID {

using library_test::Library14Test;

class ValueRoutines : public Library14Test {
 protected:
  // The library of the requested routines for the 16F877A, with the
  // registers they use.
  void library(void (*request)(kestra::LibraryRequestFlags&)) {
    device(device_name);
    if (device_name == "18F452") ctx.dev.Access_Ram_End = 127;
    working_registers();
    uint32_t a = 0x3E;
    for (const char* n : {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PPZ", "PPZH", "PPZHH", "PPZHHH",
                          "KVL@RND", "KVL@RNDH"})
      sys(n, a++);
    request(ctx.requests);
    if (device_name == "18F452") kestra::Write_Library_18(ctx);
    else write();
  }

  // Runs the checks; PASSED ends 1 when every one held.
  void expect_all_pass(const std::string& checks, uint64_t cycles) {
    // The watchdog off: the long loops take seconds.
    const std::string body =
        std::string(device_name == "18F452" ? "" : "\t__config 0x3FFB\r\n") +
        "\tcblock 0x50\r\n\tPASSED, CASENO, CASENOH, NV, NVH, EV, SQ, SQH, SQHH\r\n\tendc\r\n"
        "\tclrf PASSED\r\n" +
        checks + "\tincf PASSED,f\r\nfailed\r\n";
    sim::Plan plan;
    plan.device = device_name;
    plan.cycles = cycles;
    plan.expects = {{"PASSED", 1, 1}};
    const sim::Outcome o = sim::run_file(harness(body), plan);
    EXPECT_TRUE(o.passed) << o.report << "\nfailing case " << o.value("CASENO", 2).value_or(0)
                          << ", NV = " << o.value("NV", 2).value_or(0);
  }

  void sine_and_cosine_of_every_angle(bool table_across_a_boundary = false);
  void absolute_values();
  void powers_of_two();
  void decimal_digits();

  std::string device_name = "16F877A";
};

// The same routines of the 16-bit library on the 18F452.
class ValueRoutines18 : public ValueRoutines {
 protected:
  void SetUp() override {
    ValueRoutines::SetUp();
    device_name = "18F452";
  }
};

std::string ins(const std::string& text) { return "\t" + text + "\r\n"; }

// The case number, for the report of a failure.
std::string case_no(uint32_t n) {
  return ins("movlw " + std::to_string(n & 255)) + ins("movwf CASENO") +
         ins("movlw " + std::to_string(n >> 8)) + ins("movwf CASENOH");
}

// W, then a register, must hold the value.
std::string check_w(uint32_t value) {
  return ins("xorlw " + std::to_string(value & 255)) + ins("skpz") + ins("goto failed");
}
std::string check_reg(const std::string& reg, uint32_t value) {
  return ins("movf " + reg + ",w") + check_w(value);
}
std::string load(const std::string& reg, uint32_t value) {
  return ins("movlw " + std::to_string(value & 255)) + ins("movwf " + reg);
}

int sine_model(int angle) {
  return int(std::lround(127.0 * std::sin(2.0 * M_PI * angle / 256.0)));
}

void ValueRoutines::sine_and_cosine_of_every_angle(bool table_across_a_boundary) {
  library([](auto& f) { f.Need_COS = 1; });
  if (table_across_a_boundary) {
    // Nops before cos until si@g lies 8 bytes below a 256-byte boundary.
    sim::AsmResult first = sim::assemble(harness(""), device_name);
    ASSERT_TRUE(first.ok) << first.errors;
    const uint32_t table = sim::read_symbols(first.lst).at("si@g");
    const uint32_t nops = ((0xF8 - (table & 0xFF)) & 0xFF) / 2;
    std::string text = testing_support::Read_File(ctx.files.Library_File_Name);
    const size_t at = text.find("cos addlw 64");
    ASSERT_NE(at, std::string::npos);
    for (uint32_t i = 0; i < nops; ++i) text.insert(at, "\tnop\r\n");
    testing_support::Write_File(ctx.files.Library_File_Name, text);
  }
  std::string checks;
  for (int a = 0; a < 256; ++a) {
    checks += case_no(uint32_t(a));
    checks += ins("movlw " + std::to_string(a)) + ins("call sin") + check_w(uint32_t(sine_model(a)));
    // The 16-bit routine keeps the angle in PP0, the 14-bit one the sine.
    checks += check_reg("PP0", device_name == "18F452" ? uint32_t(a) : uint32_t(sine_model(a)));
    checks += ins("movlw " + std::to_string(a)) + ins("call cos") +
              check_w(uint32_t(sine_model((a + 64) & 255)));
  }
  expect_all_pass(checks, 200000);
}

TEST_F(ValueRoutines, SineAndCosineOfEveryAngle) { sine_and_cosine_of_every_angle(); }
TEST_F(ValueRoutines18, SineAndCosineOfEveryAngle) { sine_and_cosine_of_every_angle(); }
TEST_F(ValueRoutines18, SineTableAcrossA256ByteBoundary) { sine_and_cosine_of_every_angle(true); }

// The table is read through PCL with PCLATH cleared: it must lie below 256.
TEST_F(ValueRoutines, SineTableLiesInTheFirst256Words) {
  library([](auto& f) { f.Need_SIN = 1; });
  sim::Plan plan;
  plan.device = "16F877A";
  plan.cycles = 1000;
  const sim::Outcome o = sim::run_file(harness(""), plan);
  ASSERT_TRUE(o.passed) << o.report;
  EXPECT_LT(o.build.symbols.at("si@g") + 2 + 65, 256u);
}

// Every word: E is the root, S = (E + 1)^2, which the value meets in turn.
TEST_F(ValueRoutines, SquareRootOfEveryWord) {
  library([](auto& f) { f.Need_sq_r = 1; });
  const std::string next_root =
      // n = S: E + 1 is the root from here on, and S += 2E + 1.
      ins("movf SQ,w") + ins("xorwf NV,w") + ins("skpz") + ins("goto $ + 28") + ins("movf SQH,w") +
      ins("xorwf NVH,w") + ins("skpz") + ins("goto $ + 24") + ins("movf SQHH,f") + ins("skpz") +
      ins("goto $ + 21") + ins("incf EV,f") + ins("movf EV,w") + ins("addwf SQ,f") + ins("skpc") +
      ins("goto $ + 4") + ins("incf SQH,f") + ins("skpnz") + ins("incf SQHH,f") + ins("movf EV,w") +
      ins("addwf SQ,f") + ins("skpc") + ins("goto $ + 4") + ins("incf SQH,f") + ins("skpnz") +
      ins("incf SQHH,f") + ins("incf SQ,f") + ins("skpnz") + ins("incf SQH,f") + ins("skpnz") +
      ins("incf SQHH,f");
  auto start = [] {
    return ins("clrf NV") + ins("clrf NVH") + ins("clrf EV") + load("SQ", 1) + ins("clrf SQH") +
           ins("clrf SQHH");
  };
  std::string checks = start();
  // Byte entry over 0 to 255.
  checks += "byte_loop\r\n" + next_root + ins("movf NV,w") + ins("call sq@r") +
            ins("xorwf EV,w") + ins("skpz") + ins("goto failed") + ins("incf NV,f") + ins("skpz") +
            ins("goto byte_loop");
  // Word entry over 0 to 65535.
  checks += start() + "word_loop\r\n" + next_root + ins("movf NVH,w") + ins("movwf PP0H") +
            ins("movf NV,w") + ins("call sqr@w") + ins("xorwf EV,w") + ins("skpz") +
            ins("goto failed") + ins("incf NV,f") + ins("skpnz") + ins("incf NVH,f") +
            ins("movf NV,w") + ins("iorwf NVH,w") + ins("skpz") + ins("goto word_loop");
  // The full entry with the value already in PP0:PP0H.
  for (uint32_t v : {0u, 48u, 49u, 65535u, 65025u, 65024u}) {
    checks += case_no(v) + load("PP0", v) + load("PP0H", v >> 8) + ins("call sqr@p") +
              check_w(uint32_t(std::sqrt(double(v))));
  }
  expect_all_pass(checks, 40000000);
}

// Every word: E is the number of the highest set bit plus one, and the
// value meets S = 2^E in turn.
TEST_F(ValueRoutines, PriorityEncodingOfEveryWord) {
  library([](auto& f) { f.Need_NCD = 1; });
  const std::string next_bit =
      ins("movf SQ,w") + ins("xorwf NV,w") + ins("skpz") + ins("goto $ + 13") + ins("movf SQH,w") +
      ins("xorwf NVH,w") + ins("skpz") + ins("goto $ + 9") + ins("movf SQHH,w") + ins("skpz") +
      ins("goto $ + 6") + ins("incf EV,f") + ins("bcf STATUS,0") + ins("rlf SQ,f") +
      ins("rlf SQH,f") + ins("rlf SQHH,f");
  auto start = [] {
    return ins("clrf NV") + ins("clrf NVH") + ins("clrf EV") + load("SQ", 1) + ins("clrf SQH") +
           ins("clrf SQHH");
  };
  std::string checks = start() + "byte_loop\r\n" + next_bit + ins("movf NV,w") +
                       ins("call nc@d") + ins("xorwf EV,w") + ins("skpz") + ins("goto failed") +
                       ins("incf NV,f") + ins("skpz") + ins("goto byte_loop");
  checks += start() + "word_loop\r\n" + next_bit + ins("movf NVH,w") + ins("movwf PP0H") +
            ins("movf NV,w") + ins("call ncd@w") + ins("xorwf EV,w") + ins("skpz") +
            ins("goto failed") + ins("movf PP0,w") + ins("xorwf EV,w") + ins("skpz") +
            ins("goto failed") + ins("incf NV,f") + ins("skpnz") + ins("incf NVH,f") +
            ins("movf NV,w") + ins("iorwf NVH,w") + ins("skpz") + ins("goto word_loop");
  for (uint32_t v : {0u, 1u, 255u, 32768u, 300u}) {
    checks += case_no(v) + load("PP0", v) + load("PP0H", v >> 8) + ins("call ncd@p") +
              check_w(v == 0 ? 0 : uint32_t(std::bit_width(v)));
  }
  expect_all_pass(checks, 20000000);
}

void ValueRoutines::absolute_values() {
  library([](auto& f) { f.Need_ABS = f.Need_ABS32 = 1; });
  std::string checks;
  uint32_t n = 0;
  for (int b = 0; b < 256; ++b) {
    const uint32_t magnitude = uint32_t(std::abs(int(int8_t(uint8_t(b))))) & 255;
    checks += case_no(n++) + ins("movlw " + std::to_string(b)) + ins("call ab@s") +
              check_w(magnitude) + check_reg("PP0", magnitude);
  }
  for (uint32_t v : {0u, 1u, 127u, 128u, 255u, 256u, 32767u, 32768u, 32769u, 65535u, 65280u}) {
    const uint32_t m = uint32_t(std::abs(int(int16_t(uint16_t(v))))) & 0xFFFF;
    checks += case_no(n++) + load("PP0H", v >> 8) + ins("movlw " + std::to_string(v & 255)) +
              ins("call abs@w") + check_w(m) + check_reg("PP0", m) + check_reg("PP0H", m >> 8);
    checks += case_no(n++) + load("PP0", v) + load("PP0H", v >> 8) + ins("call abs@p") +
              check_w(m) + check_reg("PP0H", m >> 8);
  }
  for (uint32_t v : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFF0000u,
                     0x00FF0000u}) {
    const uint32_t m = v & 0x80000000u ? 0u - v : v;
    checks += case_no(n++) + load("PP0H", v >> 8) + load("PP0HH", v >> 16) +
              load("PP0HHH", v >> 24) + ins("movlw " + std::to_string(v & 255)) +
              ins("call abs@w32") + check_w(m);
    const char* bytes[] = {"PP0", "PP0H", "PP0HH", "PP0HHH"};
    for (int i = 0; i < 4; ++i) checks += check_reg(bytes[i], m >> (8 * i));
  }
  expect_all_pass(checks, 200000);
}

TEST_F(ValueRoutines, AbsoluteValues) { absolute_values(); }
TEST_F(ValueRoutines18, AbsoluteValues) { absolute_values(); }

void ValueRoutines::powers_of_two() {
  library([](auto& f) { f.Need_DCD = 1; });
  std::string checks;
  for (uint32_t bit : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 255u}) {
    const uint32_t v = 1u << (bit & 15);
    checks += case_no(bit) + ins("movlw " + std::to_string(bit)) + ins("call dc@d") +
              check_w(v) + check_reg("PP0", v) + check_reg("PP0H", v >> 8);
  }
  expect_all_pass(checks, 20000);
}

TEST_F(ValueRoutines, PowersOfTwo) { powers_of_two(); }
TEST_F(ValueRoutines18, PowersOfTwo) { powers_of_two(); }

// Words through dig, which leaves value / 10^(n + 1) in PP0:PP0H; double
// words through dig@32.
void ValueRoutines::decimal_digits() {
  library([](auto& f) { f.Need_DIG = f.Need_DIG32 = 1; });
  std::string checks;
  uint32_t n = 0;
  auto digit_of = [](uint64_t v, uint32_t d) {
    for (uint32_t k = 0; k < d; ++k) v /= 10;
    return uint32_t(v % 10);
  };
  for (uint32_t v : {12345u, 65535u, 0u, 9u, 40000u}) {
    for (uint32_t d : {0u, 1u, 2u, 3u, 4u, 5u, 255u}) {
      uint32_t rest = v;
      for (uint32_t k = 0; k <= d && rest != 0; ++k) rest /= 10;
      checks += case_no(n++) + load("PP0", v) + load("PP0H", v >> 8) +
                ins("movlw " + std::to_string(d)) + ins("call dig") + check_w(digit_of(v, d)) +
                check_reg("PP0", rest) + check_reg("PP0H", rest >> 8);
    }
  }
  for (uint32_t v : {12345u, 4294967295u, 0u, 1000000000u}) {
    for (uint32_t d = 0; d <= 10; ++d) {
      const char* bytes[] = {"PP0", "PP0H", "PP0HH", "PP0HHH"};
      checks += case_no(n++);
      for (int i = 0; i < 4; ++i) checks += load(bytes[i], v >> (8 * i));
      checks += ins("movlw " + std::to_string(d)) + ins("call dig@32") + check_w(digit_of(v, d));
    }
  }
  expect_all_pass(checks, 4000000);
}

TEST_F(ValueRoutines, DecimalDigits) { decimal_digits(); }
TEST_F(ValueRoutines18, DecimalDigits) { decimal_digits(); }

// x^16 + x^5 + x^3 + x^2 + 1, a zero state taken as 1.
uint16_t next_random(uint16_t v) {
  if (v == 0) v = 1;
  const int f = ((v >> 15) ^ (v >> 4) ^ (v >> 2) ^ (v >> 1)) & 1;
  return uint16_t((v << 1) | f);
}

TEST_F(ValueRoutines, RandomSequence) {
  library([](auto& f) { f.Need_RANDOM = 1; });
  std::string checks;
  uint32_t n = 0;
  for (uint16_t seed : {uint16_t(0), uint16_t(1), uint16_t(0xACE1), uint16_t(0x8000)}) {
    checks += load("KVL@RND", seed) + load("KVL@RNDH", seed >> 8);
    uint16_t v = seed;
    for (int step = 0; step < 8; ++step) {
      v = next_random(v);
      checks += case_no(n++) + ins("call rn@dm") + check_w(v) + check_reg("KVL@RNDH", v >> 8);
    }
  }
  expect_all_pass(checks, 20000);
}

// From 1 the state comes back to 1 after 65535 steps, never passing 0 or 1
// on the way.
TEST_F(ValueRoutines, RandomPeriod) {
  library([](auto& f) { f.Need_RANDOM = 1; });
  const std::string checks =
      load("KVL@RND", 1) + ins("clrf KVL@RNDH") + ins("clrf NV") + ins("clrf NVH") +
      "step\r\n" + ins("call rn@dm") + ins("incf NV,f") + ins("skpnz") + ins("incf NVH,f") +
      ins("movf KVL@RNDH,f") + ins("skpz") + ins("goto step") + ins("movf KVL@RND,w") +
      ins("xorlw 1") + ins("skpz") + ins("goto step") + check_reg("NV", 255) +
      check_reg("NVH", 255);
  expect_all_pass(checks, 5000000);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
