// The merged source: the main file and every INCLUDE file as one list of
// tagged lines "[file number][file name][line index]text", each file between
// a "FILE_REF S" and a "FILE_REF E" marker line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_files.h"
#include "state/merged_source.h"

namespace kestra {

struct CompileContext;

// File numbers must fit the byte-sized file count: the main file (0) and at
// most 254 included files.
inline constexpr uint32_t kMaxSourceFiles = 255;


// A source file is read only up to this size.
inline constexpr uintmax_t kMaxSourceFileBytes = 16u << 20;

// Inserts the file at `path`, framed by its markers, at line `index` of the
// merged source as file number Source_File_Count, shown as `name`, when it
// has at most max_lines lines; otherwise, or when it cannot be read within
// the limits of Load_Source_Lines, nothing is inserted and the status says
// why.
SourceLoad Insert_Include_File(CompileContext& ctx, size_t index, const std::string& path,
                               const std::string& name, size_t max_lines);

// The FILE_REF statement, Line_Pos after the word: the "F<n>_SOF" or
// "F<n>_EOF" label of a file marker.
void File_Ref_Marker(CompileContext& ctx);
// The INCLUDE statement in the passes: the file was merged before pass 1;
// its name is read, a statement after it on the line refused.
void Include_Statement(CompileContext& ctx);

// The lines of the file an include line of the program's assembler text
// names (`name` as the line gives it: AsmLine's value), the file the
// assembler reads (Find_Assembler_Include in the folders it runs with);
// false where none can be read. `path`, where given, takes the file's.
// `headers`: the assembler's own processor headers too, searched last.
bool Read_Assembler_Include(const CompileContext& ctx, const std::string& name,
                            std::vector<std::string>& lines, std::string* path, bool headers = false);
// Whether the assembler finds a file by that name (not a folder).
bool Assembler_Include_Found(const CompileContext& ctx, const std::string& name);

}  // namespace kestra
