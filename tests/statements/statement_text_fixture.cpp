/*
 * Compiles small BASIC programs in-process and hands tests the text they produced. A compile
 * writes PROG.bas into the test's temporary directory, runs the compiler on it and keeps the main
 * program's part of PROG.ASM in memory, which the statement accessors cut up by marker lines.
 * Report lines and the assembler check read their files from disk again, so they describe the
 * latest compile only. The expected-message builders share the first statement's line number with
 * the marker search, so a compile must come before any of them.
 */
#include "statements/statement_text_fixture.h"

#include <cctype>
#include <cstdio>
#include <regex>
#include <set>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/symbol_tables.h"
#include "support/process.h"

namespace statement_test {

namespace fs = std::filesystem;
using testing_support::Read_File;
using testing_support::Split_Lines;
using testing_support::Write_File;

namespace {

std::string marker_prefix(size_t line) {
  char n[8];
  std::snprintf(n, sizeof n, "%06zu", line);
  return std::string("F1_") + n + " equ $";
}

}  // namespace

void StatementText::SetUp() { dir = testing_support::Make_Temp_Dir("statements"); }

// A failed test keeps its directory, so the source, listing and report can still be inspected.
void StatementText::TearDown() {
  if (!HasFailure()) fs::remove_all(dir);
}

void StatementText::compile(const std::string& device, const Lines& declarations,
                            const Lines& statements) {
  std::string source = "DEVICE " + device + "\r\n";
  for (const auto& l : declarations) source += l + "\r\n";
  for (const auto& l : statements) source += l + "\r\n";
  first_statement_line_ = declarations.size() + 2;
  Write_File(dir / "PROG.bas", source);
  ctx = std::make_unique<kestra::CompileContext>();
  kestra::Form_Create(*ctx, {(dir / "PROG.bas").string()}, KESTRA_EXE);
  kestra::Compile_Program(*ctx);
  program_.clear();
  bool in = false;
  for (const auto& l : Split_Lines(Read_File(dir / "PROG.ASM"))) {
    // The order of the three tests keeps both the END line and the start marker itself out of
    // program_.
    if (l == "\tEND") break;
    if (in) program_.push_back(l);
    if (l.rfind("F1_SOF equ $", 0) == 0) in = true;
  }
}

Lines StatementText::statement(size_t i) const {
  const std::string mine = marker_prefix(first_statement_line_ + i);
  Lines out;
  bool in = false;
  for (const auto& l : program_) {
    if (l.rfind("F1_", 0) == 0) {
      // The next marker of any line ends the block. A statement that wrote nothing, or whose
      // marker is absent, gives an empty result.
      if (in) break;
      in = l.rfind(mine, 0) == 0;
      continue;
    }
    if (in) out.push_back(l);
  }
  return out;
}

Lines StatementText::all_statements() const {
  Lines out;
  for (const auto& l : program_)
    if (l.rfind("F1_", 0) != 0) out.push_back(l);
  return out;
}

Lines StatementText::report() const {
  Lines all = Split_Lines(Read_File(dir / "PROG.KVR"));
  // Erasing from an empty vector is undefined, hence the guard.
  if (!all.empty()) all.erase(all.begin());
  return all;
}

std::string StatementText::error(size_t i, const std::string& message) const {
  return "Error at Line [" + std::to_string(first_statement_line_ + i) +
         "]\tIn file [PROG.bas]\t\t*** " + message + "! ***";
}

std::string StatementText::warning(size_t i, const std::string& message) const {
  return "Warning! Line [" + std::to_string(first_statement_line_ + i) +
         "]\tIn file [PROG.bas]\t\t*** " + message + "! ***";
}

void StatementText::expect_assembles(const std::string& gpasm_device) {
  std::string text = "\tprocessor " + gpasm_device + "\n\t#include \"p" + gpasm_device +
                     ".inc\"\n\tradix dec\nram_bank = 0\n"
                     "F@Call macro d\n\tcall d\n\tendm\nF@Jump macro d\n\tgoto d\n\tendm\n"
                     // gpasm crashes on a macro with an empty body.
                     "set@page macro d\n\tif 0\n\tendif\n\tendm\n"
                     // The start code's label, where the program's code page is known.
                     "Start@\n";
  if (gpasm_device.rfind("18", 0) == 0)
    text += "Movfw macro r\n\tmovf r,W\n\tendm\nRlf macro r,d\n\trlcf r,d\n\tendm\n"
            "Rrf macro r,d\n\trrcf r,d\n\tendm\n"
            "Go@to macro d\n\tgoto d\n\tendm\nG@oto macro d\n\tgoto d\n\tendm\n";
  for (const auto& r : ctx->sym.Var_Records)
    if (r.Var_Kind == kestra::var_kind::SYSTEM)
      text += r.Var_Name + " equ " + std::to_string(r.Var_Address) + "\n";
  // The declarations and the program, without the library include. The
  // assembler ignores case: "Rsin" and "rsin" are one routine.
  std::set<std::string> called;
  // The whole line must match, with or without the F@ prefix.
  const std::regex call(R"(\t(?:F@)?Call (\S+))");
  bool listed = false;
  for (const auto& l : Split_Lines(Read_File(dir / "PROG.ASM"))) {
    if (l == "LIST") listed = true;
    // END is dropped because the routine stubs must still follow the program; a lower-case end
    // closes the file after them.
    if (!listed || l == "\tEND") continue;
    std::smatch m;
    if (std::regex_match(l, m, call)) {
      std::string name = m[1];
      // The cast matters because tolower is undefined for negative char values.
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      called.insert(name);
    }
    text += l + "\n";
  }
  for (const auto& c : called) text += c + "\n\treturn\n";
  text += "\tend\n";
  Write_File(dir / "check.asm", text);
  const auto r = testing_support::Run_Process({"gpasm", "-i", "check.asm"}, dir);
  EXPECT_EQ(r.status, 0) << r.out << "\n" << text;
}

}  // namespace statement_test
