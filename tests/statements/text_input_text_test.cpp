// The receive statements' lines where their shape is fixed: the source code
// loaded once before the first number item, the time-out and parity tests
// after every call, the parser a digit count and a destination choose, the
// STR and SKIP loops, WAIT's compares; their refusals; the 12- and 16-bit
// cores' lines assembled with gpasm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "state/request_flags.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using TextInput = StatementText;

// The six elements of A set the loop count of STR without a length and the limit in a refusal's
// message, so resizing A changes expected texts below.
const Lines kDeclarations = {"DIM X AS WORD", "DIM Y AS BYTE", "DIM A[6] AS BYTE",
                             "DIM D AS DWORD", "DIM F AS FLOAT", "TL:", "PL:"};

// A clear carry after a call means a time-out and leads to TL. The source code is 6 for this timed
// RSIN and 7 for the untimed one in NumberItemsChooseTheirParser. In the STR loop W is used to
// build the element's address, so the byte is fetched again from PP1 before the store; the index
// is raised after it, and the loop ends when it equals 4.
TEST_F(TextInput, RsinTimeOutNumberAndStr) {
  compile("16F84", kDeclarations, {"RSIN {TL}, DEC X, STR A\\4", "RSIN X, Y"});
  // RPFH = 6 once, before the DEC item; every call tests the carry.
  EXPECT_EQ(statement(0),
            (Lines{"\tClrf GEN4H", "\tMovlw 6", "\tMovwf RPFH", "\tCall in@dec",
                   "\tBtfss STATUS,0", "\tGoto TL", "\tMovwf _X", "\tMovfw PP2H", "\tMovwf _XH",
                   "\tClrf KVL@VAR0", "Pb@lb4", "\tSetc", "\tCall Rsin2", "\tBtfss STATUS,0",
                   "\tGoto TL", "\tMovfw KVL@VAR0", "\tAddlw _A", "\tMovwf FSR", "\tMovfw PP1",
                   "\tMovwf INDF", "\tIncf KVL@VAR0,F", "\tMovfw KVL@VAR0", "\tSublw 4",
                   "\tBtfss STATUS,2", "\tGoto Pb@lb4"}));
  // The call first, then the store.
  EXPECT_EQ(statement(1), (Lines{"\tCall Rsin", "\tClrf _XH", "\tMovwf _X", "\tCall Rsin",
                                 "\tMovwf _Y"}));
  // One program holds a timed and a plain RSIN, and each must leave its own request.
  EXPECT_EQ(ctx->requests.Need_RSIN, 1);
  EXPECT_EQ(ctx->requests.Need_RSINTO, 1);
}

TEST_F(TextInput, WaitSkipAndTwoStrItems) {
  compile("16F84", kDeclarations,
          {"RSIN WAIT(\"O'k\"), SKIP Y + 1", "RSIN STR A\\2, STR A"});
  const Lines wait_and_skip = statement(0);
  // Guards the iterators below: the label and four lines for each of the three characters make 13.
  ASSERT_GE(wait_and_skip.size(), 13u);
  // A mismatch starts the whole text again; an apostrophe is escaped.
  EXPECT_EQ(Lines(wait_and_skip.begin(), wait_and_skip.begin() + 13),
            (Lines{"Pb@lb2", "\tCall Rsin", "\tSublw 'O'", "\tBtfss STATUS,2", "\tGoto Pb@lb2",
                   "\tCall Rsin", "\tSublw '\\''", "\tBtfss STATUS,2", "\tGoto Pb@lb2",
                   "\tCall Rsin", "\tSublw 'k'", "\tBtfss STATUS,2", "\tGoto Pb@lb2"}));
  // The count lives in the single byte GEN4H and is tested before each call, so a count of zero
  // receives nothing. Y = 255 gives that too, as Incf wraps to 0.
  EXPECT_EQ(Lines(wait_and_skip.begin() + 13, wait_and_skip.end()),
            (Lines{"\tIncf _Y,W", "\tMovwf GEN4H", "sk@lb3", "\tMovfw GEN4H", "\tBtfsc STATUS,2",
                   "\tGoto sk@lb4", "\tCall Rsin", "\tDecf GEN4H,F", "\tGoto sk@lb3", "sk@lb4"}));
  // Each STR loop takes three label numbers.
  const Lines strs = statement(1);
  // The numbers run on from sk@lb4 of the statement before: 5 to 7 for the first STR and 8 to 10
  // for the second, the loop label taking the last of each three.
  EXPECT_NE(std::find(strs.begin(), strs.end(), "Pb@lb7"), strs.end());
  EXPECT_NE(std::find(strs.begin(), strs.end(), "Pb@lb10"), strs.end());
  // STR A without a length runs over all six declared elements.
  EXPECT_NE(std::find(strs.begin(), strs.end(), "\tSublw 6"), strs.end());
}

