// A compile context with a small variable table for the expression
// compiler, and one ordered log of what it calls: the services of other
// subsystems (typed moves, constant loads, unary generators, array element
// access, value functions) and the operator members, each as
// "Name(arg, arg, ...)".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "state/context.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"

namespace expression_test {

using Lines = std::vector<std::string>;

class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest();

  // Variables: BYTE A B C D E (stored as _A ...), WORD WA WB, DWORD DA,
  // FLOAT FA FB, BIT FLAG (bit 3 of _B#VR1), BYTE array ARR, WORD array WARR,
  // constants LIMIT (100) and HALF (2.5); label LOOP.
  void set_line(const std::string& text);

  // Compiles the line into the target and returns the log.
  Lines compile(const std::string& line, int kind, const std::string& name, int bit = 0);

  // Error lines recorded (pass 3 records them).
  std::string errors() const;
  static std::string error_line(const std::string& message);

  Lines take_asm();

  kestra::CompileContext ctx;
  Lines log;
  kestra::OperatorRegistry members;  // a recording member for every cell
  // Value functions and array element reads do what these say with the
  // scan; by default they step over one word (and a "[...]").
  std::map<std::string, std::function<void(kestra::CompileContext&, const kestra::ServiceCall&)>>
      handlers;
  // Services that run for real after they are logged ("Typed_Move").
  std::set<std::string> real_services;
};

// A value function's handler that reads its argument as a nested expression
// into the function's destination, as the real handlers do.
void Compile_Argument(kestra::CompileContext& ctx, const kestra::ServiceCall& call);

}  // namespace expression_test
