// The lookups and computed branches refuse what they cannot compile: each
// refusal is one error on the statement's line and no code, so that no
// table is left in the program's path.
#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

// One variable of each type the rows try, and a label for the branches. F is the BIT and FL the
// FLOAT, which are easily confused below.
const Lines kVars = {"DIM B AS BYTE", "DIM W AS WORD", "DIM D AS DWORD", "DIM F AS BIT",
                     "DIM FL AS FLOAT", "GOTO LBL", "LBL:"};

// Works on a copy, so kVars stays unchanged and the statement under test is the program's last
// line.
Lines with(const std::string& line) {
  Lines p = kVars;
  p.push_back(line);
  return p;
}

std::string unsupported(const std::string& name) {
  return name + " is an unsupported variable type/value at this position";
}

// Values repeat from 0 to 9, so items(12) ends in 9,0,1. Each item stays small enough for any
// table, which leaves the number of items as the only possible reason for a refusal.
std::string items(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i % 10);
  return s;
}

class TableRefusals : public DeclarationTest {};

// Several rows sit just past a limit: 256 is one more than a byte holds and 65536 one more than a
// word holds. A list holding just an empty string counts as having no values, like an empty list.
TEST_F(TableRefusals, OperandsListsAndRelations) {
  const Refusal cases[] = {
      {with("LOOKUP 1.5, [1, 2], B"), "Floating point not supported with LOOKUP"},
      {with("LOOKUPL FL, [1, 2], W"), "Floating point not supported with LOOKUPL"},
      {with("LOOKDOWN FL, [1, 2], B"), "Floating point not supported with LOOKDOWN"},
      {with("BRANCH 1.5, [LBL]"), "Floating point not supported with BRANCH"},
      {with("BRANCHL FL, [LBL]"), "Floating point not supported with BRANCHL"},
      {with("LOOKUP B, [1, B], B"), "Only Constant values allowed in LOOKUP table"},
      {with("LOOKUP B, [1, 256], B"),
       "Constant value too large for LOOKUP command. Use LOOKUPL instead"},
      {with("LOOKDOWN B, [300], B"),
       "Constant value too large for LOOKDOWN command. Use LOOKDOWNL instead"},
      {with("LOOKUPL B, [65536], W"), "Value out of range for LOOKUPL"},
      {with("LOOKDOWNL B, [65536], W"), "Value out of range for LOOKDOWNL"},
      {with("LOOKUP B, [], B"), "Variable or Value is Missing"},
      {with("LOOKUP B, [\"\"], B"), "Variable or Value is Missing"},
      {with("LOOKUP B, [\"AB], B"), "'LOOKUP' Character String End Quote Missing"},
      {with("LOOKUP B, [1, 2, ], B"), "Extra Comma found"},
      {with("LOOKDOWN D, [1], B"), "DWORD type variables not supported with LOOKDOWN"},
      {with("LOOKDOWN F, [1], B"), "BIT type variables not supported with LOOKDOWN"},
      {with("LOOKDOWNL W, !< [1], B"), "Unknown operator"},
      {with("LOOKDOWNL W, # [1], B"), "Unknown operator"},
      {with("BRANCH B, []"), "LABEL name missing"},
      {with("BRANCH B, [LBL, NOWHERE]"), "Label 'NOWHERE' not found"},
      {with("BRANCH B, [LBL, ]"), "Extra Comma found"},
  };
  expect_refused(cases);
}

// A kind with no code is refused rather than compiled to nothing.
TEST_F(TableRefusals, KindsWithoutCode) {
  // The unsuitable operand is tried in different places: as the index, as the result variable and
  // as an item in the list.
  const Refusal cases[] = {
      {with("LOOKUP LBL, [1, 2], B"), unsupported("LBL")},
      {with("LOOKUPL B, [1, 2], FL"), unsupported("FL")},
      {with("LOOKDOWN B, [1, 2], LBL"), unsupported("LBL")},
      {with("LOOKUPL B, [1, FL], W"), unsupported("FL")},
      {with("BRANCH LBL, [LBL]"), unsupported("LBL")},
  };
  expect_refused(cases);
}

// Strings count their characters as values; three-word entries reached by
// an 8-bit computed jump stop at 85.
TEST_F(TableRefusals, ListBounds) {
  // Two strings of 150 characters make 300 values, over the limit of 255, though neither string
  // exceeds it alone. The underscore continues the statement on a second source line, which with()
  // cannot build, so this program is put together by hand.
  const std::string a150(150, 'A');
  Lines two_strings = kVars;
  two_strings.push_back("LOOKUP B, [\"" + a150 + "\", _");
  two_strings.push_back("\"" + a150 + "\"], B");
  compile(two_strings);
  const Lines r = report();
  // The size is asserted first because the next check indexes the second report line.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[1].find("More than 255 values in the list"), std::string::npos) << r[1];

  // At three words an entry, 86 items need 258 words, more than an 8-bit offset can reach, while
  // 85 need exactly 255.
  const Refusal cases[] = {
      {with("LOOKUPL B, [" + items(86) + "], W"),
       "Table too long for a computed jump on this device. At most 85 items"},
      {with("LOOKDOWNL B, [" + items(86) + "], W"),
       "Table too long for a computed jump on this device. At most 85 items"},
  };
  expect_refused(cases);
  // The accepted side of the limit is tried too, so a bound set one too low would also fail the
  // test.
  EXPECT_TRUE(compile(with("LOOKUPL B, [" + items(85) + "], W")));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test