// The 32-bit parser for counts beyond the 16-bit one's digits and for DWORD
// and FLOAT destinations; HEX reads one count digit.
TEST_F(TextInput, NumberItemsChooseTheirParser) {
  // The 16-bit parsers reach five decimal, four hex and sixteen binary digits, so DEC6 and HEX5 go
  // to the 32-bit ones although X is a WORD. HEX10 is taken with a count of 1, and DEC0 loads the
  // same zero as a DEC without digits.
  compile("16F84", kDeclarations,
          {"RSIN DEC5 X, DEC6 X, HEX4 X, HEX5 X, BIN16 X, HEX10 X, DEC0 Y", "RSIN DEC2 D",
           "RSIN DEC F"});
  Lines calls;
  // Keeps the calls and the loaded numbers and drops the stores. The 7 after the first count is
  // the source code, which shows up once for all seven items.
  for (const auto& l : statement(0))
    if (l.rfind("\tCall ", 0) == 0 || l.rfind("\tMovlw ", 0) == 0 || l == "\tClrf GEN4H")
      calls.push_back(l);
  EXPECT_EQ(calls, (Lines{"\tMovlw 5", "\tMovlw 7", "\tCall in@dec", "\tMovlw 6",
                          "\tCall in@dec32", "\tMovlw 4", "\tCall in@hex", "\tMovlw 5",
                          "\tCall in@hex32", "\tMovlw 16", "\tCall in@bin", "\tMovlw 1",
                          "\tCall in@hex", "\tClrf GEN4H", "\tCall in@dec"}));
  // The DWORD destination alone picks in@dec32, even for two digits. The result comes back with
  // its low byte in W and the rest in PP2H to PP2HHH. A new statement loads the source code again.
  EXPECT_EQ(statement(1),
            (Lines{"\tMovlw 2", "\tMovwf GEN4H", "\tMovlw 7", "\tMovwf RPFH", "\tCall in@dec32",
                   "\tMovwf _D", "\tMovfw PP2H", "\tMovwf _DH", "\tMovfw PP2HH", "\tMovwf _DHH",
                   "\tMovfw PP2HHH", "\tMovwf _DHHH"}));
  EXPECT_EQ(report()[0], warning(2, "Value received into F will be rounded to the nearest whole "
                                    "number"));
}

