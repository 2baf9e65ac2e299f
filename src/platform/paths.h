// File-name helpers: case-insensitive lookup and extension changes.
#pragma once

#include <string>

namespace kestra {

// Resolves `relative` (separators "/" or "\") below `folder`, matching each
// component without regard to letter case. Empty when nothing matches.
std::string Find_File_Nocase(const std::string& folder, const std::string& relative);

// The absolute path of `path` through the folder the file system opens it
// from (symbolic links and ".." followed, as far as the folders exist),
// its file name as written.
std::string Resolved_Path(const std::string& path);

// Whether two paths are the same text without regard to letter case.
bool Same_Path_Nocase(const std::string& a, const std::string& b);

// `path` with its extension replaced by `ext` (which includes the dot).
std::string Change_File_Ext(const std::string& path, const std::string& ext);

}  // namespace kestra
