// Statements, operators and functions whose generators are not built yet:
// each is an error that names it, never a program compiled without them.
#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {

struct NotYet {
  std::string line;
  std::string name;
};

const NotYet kNotYet[] = {
    {"OREAD PORTB.0, 1, [B]", "OREAD"},
};

class NotSupportedYet : public DeclarationTest {};

TEST_F(NotSupportedYet, EachNamesWhatIsMissing) {
  for (const auto& c : kNotYet) {
    SCOPED_TRACE(c.line);
    compile({"DIM B AS BYTE", "DIM W AS WORD", "DIM R[4] AS BYTE", c.line});
    EXPECT_EQ(report(), (Lines{"ERROR", error(4, c.name + " is not supported yet")}));
  }
}

}  // namespace
}  // namespace declaration_test
