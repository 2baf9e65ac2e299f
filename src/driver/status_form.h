// Program start: command line, file names, the one compile, exit status.
#pragma once

#include <string>
#include <vector>

namespace kestra {

struct CompileContext;
struct Files;

// The arguments after the program name: the source file and the switches
// "-q" and "-m", before or after it. Anything else that starts with "-"
// ("-x", "-Q"), or a second file, makes `error` say what was wrong.
struct CommandLine {
  std::string source;
  bool quit_when_done = false;  // -q
  bool hide_report = false;     // -m
  std::string error;
};
CommandLine Read_Command_Line(const std::vector<std::string>& args);

// What an unusable command line prints before the exit status 2.
extern const char* const Usage_Text;

// File names and switches from the command line (arguments after the
// program name) and the executable's own path. False, with nothing set,
// when the command line is not usable (Read_Command_Line's error).
bool Form_Create(CompileContext& ctx, const std::vector<std::string>& args,
                 const std::string& exe_path);

// Why the source cannot be compiled under its name, "" when it can: it is
// one of its own outputs (Is_Output_File), or the library's or the INC
// folder's path cannot be written in an include line. Checked before any
// file is written or deleted; INCLUDE files are checked as they are merged.
std::string Source_Name_Problem(const Files& f);

// Runs the compile once; returns the process exit status: 0 after a clean
// compile (warnings allowed), 1 after errors, assembler errors or Cancel,
// 2 when there was nothing to compile (Run_Kestra also gives 2 for an
// unusable command line).
int Form_Activate(CompileContext& ctx);

// The whole program, as main() runs it.
int Run_Kestra(int argc, char** argv);

}  // namespace kestra
