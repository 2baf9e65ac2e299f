// The table and memory statements as the program file and the report show
// them: the table lines the values become, the EEPROM list, and the
// refusals. Their run-time values are checked in gpsim by
// tests/programs/tables.
#include <gtest/gtest.h>

#include "state/context.h"
#include "state/library_inputs.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using Tables = statement_test::StatementText;

// A plain DATA value takes one, two or four bytes by its size, low byte first: 300 = 1 * 256 + 44
// becomes 44, 1, and 65536 becomes 0, 0, 1, 0. Negative values do the same in two's complement: -5
// is 251, and -300 is 65236, so 212, 254. A float such as 2.5 is four bytes, exponent first.
TEST_F(Tables, DataValuesByMagnitudeOnBothCores) {
  compile("16F877A", {}, {"DATA 1, 300, 65536", "DATA -5, -300, \"AB\", 2.5"});
  const Lines all = all_statements();
  // Only the tail is compared: T@Start, fifteen value lines and Dat@end1. Another value in the
  // DATA lines needs a new offset here.
  const Lines tail(all.end() - 17, all.end());
  EXPECT_EQ(tail, (Lines{"T@Start", "\tRetlw 1", "\tRetlw 44", "\tRetlw 1", "\tRetlw 0",
                         "\tRetlw 0", "\tRetlw 1", "\tRetlw 0", "\tRetlw 251", "\tRetlw 212",
                         "\tRetlw 254", "\tDT \"AB\"", "\tRetlw 128", "\tRetlw 32", "\tRetlw 0",
                         "\tRetlw 0", "Dat@end1"}));
  compile("18F452", {}, {"DATA 1, 300, 65536", "DATA 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
                                               "14, 15, 16, 17, 18, 19, 20, 21, 22"});
  // The same seven bytes share one DB line on this core; back() passes over anything the table's
  // first statement emits before them.
  EXPECT_EQ(statement(0).back(), "\tDB 1,44,1,0,0,1,0");
  // A DB line is broken after twenty values, so 22 of them need a second line.
  EXPECT_EQ(statement(1), (Lines{"\tDB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
                                 "\tDB 21,22", "Dat@end1"}));
  // Seven bytes and 22 make 29, an odd total.
  EXPECT_EQ(report().front(), warning(0, "DATA table is not an even number of bytes. Corrupt "
                                        "data may occur on the last byte"));
}

TEST_F(Tables, StringLinesOfSeventyCharacters) {
  const std::string s150(150, 'x');
  // 150 characters split as 70 + 70 + 10, one DT line each; the apostrophe of the second string
  // gets a backslash.
  compile("16F877A", {}, {"DATA \"" + s150 + "\"", "DATA \"it's\""});
  const Lines all = all_statements();
  const Lines tail(all.end() - 5, all.end());
  EXPECT_EQ(tail, (Lines{"\tDT \"" + std::string(70, 'x') + "\"",
                         "\tDT \"" + std::string(70, 'x') + "\"",
                         "\tDT \"" + std::string(10, 'x') + "\"", "\tDT \"it\\'s\"",
                         "Dat@end1"}));
}

// A size word governs just the value after it: DWORD -5 is sign-extended to 251, 255, 255, 255,
// while the bare -5 that ends the first statement is one byte again.
TEST_F(Tables, LdataSizesAndSignExtension) {
  compile("18F452", {},
          {"LDATA WORD -5, DWORD -5, WORD 5, -5", "LDATA BYTE 300, WORD 65536, 65536",
           "LDATA FLOAT 2, 1.5, BYTE 1.5, 10 / 4", "LDATA WORD \"AB\""});
  EXPECT_EQ(statement(0), (Lines{"\tDB 251,255,251,255,255,255,5,0,251"}));
  // A forced size cuts what does not fit: BYTE 300 keeps 300 - 256 = 44 and WORD 65536 keeps 0, 0.
  EXPECT_EQ(statement(1), (Lines{"\tDB 44,0,0,0,0,1,0"}));
  // FLOAT turns the integer 2 into four float bytes, BYTE 1.5 loses its fraction, and 10 / 4 is an
  // integer division.
  EXPECT_EQ(statement(2), (Lines{"\tDB 128,0,0,0,127,64,0,0,1,2"}));
  EXPECT_EQ(statement(3), (Lines{"\tDB 65,66"}));
  const Lines r = report();
  // Statements 0 and 1 hold nine and seven bytes, so each is warned about; 2 and 3 hold ten and
  // two. WORD before a string changes no byte and only adds the third warning.
  EXPECT_EQ(Lines(r.begin(), r.begin() + 3),
            (Lines{warning(0, "LDATA table is not an even number of bytes. Corrupt data may "
                              "occur on the last byte"),
                   warning(1, "LDATA table is not an even number of bytes. Corrupt data may "
                              "occur on the last byte"),
                   warning(3, "Cannot force a character string into set data lengths. "
                              "Directive will be ignored")}));
}

