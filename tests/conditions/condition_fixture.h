// Whole programs compiled in-process with compare members of the tests' own,
// for the code that block statements and conditions write around them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conditions/compare_members.h"
#include "state/context.h"
#include "state/expression_state.h"
#include "state/source_state.h"

namespace condition_test {

using Lines = std::vector<std::string>;

// Every member of the 432 writes one line naming itself and what it got:
// "\t; Jump_If_Not_Equal_BT_NM _X 5 bc@ll1" (a bit number after a BIT
// operand, the label after a jump member's operands).
const kestra::Compare_Registry& Logging_Members();


class ConditionCompile : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles the lines (a DEVICE line first when they have none) as
  // PROG.bas with the members.
  void compile(const Lines& program,
               const kestra::Compare_Registry& members = Logging_Members());

  // The program's code: the lines after the main file's start marker, up to
  // "\tEND", without the source line markers unless asked for.
  Lines code(bool with_markers = false) const;
  // The report file's lines after its status line.
  Lines report() const;

  // "Error at Line [n]\tIn file [PROG.bas]\t*** message ! ***"
  static std::string condition_error(int line, const std::string& message);
  // The general error and warning lines of the same line.
  static std::string error(int line, const std::string& message);
  static std::string warning(int line, const std::string& message);

  std::unique_ptr<kestra::CompileContext> ctx;
  // Set before compile(): the expression services' hook, and a statement
  // dispatcher in place of the real one.
  kestra::ServiceHook services;
  kestra::StatementHandler dispatcher = nullptr;
  std::filesystem::path dir;
};

}  // namespace condition_test
