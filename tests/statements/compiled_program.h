// A BASIC program compiled in-process, on any core. The 12- and 16-bit
// library writers do not write routines yet: for those cores a stand-in
// library (the device include, the system variables' equates, the page and
// instruction macros the program text uses) takes the .KVL's place, so that
// gpasm assembles the program and gpsim runs code that calls no routine.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "state/context.h"

namespace compiled_program {

using Lines = std::vector<std::string>;

struct Compiled {
  std::unique_ptr<kestra::CompileContext> ctx;
  std::filesystem::path dir;  // removed by the destructor unless kept
  std::filesystem::path asm_file;
  bool keep = false;

  Compiled() = default;
  Compiled(Compiled&&) = default;
  ~Compiled();

  int core() const;
  // The report file's lines; the error lines of a failed compile.
  Lines report() const;
  bool compiled() const;  // no compile error: the .ASM was written
  // The program lines the statement on source line `line` (from 1) wrote:
  // after its marker, up to the next marker.
  Lines lines_of(int line) const;
  // Assembled by gpasm, with the library the compile wrote.
  sim::AsmResult assemble() const;
  // Assembled and run in gpsim, checked against the plan.
  sim::Outcome run(const sim::Plan& plan) const;
};

// Compiles the program text (lines joined with CR LF) as PROG.bas in a
// fresh folder; `prepare` may set up the context first (a statement
// handler of the test's own).
Compiled Compile(const Lines& program,
                 const std::function<void(kestra::CompileContext&)>& prepare = {});

// A program's text: the lines joined, for failure messages.
std::string Text(const Lines& lines);

}  // namespace compiled_program
