// Test sources compile in batches: the helpers of each stay in a namespace
// of their own, so a name in one never meets or overloads another's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

TEST(TestSources, KeepTheirHelpersInANamespaceOfTheirOwn) {
  const fs::path tests = fs::path(KESTRA_SOURCE_DIR) / "tests";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tests)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || !name.ends_with("_test.cpp")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string before;
    int line_no = 0;
    for (std::string line; std::getline(in, line); before = line) {
      ++line_no;
      if (before == "namespace {") {
        EXPECT_EQ(line, "namespace KESTRA_UNITY_ID {")
            << fs::relative(entry.path(), tests).string() << ":" << line_no;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
