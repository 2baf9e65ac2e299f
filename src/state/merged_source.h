// The merged source: the main file and every INCLUDE file as one list of
// tagged lines "[file number][file name][line index]text", each file between
// a "FILE_REF S" and a "FILE_REF E" marker line.
#pragma once

#include <cstdint>
#include <string>

namespace kestra {

// One merged line taken apart.
struct MergedLine {
  std::string file_number;  // empty for the main file
  std::string file_name;    // empty for the main file
  std::string line_index;
  std::string text;
};
MergedLine Split_Merged_Line(const std::string& line);
std::string Make_Merged_Line(uint32_t file_number, const std::string& file_name,
                             uint32_t line_index, const std::string& text);

// The last component of a path ("/" or "\" separated).
std::string File_Name_Only(const std::string& path);

}  // namespace kestra