TEST_F(Tables, CdataWordsOfTheFourteenBitCore) {
  compile("16F877A", {}, {"CDATA 65536, 16383, \"HELLO\""});
  // 65536 exceeds 14 bits and is split at bit 16, upper word first. 16383 is the largest value
  // that still takes a single word.
  EXPECT_EQ(all_statements(),
            (Lines{"\tDATA 1", "\tDATA 0", "\tDATA 16383", "\tDE \"HELLO\""}));
  // 16384 would be cut to 0 by the assembler; 65536 + 16384 has no split.
  compile("16F877A", {}, {"CDATA 16384", "CDATA 81920", "CDATA BYTE 1"});
  // All three errors come from one run: a refused statement does not stop the ones after it.
  EXPECT_EQ(report(), (Lines{error(0, "Value does not fit a 14-bit word"),
                             error(1, "Value cannot be seperated to fit a 14-bit word"),
                             error(2, "Forcing a BYTE is not supported with CDATA. Use LDATA "
                                      "instead")}));
}

TEST_F(Tables, EdataFillsTheEepromList) {
  compile("16F877A", {}, {"EDATA 1, 300", "EDATA WORD -5, DWORD -5, 1.5, BYTE 1.5, 10 / 4, \"ab\""});
  // Both statements append to the one list, an entry per byte: three from the first, fourteen from
  // the second.
  EXPECT_EQ(ctx->lib.Eeprom_Data_Values,
            (std::vector<uint32_t>{1, 44, 1, 251, 255, 251, 255, 255, 255, 127, 64, 0, 0, 1, 2,
                                   'a', 'b'}));
  // EDATA leaves no line in the program's statements.
  EXPECT_TRUE(all_statements().empty());
}

TEST_F(Tables, Refusals) {
  // The order matters: READ B stands before any accepted DATA, and DATA 1 at index 3 then lets the
  // later READs reach their own errors. L1 is defined, so 7 and 8 are refused for using a label,
  // not for a missing one.
  compile("16F877A", {"DIM B AS BYTE", "DIM A[4] AS BYTE"},
          {"READ B", "DATA BIT 1", "DATA WORD 1", "DATA 1", "READ 5", "READ WREG",
           "READ", "RESTORE L1", "B = READ L1 + 1", "PRINT 1", "DATA 2", "L1:",
           "EDATA \"ab", "B = LREAD"});
  // The whole report is compared, so statements 3, 9 and 11 must stay silent.
  EXPECT_EQ(report(),
            (Lines{error(0, "There is NO data to READ"),
                   error(1, "Cannot force a BIT length for a value"),
                   error(2, "Forcing a WORD is not supported with DATA. Use LDATA instead"),
                   error(4, "READ needs a variable to read into"),
                   error(5, " Variable ' WREG ' not defined"),
                   error(6, "Variable or Value is Missing"),
                   error(7, "LABEL names not supported as variable with RESTORE. Use LREAD "
                            "instead"),
                   error(8, "LABEL names not supported as part of expression in READ. Use "
                            "LREAD instead"),
                   error(10, "DATA table already closed. DATA statements must follow one "
                             "another"),
                   error(12, "'EDATA' Character String End Quote Missing"),
                   error(13, "LDATA LABEL Missing")}));
}

