// One compile of a program text, in-process and in memory: the fuzz target
// runs it on every input, and a normal test replays the reproducers with it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// Compiles the text as <dir>/FUZZ.bas with the compiler at KESTRA_EXE (its
// INC folder) and a UI that shows nothing, without writing a file or running
// the assembler; returns the report's lines.
std::vector<std::string> Compile_Input(std::string_view text, const std::filesystem::path& dir);

}  // namespace fuzzing
