// The areas of src/ form layers: an area includes only itself and the areas
// below it, so a change low down never needs a higher header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

// What each area may include besides itself.
const std::map<std::string, std::set<std::string>>& allowed() {
  // Each set is complete in itself: nothing is inferred from the sets of the areas it names, so
  // library may not include expression although driver may include both.
  static const std::map<std::string, std::set<std::string>> rules = {
      {"state", {}},
      {"platform", {}},
      {"target", {"state"}},
      {"front_end", {"state", "target"}},
      {"emit", {"state", "target", "front_end"}},
      {"expression", {"state", "target", "front_end", "emit"}},
      {"operators", {"state", "target", "front_end", "emit", "expression"}},
      {"conditions", {"state", "target", "front_end", "emit", "expression", "operators"}},
      {"library", {"state", "platform", "target", "front_end", "emit"}},
      {"statements",
       {"state", "platform", "target", "front_end", "emit", "expression", "conditions",
        "operators"}},
      {"driver",
       {"state", "platform", "target", "front_end", "emit", "expression", "conditions",
        "operators", "library", "statements"}},
  };
  return rules;
}

TEST(IncludeLayers, NoAreaIncludesAHigherOne) {
  const fs::path src = fs::path(KESTRA_SOURCE_DIR) / "src";
  // Matches quoted includes whose path starts with a directory and captures that directory:
  // "state/diagnostics.h" gives state. Angle-bracket includes and quoted names without a slash are
  // passed over.
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/)");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    // The first component of the path is the area. A file lying directly in src/ would give its
    // own name here and fail for want of a rule.
    const std::string area = rel.begin()->string();
    const auto rule = allowed().find(area);
    // Stops the test, because rule is dereferenced below.
    ASSERT_NE(rule, allowed().end()) << "area without a rule: " << area;
    ++files;
    std::ifstream in(entry.path());
    int line_no = 0;
    for (std::string line; std::getline(in, line);) {
      ++line_no;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1];
      // The sets leave out the area itself, so its own headers have to be let through here.
      if (to == area) continue;
      EXPECT_TRUE(rule->second.contains(to))
          << rel.string() << ":" << line_no << " includes " << to << "/";
    }
  }
  // A walk that finds no files would otherwise pass without checking anything.
  EXPECT_GT(files, 0);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