// A 32-bit constant is two program words of at most 14 bits each.
TEST_F(Tables, FourteenBitCwriteRefusesAnInseparableConstant) {
  compile("16F877A", {}, {"CWRITE 0, [81920]"});
  EXPECT_EQ(report(), (Lines{error(0, "Value cannot be seperated into two 14-bit words")}));
}

TEST_F(Tables, DevicesWithoutTheMemoryOrTheCore) {
  // Seventeen DWORDs are 68 bytes against the 64 of the 16F84's EEPROM; sixteen would just fill
  // it.
  compile("16F84", {}, {"EDATA DWORD 1, DWORD 2, DWORD 3, DWORD 4, DWORD 5, DWORD 6, DWORD 7, "
                        "DWORD 8, DWORD 9, DWORD 10, DWORD 11, DWORD 12, DWORD 13, DWORD 14, "
                        "DWORD 15, DWORD 16, DWORD 17"});
  EXPECT_EQ(report(), (Lines{error(0, "EDATA holds more bytes than the device's EEPROM")}));
  compile("16F73", {"DIM B AS BYTE"}, {"EWRITE 0, [1]", "EDATA 1", "B = EREAD 0"});
  EXPECT_EQ(report(), (Lines{error(0, "No Eeprom Memory on this Device"),
                             error(1, "No EEPROM memory on this device"),
                             error(2, "No Eeprom Memory on this Device")}));
  compile("16F54", {"DIM B AS BYTE"}, {"EDATA 1", "DATA 1", "B = LREAD 0", "EWRITE 0, [1]"});
  // The core is named as the reason even for the EEPROM statements, not the lack of the memory.
  EXPECT_EQ(report(), (Lines{error(0, "EDATA not supported with 12-bit core devices"),
                             error(1, "DATA not supported with 12-bit core devices"),
                             error(2, "LREAD not supported with 12-bit core devices"),
                             error(3, "EWRITE not supported with 12-bit core devices")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace

namespace {
namespace KESTRA_UNITY_ID {

// gpsim's 18F4620 has no EEADRH: the word-addressed EEPROM access of a
// device with more than 256 bytes is checked as text.
TEST_F(Tables, WideEepromAddressesStepTheWholeWord) {
  compile("18F4620", {"DIM VW AS WORD", "DIM VB AS BYTE"},
          {"VW = EREAD 300", "VB = EREAD 5", "EWRITE 255, [VW]"});
  // 300 is 1 * 256 + 44. EEADRH is raised only when EEADR wraps to zero, which is what Skpnz
  // tests.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 1", "\tMovwf EEADRH", "\tMovlw 44", "\tMovwf EEADR",
                                 "\tF@Call Ee_rd@w", "\tMovwf VW", "\tIncf EEADR,F", "\tSkpnz",
                                 "\tIncf EEADRH,F", "\tF@Call Ee_rd@w", "\tMovwf VWH"}));
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 5", "\tF@Call Ee_rd", "\tMovwf VB"}));
  // Address 255 makes that carry happen: after the low byte EEADR wraps to 0 and EEADRH becomes 1,
  // so VWH is written to 256.
  EXPECT_EQ(statement(2), (Lines{"\tClrf EEADRH", "\tSetf EEADR", "\tMovfw VW", "\tF@Call EE_WR@w",
                                 "\tIncf EEADR,F", "\tSkpnz", "\tIncf EEADRH,F", "\tMovfw VWH",
                                 "\tF@Call Ee_wr@w"}));
}

// EREAD as CREAD's address reads its one byte into the address word, whose
// high byte is cleared; READ's pointer takes it so too (run in gpsim).
TEST_F(Tables, EreadAsAnAddressIsOneByte) {
  compile("18F452", {"DIM VW AS WORD"}, {"VW = CREAD EREAD 5"});
  // Without the Clrf, a high byte left from an earlier access would become part of the table
  // address.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 5", "\tF@Call Ee_rd", "\tMovwf TBLPTRL",
                                 "\tClrf TBLPTRLH", "\tF@Call c@read", "\tMovwf VW",
                                 "\tMovff TABLAT,VWH"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
