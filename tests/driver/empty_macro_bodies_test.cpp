// gpasm crashes at the call of a macro whose ENDM follows its header line:
// the program text it is given never has one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/assembler_run.h"

namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;

TEST(EmptyMacroBodies, GetACommentLine) {
  Lines lines{"NOTHING macro", " endm", "TWO\tMacro A,B", "\tEndm ; done", "ONE macro",
              "\tnop",          "\tendm", "\t#define MACRO 1", "\tendm"};
  kestra::Fill_Empty_Macro_Bodies(lines);
  EXPECT_EQ(lines, (Lines{"NOTHING macro", "\t; no lines", " endm", "TWO\tMacro A,B",
                          "\t; no lines", "\tEndm ; done", "ONE macro", "\tnop", "\tendm",
                          "\t#define MACRO 1", "\tendm"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
