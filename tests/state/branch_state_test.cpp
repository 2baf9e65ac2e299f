// The conditional-assembly branches the written lines lie in.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// Writes the lines and keeps the path of each line named "L..." (a label
// in the first column).
// The names the conditions read are words of the program's source
// elsewhere, which the compiler cannot rule out; `never` gets the lines
// the assembler never reads.
std::map<std::string, BranchPath> paths_of(const std::vector<std::string>& lines,
                                           std::set<std::string>* never = nullptr) {
  CompileContext ctx;
  ctx.drv.Compile_Pass = 2;
  ctx.branch.Source_Words = {"PRODUCTION", "X", "Y", "Z"};
  ctx.branch.Source_Words_Read = true;
  std::map<std::string, BranchPath> paths;
  for (const std::string& line : lines) {
    if (line[0] == 'L') {
      paths[line] = Current_Branch_Path(ctx);
      EXPECT_EQ(ctx.branch.In_Conditional_Branch(), !paths[line].empty()) << line;
      if (never && Never_Kept(ctx)) never->insert(line);
    }
    Append_Asm_Line(ctx, line);
  }
  return paths;
}

TEST(BranchState, LinesInArmsOfOneConditionalAreKeptApart) {
  // BASIC #IFDEF/#ELSE/#ENDIF as written, the assembler's own spellings in
  // ASM text, nested and one after the other.
  const auto p = paths_of({
      "LOUT1",
      "\tifdef PRODUCTION",
      "LIF",
      "  IF X == 1",
      "LNESTED_IF",
      "  ELSE",
      "LNESTED_ELSE",
      "  ENDIF",
      "LIF_AFTER",
      "\telse",
      "LELSE",
      "\t#ifndef Y",
      "LELSE_IN",
      "\t#endif",
      "\tendif",
      "LOUT2",
      "\tif Z == 0",
      "LSECOND",
      "\tif(($ & 256) != 0)",
      "\tendif",
      "LSECOND_AFTER",
      "\tendif",
      "\telse",   // unbalanced: changes nothing
      "\tendif",
      "LOUT3",
  });
  struct Case {
    const char *a, *b;
    bool apart;
  } cases[] = {
      {"LIF", "LELSE", true},          {"LIF", "LELSE_IN", true},
      {"LNESTED_IF", "LNESTED_ELSE", true},
      {"LNESTED_IF", "LELSE", true},   {"LNESTED_ELSE", "LELSE_IN", true},
      {"LIF", "LNESTED_IF", false},    {"LIF", "LIF_AFTER", false},
      {"LNESTED_IF", "LIF_AFTER", false}, {"LELSE", "LELSE_IN", false},
      {"LOUT1", "LIF", false},         {"LOUT1", "LELSE", false},
      {"LIF", "LSECOND", false},       {"LELSE", "LSECOND", false},
      {"LOUT1", "LOUT3", false},       {"LIF", "LIF", false},
      {"LSECOND", "LSECOND_AFTER", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept_Apart(p.at(c.a), p.at(c.b)), c.apart) << c.a << " " << c.b;
    EXPECT_EQ(Kept_Apart(p.at(c.b), p.at(c.a)), c.apart) << c.b << " " << c.a;
  }
  EXPECT_TRUE(p.at("LOUT1").empty());
  EXPECT_TRUE(p.at("LOUT2").empty());
  EXPECT_TRUE(p.at("LOUT3").empty());
  EXPECT_EQ(p.at("LNESTED_ELSE").size(), 2u);
  EXPECT_EQ(p.at("LSECOND"), p.at("LSECOND_AFTER"));
}

// Arms the compiler knows: a constant condition, a name nothing defines
// (an include guard's first reading), a loop that runs no round. An arm
// always kept is no conditional; a line in an arm never kept is never
// read, and kept apart from every other line.
TEST(BranchState, ArmsTheAssemblerAlwaysOrNeverKeeps) {
  std::set<std::string> never;
  const auto p = paths_of({"\tif 1",      "LALWAYS",  "\telse",  "LNEVER",       "\tendif",
                           "\tifndef G_H", "LGUARD",   "\tendif", "\tifdef G_H",  "LDROPPED",
                           "\telse",       "LKEPT",    "\tendif", "\twhile 0",    "LLOOP",
                           "\tendw",       "\tif 3", "\tifdef X", "LMAYBE", "\tendif",
                           "\tendif",      "LOUT"},
                          &never);
  for (const char* line : {"LALWAYS", "LGUARD", "LKEPT", "LOUT"}) EXPECT_TRUE(p.at(line).empty()) << line;
  EXPECT_EQ(never, (std::set<std::string>{"LNEVER", "LDROPPED", "LLOOP"}));
  EXPECT_EQ(p.at("LMAYBE").size(), 1u);
  EXPECT_TRUE(Kept_Apart(p.at("LNEVER"), p.at("LOUT")));
  EXPECT_TRUE(Kept_Apart(p.at("LDROPPED"), p.at("LMAYBE")));
  EXPECT_FALSE(Kept_Apart(p.at("LMAYBE"), p.at("LOUT")));
  EXPECT_FALSE(Kept_With(p.at("LNEVER"), p.at("LOUT")));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra
