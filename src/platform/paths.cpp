/*
 * Finds files on a file system that may tell letter case apart, and rewrites path text.
 * Find_File_Nocase walks a path one component at a time and lists a folder only when the exact
 * spelling is missing there; Find_Assembler_Include tries a fixed order of exact spellings
 * instead. Both answer with an empty string when nothing is found.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kestra {

namespace fs = std::filesystem;

namespace {

bool same_nocase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string Find_File_Nocase(const std::string& folder, const std::string& relative) {
  std::string rel = relative;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  fs::path here = folder.empty() ? fs::path(".") : fs::path(folder);
  // A leading separator makes the path absolute, so `folder` is ignored.
  if (!rel.empty() && rel.front() == '/') here = "/";
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    std::string part = rel.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      here /= "..";
      continue;
    }
    std::error_code ec;
    // The exact spelling goes first, so where "Foo" and "foo" both exist the one asked for is
    // taken.
    if (fs::exists(here / part, ec)) {
      here /= part;
      continue;
    }
    bool found = false;
    // A folder that cannot be listed sets ec and ends the loop, which counts as no match.
    for (fs::directory_iterator it(here, ec), endit; !ec && it != endit; it.increment(ec)) {
      if (same_nocase(it->path().filename().string(), part)) {
        here = it->path();
        found = true;
        break;
      }
    }
    if (!found) return {};
  }
  std::error_code ec;
  return fs::exists(here, ec) ? here.string() : std::string();
}

std::string Find_Assembler_Include(const std::string& work, const std::vector<std::string>& search,
                                   const std::string& name) {
  auto in = [&](const std::string& folder, const std::string& file) {
    std::error_code ec;
    const fs::path path = fs::path(folder) / file;
    return fs::exists(path, ec) ? path.string() : std::string();
  };
  // An empty name joined to `work` would give the folder itself, which exists and would pass for a
  // found file.
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return in(work, name);
  std::string found = in(work, name);
  for (size_t i = 0; found.empty() && i < search.size(); ++i) found = in(search[i], name);
  std::string lower = name;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (size_t i = 0; found.empty() && i < search.size(); ++i) found = in(search[i], lower);
  return found;
}

std::string Resolved_Path(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  // Not lexically: "link/.." is the folder above the link's target.
  fs::path folder = fs::weakly_canonical(full.parent_path(), ec);
  // Where the folder cannot be resolved, ".." is folded in the text alone and links are not
  // followed.
  if (ec) folder = full.parent_path().lexically_normal();
  return (folder / full.filename()).string();
}

bool Same_Path_Nocase(const std::string& a, const std::string& b) { return same_nocase(a, b); }

std::string Change_File_Ext(const std::string& path, const std::string& ext) {
  fs::path p(path);
  // "a/prog.bas" with ".asm" gives "a/prog.asm"; a name without an extension gains one, and an
  // empty `ext` removes it.
  p.replace_extension(ext);
  return p.string();
}

}  // namespace kestra
