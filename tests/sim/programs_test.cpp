// Runs every *.bas and *.asm under tests/programs/ as its own test: build,
// simulate and check the expectations written in its "sim:" lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

std::vector<fs::path> discover_programs() {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(TEST_PROGRAMS_DIR, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".bas" || ext == ".asm") found.push_back(fs::relative(it->path(), TEST_PROGRAMS_DIR));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// "asm/usart_16f877a.asm" -> "asm_usart_16f877a_asm" (two paths that differ
// only in punctuation would clash: gtest then refuses to start).
std::string test_name(const testing::TestParamInfo<fs::path>& info) {
  std::string name;
  for (char c : info.param.string()) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class Programs : public testing::TestWithParam<fs::path> {};

TEST_P(Programs, RunsAsExpected) {
  sim::Outcome o = sim::run_file(fs::path(TEST_PROGRAMS_DIR) / GetParam());
  EXPECT_TRUE(o.passed) << o.report;
}

INSTANTIATE_TEST_SUITE_P(All, Programs, testing::ValuesIn(discover_programs()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Programs);

}  // namespace KESTRA_UNITY_ID
}  // namespace
