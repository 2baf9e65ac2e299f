// STR as the program file shows it: literal characters and values into the
// element records, its refusals (a copy's length among them), and CHR$'s.
// Its values are checked in gpsim by tests/programs/value_functions.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using Str = statement_test::StatementText;

// One load of 'a' serves two elements because W still holds it, and the empty string takes no
// element, so X lands in element 3. Elements 4 and 5 are not written.
TEST_F(Str, LiteralsAndValuesIntoTheElements) {
  compile("16F84", {"DIM TXT[6] AS BYTE", "DIM X AS BYTE"},
          {"STR TXT = \"aab\", \"\", X", "STR TXT = \"it's\""});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 'a'", "\tMovwf TXT#0", "\tMovwf TXT#1", "\tMovlw 'b'",
                                 "\tMovwf TXT#2", "\tMovfw _X", "\tMovwf TXT#3"}));
  // The apostrophe has to be escaped inside the assembler's quoted character.
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 'i'", "\tMovwf TXT#0", "\tMovlw 't'", "\tMovwf TXT#1",
                                 "\tMovlw '\\''", "\tMovwf TXT#2", "\tMovlw 's'",
                                 "\tMovwf TXT#3"}));
}

// All fifteen statements go through one compile, so each error must leave the compiler able to go
// on to the next line. The copy lengths 0 and 5 are measured against TXT's 4 elements, not SB's 8,
// and N is refused as a length because it is a variable.
TEST_F(Str, Refusals) {
  compile("16F84", {"DIM TXT[4] AS BYTE", "DIM SRC[8] AS WORD", "DIM SB[8] AS BYTE",
                    "DIM X AS BYTE", "DIM N AS BYTE"},
          {"STR X = \"a\"", "STR TXT \"a\"", "STR TXT = \"abcde\"", "STR TXT = \"ab",
           "STR TXT = 1, 2, 3, 4, 5", "STR TXT = STR", "STR TXT = STR SRC", "STR TXT = STR SB\\",
           "STR TXT = STR SB\\N", "STR TXT = STR SB\\0", "STR TXT = STR SB\\5", "STR TXT = 1 2",
           "STR TXT = CHR$ DEC X", "STR TXT = CHR$(OCT X)", "STR TXT = CHR$(DECIMAL X)"});
  EXPECT_EQ(report(),
            (Lines{error(0, "Assignment Variable must be a BYTE array"),
                   error(1, "Operator missing"),
                   error(2, "Too many values for the length of the assignment ARRAY"),
                   error(3, "'STR' Character String End Quote Missing"),
                   error(4, "Too many values for the length of the assignment ARRAY"),
                   error(5, "Array name is Missing"), error(6, "Must be a BYTE ARRAY variable for STR"),
                   error(7, "Variable or Value is Missing"),
                   error(8, "Must be a constant value for STR length"),
                   error(9, "STR length must be from 1 to 4"),
                   error(10, "STR length must be from 1 to 4"),
                   error(11, "Comma missing, or command terminated incorrectly"),
                   error(12, "Leading parenthasis '(' missing"),
                   error(13, "Unknown Conversion type in CHR$"),
                   error(14, "Unknown Conversion type in CHR$")}));
}

// Channel 2 and the data pointer, the prefix of an I word through ch@snd,
// the number item, the ending zero. Above address 255 the channel byte's
// bit 0 asks ch@snd to set IRP again, and IRP is cleared at the end.
TEST_F(Str, ChrFramesTheNumberItem) {
  compile("16F877A", {"DIM LO[12] AS BYTE AT $A0", "DIM HI[12] AS BYTE AT $110", "DIM X AS BYTE"},
          {"STR LO = CHR$(IHEX X)", "STR HI = CHR$(DEC3 X)"});
  // LO starts at $A0, which is 160 and fits FSR whole, so STATUS bit 7 is not touched. The 36 sent
  // through ch@snd is the character code of '$'.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 2", "\tMovwf BPFH", "\tMovlw 160", "\tMovwf FSR",
                                 "\tMovlw 36", "\tF@Call ch@snd", "\tMovfw _X",
                                 "\tF@Call out@hexb", "\tClrf INDF"}));
  // HI starts at $110, or 272: FSR takes the low byte, 16, and STATUS bit 7 supplies the remaining
  // 256. The bit is set again after the call so that the ending zero goes into the array whatever
  // the routine left there.
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 3", "\tMovwf BPFH", "\tBsf STATUS,7", "\tMovlw 16",
                                 "\tMovwf FSR", "\tMovlw 3", "\tMovwf GEN4H", "\tMovfw _X",
                                 "\tF@Call out@decc", "\tBsf STATUS,7", "\tClrf INDF",
                                 "\tBcf STATUS,7"}));
}

// Forty bytes from $70 run to $97, past the end of bank 0 at $7F, so only the first 16 would lie
// in that bank.
TEST_F(Str, ChrNeedsAnArrayInOneBank) {
  compile("16F877A", {"DIM TXT[40] AS BYTE AT $70 NON_BANKED", "DIM X AS BYTE"}, {"STR TXT = CHR$(DEC X)"});
  EXPECT_EQ(report(), (Lines{error(0, "Assignment BYTE Array must fit into a single RAM bank for "
                                      "CHR$. Relocation of the array is required")}));
}

// The 12-bit core refuses STR outright. On the 18F452 the variables are copied with Movff, which
// does not pass through W, and the WORD gives only its low byte, so two characters and two
// variables fill the four elements exactly.
TEST_F(Str, CoresWithoutAndWithStr) {
  compile("16F505", {"DIM TXT[4] AS BYTE"}, {"STR TXT = \"ab\""});
  EXPECT_EQ(report(), (Lines{error(0, "STR command not supported with 12-bit core devices")}));
  compile("18F452", {"DIM TXT[4] AS BYTE", "DIM X AS BYTE", "DIM W AS WORD"},
          {"STR TXT = \"ab\", X, W"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 'a'", "\tMovwf TXT#0", "\tMovlw 'b'", "\tMovwf TXT#1",
                                 "\tMovff _X,TXT#2", "\tMovff _W,TXT#3"}));
  // This checks the 18F452 text, the latest compile; the refused 16F505 program is already
  // replaced.
  expect_assembles("18f452");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
