// out@float in gpsim: the block as the writer writes it, in a program whose
// ch@snd logs each character and whose out@dec32 logs the integer it is
// given, against the digits worked out from the float's bits: sign (none
// for a zero), integer part (all of it up to 2^32, then the largest
// 32-bit value), and the fraction's 32 bits times ten, digit by digit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/library_14_fixture.h"
#include "library/frame/writer_14.h"
#include "library/frame/writer_18.h"
#include "support/process.h"
#include "sim/sim.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "support/pic_float_model.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library14Test;
namespace pf = pic_float;

struct Printed {
  pf::Bytes value;
  int digits;
};

// What the routine prints, worked out from the bits.
std::string expected_text(const Printed& p) {
  const pf::Bytes& b = p.value;
  std::string out;
  if (b.e != 0 && (b.h & 0x80)) out += '-';
  const uint32_t m = 0x800000u | uint32_t(b.h & 0x7F) << 16 | uint32_t(b.hh) << 8 | b.hhh;
  uint64_t integer = 0, fraction = 0;  // fraction: 32 bits below the point
  if (b.e >= 159) {
    integer = 0xFFFFFFFFu;
  } else if (b.e >= 150) {
    integer = uint64_t(m) << (b.e - 150);
  } else {
    const int s = 150 - b.e;
    integer = s >= 24 ? 0 : m >> s;
    fraction = s >= 88 ? 0 : uint64_t((static_cast<unsigned __int128>(m) << 32) >> s) & 0xFFFFFFFFu;
  }
  out += std::to_string(integer) + ".";
  for (int i = 0; i < p.digits; ++i) {
    fraction *= 10;
    out += char('0' + (fraction >> 32));
    fraction &= 0xFFFFFFFFu;
  }
  return out;
}

pf::Bytes F(double v) { return pf::from_double(v); }

const std::vector<Printed>& Cases() {
  static const std::vector<Printed> list = {
      {{}, 3},                               // 0.000
      {{0, 0x80, 0, 0}, 3},                  // -0 prints as 0.000
      {F(1.5), 2},                           // 1.50
      {F(-2.25), 3},                         // -2.250
      {F(0.75), 1},                          // 0.7: cut, not rounded
      {F(8388607), 3},                       // the largest below 2^23
      {F(8388608), 2},                       // 2^23 and above: whole integers
      {F(16777215), 1},
      {F(-2147483648.0), 2},
      {F(4294967040.0), 3},                  // the largest float below 2^32
      {F(4294967296.0), 1},                  // 2^32 and beyond: 4294967295
      {pf::Bytes{255, 0xFF, 0xFF, 0xFF}, 1},
      {F(double(0.1f)), 8},
      {F(123.456f), 4},
      {F(std::ldexp(1.0, -40)), 8},          // below the 32 fraction bits kept
      {pf::Bytes{1, 0, 0, 0}, 1},            // the smallest magnitude
  };
  return list;
}

class FloatOutput : public Library14Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(FloatOutput, PrintsTheDigitsOfItsBits) {
  const std::string dev = GetParam();
  device(dev);
  // The block alone, as the writer writes it.
  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  const bool core18 = dev == "18F452";
  Writer14 w14(ctx, file);
  Writer18 w18(ctx, file);
  RoutineText& w = core18 ? static_cast<RoutineText&>(w18) : w14;
  const uint32_t base = dev == "16F84" ? 0x0C : 0x20;
  const char* const names[] = {"PP7", "PP7H", "PP7HH", "PP7HHH", "GEN4H", "_AEXP", "_BEXP",
                               "KVL_AARG", "KVL_AARGH", "KVL_AARGHH", "KVL_AARGHHH", "LOG"};
  std::string equates;
  for (size_t i = 0; i < std::size(names); ++i) {
    w.name_register(names[i], base + uint32_t(i));
    equates += std::string(names[i]) + " = " + std::to_string(base + i) + "\n";
  }
  if (core18) Write_out_float_18(w18);
  else Write_out_float(w14);
  file.close();
  const std::string block = testing_support::Read_File(ctx.files.Library_File_Name);

  // ch@snd logs the character; out@dec32 logs a 1 and the integer's bytes.
  // The 16-bit core's flag and move mnemonics come with its device file.
  const std::string macros =
      core18 ? "\t#include \"" + std::string(KESTRA_INC_DIR) + "/P18F452.kxd\"\n" : "";
  std::string text = "\tLIST P=" + dev + ", r = DEC\n" + macros + equates +
                     "\torg 0\n\tgoto main\n" + block +
                     "ch@snd\n\tmovwf LOG\n\tsetc\n\treturn\n"
                     "out@dec32\n\tmovlw 1\n\tmovwf LOG\n"
                     "\tmovf PP7,w\n\tmovwf LOG\n\tmovf PP7H,w\n\tmovwf LOG\n"
                     "\tmovf PP7HH,w\n\tmovwf LOG\n\tmovf PP7HHH,w\n\tmovwf LOG\n\treturn\n"
                     "i@nt\n\treturn\nmain\n";
  for (const Printed& p : Cases()) {
    const uint8_t bytes[] = {p.value.e, p.value.h, p.value.hh, p.value.hhh};
    for (int k = 0; k < 4; ++k)
      text += "\tmovlw " + std::to_string(bytes[k]) + "\n\tmovwf " + names[k] + "\n";
    text += "\tmovlw " + std::to_string(p.digits) + "\n\tcall out@float\n";
    text += "\tmovlw 10\n\tmovwf LOG\n";
  }
  text += "test_done\n\tgoto test_done\n\tend\n";

  sim::Plan plan;
  plan.device = dev;
  plan.cycles = 200000;
  plan.stop = "test_done";
  plan.log = {"LOG"};
  const sim::Outcome out = sim::run_text(text, "out_float.asm", plan);
  ASSERT_TRUE(out.passed) << out.report;

  std::vector<std::string> printed(1);
  const auto writes = out.writes("LOG");
  for (size_t i = 0; i < writes.size(); ++i) {
    const uint8_t c = writes[i].value;
    if (c == 10) {
      printed.emplace_back();
    } else if (c == 1 && i + 4 < writes.size()) {
      uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v |= uint32_t(writes[i + 1 + k].value) << (8 * k);
      printed.back() += std::to_string(v);
      i += 4;
    } else {
      printed.back() += char(c);
    }
  }
  ASSERT_EQ(printed.size(), Cases().size() + 1);
  for (size_t i = 0; i < Cases().size(); ++i)
    EXPECT_EQ(printed[i], expected_text(Cases()[i])) << pf::to_string(Cases()[i].value);
  // The worked examples, as text.
  EXPECT_EQ(printed[0], "0.000");
  EXPECT_EQ(printed[1], "0.000");
  EXPECT_EQ(printed[2], "1.50");
  EXPECT_EQ(printed[3], "-2.250");
  EXPECT_EQ(printed[4], "0.7");
  EXPECT_EQ(printed[5], "8388607.000");
  EXPECT_EQ(printed[6], "8388608.00");
  EXPECT_EQ(printed[9], "4294967040.000");
  EXPECT_EQ(printed[10], "4294967295.0");
}

INSTANTIATE_TEST_SUITE_P(Devices, FloatOutput, ::testing::Values("16F877A", "16F84", "18F452"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace KESTRA_UNITY_ID
}  // namespace
