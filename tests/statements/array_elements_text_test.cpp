// The lines that array element members write where their shape is fixed:
// the bank bit of the 14-bit core around arrays above 255, the library
// calls and their inputs, the 12-bit core's literal texts and its bit copy
// across banks, the 16-bit core's carry into FSR0H, the 12-bit library
// path that keeps FSR's bank bits apart from the tracked bank; and the
// errors of indexes no element answers to.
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
  Lines program;  // the statement under test last
  Lines lines;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Scalars beside the arrays.
Lines with_scalars(Lines head, const Lines& tail) {
  for (const char* s : {"DIM IX AS BYTE", "DIM VX AS BYTE", "DIM WD AS WORD", "DIM DD AS DWORD"})
    head.push_back(s);
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const TextCase kCases[] = {
    {"Bank2ArrayKeepsIrpForItsOwnLines",
     with_scalars({"DEVICE 16F877A", "DIM AR[10] AS BYTE AT 288"}, {"AR[IX] = VX"}),
     {"\tMovfw IX", "\tAddlw AR", "\tMovwf FSR", "\tBsf STATUS,7", "\tMovfw VX", "\tMovwf INDF",
      "\tBcf STATUS,7"}},
    {"Bank1ArrayNeedsNoIrp",
     with_scalars({"DEVICE 16F877A", "DIM AR[10] AS BYTE AT 160"}, {"AR[IX] = VX"}),
     {"\tMovfw IX", "\tAddlw AR", "\tMovwf FSR", "\tMovfw VX", "\tMovwf INDF"}},
    {"ConstantIntoWordElementByRuntimeIndex",
     with_scalars({"DEVICE 16F877A", "DIM WA[8] AS WORD AT $A0"}, {"WA[IX] = 300"}),
     {"\tClrc", "\tRlf IX,W", "\tAddlw WA", "\tMovwf FSR", "\tMovlw 44", "\tMovwf INDF",
      "\tIncf FSR,F", "\tMovlw 1", "\tMovwf INDF"}},
    {"Bank2WordElementIntoDword",
     with_scalars({"DEVICE 16F877A", "DIM WA[8] AS WORD AT $110"}, {"DD = WA[IX]"}),
     {"\tClrc", "\tRlf IX,W", "\tAddlw WA", "\tMovwf FSR", "\tBsf STATUS,7", "\tMovfw INDF",
      "\tMovwf DD", "\tIncf FSR,F", "\tMovfw INDF", "\tMovwf DDH", "\tBcf STATUS,7",
      "\tClrf DDHH", "\tClrf DDHHH"}},
    {"ExpressionIndexOfWordArrayWaitsInTemporary",
     with_scalars({"DEVICE 16F84", "DIM WA[8] AS WORD"}, {"WD = WA[IX + 1]"}),
     {"\tIncf IX,W", "\tMovwf KVL@VAR0", "\tClrc", "\tRlf KVL@VAR0,W", "\tAddlw WA",
      "\tMovwf FSR", "\tMovfw INDF", "\tMovwf WD", "\tIncf FSR,F", "\tMovfw INDF",
      "\tMovwf WDH"}},
    // Across banks: the routines, with the array's whole address in GEN4 or
    // GEN3H; 4 code pages.
    {"ArrayAcrossBanksStoresThroughPutArray",
     with_scalars({"DEVICE 16F877A", "DIM AR[20] AS BYTE AT $70 NON_BANKED"}, {"AR[IX] = VX"}),
     {"\tMovfw IX", "\tMovwf GEN4H", "\tMovlw 112", "\tMovwf GEN4", "\tMovfw VX",
      "\tF@Call put@array"}},
    {"ArrayAcrossBanksReadsByExpressionThroughGetArrayW",
     with_scalars({"DEVICE 16F877A", "DIM AR[20] AS BYTE AT $70 NON_BANKED"},
                  {"VX = AR[IX + 1]"}),
     {"\tIncf IX,W", "\tMovwf PP3", "\tMovlw 112", "\tMovwf GEN3H", "\tF@Call get@arrayW",
      "\tMovwf VX"}},
    // Bit 8 of the address travels in IRP.
    {"ArrayAboveAddress255AcrossBanksMarksIrp",
     with_scalars({"DEVICE 16F877A", "DIM AR[20] AS BYTE AT $160 NON_BANKED"}, {"AR[IX] = 7"}),
     {"\tMovfw IX", "\tMovwf GEN4H", "\tMovlw 352", "\tMovwf GEN4", "\tMovlw 7",
      "\tBsf STATUS,7", "\tF@Call put@array"}},
    {"WordArrayAcrossBanksReadIntoWord",
     with_scalars({"DEVICE 16F877A", "DIM WA[20] AS WORD AT $60 NON_BANKED"}, {"WD = WA[IX]"}),
     {"\tMovlw 96", "\tMovwf GEN3H", "\tMovfw IX", "\tF@Call get@warray", "\tMovwf WD",
      "\tMovfw PP0H", "\tMovwf WDH"}},
    // 12-bit core: FSR's bits 5 and 6 are the bank.
    {"TwelveBitWordArrayBitIndex",
     {"DEVICE 16F505", "DIM WA[4] AS WORD AT $30", "DIM IT AS BIT", "DIM VX AS BYTE",
      "WA[IT] = VX"},
     {"\tMovlw WA", "\tBtfsc _B#VR1,0", "\tMovlw WA+ 2", "ram_bank = 1", "\tMovwf FSR",
      "\tBcf FSR,5", "ram_bank = 0", "\tMovfw VX", "\tBsf FSR,5", "ram_bank = 1",
      "\tMovwf INDF", "\tIncf FSR,F", "\tClrf INDF"}},
    {"TwelveBitConstantByBitIndexSelectsTheArray",
     {"DEVICE 16F505", "DIM AR[4] AS BYTE AT $30", "DIM IT AS BIT", "AR[IT] = 9"},
     {"\tMovlw AR", "\tBtfsc _B#VR1,0", "\tMovlw AR+ 1", "\tBsf FSR,5", "ram_bank = 1",
      "\tMovwf FSR", "\tMovlw 9", "\tMovwf INDF"}},
    {"TwelveBitWordElementIntoBitOfAnotherBank",
     {"DEVICE 16F505", "DIM WA[4] AS WORD AT $30", "DIM IX AS BYTE", "DIM FL AS BYTE",
      "FL.2 = WA[IX]"},
     {"\tMovlw WA", "\tAddwf IX,W", "\tAddwf IX,W", "ram_bank = 1", "\tMovwf FSR",
      "\tBcf STATUS,1", "\tBtfsc INDF,0", "\tBsf STATUS,1", "\tBcf FSR,5", "ram_bank = 0",
      "\tBtfsc STATUS,1", "\tBsf FL,2", "\tBtfss STATUS,1", "\tBcf FL,2"}},
    // 12-bit library path: the element's bank stays in FSR after the call.
    // The value is read in bank 0 while PP4 keeps the element's address.
    {"TwelveBitAcrossBanksStoresThroughSavedPointer",
     {"DEVICE 16F505", "DIM PAD[12] AS BYTE", "DIM WA[8] AS WORD", "DIM IX AS BYTE",
      "DIM WD AS WORD", "WA[IX] = WD"},
     {"\tBsf FSR,5", "ram_bank = 1", "\tMovfw IX", "\tMovwf PP4", "\tMovlw 31", "\tBcf FSR,5",
      "ram_bank = 0", "\tF@Call find@addressw", "\tMovfw FSR", "\tMovwf PP4", "\tBcf FSR,5",
      "\tBcf FSR,6", "\tBsf FSR,6", "ram_bank = 2", "\tMovfw WD", "\tXorwf PP4,F",
      "\tXorwf PP4,W", "\tMovwf FSR", "\tXorwf PP4,W", "\tMovwf INDF", "\tIncf FSR,F",
      "\tBtfss FSR,4", "\tBsf FSR,4", "\tMovfw FSR", "\tMovwf PP4", "\tBcf FSR,5",
      "\tBcf FSR,6", "ram_bank = 0", "\tBsf FSR,6", "ram_bank = 2", "\tMovfw WDH",
      "\tXorwf PP4,F", "\tXorwf PP4,W", "\tMovwf FSR", "\tXorwf PP4,W", "\tMovwf INDF",
      "\tBcf FSR,5", "\tBcf FSR,6", "ram_bank = 0"}},
    {"TwelveBitAcrossBanksReadsIntoWord",
     {"DEVICE 16F505", "DIM PAD[12] AS BYTE", "DIM WA[8] AS WORD", "DIM IX AS BYTE",
      "DIM WD AS WORD", "WD = WA[IX]"},
     {"\tBsf FSR,5", "ram_bank = 1", "\tMovfw IX", "\tMovwf PP4", "\tMovlw 31", "\tBcf FSR,5",
      "ram_bank = 0", "\tF@Call find@addressw", "\tMovfw INDF", "\tMovwf PP4", "\tIncf FSR,F",
      "\tBtfss FSR,4", "\tBsf FSR,4", "\tMovfw INDF", "\tBcf FSR,5", "\tBcf FSR,6",
      "\tBsf FSR,6", "ram_bank = 2", "\tMovwf WDH", "\tMovfw PP4", "\tMovwf WD"}},
    // 16-bit core: the index's high byte and the carry reach FSR0H.
    {"SixteenBitWordIndexOnByteArray",
     {"DEVICE 18F452", "DIM AR[200] AS BYTE AT $1F0", "DIM IW AS WORD", "DIM VX AS BYTE",
      "AR[IW] = VX"},
     {"\tMovfw IW", "\tAddlw AR", "\tMovwf FSR0L", "\tMovlw AR >> 8", "\tAddwfc IWH,W",
      "\tMovwf FSR0H", "\tMovff VX,INDF0"}},
};

class ArrayElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ArrayElementText, WritesTheseLines) {
  const TextCase& c = GetParam();
  auto compiled = Compile(c.program);
  ASSERT_TRUE(compiled.compiled()) << ::testing::PrintToString(compiled.report());
  EXPECT_EQ(compiled.lines_of(int(c.program.size())), c.lines);
}

