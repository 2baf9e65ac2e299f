// The README and the pages under docs/ link each other: every relative link
// names a file that exists and, after '#', a heading of that file, and the
// README reaches every page.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

std::vector<fs::path> pages() {
  const fs::path root = KESTRA_SOURCE_DIR;
  std::vector<fs::path> out{root / "README.md"};
  for (const auto& entry : fs::directory_iterator(root / "docs"))
    if (entry.path().extension() == ".md") out.push_back(entry.path());
  return out;
}

// The text outside fenced blocks and code spans, where a link can stand.
std::string prose(const fs::path& page) {
  std::ifstream in(page);
  std::string out;
  bool fence = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      fence = !fence;
      continue;
    }
    if (!fence) out += std::regex_replace(line, std::regex("`[^`]*`"), "") + "\n";
  }
  return out;
}

// A heading's anchor as the hosting sites make it: lower case, punctuation
// dropped, spaces as hyphens.
std::set<std::string> anchors(const fs::path& page) {
  std::set<std::string> out;
  std::istringstream text(prose(page));
  for (std::string line; std::getline(text, line);) {
    std::smatch heading;
    if (!std::regex_match(line, heading, std::regex(R"(#{1,6}\s+(.*?)\s*)"))) continue;
    std::string slug;
    for (char c : heading[1].str()) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '-' || c == '_') slug += static_cast<char>(std::tolower(u));
      else if (c == ' ') slug += '-';
    }
    out.insert(slug);
  }
  return out;
}

TEST(DocsLinks, ResolveAndReachEveryPage) {
  const std::regex link(R"(\]\(([^)\s]+)\))");
  std::set<fs::path> linked_from_readme;
  for (const fs::path& page : pages()) {
    const std::string text = prose(page);
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
      const std::string target = (*m)[1];
      if (std::regex_search(target, std::regex("^[a-z]+:"))) continue;
      const std::string file = target.substr(0, target.find('#'));
      const fs::path to = file.empty() ? page : (page.parent_path() / file).lexically_normal();
      if (page.filename() == "README.md") linked_from_readme.insert(to);
      const std::string where = page.filename().string() + ": " + target;
      if (!fs::exists(to)) {
        ADD_FAILURE() << where << " names no file";
        continue;
      }
      if (target.find('#') != std::string::npos) {
        EXPECT_TRUE(anchors(to).contains(target.substr(target.find('#') + 1)))
            << where << " names no heading";
      }
    }
  }
  for (const fs::path& page : pages()) {
    if (page.filename() == "README.md") continue;
    EXPECT_TRUE(linked_from_readme.contains(page.lexically_normal()))
        << page.filename().string() << " is not linked from the README";
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
