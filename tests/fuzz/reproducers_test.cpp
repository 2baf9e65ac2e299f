// The reproducers of malformed input, replayed without sanitizers: each is
// compiled through the fuzz target's own entry and refused with an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/compile_input.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzReproducers, EachIsRefused) {
  const fs::path corpus = fs::path(KESTRA_SOURCE_DIR) / "tests" / "fuzz" / "reproducers";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(corpus))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const fs::path dir = testing_support::Make_Temp_Dir("reproducers");
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const auto report = fuzzing::Compile_Input(testing_support::Read_File(f), dir);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "ERROR");
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
