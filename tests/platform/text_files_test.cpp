// Source files as lines: line ends and limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_files.h"
#include "support/process.h"

namespace fs = std::filesystem;
using kestra::SourceLoad;

namespace {
namespace KESTRA_UNITY_ID {

struct LineEnds {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

// CR LF, LF and a lone CR each end a line, mixed in one file too.
TEST(SourceLines, EveryLineEndSplitsTheText) {
  const LineEnds cases[] = {
      {"CR LF", "A = 1\r\nB = 2\r\n", {"A = 1", "B = 2"}},
      {"LF", "A = 1\nB = 2\n", {"A = 1", "B = 2"}},
      {"CR", "A = 1\rB = 2\r", {"A = 1", "B = 2"}},
      {"no end on the last line", "A = 1\rB = 2", {"A = 1", "B = 2"}},
      {"mixed", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
      {"empty lines", "A\r\rB\n\nC\r\n\r\n", {"A", "", "B", "", "C", ""}},
      {"LF then CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"byte-order mark", "\xEF\xBB\xBF" "A\rB", {"A", "B"}},
  };
  const fs::path dir = testing_support::Make_Temp_Dir("text_files");
  for (const LineEnds& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> split;
    EXPECT_EQ(kestra::Split_Source_Lines(c.text, split, 1000, 100), SourceLoad::Ok);
    EXPECT_EQ(split, c.lines);
    testing_support::Write_File(dir / "source.bas", c.text);
    std::vector<std::string> loaded;
    EXPECT_EQ(kestra::Load_Source_Lines((dir / "source.bas").string(), loaded, 1000, 100),
              SourceLoad::Ok);
    EXPECT_EQ(loaded, c.lines);
  }
  // The limits count lines ended by CR as any other.
  std::vector<std::string> lines;
  EXPECT_EQ(kestra::Split_Source_Lines("A\rB\rC\r", lines, 1000, 2), SourceLoad::Too_Many_Lines);
  lines.clear();
  EXPECT_EQ(kestra::Load_Source_Lines((dir / "source.bas").string(), lines, 3, 100),
            SourceLoad::Too_Large);
  fs::remove_all(dir);
}

// A file that cannot take what is written is a failure, not a short file.
TEST(SaveLines, AFullDiskIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(kestra::Save_Lines("/dev/full", {"A = 1"}));
  const fs::path dir = testing_support::Make_Temp_Dir("text_files");
  EXPECT_FALSE(kestra::Save_Lines(dir.string(), {"A = 1"}));  // a folder
  EXPECT_TRUE(kestra::Save_Lines((dir / "out.txt").string(), {"A = 1"}));
  fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
