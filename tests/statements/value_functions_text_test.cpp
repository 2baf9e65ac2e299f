// The value functions as the program file shows them where their shape is
// fixed: the registers a routine takes its argument in, the calls, the
// result stores; their refusals; the dispatch's choice of words; and the
// 12- and 16-bit cores' text checked with gpasm. Their values are checked
// in gpsim by tests/programs/value_functions.
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "expression/value_functions.h"
#include "state/source_state.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using ValueFunctions = StatementText;

// One variable of each kind, shared by the 16F84 tests. The one-letter names come out with an
// underscore, as in _X or _V, and DW1 keeps its own. T, the only BIT, is bit 0 of the holder
// _B#VR1.
const Lines kDeclarations = {"DIM X AS BYTE",  "DIM V AS WORD", "DIM DW1 AS WORD",
                             "DIM D AS DWORD", "DIM T AS BIT",  "DIM F AS FLOAT"};

// statement(i) holds the lines made from entry i of the compiled list, counted from 0, so a
// statement put in the middle shifts every index after it.
TEST_F(ValueFunctions, ArgumentsInTheRoutinesRegisters) {
  compile("16F84", kDeclarations,
          {"X = ABS -5", "DW1 = ABS V", "T = ABS X", "DW1 = NCD 300", "X = DCD T",
           "X = DIV32 3.7", "X = SIN -X", "X = PEEK 12", "X = DIG D, 2", "DW1 = ABS X"});
  // The constant is folded to its two's complement byte, 256 - 5 = 251, and a byte argument
  // travels in W.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 251", "\tCall Ab@s", "\tMovwf _X"}));
  // A word argument goes in PP0H and W. The high byte is loaded first because it passes through W,
  // which must hold the low byte at the call. The result comes back the same way, so W is stored
  // before PP0H is fetched through it.
  EXPECT_EQ(statement(1), (Lines{"\tMovfw _VH", "\tMovwf PP0H", "\tMovfw _V", "\tCall Abs@w",
                                 "\tMovwf DW1", "\tMovfw PP0H", "\tMovwf DW1H"}));
  // Bit 0 of the byte, which is bit 0 of its magnitude: no call.
  EXPECT_EQ(statement(2), (Lines{"\tBsf _B#VR1,0", "\tBtfss _X,0", "\tBcf _B#VR1,0"}));
  // 300 is 1 * 256 + 44, so PP0H gets 1 and W gets 44. The result is a single byte in W; Clrf
  // leaves W alone and may stand before the store.
  EXPECT_EQ(statement(3), (Lines{"\tMovlw 1", "\tMovwf PP0H", "\tMovlw 44", "\tCall ncd@w",
                                 "\tClrf DW1H", "\tMovwf DW1"}));
  // A BIT can only give 1 or 2, so no routine is called: Btfsc skips the second Movlw when the bit
  // is clear.
  EXPECT_EQ(statement(4), (Lines{"\tMovlw 1", "\tBtfsc _B#VR1,0", "\tMovlw 2", "\tMovwf _X"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovlw 3", "\tCall dv@32", "\tMovwf _X"}));
  // The argument is negated in W by complement and add one: X = 5 gives 250, then 251.
  EXPECT_EQ(statement(6), (Lines{"\tComf _X,W", "\tAddlw 1", "\tCall Sin", "\tMovwf _X"}));
  EXPECT_EQ(statement(7), (Lines{"\tMovfw 12", "\tMovwf _X"}));
  const Lines dig = statement(8);
  ASSERT_GE(dig.size(), 3u);
  // Only the digit number, the call and the store are fixed here; how D reaches the routine is
  // left open. The size check above keeps end() - 3 inside the list.
  EXPECT_EQ(Lines(dig.end() - 3, dig.end()), (Lines{"\tMovlw 2", "\tCall Dig@32", "\tMovwf _X"}));
  // The magnitude of a byte widens with zeros.
  EXPECT_EQ(statement(9), (Lines{"\tMovfw _X", "\tCall Ab@s", "\tClrf DW1H", "\tMovwf DW1"}));
}

TEST_F(ValueFunctions, SignedBytesWidenWithTheirSign) {
  compile("16F84", kDeclarations, {"V = SIN X", "D = COS X"});
  // The high byte starts at 0, and Decf turns it into 255 when bit 7 of the low byte is set. A
  // result of -1 is stored as 255 and widens to 65535.
  EXPECT_EQ(statement(0), (Lines{"\tMovfw _X", "\tCall Sin", "\tClrf _VH", "\tMovwf _V",
                                 "\tBtfsc _V,7", "\tDecf _VH,F"}));
  // Btfsc skips one instruction only, so the sign bit is tested again before each of the three
  // upper bytes.
  EXPECT_EQ(statement(1),
            (Lines{"\tMovfw _X", "\tCall cos", "\tClrf _DHHH", "\tClrf _DHH", "\tClrf _DH",
                   "\tMovwf _D", "\tBtfsc _D,7", "\tDecf _DH,F", "\tBtfsc _D,7", "\tDecf _DHH,F",
                   "\tBtfsc _D,7", "\tDecf _DHHH,F"}));
}

TEST_F(ValueFunctions, AddressesAndTheGenerator) {
  compile("16F84", {"DIM V AS WORD AT $30", "DIM X AS BYTE"},
          {"V = VARPTR(V)", "RANDOM X", "V = RANDOM", "SEED 3.5"});
  // V is fixed at $30, so its address is the constant 48 with a zero high byte.
  EXPECT_EQ(statement(0), (Lines{"\tClrf _VH", "\tMovlw 48", "\tMovwf _V"}));
  EXPECT_EQ(statement(1), (Lines{"\tCall rn@dm", "\tMovwf _X"}));
  // The generator leaves its low byte in W and its high byte in KVL@RNDH. The BYTE target above
  // takes W alone.
  EXPECT_EQ(statement(2), (Lines{"\tCall rn@dm", "\tMovwf _V", "\tMovfw KVL@RNDH", "\tMovwf _VH"}));
  EXPECT_EQ(statement(3), (Lines{"\tClrf KVL@RNDH", "\tMovlw 3", "\tMovwf KVL@RND"}));
  ASSERT_FALSE(report().empty());
  EXPECT_EQ(report()[0], warning(3, "Value will be truncated to 3 in order to fit a WORD variable"));
}

TEST_F(ValueFunctions, Refusals) {
  compile("16F84", kDeclarations,
          {"X = NCD 70000", "X = NCD D", "X = NCD 1.5", "X = NCD F", "X = SQR D", "X = SQR 1.5",
           "X = SQR F", "X = DCD D", "X = DCD 1.5", "X = DCD F", "D = DCD T", "F = DCD T",
           "X = SIN 1.5", "F = COS X", "F = SIN X", "X = DIG 1.5, 2", "X = DIG F, 2",
           "X = DIG V 2", "X = VARPTR V", "X = VARPTR(V", "X = ABS", "F = ABS T",
           "X = SQR V * 100000"});
  // Each number is the statement's index in the list above, and the texts must match the
  // compiler's to the letter.
  const std::pair<size_t, const char*> expected[] = {
      {0, "Values larger than 65535 not supported with NCD"},
      {1, "DWORD type variables not supported with NCD"},
      {2, "Floating point values not supported with NCD"},
      {3, "FLOAT type variables not supported with NCD"},
      {4, "32-bit square root only available on 16-bit core devices"},
      {5, "Floating point values not supported with SQR"},
      {6, "FLOAT type variables not supported with SQR"},
      {7, "DWORD type variables not supported with DCD"},
      {8, "Floating point values not supported with DCD"},
      {9, "FLOAT type variables not supported with DCD"},
      {10, "DWORD type variables not supported with DCD"},
      {11, "FLOAT type variables not supported with DCD"},
      {12, "Floating point values not supported with SIN"},
      {13, "COS command cannot return its value to a FLOAT type veriable"},
      {14, "SIN command cannot return its value to a FLOAT type variable"},
      {15, "Floating point values not supported with DIG"},
      {16, "FLOAT variable types not supported with DIG"},
      {17, "Comma missing, or command terminated incorrectly"},
      {18, "Leading parenthasis '(' missing"},
      {19, "Closing parenthasis ')' missing"},
      {20, "Variable or Value is Missing"},
  };
  Lines lines;
  for (const auto& [i, message] : expected) lines.push_back(error(i, message));
  // Comparing the whole report also checks the order of the messages and that no other statement
  // adds one.
  EXPECT_EQ(report(), lines);
  // SQR D must be refused as part of a larger expression too, not only when it stands alone.
  compile("16F84", kDeclarations, {"F = ABS T", "X = SQR D + 1"});
  EXPECT_EQ(report(), (Lines{error(0, "FLOAT is an unsupported variable type/value at this position"),
                             error(1, "32-bit square root only available on 16-bit core devices")}));
}

TEST_F(ValueFunctions, SeedOfAFloatingConstantOnThe12BitCore) {
  compile("16F505", {}, {"SEED 3.5"});
  // The 16F84 takes the same statement with a warning and truncates the value to 3.
  EXPECT_EQ(report(), (Lines{error(0, "FLOATS not supported with 12-bit core devices")}));
}

// Only function words select a handler; REPEAT shares SIN's number.
TEST(ValueFunctionDispatch, StatementWordsSelectNothing) {
  kestra::CompileContext ctx;
  ctx.drv.Compile_Pass = 4;
  for (const char* text : {"REPEAT 5", "UNTIL 5", "MAX 5", "NOPE"}) {
    ctx.scan.Line_Text = text;
    ctx.scan.Line_Length = uint32_t(ctx.scan.Line_Text.size());
    // The context is shared by all the texts, so the position is set back for each one.
    ctx.scan.Line_Pos = 0;
    // NOPE has no space: find returns npos, and substr then yields the whole text.
    const std::string word = std::string(text).substr(0, std::string(text).find(' '));
    // A word that is turned down must leave no trace, neither a moved scan position nor emitted
    // text.
    EXPECT_FALSE(kestra::Value_Function_Dispatch(ctx, word, {kestra::Kind::BYTE, "X"})) << text;
    EXPECT_EQ(ctx.scan.Line_Pos, 0u) << text;
    EXPECT_TRUE(ctx.buf.asmlist.empty()) << text;
  }
}

// Every function into the kinds each core holds, assembled with gpasm.
TEST_F(ValueFunctions, TwelveAndSixteenBitCoresAssemble) {
  // These use only BYTE, WORD and BIT variables, the kinds declared for the 16F505 below.
  const Lines common = {"X = ABS -X", "V = ABS V", "T = ABS X", "X = NCD V", "V = NCD 300",
                        "X = SQR V", "V = SQR 48", "V = DCD X", "X = DCD T", "X = DIV32 V",
                        "X = DIV32 7", "V = SIN -X", "X = COS V", "X = DIG V, 1",
                        "X = PEEK V", "V = VARPTR(X)", "RANDOM V", "X = RANDOM", "SEED X + 1",
                        "X = 3 + ABS V", "V = SQR V + 1"};
  compile("16F505", {"DIM X AS BYTE", "DIM V AS WORD", "DIM T AS BIT"}, common);
  expect_assembles("16f505");
  // The common statements stay in front, so statement(0) is still X = ABS -X in the longer
  // program.
  Lines wide = common;
  for (const char* s : {"D = ABS D", "D = SQR D", "X = SQR 100000", "D = SQR D + 1",
                        "D = COS X", "X = DIG D, 9", "D = RANDOM", "F = ABS F", "X = ABS F"})
    wide.push_back(s);
  compile("18F452",
          {"DIM X AS BYTE", "DIM V AS WORD", "DIM T AS BIT", "DIM D AS DWORD", "DIM F AS FLOAT"},
          wide);
  EXPECT_EQ(statement(0), (Lines{"\tComf _X,W", "\tAddlw 1", "\tF@Call Ab@s", "\tMovwf _X"}));
  expect_assembles("18f452");
}

TEST_F(ValueFunctions, TwelveBitResultsComeFromPP0) {
  compile("16F505", {"DIM X AS BYTE", "DIM V AS WORD", "DIM T AS BIT"},
          {"X = SIN X", "V = ABS V", "X = DIG V, 1", "V = RANDOM"});
  // A 12-bit core returns with RETLW, which overwrites W, so the result is fetched from PP0 after
  // the call.
  EXPECT_EQ(statement(0), (Lines{"\tMovfw _X", "\tF@Call Sin", "\tMovfw PP0", "\tMovwf _X"}));
  const Lines abs = statement(1);
  ASSERT_GE(abs.size(), 4u);
  EXPECT_EQ(Lines(abs.end() - 4, abs.end()),
            (Lines{"\tMovfw PP0H", "\tMovwf _VH", "\tMovfw PP0", "\tMovwf _V"}));
  const Lines dig = statement(2);
  ASSERT_GE(dig.size(), 2u);
  // DIG hands its digit back in PP2, not in PP0.
  EXPECT_EQ(Lines(dig.end() - 2, dig.end()), (Lines{"\tMovfw PP2", "\tMovwf _X"}));
  const Lines random = statement(3);
  EXPECT_EQ(Lines(random.end() - 4, random.end()),
            (Lines{"\tMovfw PP0H", "\tMovwf _VH", "\tMovfw PP0", "\tMovwf _V"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
