// Whole text files as lines.
#pragma once

#include <string>
#include <vector>

namespace kestra {

// Writes lines as a text file with CR LF line ends; false when it cannot.
bool Save_Lines(const std::string& path, const std::vector<std::string>& lines);
// Reads a text file's lines (CR LF or LF); false when it cannot be opened.
bool Load_Lines(const std::string& path, std::vector<std::string>& lines);

}  // namespace kestra