INSTANTIATE_TEST_SUITE_P(All, ArrayElementText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

std::string error_line(size_t line, const std::string& message) {
  return "Error at Line [" + std::to_string(line) + "]\tIn file [PROG.bas]\t\t*** " + message +
         "! ***";
}

// An index that no element answers to is the compiler's to refuse when it
// is a constant; a FLOAT index would store or load nothing.
TEST(ArrayElementErrors, IndexesNoElementAnswersTo) {
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"AR[10] = 1", "Index 10 lies outside ARRAY 'AR' (elements 0 to 9)"},
      {"VX = AR[10]", "Index 10 lies outside ARRAY 'AR' (elements 0 to 9)"},
      {"WA[65536] = 1", "Index 65536 lies outside ARRAY 'WA' (elements 0 to 7)"},
      {"WD = WA[8]", "Index 8 lies outside ARRAY 'WA' (elements 0 to 7)"},
      {"VX = AR[FL]", "FLOAT is an unsupported variable type/value at this position"},
      {"POKE VX, WA[FL]", "FLOAT is an unsupported variable type/value at this position"},
  };
  for (const Case& c : cases) {
    const Lines program = with_scalars({"DEVICE 16F84", "DIM AR[10] AS BYTE", "DIM WA[8] AS WORD",
                                        "DIM FL AS FLOAT"},
                                       {c.statement});
    auto compiled = Compile(program);
    const Lines report = compiled.report();
    EXPECT_NE(std::find(report.begin(), report.end(), error_line(program.size(), c.message)),
              report.end())
        << c.statement << "\n" << ::testing::PrintToString(report);
  }
}

// The routines' flags only where the routines are called, their work
// registers on every path.
TEST(ArrayElementRequests, RoutinesOnlyForArraysAcrossBanks) {
  struct Case {
    const char* device;
    const char* array;  // declaration of AR
    bool put_array;
  };
  const Case cases[] = {
      {"16F877A", "DIM AR[80] AS BYTE AT $A0", false},  // all of bank 1
      {"16F877A", "DIM AR[81] AS BYTE AT $A0 NON_BANKED", true},
      {"18F452", "DIM AR[80] AS BYTE AT $1E0", false},
  };
  for (const Case& c : cases) {
    auto compiled =
        Compile(with_scalars({std::string("DEVICE ") + c.device, c.array}, {"AR[IX] = VX"}));
    ASSERT_TRUE(compiled.compiled()) << c.array;
    EXPECT_EQ(compiled.ctx->requests.Need_put_array, c.put_array ? 1 : 0) << c.array;
    for (std::string name : {"PP3", "PP3H", "GEN4", "GEN4H", "PP6", "PP6H"})
      EXPECT_TRUE(kestra::Search_Variable_Table(*compiled.ctx, name)) << c.array << " " << name;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
