// The edges of data memory in whole compiles: constant EEPROM addresses
// past the EEPROM, EREAD where the core has no EEPROM routines, variables AT
// addresses without RAM, across a bank's end, over a mirror or the
// interrupt's context save, constant-expression indexes past an array, and
// a 12-bit GOSUB whose depth the program text cannot show.
#include "statements/declaration_fixture.h"
#include "state/context.h"
#include "state/symbol_tables.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// n one-byte variables.
Lines bytes(const std::string& prefix, int n) {
  Lines out;
  for (int i = 0; i < n; ++i) out.push_back("DIM " + prefix + std::to_string(i) + " AS BYTE");
  return out;
}

class DataMemoryEdges : public DeclarationTest {
 protected:
  // The records placed by the arrangement (not AT) that hold RAM at
  // `address`.
  Lines holders(uint32_t address) const {
    Lines out;
    for (const auto& r : ctx->sym.Var_Records) {
      const int k = r.Var_Kind;
      if (k == kestra::var_kind::HARDWARE || k == kestra::var_kind::CONSTANT ||
          k == kestra::var_kind::ALIAS || k == kestra::var_kind::CONSTANT_NO_LIST ||
          kestra::var_kind::Is_At(k))
        continue;
      if (r.Var_Address == address) out.push_back(r.Var_Name);
    }
    return out;
  }
};

const std::string kPast = "reaches EEPROM address ";

// A constant address (a number, a named constant, an expression of
// constants) whose bytes run past the EEPROM: refused at the statement.
TEST_F(DataMemoryEdges, ConstantEepromAddressesPastTheEnd) {
  const Refusal cases[] = {
      {{"DEVICE 18F452", "DIM W AS WORD", "EWRITE 255, [W]"},
       "EWRITE " + kPast + "256, past the end of the device's EEPROM of 256 bytes"},
      {{"DEVICE 18F452", "DIM B AS BYTE", "B = EREAD 300"},
       "EREAD " + kPast + "300, past the end of the device's EEPROM of 256 bytes"},
      {{"DEVICE 18F452", "DIM D AS DWORD", "D = EREAD 253"},
       "EREAD " + kPast + "256, past the end of the device's EEPROM of 256 bytes"},
      {{"DEVICE 16F84", "DIM W AS WORD", "EWRITE 63, [W]"},
       "EWRITE " + kPast + "64, past the end of the device's EEPROM of 64 bytes"},
      {{"DEVICE 16F84", "EWRITE 60, [1, 2, \"ABC\"]"},
       "EWRITE " + kPast + "64, past the end of the device's EEPROM of 64 bytes"},
      {{"DEVICE 16F84", "LIM CON 60", "DIM W AS WORD", "W = EREAD LIM + 3"},
       "EREAD " + kPast + "64, past the end of the device's EEPROM of 64 bytes"},
      {{"DEVICE 18F4620", "DIM W AS WORD", "EWRITE 1023, [W]"},
       "EWRITE " + kPast + "1024, past the end of the device's EEPROM of 1024 bytes"},
      {{"DEVICE 18F4620", "DIM B AS BYTE", "B = EREAD 1024"},
       "EREAD " + kPast + "1024, past the end of the device's EEPROM of 1024 bytes"},
      {{"DEVICE 18F4620", "DIM B AS BYTE", "B = EREAD 5000"},
       "EREAD " + kPast + "5000, past the end of the device's EEPROM of 1024 bytes"},
      {{"DEVICE 18F4620", "TOP CON 1000", "DIM D AS DWORD", "EWRITE TOP + 21, [D]"},
       "EWRITE " + kPast + "1024, past the end of the device's EEPROM of 1024 bytes"},
      {{"DEVICE 16F877A", "DIM W AS WORD", "EWRITE 255, [W]"},
       "EWRITE " + kPast + "256, past the end of the device's EEPROM of 256 bytes"},
      {{"DEVICE 16F877A", "DIM B AS BYTE", "B = EREAD 16 * 16"},
       "EREAD " + kPast + "256, past the end of the device's EEPROM of 256 bytes"},
      // The 12-bit parts with data memory have no EEPROM routines.
      {{"DEVICE 12F519", "DIM B AS BYTE", "B = EREAD 1"},
       "EREAD not supported with 12-bit core devices"},
  };
  expect_refused(cases);
  // Ending on the last byte, or an address in a variable, compiles.
  for (const Lines& fits : {Lines{"DEVICE 18F4620", "DIM W AS WORD", "EWRITE 1022, [W]",
                                  "W = EREAD 1022", "DIM B AS WORD", "B = EREAD B + 2000"},
                            Lines{"DEVICE 16F84", "DIM D AS DWORD", "EWRITE 60, [D]",
                                  "D = EREAD 30 * 2", "EWRITE 62, [\"AB\"]"}}) {
    compile(fits);
    EXPECT_NE(report().front(), "ERROR") << fits.back();
  }
}

