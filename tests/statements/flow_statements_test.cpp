// GOTO, CALL, GOSUB and POKE: the lines they write on each core, the
// software return stack of the 12-bit core, the debug stack, their errors;
// and GOSUB's debug stack run in gpsim.
#include <gtest/gtest.h>

#include <algorithm>

#include "state/context.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"
#include "statements/compiled_program.h"

namespace {
namespace KESTRA_UNITY_ID {

using compiled_program::Compile;
using compiled_program::Lines;

struct TextCase {
  const char* name;
  Lines program;  // the statement under test last but the label lines
  int line;       // its line, from 1
  Lines lines;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// A bank-1 variable written first, so that bank 1 is selected when the
// statement starts.
Lines after_bank_1(const char* device, Lines statements) {
  // Bank 1 starts at $30 on the 12-bit parts, at $A0 on the 14-bit ones.
  const std::string bank_1 = std::string(device) == "16F505" ? "$30" : "$A0";
  Lines p{std::string("DEVICE ") + device, "DIM VX AS BYTE", "DIM HI AS BYTE AT " + bank_1,
          "HI = 1"};
  p.insert(p.end(), statements.begin(), statements.end());
  p.push_back("STOP");
  p.push_back("DEST:");
  p.push_back("RETURN");
  return p;
}

const TextCase kCases[] = {
    // Written as it stands: no bank reset, no page handling.
    {"GotoTextAsItStands", after_bank_1("16F877A", {"GOTO (DEST + 2)"}), 5,
     {"\tGoto DEST + 2"}},
    {"GotoLabelResetsTheBankAndPages", after_bank_1("16F877A", {"GOTO DEST"}), 5,
     {"\tBcf STATUS,5", "ram_bank = 0", "\tF@Jump DEST"}},
    {"GotoLabelOnOnePage", after_bank_1("16F84", {"GOTO DEST"}), 5,
     {"\tBcf STATUS,5", "ram_bank = 0", "\tGoto DEST"}},
    // CALL writes no line marker: its lines follow those of "HI = 1".
    {"CallLabelPageAware", after_bank_1("16F877A", {"CALL DEST"}), 4,
     {"\tMovlw 1", "\tBsf STATUS,5", "ram_bank = 1", "\tMovwf HI", "\tBcf STATUS,5",
      "ram_bank = 0", "\tF@Call DEST"}},
    {"CallTextIsPlain", after_bank_1("16F877A", {"CALL (DEST)"}), 4,
     {"\tMovlw 1", "\tBsf STATUS,5", "ram_bank = 1", "\tMovwf HI", "\tCall DEST"}},
    {"GosubOnFourteenBitIsACall", after_bank_1("16F84", {"GOSUB DEST"}), 5,
     {"\tBcf STATUS,5", "ram_bank = 0", "\tCall DEST"}},
    {"TwelveBitGosubUsesTheLibraryStack", after_bank_1("16F505", {"GOSUB DEST"}), 5,
     {"\tBcf FSR,5", "ram_bank = 0", "\tGosub DEST"}},
    // The return address kept in the debug area, two bytes a level.
    {"DebugStackRecordsTheReturn",
     {"DEVICE 16F877A", "DIM DEBUG_STACK AS BYTE", "DIM DEBUG_STACK_ADDR[8] AS BYTE AT $120",
      "GOSUB DEST", "STOP", "DEST:", "RETURN"},
     4,
     {"\tBcf STATUS,0", "\tRlf DEBUG_STACK,W", "\tAddlw 32", "\tMovwf FSR", "\tBsf STATUS,7",
      "\tMovlw db@lb2 & 255", "\tMovwf INDF", "\tIncf FSR,F", "\tMovlw db@lb2 >> 8",
      "\tMovwf INDF", "\tBcf STATUS,7", "\tIncf DEBUG_STACK,F", "\tF@Call DEST", "db@lb2"}},
    {"DebugStackOnSixteenBit",
     {"DEVICE 18F452", "DIM DEBUG_STACK AS BYTE", "DIM DEBUG_STACK_ADDR[8] AS BYTE AT $120",
      "GOSUB DEST", "STOP", "DEST:", "RETURN"},
     4,
     {"\tBcf STATUS,0", "\tRlf DEBUG_STACK,W", "\tAddlw 32", "\tMovwf FSR0L", "\tMovlw 1",
      "\tClrf FSR0H", "\tAddwfc FSR0H,F", "\tMovlw db@lb2 & 255", "\tMovwf POSTINC0",
      "\tMovlw db@lb2 >> 8", "\tMovwf INDF0", "\tIncf DEBUG_STACK,F", "\tF@Call DEST",
      "db@lb2"}},
    {"DebugStackWithoutAreaOnlyCounts",
     {"DEVICE 16F84", "DIM DEBUG_STACK AS BYTE", "GOSUB DEST", "STOP", "DEST:", "RETURN"},
     3,
     {"\tIncf DEBUG_STACK,F", "\tCall DEST", "db@lb2"}},
    {"PokeOfAnElement",
     {"DEVICE 16F84", "DIM VX AS BYTE", "DIM AR[4] AS BYTE", "POKE VX, AR[2]"},
     4,
     {"\tMovfw AR#2", "\tMovwf VX"}},
    // A number is a RAM address in its own bank.
    {"PokeOfANumberSelectsItsBank",
     {"DEVICE 16F877A", "DIM VX AS BYTE", "POKE $115, VX + 1"},
     3,
     {"\tIncf VX,W", "\tBsf STATUS,6", "ram_bank = 2", "\tMovwf 277"}},
    {"TwelveBitPokeOfAShadowReloadsTheRegister",
     {"DEVICE 16F505", "POKE TRISB, 5"},
     2,
     {"\tMovlw 5", "\tMovwf TRISB", "\tTris PORTB"}},
};

class FlowText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FlowText, WritesTheseLines) {
  const TextCase& c = GetParam();
  auto compiled = Compile(c.program);
  ASSERT_TRUE(compiled.compiled()) << ::testing::PrintToString(compiled.report());
  EXPECT_EQ(compiled.lines_of(c.line), c.lines);
  if (compiled.core() != 14) {
    const sim::AsmResult a = compiled.assemble();
    EXPECT_TRUE(a.ok) << a.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(All, FlowText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stack's six variables are declared once however many GOSUBs there are.
TEST(TwelveBitGosub, DeclaresTheStackOnceAndRequestsItsRoutine) {
  auto compiled = Compile({"DEVICE 16F505", "GOSUB DEST", "GOSUB DEST", "STOP", "DEST:",
                           "RETURN"});
  ASSERT_TRUE(compiled.compiled());
  EXPECT_EQ(compiled.ctx->requests.Need_go_sub, 1);
  for (const char* name : {"PP4", "S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP"}) {
    const auto& records = compiled.ctx->sym.Var_Records;
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [&](const auto& r) { return r.Var_Name == name; }),
              1)
        << name;
  }
}

TEST(FlowErrors, MissingPartsAreReported) {
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"GOTO", "LABEL name Missing"},
      {"GOTO NOWHERE", "Label 'NOWHERE' not found"},
      {"CALL", "LABEL name missing from CALL"},
      {"CALL ()", "LABEL name missing from CALL"},
      {"GOSUB", "Label Name missing or incorrect with GOSUB command"},
      {"GOSUB NOWHERE", "Label 'NOWHERE' not found"},
      {"POKE", "Variable or Value is Missing"},
      {"POKE VX", "Comma missing, or command terminated incorrectly"},
      {"POKE VX,", "Variable or Value is Missing"},
      {"POKE DEST, 1", "DEST is an unsupported variable type/value at this position"},
  };
  for (const Case& c : cases) {
    auto compiled = Compile({"DEVICE 16F84", "DIM VX AS BYTE", c.statement, "DEST:"});
    const Lines report = compiled.report();
    const std::string line = std::string("Error at Line [3]\tIn file [PROG.bas]\t\t*** ") +
                             c.message + "! ***";
    EXPECT_NE(std::find(report.begin(), report.end(), line), report.end())
        << c.statement << "\n" << ::testing::PrintToString(report);
  }
}

// Nested GOSUBs record their return addresses in the debug area above
// address 255; the RETURNs count DEBUG_STACK down again.
TEST(DebugStack, RecordsEachLevelsReturn) {
  const Lines program{"DEVICE 16F877A",
                      "DIM DEBUG_STACK AS BYTE",
                      "DIM DEBUG_STACK_ADDR[8] AS BYTE AT $120",
                      "DIM DEPTH AS BYTE",
                      "DEBUG_STACK = 0",
                      "GOSUB OUTER",
                      "test_done:",
                      "STOP",
                      "OUTER:",
                      "GOSUB INNER",
                      "RETURN",
                      "INNER:",
                      "DEPTH = DEBUG_STACK",
                      "RETURN"};
  auto compiled = Compile(program);
  ASSERT_TRUE(compiled.compiled());
  sim::Plan plan;
  plan.expects = {{"DEBUG_STACK", 1, 0}, {"DEPTH", 1, 2}};
  sim::Outcome o = compiled.run(plan);
  ASSERT_TRUE(o.passed) << o.report;
  // The return labels in the order the GOSUBs made them: OUTER's, INNER's.
  std::vector<std::pair<int, uint32_t>> returns;
  for (const auto& [name, address] : o.build.symbols)
    if (name.rfind("db@lb", 0) == 0) returns.push_back({std::stoi(name.substr(5)), address});
  std::sort(returns.begin(), returns.end());
  ASSERT_EQ(returns.size(), 2u);
  for (uint32_t level = 0; level < 2; ++level) {
    const uint32_t back = returns[level].second;
    EXPECT_EQ(o.run.byte(0x120 + 2 * level), back & 255) << "level " << level;
    EXPECT_EQ(o.run.byte(0x121 + 2 * level), back >> 8) << "level " << level;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
