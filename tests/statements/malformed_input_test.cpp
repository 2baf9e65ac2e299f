// Malformed programs that once compiled without a word: each is now one
// error on the line that holds the fault.
#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {

struct Malformed {
  Lines program;  // the last line holds the fault
  std::string message;
};

const Malformed kMalformed[] = {
    // Text after a complete value.
    {{"DIM A AS BYTE", "A = 1e3"}, "Not a Valid decimal number"},
    {{"DIM A AS BYTE", "A = 12XYZ"}, "Not a Valid decimal number"},
    {{"DIM A AS BYTE", "A = $12G"}, "Not a Valid hexadecimal number"},
    {{"DIM A AS BYTE", "A = 5 6"}, "Unrecognised character ' 6 '"},
    {{"DIM A AS BYTE", "A = A + 5 XYZ"}, "Unrecognised characters ' XYZ '"},
    {{"DIM A AS BYTE", "A = A + 12XYZ"}, "Not a Valid decimal number"},
};

class MalformedInput : public DeclarationTest {};

TEST_F(MalformedInput, EachIsOneErrorOnItsLine) {
  for (const auto& c : kMalformed) {
    SCOPED_TRACE(c.program.back());
    compile(c.program);
    EXPECT_EQ(report(), (Lines{"ERROR", error(int(c.program.size()), c.message)}));
  }
}

// What may follow a value: a comment or the next statement.
TEST_F(MalformedInput, CommentsAndStatementsStillFollowAValue) {
  compile({"DIM A AS WORD", "A = 5 ' five", "A = 6 ; six", "A = 7 : A = A + 1", "A = 5-3"});
  const Lines r = report();
  ASSERT_EQ(r.size(), 3u) << ::testing::PrintToString(r);
  EXPECT_EQ(r[1].rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << r[1];
}

}  // namespace
}  // namespace declaration_test
