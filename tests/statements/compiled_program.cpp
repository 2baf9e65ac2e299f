/*
 * Compiles a program inside the test process and hands back its context and files for inspection.
 * Compile writes the source to a temporary folder, sets up the context and runs the compiler; the
 * methods then read the report and the .ASM from that folder, or pass the .ASM on to gpasm or
 * gpsim. The files must therefore be used while the Compiled object lives, unless keep is set.
 */
#include "statements/compiled_program.h"

#include <cctype>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/device.h"
#include "state/compile_state.h"
#include "state/symbol_tables.h"
#include "support/process.h"

namespace compiled_program {

namespace fs = std::filesystem;
using testing_support::Read_File;
using testing_support::Split_Lines;
using testing_support::Write_File;

namespace {

bool is_marker(const std::string& l) { return l.rfind("F1_", 0) == 0; }

}  // namespace

Compiled::~Compiled() {
  if (!keep && !dir.empty()) fs::remove_all(dir);
}

int Compiled::core() const { return ctx->dev.Device_Core; }

Lines Compiled::report() const { return Split_Lines(Read_File(dir / "PROG.KVR")); }

bool Compiled::compiled() const { return fs::exists(asm_file); }

Lines Compiled::lines_of(int line) const {
  char marker[32];
  std::snprintf(marker, sizeof marker, "F1_%06d equ $", line);
  Lines out;
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(asm_file))) {
    // The end is tested before a line is stored and the start after it, so neither marker is
    // returned. A marker that is not found gives an empty list.
    if (in && (is_marker(l) || l == "\tEND")) break;
    if (in) out.push_back(l);
    if (l.rfind(marker, 0) == 0) in = true;
  }
  return out;
}

sim::AsmResult Compiled::assemble() const {
  return sim::assemble(asm_file, ctx->dev.Device_Name, {dir, KESTRA_INC_DIR});
}

sim::Outcome Compiled::run(const sim::Plan& plan) const {
  sim::Plan p = plan;
  if (p.device.empty()) p.device = ctx->dev.Device_Name;
  return sim::run_file(asm_file, p);
}

Compiled Compile(const Lines& program,
                 const std::function<void(kestra::CompileContext&)>& prepare) {
  Compiled c;
  c.dir = testing_support::Make_Temp_Dir("program");
  Write_File(c.dir / "PROG.bas", Text(program));
  c.asm_file = c.dir / "PROG.ASM";
  c.ctx = std::make_unique<kestra::CompileContext>();
  kestra::Form_Create(*c.ctx, {(c.dir / "PROG.bas").string()}, KESTRA_EXE);
  if (prepare) prepare(*c.ctx);
  kestra::Compile_Program(*c.ctx);
  return c;
}

std::string Text(const Lines& lines) {
  std::string t;
  for (const auto& l : lines) t += l + "\r\n";
  return t;
}

}  // namespace compiled_program
