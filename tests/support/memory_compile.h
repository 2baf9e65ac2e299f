// A program compiled in-process and in memory, as PROG.bas: no file is
// written and the assembler does not run.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct MemoryCompiled {
  std::vector<std::string> report, program;  // the report's and the .ASM's lines
  std::vector<std::string> library;          // the .KVL's lines
};

// The lines joined with CR LF.
MemoryCompiled Compile_In_Memory(const std::vector<std::string>& lines);

}  // namespace testing_support
