/*
 * Runs the compiler on PROG.bas in a temporary directory made for each test, then reads back the
 * files it left there, so compile() has to come before the readers.
 */
#include "statements/program_text_fixture.h"

#include "support/process.h"

namespace program_text {

namespace fs = std::filesystem;
using testing_support::Read_File;
using testing_support::Split_Lines;

void ProgramText::SetUp() { dir_ = testing_support::Make_Temp_Dir("progtext"); }

void ProgramText::TearDown() {
  // After a failure the directory stays, so its files can be examined.
  if (!HasFailure()) fs::remove_all(dir_);
}

bool ProgramText::compile(const Lines& program) {
  std::string text;
  for (const auto& l : program) text += l + "\r\n";
  // Outputs of an earlier compile are removed first; otherwise a failed run could leave them to be
  // read as its own.
  for (const char* ext : {".ASM", ".KVL", ".KVR", ".HEX"}) fs::remove(dir_ / (std::string("PROG") + ext));
  testing_support::Write_File(dir_ / "PROG.bas", text);
  const auto r = testing_support::Run_Process({KESTRA_EXE, (dir_ / "PROG.bas").string(), "-q"}, dir_);
  return r.status == 0;
}

Lines ProgramText::code() const {
  Lines out;
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(dir_ / "PROG.ASM"))) {
    if (l == "\tEND") break;
    if (in && l.rfind("F1_", 0) != 0) out.push_back(l);
    // Tested after the push, so the start marker is not part of the result; lines before it are
    // skipped.
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
  return out;
}

Lines ProgramText::report() const { return Split_Lines(Read_File(dir_ / "PROG.KVR")); }

std::string ProgramText::library() const { return Read_File(dir_ / "PROG.KVL"); }

std::string ProgramText::error(int line, const std::string& message) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** " + message +
         " ***";
}

std::string ProgramText::warning(int line, const std::string& message) {
  return "Warning! Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** " + message +
         " ***";
}

}  // namespace program_text