// The last statement waits for a single bit. With V1.3 set, Sublw 1 gives zero only for a received
// 1; with it clear, that line is skipped and Iorlw 0 sets Z only for a received 0. Bcf STATUS,5
// leaves Z alone, so the bank can be restored before the test.
TEST_F(TextInput, UsartAndSerinOptions) {
  compile("16F877A", {"DIM X AS BYTE", "DIM V1 AS BYTE AT $A0", "PL:", "TL:"},
          {"HRSIN {PL}, X", "HRSIN {100, TL, PL}, X", "HSERIN [X]", "HSERIN 500, TL, [X]",
           "HSERIN PL, [X]", "SERIN PORTB.1, 84, [X]", "SERIN 3\\4, 84, 1000, TL, [X]",
           "RSIN WAIT(V1.3)"});
  // A parity error is a set bit and a time-out a clear carry, hence Btfsc here and Btfss in the
  // next list.
  const Lines parity = {"\tset@page PL", "\tBtfsc PP4,0", "\tGoto PL"};
  const Lines timeout = {"\tset@page TL", "\tBtfss STATUS,0", "\tGoto TL"};
  auto join = [](std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  EXPECT_EQ(statement(0), join({{"\tF@Call HRsin"}, parity, {"\tMovwf _X"}}));
  // With both labels given, the time-out is tested before the parity. GENH and GEN hold the
  // time-out value, high byte first loaded.
  EXPECT_EQ(statement(1), join({{"\tClrf GENH", "\tMovlw 100", "\tMovwf GEN", "\tF@Call HRsin2"},
                                timeout, parity, {"\tMovwf _X"}}));
  EXPECT_EQ(statement(2), (Lines{"\tF@Call Hrsin", "\tMovwf _X"}));
  // 500 is 1 * 256 + 244. HSERIN's call is spelled Hrsin and HRSIN's HRsin; the comparison is
  // exact, so the capitals count.
  EXPECT_EQ(statement(3), join({{"\tMovlw 1", "\tMovwf GENH", "\tMovlw 244", "\tMovwf GEN",
                                 "\tF@Call Hrsin2"},
                                timeout, {"\tMovwf _X"}}));
  // A lone label with no time-out value before it is the parity label.
  EXPECT_EQ(statement(4), join({{"\tF@Call Hrsin"}, parity, {"\tMovwf _X"}}));
  // A port pin becomes the port's address and a mask, 1 << 1 = 2 for PORTB.1.
  EXPECT_EQ(statement(5), (Lines{"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw 2", "\tMovwf GENH",
                                 "\tClrf PP5H", "\tMovlw 84", "\tMovwf PP5", "\tF@Call Serin",
                                 "\tMovwf _X"}));
  // Pins given as numbers go through p@gen and p@gen2 instead of an address and mask. The time-out
  // 1000 is 3 * 256 + 232.
  EXPECT_EQ(statement(6), join({{"\tMovlw 3", "\tF@Call p@gen", "\tMovlw 4", "\tF@Call p@gen2",
                                 "\tClrf PP5H", "\tMovlw 84", "\tMovwf PP5", "\tMovlw 3",
                                 "\tMovwf GEN3H", "\tMovlw 232", "\tMovwf GEN3",
                                 "\tF@Call Srin@ft"},
                                timeout, {"\tMovwf _X"}}));
  // The bit is read in its own bank; bank 0 again before the jump.
  EXPECT_EQ(statement(7),
            (Lines{"Pb@lb2", "\tF@Call Rsin", "\tBsf STATUS,5", "ram_bank = 1", "\tBtfsc V1,3",
                   "\tSublw 1", "\tIorlw 0", "\tset@page Pb@lb2", "\tBcf STATUS,5",
                   "ram_bank = 0", "\tBtfss STATUS,2", "\tGoto Pb@lb2"}));
  EXPECT_EQ(ctx->requests.Need_hs_par, 1);
  EXPECT_EQ(ctx->requests.Need_srin_ft, 1);
}

// SERIN's routine finds a parity error itself: its parity label must not
// put the USART's routines into parity mode.
TEST_F(TextInput, SerinParityLeavesTheUsartAlone) {
  // 8276 is 32 * 256 + 84, the 84 of the test above with one more bit set in the high byte.
  compile("16F877A", {"DIM X AS BYTE", "PL:"}, {"SERIN PORTB.1, 8276, PL, [X]"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw 2", "\tMovwf GENH",
                                 "\tMovlw 32", "\tMovwf PP5H", "\tMovlw 84", "\tMovwf PP5",
                                 "\tF@Call Serin", "\tset@page PL", "\tBtfsc PP4,0",
                                 "\tGoto PL", "\tMovwf _X"}));
  // The jump on PP4,0 is the same as HSERIN's, so only this request tells the two apart.
  EXPECT_EQ(ctx->requests.Need_hs_par, 0);
}

struct Refusal {
  const char* device;
  const char* statement;
  const char* message;
};
// googletest finds this by argument-dependent lookup, so it has to stay in Refusal's namespace;
// without it a failing case would not show its device and statement.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.device << ": " << r.statement; }

