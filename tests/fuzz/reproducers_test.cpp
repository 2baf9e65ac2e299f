// The fuzzers' reproducers, replayed without sanitizers. Those directly in
// tests/fuzz/reproducers are malformed input: each is compiled through the
// fuzz target's own entry and refused with an error. Those in
// reproducers/assembled are valid programs that once compiled but failed in
// the assembler or crashed the compiler: each compiles and assembles clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/compile_input.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

std::vector<fs::path> programs_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".bas") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

const fs::path kReproducers = fs::path(KESTRA_SOURCE_DIR) / "tests" / "fuzz" / "reproducers";

TEST(FuzzReproducers, EachIsRefused) {
  const auto files = programs_in(kReproducers);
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

TEST(FuzzReproducers, EachValidProgramAssembles) {
  const auto files = programs_in(kReproducers / "assembled");
  if (files.empty()) GTEST_SKIP() << "no reproducer of an assembler failure or a crash";
  const fs::path dir = testing_support::Make_Temp_Dir("reproducers_assembled");
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const fs::path source = dir / f.filename();
    fs::copy_file(f, source);
    const auto r = testing_support::Run_Process({KESTRA_EXE, source.string(), "-q"}, dir);
    EXPECT_EQ(r.status, 0) << testing_support::Read_File(fs::path(source).replace_extension(".KVR"));
    EXPECT_TRUE(fs::exists(fs::path(source).replace_extension(".HEX")));
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
