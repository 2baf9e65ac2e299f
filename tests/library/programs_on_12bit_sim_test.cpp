// Programs of tests/programs written for a 14-bit device, run on the 12-bit
// parts with the same expectations: the DEVICE line and the device of the
// plan replaced. The 12C508 has one code page and GPIO; the 16F505 two
// 512-word pages, PORTB and PORTC and four RAM banks. The other programs
// do not fit these parts (variables AT 14-bit addresses, more RAM than 25
// or 72 bytes, DWORD and FLOAT, PORTA) or need routines the 12-bit library
// does not write yet (compares, multiplication, division, serial, LCD).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "sim/sim.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* program;  // under tests/programs
  const char* device;
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramsOn12Bit : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramsOn12Bit, SameExpectations) {
  const Case& c = GetParam();
  std::string text = read(fs::path(TEST_PROGRAMS_DIR) / c.program);
  ASSERT_FALSE(text.empty()) << c.program;
  const std::regex device_line(R"((^|\n)(\s*)DEVICE\s+\S+)", std::regex::icase);
  text = std::regex_replace(text, device_line, std::string("$1$2DEVICE ") + c.device);
  sim::Plan plan = sim::parse_plan(text);
  plan.device = c.device;
  const sim::Outcome o = sim::run_text(text, fs::path(c.program).filename().string(), plan);
  EXPECT_TRUE(o.passed) << o.report;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* p : {"assignment/at_and_arranged_16f84.bas", "device/loops_16f84.bas",
                        "front_end/empty_macro_16f84.bas", "front_end/many_errors.bas",
                        "front_end/stray_wend.bas", "operators/divide_by_constant_zero.bas"})
    for (const char* d : {"12C508", "16F505"}) out.push_back({p, d});
  return out;
}

INSTANTIATE_TEST_SUITE_P(All, ProgramsOn12Bit, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n = fs::path(info.param.program).stem().string() + "_" + info.param.device;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
