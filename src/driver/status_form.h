// Program start: command line, file names, the one compile, exit status.
#pragma once

#include <string>
#include <vector>

namespace kestra {

struct CompileContext;

// File names and switches from the command line (arguments after the
// program name) and the executable's own path.
void Form_Create(CompileContext& ctx, const std::vector<std::string>& args,
                 const std::string& exe_path);

// Runs the compile once; returns the process exit status: 0 after a clean
// compile (warnings allowed), 1 after errors, assembler errors or Cancel,
// 2 when there was nothing to compile.
int Form_Activate(CompileContext& ctx);

// The whole program, as main() runs it.
int Run_Kestra(int argc, char** argv);

}  // namespace kestra