class InputRefusals : public StatementText, public ::testing::WithParamInterface<Refusal> {};

TEST_P(InputRefusals, ReportedAtTheLine) {
  const Refusal& r = GetParam();
  // The 12-bit core has no DWORD and no FLOAT.
  const std::string device = r.device;
  // The list is kept by hand: a row for another 12-bit device must be added here too. These
  // devices get only Y and A, so their rows can use no other names.
  const bool core_12 = device == "16F505" || device == "12C508";
  compile(device, core_12 ? Lines{"DIM Y AS BYTE", "DIM A[6] AS BYTE"} : kDeclarations,
          {r.statement});
  // Stops the case here if nothing was reported, since report()[0] needs an entry.
  ASSERT_FALSE(report().empty());
  // Only the first entry is compared; later ones may follow from the same statement.
  EXPECT_EQ(report()[0], error(0, r.message));
}

// Many rows sit just past a limit: length 7 for six elements, HEX9 where 32 bits have eight hex
// digits, DEC11 where 4294967295 has ten. The addresses are the first beyond each device's data
// memory: 256 on the 16F84, $80 on the 16F505, $200 on the 16F877A.
const Refusal kRefusals[] = {
    {"16F84", "RSIN STR A\\0", "STR length cannot be 0"},
    {"16F84", "RSIN STR A\\7", "STR length 7 is larger than the 6 elements of A"},
    {"16F84", "RSIN STR A\\Y", "Must be a constant value for STR length"},
    {"16F84", "RSIN STR Y", "Must be a BYTE ARRAY variable for STR"},
    {"16F84", "RSIN STR", "Array name is Missing"},
    // A constant target is a register address, within the data memory.
    {"16F84", "RSIN 256", "Address out of range"},
    {"16F84", "RSIN DEC 256", "Address out of range"},
    {"16F505", "RSIN $80", "Address out of range"},
    {"16F877A", "HSERIN [$200]", "Address out of range"},
    {"16F877A", "SERIN PORTB.1, 84, [X, $200]", "Address out of range"},
    {"16F84", "RSIN 1.5", "1.5 is an unsupported variable type/value at this position"},
    {"16F84", "RSIN HEX9 X", "Invalid HEX modifier"},
    {"16F84", "RSIN DEC11 X", "Invalid DEC modifier"},
    {"16F84", "RSIN BIN17 X", "Invalid BIN modifier"},
    {"16F84", "RSIN WAIT \"x\")", "Leading parenthasis '(' missing"},
    {"16F84", "RSIN WAIT(\"x\"", "Closing parenthasis ')' missing"},
    {"16F84", "RSIN WAIT(\"x)", "'WAIT' Character String End Quote Missing"},
    {"16F84", "RSIN WAIT(A)", "Arrays not supported with the WAIT modifier"},
    {"16F84", "RSIN WAIT(F)", "F is an unsupported variable type/value at this position"},
    {"16F84", "RSIN {}, X", "TIMEOUT LABEL Missing"},
    {"16F84", "RSIN {TL, X", "Wavy closing bracket '}' missing"},
    {"16F84", "RSIN {TL} X", "Comma missing, or command terminated incorrectly"},
    {"16F84", "RSIN {NOWHERE}, X", "Label 'NOWHERE' not found"},
    {"16F84", "HSERIN [X]", "PICmicro device does not contain a USART"},
    {"16F877A", "HRSIN {10, TL, Y}, Y", "Must be a label for PARITY error to jump to"},
    {"16F877A", "HSERIN 5, TL, X]", "Square opening bracket '[' missing"},
    {"16F877A", "HSERIN [X", "Square closing bracket ']' missing"},
    {"16F877A", "SERIN Y + 1, 84, [X]", "Expressions not supported as a PIN declaration"},
    {"16F505", "RSIN STR A", "STR modifier not supported with 12-bit core devices"},
    {"16F505", "RSIN DEC Y", "DEC modifier not supported with 12-bit core devices"},
    {"16F505", "Y = 0 + VAL(A, DEC)", "VAL not supported with 12-bit core devices"},
    {"16F84", "Y = 0 + VAL(A, OCT)", "Unknown Conversion type in VAL"},
    {"16F84", "Y = 0 + VAL(Y, DEC)", "Must be a BYTE array for VAL command"},
    {"16F84", "Y = 0 + VAL(A)", "Comma missing, or command terminated incorrectly"},
    {"12C508", "Y = 0 + INKEY", "Not Enough pins for a KEYPAD on this device"},
};

