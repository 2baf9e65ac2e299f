// Whole compiles run in-process, for what a program writes into its .ASM
// (declarations, program lines) and .KVL, the report, the arranged variable
// table and the other state a compile leaves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "state/symbol_tables.h"

#include "state/context.h"

namespace declaration_test {

using Lines = std::vector<std::string>;

// A program whose last line is refused, with the message of its error.
struct Refusal {
  Lines program;
  std::string message;
};

// What follows a name in the protected-keyword message.
inline const std::string kProtected =
    "' is a PROTECTED keyword used by the compiler of assembler, and cannot be used at this "
    "position";

class DeclarationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles the program (lines joined with CR LF) as PROG.bas; true when
  // it compiled and assembled.
  bool compile(const Lines& program);

  // The report file's lines.
  Lines report() const;
  // The program text's declaration lines: after "LIST", before the main
  // file's start marker.
  Lines declarations() const;
  // The program part: after the main file's start marker up to END, the
  // "F1_..." line markers left out.
  Lines code() const;
  std::string library() const;  // the .KVL
  // The record of that name in the arranged table, or nullptr.
  const kestra::Var_Record* record(const std::string& name) const;

  static std::string error(int line, const std::string& message);

  // Each program's report is "ERROR" and the one error on its last line.
  void expect_refused(std::span<const Refusal> cases);
  static std::string warning(const std::string& message);
  static std::string warning(int line, const std::string& message);

  std::unique_ptr<kestra::CompileContext> ctx;
  std::filesystem::path dir;
};

}  // namespace declaration_test
