// Exact text of operator members: a pass-4 context of the 14-bit core with
// a hand-filled variable table, and a member run by its operands' names.
#pragma once

#include <string>

#include "emit/emitter_fixture.h"
#include "operators/operator_unit.h"

namespace member_text {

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
  emitter_test::Lines lines;
};

void Run(kestra::CompileContext& ctx, const kestra::Unit& unit, const kestra::Operation_Key& key,
         const MemberOperands& o);

// BY, CY bytes, FL a bit holder, WV a WORD, DV and DX DWORDs, all in bank 0
// so that the fixed sequences have no bank lines; the "2" destinations of
// the 12-bit scan reach into bank 1.
class MemberText : public emitter_test::EmitterTest {
 protected:
  void SetUp() override;
};

}  // namespace member_text