// AT addresses: bytes with no RAM behind them, a multi-byte value whose
// bytes leave their bank's RAM, and bytes the interrupt's context save
// holds.
TEST_F(DataMemoryEdges, AtAddressesThatLoseOrShareData) {
  const Refusal cases[] = {
      {{"DEVICE 16F84", "DIM SPARE AS BYTE AT $50"},
       "Variable 'SPARE' AT address 80 reaches address 80, where the PICmicro has no RAM"},
      {{"DEVICE 16F84", "DIM BUF[10] AS BYTE AT 75"},
       "Variable 'BUF' AT address 75 reaches address 80, where the PICmicro has no RAM"},
      {{"DEVICE 16F628A", "DIM SPARE AS BYTE AT 340"},
       "Variable 'SPARE' AT address 340 reaches address 340, where the PICmicro has no RAM"},
      {{"DEVICE 18F452", "DIM SPARE AS BYTE AT 1600"},
       "Variable 'SPARE' AT address 1600 reaches address 1600, where the PICmicro has no RAM"},
      {{"DEVICE 18F452", "DIM BUF[20] AS BYTE AT 1530"},
       "Variable 'BUF' AT address 1530 reaches address 1536, where the PICmicro has no RAM"},
      {{"DEVICE 16F877A", "DIM TIMEBASE AS WORD AT 127"},
       "Variable 'TIMEBASE' AT address 127 does not keep its bytes together in one RAM bank. "
       "Place it within one RAM bank"},
      {{"DEVICE 16F877A", "DIM STAMP AS WORD AT $17F"},
       "Variable 'STAMP' AT address 383 does not keep its bytes together in one RAM bank. "
       "Place it within one RAM bank"},
      {{"DEVICE 16F505", "DIM STAMP AS WORD AT $3F"},
       "Variable 'STAMP' AT address 63 does not keep its bytes together in one RAM bank. "
       "Place it within one RAM bank"},
      // Unimplemented registers, as the header's memory map gives them.
      {{"DEVICE 16F84", "DIM GAP AS BYTE AT $07"},
       "Variable 'GAP' AT address 7 reaches address 7, where the PICmicro has no RAM"},
      {{"DEVICE 16F628A", "DIM GAP AS BYTE AT $13"},
       "Variable 'GAP' AT address 19 reaches address 19, where the PICmicro has no RAM"},
      {{"DEVICE 16F877A", "DIM GAP AS WORD AT $104"},
       "Variable 'GAP' AT address 260 reaches address 261, where the PICmicro has no RAM"},
      {{"DEVICE 16F628A", "DIM GAP AS BYTE AT $190"},
       "Variable 'GAP' AT address 400 reaches address 400, where the PICmicro has no RAM"},
      {{"DEVICE 16F73", "DIM GAP AS BYTE AT $110"},
       "Variable 'GAP' AT address 272 reaches address 272, where the PICmicro has no RAM"},
      {{"DEVICE 16F84", "DIM DD AS DWORD AT $4E"},
       "Variable 'DD' AT address 78 reaches address 80, where the PICmicro has no RAM"},
      {{"DEVICE 16F877A", "ON_INTERRUPT GOTO ISR", "ISR:", "DIM MODE AS BYTE AT 127"},
       "Variable 'MODE' AT address 127 shares its RAM with the interrupt's context save "
       "registers"},
      {{"DEVICE 16F877A", "ON_INTERRUPT GOTO ISR", "ISR:", "DIM MODE AS BYTE AT $FF"},
       "Variable 'MODE' AT address 255 shares its RAM with the interrupt's context save "
       "registers"},
      {{"DEVICE 16F84", "ON_INTERRUPT GOTO ISR", "ISR:", "DIM BUF[4] AS BYTE AT $CC"},
       "Variable 'BUF' AT address 204 shares its RAM with the interrupt's context save "
       "registers"},
      // AT a variable's name: its bytes move with that variable, so they
      // must all be that variable's.
      {{"DEVICE 16F877A", "DIM FLAGS AS BYTE", "DIM NEXT1 AS BYTE", "DIM WIDE AS WORD AT FLAGS"},
       "Variable 'WIDE' AT FLAGS reaches bytes that are not FLAGS's. Place it within that "
       "variable"},
      {{"DEVICE 18F452", "DIM STAMP AS WORD", "DIM PARTS[3] AS BYTE AT STAMP"},
       "Variable 'PARTS' AT STAMP reaches bytes that are not STAMP's. Place it within that "
       "variable"},
  };
  expect_refused(cases);
  // Registers, mirrors and bank 0's last bytes hold such values whole; so
  // do a bank's last RAM bytes and its window onto common RAM, reached with
  // the same bank bits; and bank 3's registers and window on parts without
  // RAM there.
  const std::pair<const char*, const char*> fits[] = {
      {"16F877A", "DIM T1 AS WORD AT $0E"},  {"16F877A", "DIM W7 AS WORD AT 126"},
      {"16F877A", "DIM M1 AS WORD AT 240"},  {"16F877A", "DIM D1 AS DWORD AT $1EC"},
      {"16F877A", "DIM W1 AS WORD AT $EF"},  {"16F877A", "DIM W2 AS WORD AT $16F"},
      {"16F877A", "DIM D2 AS DWORD AT $1EE"}, {"16F877A", "DIM A4[4] AS BYTE AT $EE"},
      {"16F877A", "DIM A5[3] AS WORD AT $16C"}, {"16F505", "DIM W1 AS WORD AT $2F"},
      {"16F505", "DIM W2 AS WORD AT $4F"},   {"16F505", "DIM A4[4] AS BYTE AT $6E"},
      {"16F628A", "DIM C1 AS BYTE AT $1F0"}, {"16F628A", "DIM T1 AS BYTE AT $186"},
      {"16F627A", "DIM C1 AS WORD AT $1FE"}, {"16F648A", "DIM T1 AS BYTE AT $186"},
  };
  for (const auto& [device, line] : fits) {
    compile({std::string("DEVICE ") + device, line});
    EXPECT_NE(report().front(), "ERROR") << device << ": " << line;
  }
}

