// Whole text files as lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// Writes lines as a text file with CR LF line ends; false when it cannot be
// created, written or closed.
bool Save_Lines(const std::string& path, const std::vector<std::string>& lines);
// Reads a text file's lines (CR LF or LF); false when it cannot be opened or
// read.
bool Load_Lines(const std::string& path, std::vector<std::string>& lines);

// A source file's lines, read within limits: something that is not a
// regular file (a device, a pipe), a file of more than max_bytes and one of
// more than max_lines lines are refused without being read whole. CR LF, LF
// and a lone CR end a line. A UTF-8 byte-order mark before the first line is
// dropped.
enum class SourceLoad { Ok, Cannot_Open, Not_Regular_File, Too_Large, Too_Many_Lines };
SourceLoad Load_Source_Lines(const std::string& path, std::vector<std::string>& lines,
                             uintmax_t max_bytes, size_t max_lines);
// The same lines and limits from text already in memory.
SourceLoad Split_Source_Lines(std::string_view text, std::vector<std::string>& lines,
                              uintmax_t max_bytes, size_t max_lines);

}  // namespace kestra
