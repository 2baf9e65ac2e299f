/*
 * Compiles small programs in-process and hands tests the pieces of what each compile wrote. A test
 * calls compile() first: it fills ctx and writes PROG.* files in dir, which report(),
 * declarations(), code() and library() read back from disk, while record() searches ctx. Each
 * compile() puts a new context in place, so a pointer from record() lasts only until the next one.
 */
#include "statements/declaration_fixture.h"

#include "driver/passes.h"
#include "driver/status_form.h"
#include "support/process.h"
#include "support/report_lines.h"

namespace declaration_test {

namespace fs = std::filesystem;
using testing_support::Read_File;
using testing_support::Split_Lines;
using testing_support::Write_File;

void DeclarationTest::SetUp() { dir = testing_support::Make_Temp_Dir("declarations"); }

void DeclarationTest::TearDown() {
  if (!HasFailure()) fs::remove_all(dir);
}

bool DeclarationTest::compile(const Lines& program) {
  std::string text;
  for (const auto& l : program) text += l + "\r\n";
  Write_File(dir / "PROG.bas", text);
  // Without this, a refused compile would leave an earlier program's text or library to be read as
  // its own.
  for (const char* ext : {".ASM", ".KVL", ".HEX"}) fs::remove(dir / (std::string("PROG") + ext));
  ctx = std::make_unique<kestra::CompileContext>();
  kestra::Form_Create(*ctx, {(dir / "PROG.bas").string()}, KESTRA_EXE);
  return kestra::Compile_Program(*ctx) == 1;
}

Lines DeclarationTest::report() const { return Split_Lines(Read_File(dir / "PROG.KVR")); }

Lines DeclarationTest::declarations() const {
  Lines out;
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(dir / "PROG.ASM"))) {
    // The stop test comes before the push and the start test after it, which keeps both marker
    // lines out of the result.
    if (l.rfind("F1_SOF equ $", 0) == 0) break;
    if (in) out.push_back(l);
    if (l == "LIST") in = true;
  }
  return out;
}

Lines DeclarationTest::code() const {
  Lines out;
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(dir / "PROG.ASM"))) {
    if (l == "\tEND") break;
    if (in && l.rfind("F1_", 0) != 0) out.push_back(l);
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
  return out;
}

std::string DeclarationTest::library() const { return Read_File(dir / "PROG.KVL"); }

const kestra::Var_Record* DeclarationTest::record(const std::string& name) const {
  for (const auto& r : ctx->sym.Var_Records)
    if (r.Var_Name == name) return &r;
  return nullptr;
}

std::string DeclarationTest::error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.bas", message);
}

void DeclarationTest::expect_refused(std::span<const Refusal> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.back());
    compile(c.program);
    // The refused line is the last, so its number is the program's size: 2 for a two-line program.
    EXPECT_EQ(report(), (Lines{"ERROR", error(int(c.program.size()), c.message)}));
  }
}

std::string DeclarationTest::warning(const std::string& message) {
  return "\tWarning!\t*** " + message + " ***";
}

std::string DeclarationTest::warning(int line, const std::string& message) {
  return "Warning! Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** " + message +
         "! ***";
}

}  // namespace declaration_test
