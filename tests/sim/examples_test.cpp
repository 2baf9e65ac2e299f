// The bundled examples compile, assemble and compute what they say.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

TEST(Examples, EveryExampleRunsAsItsCommentsExpect) {
  namespace fs = std::filesystem;
  int seen = 0;
  for (const auto& e : fs::directory_iterator(fs::path(KESTRA_SOURCE_DIR) / "examples")) {
    if (e.path().extension() != ".bas") continue;
    ++seen;
    SCOPED_TRACE(e.path().string());
    sim::Outcome o = sim::run_file(e.path());
    EXPECT_TRUE(o.passed) << o.report;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