// "7_16F84_RSIN_HEX9_X": the index keeps two alike statements apart.
std::string refusal_name(const ::testing::TestParamInfo<Refusal>& info) {
  // The string starts with a number and a device, so back() has a character to look at and the
  // trimming loop below must stop.
  std::string name = std::to_string(info.index) + "_" + info.param.device + "_";
  for (const char* c = info.param.statement; *c; ++c) {
    // The cast matters because isalnum is undefined for a negative char.
    const bool word = std::isalnum(static_cast<unsigned char>(*c));
    // A run of other characters becomes one underscore, as test names allow only letters, digits
    // and underscores. "RSIN {TL, X" and "RSIN {TL} X" both end up as RSIN_TL_X.
    if (word) name += *c;
    else if (name.back() != '_') name += '_';
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, InputRefusals, ::testing::ValuesIn(kRefusals), refusal_name);

// This core returns from a call only with RETLW, which overwrites W, so the byte is fetched from
// PP1 after each call. It has no SUBLW either: WAIT loads the character and subtracts it from PP1.
TEST_F(TextInput, TwelveBitRsin) {
  compile("16F505", {"DIM Y AS BYTE", "DIM W AS WORD", "DIM A[4] AS BYTE", "TL:"},
          {"RSIN {TL}, Y", "RSIN W, WAIT(\"a\"), SKIP 2, A[Y]", "Y = 0 + RSIN"});
  // The 12-bit routines leave the byte in PP1.
  EXPECT_EQ(statement(0),
            (Lines{"\tF@Call Rsin2", "\tset@page TL", "\tBtfss STATUS,0", "\tGoto TL",
                   "\tMovfw PP1", "\tMovwf _Y"}));
  const Lines items = statement(1);
  ASSERT_GE(items.size(), 9u);
  EXPECT_EQ(Lines(items.begin(), items.begin() + 9),
            (Lines{"\tF@Call Rsin", "\tClrf _WH", "\tMovfw PP1", "\tMovwf _W", "Pb@lb2",
                   "\tF@Call Rsin", "\tMovlw 'a'", "\tSubwf PP1,W", "\tset@page Pb@lb2"}));
  // SKIP 2, A[Y] and the RSIN inside an expression have no expected lines above; assembling the
  // program is their check.
  expect_assembles("16f505");
}

TEST_F(TextInput, SixteenBitLoops) {
  // The four elements at $1FE run to $201, across the border of banks 1 and 2.
  compile("18F452", {"DIM A[4] AS BYTE AT $1FE", "DIM Y AS BYTE", "TL:"},
          {"HSERIN 10, TL, [STR A, SKIP Y]", "SERIN PORTB.1, 84, [WAIT(\"x\"), A[Y]]",
           "DEBUGIN DEC Y", "Y = 0 + VAL(A, HEX)"});
  const Lines items = statement(0);
  // The loops close with relative branches on this core. The numbering matches the 14-bit one: 4
  // for the STR loop, 5 and 6 for the top and the exit of SKIP.
  EXPECT_NE(std::find(items.begin(), items.end(), "\tBnz Pb@lb4"), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "\tBz sk@lb6"), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "\tBra sk@lb5"), items.end());
  // FSR0 points at the text wherever it lies.
  const Lines val = statement(3);
  // 510 is $1FE, the full address of A, so no bank has to be selected for it.
  EXPECT_NE(std::find(val.begin(), val.end(), "\tLfsr 0,510"), val.end())
      << ::testing::PrintToString(val);
  expect_assembles("18f452");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
