// File-name helpers: case-insensitive lookup and extension changes.
#pragma once

#include <string>
#include <vector>

namespace kestra {

// Resolves `relative` (separators "/" or "\") below `folder`, matching each
// component without regard to letter case. Empty when nothing matches.
std::string Find_File_Nocase(const std::string& folder, const std::string& relative);

// The file gpasm opens for an include of `name` when it runs in `work`
// with `search` as its include folders (-I): a name with a folder in it
// only as written, from `work`; another in `work`, then in each of
// `search`, then, in lower case, in each of `search`. Letter case counts.
// Empty where none exists.
std::string Find_Assembler_Include(const std::string& work, const std::vector<std::string>& search,
                                   const std::string& name);

// The absolute path of `path` through the folder the file system opens it
// from (symbolic links and ".." followed, as far as the folders exist),
// its file name as written.
std::string Resolved_Path(const std::string& path);

// Whether two paths are the same text without regard to letter case.
bool Same_Path_Nocase(const std::string& a, const std::string& b);

// `path` with its extension replaced by `ext` (which includes the dot).
std::string Change_File_Ext(const std::string& path, const std::string& ext);

}  // namespace kestra
