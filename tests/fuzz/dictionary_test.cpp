// The fuzz dictionary holds every word of the keyword table and every
// DECLARE key, so a new keyword cannot be left out of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "state/keyword_table.h"
#include "statements/core/settings_statements.h"

namespace {
namespace KESTRA_UNITY_ID {

// The entries of a libFuzzer dictionary: quoted text, with \" and \\ escapes.
std::set<std::string> Read_Dictionary(const std::filesystem::path& path) {
  std::set<std::string> words;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l.front() != '"' || l.size() < 2 || l.back() != '"') continue;
    std::string w;
    for (size_t i = 1; i + 1 < l.size(); ++i) {
      if (l[i] == '\\' && i + 2 < l.size()) ++i;
      w += l[i];
    }
    words.insert(w);
  }
  return words;
}

TEST(FuzzDictionary, HoldsEveryKeywordAndDeclareKey) {
  const auto words =
      Read_Dictionary(std::filesystem::path(KESTRA_SOURCE_DIR) / "tests" / "fuzz" / "kestra.dict");
  ASSERT_FALSE(words.empty());
  for (const auto& e : kestra::Keyword_Table())
    EXPECT_TRUE(words.count(std::string(e.word))) << "keyword " << e.word;
  for (const auto& k : kestra::Declare_Key_Table())
    EXPECT_TRUE(words.count(std::string(k.name))) << "DECLARE key " << k.name;
  for (const char* sign : {"=", "<>", "<=", ">=", "+", "-", "*", "/", "//", "**", "*/", "&", "|",
                           "^", "~", "<<", ">>"})
    EXPECT_TRUE(words.count(sign)) << "sign " << sign;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
