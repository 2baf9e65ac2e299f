// Whole compiles run in-process, for the exact text that statements write
// into the program file, the report's lines, and a gpasm check of that text
// on cores whose library is not written yet.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "state/context.h"

namespace statement_test {

using Lines = std::vector<std::string>;

class StatementText : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles "DEVICE device", the declarations, then the statements, as
  // PROG.bas.
  void compile(const std::string& device, const Lines& declarations, const Lines& statements);
  // The lines statement i wrote (after its marker, before the next one).
  Lines statement(size_t i) const;
  // Every statement's lines, in order.
  Lines all_statements() const;
  // The report's lines after its first ("ERROR" or the status line).
  Lines report() const;
  // "Error at Line [n]..." of statement i.
  std::string error(size_t i, const std::string& message) const;
  std::string warning(size_t i, const std::string& message) const;

  // Assembles the program text with gpasm for the device: the system
  // variables as equates, a label for each routine it calls, and macros
  // for the mnemonics that the 16-bit library will supply.
  void expect_assembles(const std::string& gpasm_device);

  std::unique_ptr<kestra::CompileContext> ctx;
  std::filesystem::path dir;

 private:
  Lines program_;      // after the main file's start marker, up to END
  size_t first_statement_line_ = 0;
};

}  // namespace statement_test
