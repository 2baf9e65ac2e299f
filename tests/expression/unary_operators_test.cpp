// The unary family's keys: which source and destination pairs it has, and
// the member names messages and logs use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "expression/unary_operators.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;

TEST(UnaryFamily, HasItsMembersAndNoOthers) {
  std::set<std::string> expected;
  // Two operators with 25 pairs and one WR form give 52 names, and the three float negations below
  // bring them to 55.
  for (const char* op : {"Not_", "Negate_"}) {
    for (const char* src : {"BT", "WD", "DW", "BI", "NM"})
      for (const char* dest : {"WR", "BT", "WD", "DW", "BI"})
        expected.insert(std::string(op) + src + "_To_" + dest);
    expected.insert(std::string(op) + "WR");
  }
  for (const char* dest : {"BT", "BI", "FL"}) expected.insert(std::string("Negate_FL_To_") + dest);
  ASSERT_EQ(expected.size(), 55u);

  // Kinds that should yield no member, such as LABEL and NONE, are tried too, so an unwanted key
  // would show up as an extra name.
  const Kind kinds[] = {kind::BYTE,  kind::WORD,     kind::DWORD,    kind::BIT,
                        kind::CONSTANT, kind::WREG,  kind::FLOAT,    kind::BYTE_ARRAY,
                        kind::WORD_ARRAY, kind::LABEL, kind::FLOAT_CONSTANT, kind::NONE};
  // Array kinds resolve to names that their element kinds also give; a set lets those repeats fall
  // together.
  std::set<std::string> found;
  for (UnaryOp op : {UnaryOp::Not, UnaryOp::Negate})
    for (Kind s : kinds)
      for (Kind d : kinds)
        if (const auto key = Unary_Key_Of(op, {s, "S"}, {d, "D"}))
          found.insert(Unary_Member_Name(*key));
  // Equality checks both directions: a missing member fails as surely as an additional one.
  EXPECT_EQ(found, expected);
}

TEST(UnaryFamily, ArrayElementsAreTheirElementType) {
  const auto key = Unary_Key_Of(UnaryOp::Negate, {kind::WORD_ARRAY, "WA"}, {kind::BYTE, "B"});
  ASSERT_TRUE(key);
  EXPECT_EQ(Unary_Member_Name(*key), "Negate_WD_To_BT");
  // Floats have no complement, and a byte can't be negated into a float: float sources go to BT,
  // BI and FL only, and only under Negate.
  EXPECT_FALSE(Unary_Key_Of(UnaryOp::Not, {kind::FLOAT, "F"}, {kind::FLOAT, "F"}));
  EXPECT_FALSE(Unary_Key_Of(UnaryOp::Negate, {kind::BYTE, "B"}, {kind::FLOAT, "F"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
