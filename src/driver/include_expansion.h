// The merged source: the main file and every INCLUDE file as one list of
// tagged lines "[file number][file name][line index]text", each file between
// a "FILE_REF S" and a "FILE_REF E" marker line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

struct CompileContext;

// File numbers must fit the byte-sized file count: the main file (0) and at
// most 254 included files.
inline constexpr uint32_t kMaxSourceFiles = 255;

struct SourceFiles {
  uint32_t Source_File_Count = 1;         // files taken so far, main file included
  std::vector<std::string> Source_File_List;  // path of file n at entry n (0: main)
  std::vector<uint32_t> Including_File;   // file number of the file that included n
};

// One merged line taken apart.
struct Merged_Line {
  std::string file_number;  // empty for the main file
  std::string file_name;    // empty for the main file
  std::string line_index;
  std::string text;
};
Merged_Line Split_Merged_Line(const std::string& line);
std::string Make_Merged_Line(uint32_t file_number, const std::string& file_name,
                             uint32_t line_index, const std::string& text);

// The last component of a path ("/" or "\" separated).
std::string File_Name_Only(const std::string& path);

// Inserts the file at `path`, framed by its markers, at line `index` of the
// merged source as file number Source_File_Count, shown as `name`. False when
// the file cannot be read.
bool Insert_Include_File(CompileContext& ctx, size_t index, const std::string& path,
                         const std::string& name);

// The FILE_REF statement, Line_Pos after the word: the "F<n>_SOF" or
// "F<n>_EOF" label of a file marker.
void File_Ref_Marker(CompileContext& ctx);
// The INCLUDE statement in the passes: the file was merged before pass 1.
void Include_Statement(CompileContext& ctx);

}  // namespace kestra