// A variable AT a window onto RAM holds the RAM byte it shows: the
// compiler's variables and the program's keep off that byte too.
TEST_F(DataMemoryEdges, MirrorsOfAtBytesAreKeptFree) {
  struct Case {
    const char* device;
    const char* at;
    uint32_t shown;
    int others;
  } const cases[] = {
      {"16F84", "DIM FLAGS AS BYTE AT $8C", 0x0C, 4},
      {"16F505", "DIM FLAGS AS BYTE AT $2C", 0x0C, 8},
      {"16F877A", "DIM FLAGS AS BYTE AT 240", 112, 100},
      // Windows that no RAM line of the linker script names.
      {"16F73", "DIM FLAGS AS BYTE AT $120", 0x20, 20},
      {"16F73", "DIM FLAGS AS BYTE AT $1A5", 0xA5, 120},
      {"16F526", "DIM FLAGS AS BYTE AT $4D", 0x0D, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    ASSERT_TRUE(compile(Lines{std::string("DEVICE ") + c.device, c.at} + bytes("V", c.others)));
    EXPECT_EQ(holders(c.shown), Lines{});
  }
}

// Where the placement runs out of RAM, the bytes it left below an AT
// variable take what is left; a program that fits keeps its addresses.
TEST_F(DataMemoryEdges, BytesBelowAnAtVariableAreUsedBeforeRamRunsOut) {
  ASSERT_TRUE(compile(Lines{"DEVICE 16F84", "DIM FLAGS AS BYTE AT $20", "DIM BUF[40] AS BYTE"} +
                      bytes("V", 16)))
      << testing::PrintToString(report());
  EXPECT_EQ(holders(0x20), Lines{});
  // The buffer went above FLAGS, as before; the bytes below it took the rest.
  EXPECT_EQ(record("BUF#0")->Var_Address, 0x21u);
  EXPECT_LT(record("V15")->Var_Address, 0x20u);
  // An array AT 360 in the way of an 86-byte buffer, which goes to bank 3;
  // the bytes it passed in bank 2 take the variables bank 3 cannot hold.
  ASSERT_TRUE(compile(Lines{"DEVICE 16F877A", "DIM NB[8] AS BYTE AT 360 NON_BANKED"} +
                      bytes("V", 200) + Lines{"DIM BIG[86] AS BYTE"} + bytes("W", 30)))
      << testing::PrintToString(report());
  EXPECT_EQ(record("BIG#0")->Var_Address, 400u);
  EXPECT_EQ(record("W29")->Var_Address, 315u);
  for (uint32_t a = 360; a < 368; ++a) EXPECT_EQ(holders(a), Lines{}) << a;
  // A program that fits is placed as before: a variable after an AT one
  // takes the next free byte.
  ASSERT_TRUE(compile({"DEVICE 16F84", "DIM FLAGS AS BYTE AT $20", "DIM A1 AS BYTE"}));
  const uint32_t a1 = record("A1")->Var_Address;
  ASSERT_TRUE(compile({"DEVICE 16F84", "DIM A1 AS BYTE"}));
  EXPECT_EQ(record("A1")->Var_Address, a1);
}

// System variables with "H" parts step over an AT byte of bank 0; the
// one-byte ones take the byte left beside it. Where they really do not
// fit, the refusal counts every byte of the bank they need and names the
// AT variable.
TEST_F(DataMemoryEdges, SystemVariablesGoRoundAtBytes) {
  const Lines program = {"DEVICE 16F505",   "DIM QA AS BYTE AT $F", "DIM W1 AS WORD",
                         "DIM W2 AS WORD",  "DIM W3 AS WORD",
                         "W3 = ((W1 + 1) * (W2 + 2)) + ((W1 + 3) * (W2 + 4)) + ((W1 - 5) * "
                         "((W2 + 6) - ((W1 & 7) * (W2 + 8))))",
                         "DIM SV AS BYTE SYSTEM"};
  ASSERT_TRUE(compile(program)) << testing::PrintToString(report());
  EXPECT_EQ(record("SV")->Var_Address, 14u);
  EXPECT_FALSE(compile(program + Lines{"DIM SW AS BYTE SYSTEM"}));
  EXPECT_EQ(report(), (Lines{"ERROR", "\t'Too many SYSTEM variables. 24 available. 25 used.'",
                             "\tVariable 'QA' placed AT an address takes room the SYSTEM "
                             "variables need."}));
}

// An index that is an expression of constants is checked as a number is,
// on the three cores.
TEST_F(DataMemoryEdges, ConstantExpressionIndexesPastTheArray) {
  const Lines arrays = {"DIM A[12] AS BYTE", "DIM WA[10] AS WORD", "LIM CON 18", "DIM X AS BYTE"};
  for (const char* device : {"16F877A", "16F505", "18F452"}) {
    SCOPED_TRACE(device);
    const Lines head = Lines{std::string("DEVICE ") + device} + arrays;
    const Refusal cases[] = {
        {head + Lines{"A[5 + 7] = 1"}, "Index 12 lies outside ARRAY 'A' (elements 0 to 11)"},
        {head + Lines{"X = A[3 * 4]"}, "Index 12 lies outside ARRAY 'A' (elements 0 to 11)"},
        {head + Lines{"WA[5 + 5] = 769"}, "Index 10 lies outside ARRAY 'WA' (elements 0 to 9)"},
        {head + Lines{"WA[LIM - 8] = 7"}, "Index 10 lies outside ARRAY 'WA' (elements 0 to 9)"},
        {head + Lines{"X = WA[LIM - 8] + 1"},
         "Index 10 lies outside ARRAY 'WA' (elements 0 to 9)"},
    };
    expect_refused(cases);
    compile(head + Lines{"A[5 + 6] = 1", "WA[LIM - 9] = 7", "X = A[3 * 3] + WA[2 + 2]"});
    EXPECT_NE(report().front(), "ERROR");
  }
}

// Every statement that takes an element checks such an index where it reads
// it: an assignment whatever its right side, INC, DEC, SET, CLEAR and the
// statements that store a result into an element.
TEST_F(DataMemoryEdges, ConstantExpressionIndexesInEveryElementForm) {
  const Lines arrays = {"DIM A[12] AS BYTE", "DIM WA[10] AS WORD", "LAST CON 11",
                        "DIM X AS BYTE",     "DIM Y AS WORD",      "TB:"};
  const std::string past_a = "Index 12 lies outside ARRAY 'A' (elements 0 to 11)";
  const std::string past_wa = "Index 10 lies outside ARRAY 'WA' (elements 0 to 9)";
  const std::pair<const char*, const std::string&> lines[] = {
      {"A[LAST + 1] = X + 1", past_a},
      {"WA[5 + 5] = X * 2", past_wa},
      {"A[3 * 4] = A[0]", past_a},
      {"WA[2 * 5] = WA[1]", past_wa},
      {"A[LAST + 1] = -X", past_a},
      {"A[LAST + 1] = EREAD 0", past_a},
      {"WA[LAST - 1] = RANDOM", past_wa},
      {"A[LAST + 1] = ABS X", past_a},
      {"A[LAST + 1] = SQR Y", past_a},
      {"A[LAST + 1] = DIG Y, 1", past_a},
      {"WA[LAST - 1] = ADIN 0", past_wa},
      {"WA[LAST - 1] = CREAD 0", past_wa},
      {"A[LAST + 1] = LREAD TB", past_a},
      {"A[LAST + 1] = PEEK X", past_a},
      {"A[LAST + 1] = INKEY", past_a},
      {"A[LAST + 1] = POT PORTB.0, 100", past_a},
      {"WA[LAST - 1] = PULSIN PORTB.0, 1", past_wa},
      {"WA[LAST - 1] = RCIN PORTB.0, 1", past_wa},
      {"INC A[LAST + 1]", past_a},
      {"DEC WA[1 + 9]", past_wa},
      {"SET A[6 * 2]", past_a},
      {"CLEAR WA[LAST - 1]", past_wa},
      {"RANDOM A[LAST + 1]", past_a},
      {"COUNT PORTB.0, 10, WA[LAST - 1]", past_wa},
      {"PULSIN PORTB.0, 1, A[LAST + 1]", past_a},
      {"LOOKUP X, [1, 2], A[LAST + 1]", past_a},
      {"RSIN A[LAST + 1]", past_a},
  };
  for (const char* device : {"16F877A", "16F505", "18F452"}) {
    SCOPED_TRACE(device);
    const Lines head = Lines{std::string("DEVICE ") + device} + arrays;
    std::vector<Refusal> cases;
    for (const auto& [line, message] : lines) cases.push_back({head + Lines{line}, message});
    expect_refused(cases);
  }
}

// A GOSUB that comes back to its own subroutine: its depth on the 12-bit
// return stack cannot be counted, so it is warned of at its line.
TEST_F(DataMemoryEdges, RecursiveGosubOnTheTwelveBitCore) {
  ASSERT_TRUE(compile({"DEVICE 16F505", "DIM N AS BYTE", "N = 5", "GOSUB DOWN", "STOP",
                       "DOWN:", "IF N = 0 THEN RETURN", "N = N - 1", "GOSUB DOWN", "GOSUB LEAF",
                       "RETURN", "LEAF:", "GOSUB BACK", "RETURN", "BACK:", "GOSUB LEAF",
                       "RETURN"}));
  const std::string text =
      " comes back to its own subroutine: how deep it nests on the 12-bit core's return stack "
      "of 4 levels cannot be checked";
  const Lines r = report();
  const Lines warnings(r.begin() + 1, r.end() - 3);
  EXPECT_EQ(warnings, (Lines{warning(9, "GOSUB DOWN" + text), warning(13, "GOSUB BACK" + text),
                             warning(16, "GOSUB LEAF" + text)}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test
