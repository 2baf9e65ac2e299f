// Exact text of operator members: a pass-4 context of the 14-bit core with
// a hand-filled variable table, and a member run by its operands' names.
#pragma once

#include <span>
#include <string>

#include "emit/emitter_fixture.h"
#include "operators/operator_unit.h"

namespace member_text {

using emitter_test::Lines;

// A member's operands as the tests write them: name and bit of left, right
// and destination (no destination name for W).
struct MemberOperands {
  std::string left;
  int left_bit = 0;
  std::string right;
  int right_bit = 0;
  std::string dest;
  int dest_bit = 0;
};

// A member's lines on a core, for a table of exact-text cases.
struct TextCase {
  int core;
  const kestra::Unit& (*unit)();
  kestra::Operation_Key key;
  MemberOperands ops;
  Lines lines;
};

void run(kestra::CompileContext& ctx, const kestra::Unit& unit, const kestra::Operation_Key& key,
         const MemberOperands& o);

// BY, CY bytes, FL a bit holder, WV a WORD, DV and DX DWORDs, FV a FLOAT,
// the routines' registers, all in bank 0 so that the fixed sequences have
// no bank lines; the "2" destinations of the 12-bit scan reach into bank 1.
class MemberText : public emitter_test::EmitterTest {
 protected:
  void SetUp() override;

  // The member's lines on the core, from bank 0 and the first label number.
  Lines lines_on(int core, const kestra::Unit& unit, const kestra::Operation_Key& key,
                 const MemberOperands& ops);
  // Each case's lines as lines_on writes them.
  void expect_lines(std::span<const TextCase> cases);

  // The error lines recorded in pass 3, and no lines written.
  std::string refusal(const kestra::Unit& unit, const kestra::Operation_Key& key,
                      const MemberOperands& ops);
};

}  // namespace member_text
