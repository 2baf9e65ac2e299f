// Every refusal of DIM, VAR, CON, SYMBOL and their declarers: the report of
// a whole compile holds the one error, on the line that declares.
#include "statements/declaration_fixture.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

// Each row ends with the line that must be refused; the lines before it only set up a device or
// names to refer to. kProtected opens with the closing quote, hence "'PRINT" + kProtected. Limits
// are tried just past their edge: 129 WORD and 257 BYTE elements, or BYTE[0] below the minimum of
// 1. A count of 65537 cut to 16 bits would be 1 and pass. An AT address must leave room for the
// whole variable: a DWORD at 253 needs bytes 253 to 256, one past 255, and two WORDs at 510 reach
// 513, past 511.
const Refusal kRefusals[] = {
    // DIM.
    {{"START: DIM X1"}, "Label not allowed along side DIM statement"},
    {{"DIM"}, "Missing Variable name"},
    {{"DIM X1,"}, "Missing Variable name"},
    {{"DIM PRINT"}, "'PRINT" + kProtected},
    {{"DIM X1, GOSUB"}, "'GOSUB" + kProtected},
    {{"DIM IDX", "DIM BUF[IDX]"}, "Variable or Value is Missing"},
    {{"DIM BUF[0]"}, "Too few elements in ARRAY 'BUF' Declaration. Minimum value is 1"},
    {{"DIM BUF[5"}, "Square closing bracket ']' missing"},
    {{"DIM X1 = 5"}, "DIM statement requires an AS directive"},
    {{"DEVICE 12C508", "DIM F1 AS FLOAT"},
     "FLOAT variables not supported with 12-bit core devices"},
    {{"DEVICE 12C508", "DIM D1 AS DWORD"},
     "DWORD variables not supported with 12-bit core devices"},
    {{"DIM FA[2] AS FLOAT"}, "FLOAT arrays not implemented."},
    {{"DIM DX[2] AS DWORD"}, "DWORD arrays not implemented yet. Hopefully, in the next release"},
    {{"DIM WA[129] AS WORD"},
     "Too many elements in WORD array 'WA' declaration. Maximum value is 128"},
    {{"DIM BA[257] AS BYTE"},
     "Too many elements in BYTE array 'BA' declaration. Maximum value is 256"},
    // Counts beyond 16 bits are not cut to them.
    {{"DIM BA[65537] AS BYTE"},
     "Too many elements in BYTE array 'BA' declaration. Maximum value is 256"},
    {{"DIM WA[65536] AS WORD"},
     "Too many elements in WORD array 'WA' declaration. Maximum value is 128"},
    {{"DIM BA[65536]"}, "Too many elements in ARRAY 'BA' Declaration. Maximum value is 65535"},
    {{"DIM BB[2] AS BIT"}, "BIT arrays not supported in this version of the compiler"},
    {{"DIM X1 AS NOTHING"}, "Variable type declaration missing or incorrect"},
    {{"DIM X1 AS BYTE, X2 AS WHAT"}, "Variable type declaration missing or incorrect"},
    {{"DIM X1 AS BYTE JUNK"}, "Unrecognised characters ' JUNK '"},
    // AT addresses outside the device's data memory (the 16F84's ends at 255).
    {{"DIM X1 AS BYTE AT $FFFFFFFF"},
     "Variable 'X1' AT address 4294967295 does not fit the RAM of the PICmicro. Highest "
     "address is 255"},
    {{"DIM X1 AS WORD AT -1"},
     "Variable 'X1' AT address 4294967295 does not fit the RAM of the PICmicro. Highest "
     "address is 255"},
    {{"DIM X1 AS DWORD AT 253"},
     "Variable 'X1' AT address 253 does not fit the RAM of the PICmicro. Highest address is "
     "255"},
    {{"DIM BA[4] AS BYTE AT 253"},
     "Variable 'BA' AT address 253 does not fit the RAM of the PICmicro. Highest address is "
     "255"},
    {{"DEVICE 16F877A", "DIM WA[2] AS WORD AT $1FE"},
     "Variable 'WA' AT address 510 does not fit the RAM of the PICmicro. Highest address is "
     "511"},
    {{"DEVICE 12C508", "DIM X1 AS BYTE AT 32"},
     "Variable 'X1' AT address 32 does not fit the RAM of the PICmicro. Highest address is 31"},
    {{"DEVICE 18F452", "X1 VAR BYTE AT $1000"},
     "Variable 'X1' AT address 4096 does not fit the RAM of the PICmicro. Highest address is "
     "4095"},
    // Names the assembler already knows from the device definition or as
    // its own words, or cannot read.
    {{"DIM RB5 AS BYTE"}, "'RB5" + kProtected},
    {{"DIM X1 AS BYTE, LIST AS WORD"}, "'LIST" + kProtected},
    {{"NOLIST VAR BYTE"}, "'NOLIST" + kProtected},
    {{"GIE CON 1"}, "'GIE" + kProtected},
    {{"SYMBOL RP0 = 5"}, "'RP0" + kProtected},
    {{"DIM MOVLW AS BYTE"}, "'MOVLW" + kProtected},
    {{"DIM NUM_BYTE AS BYTE"}, "'NUM_BYTE" + kProtected},
    {{"DEVICE 18F452", "DIM ACCESS AS BYTE"}, "'ACCESS" + kProtected},
    // A name of one of the device's registers, which it holds once.
    {{"DEVICE 18F452", "DIM TOS AS BYTE"},
     "Name 'TOS' is one of the PICmicro device's registers and cannot be declared again"},
    {{"PORTB VAR BYTE"},
     "Name 'PORTB' is one of the PICmicro device's registers and cannot be declared again"},
    {{"DEVICE 16F877A", "CCPR1L CON 5"},
     "Name 'CCPR1L' is one of the PICmicro device's registers and cannot be declared again"},
    {{"DIM A$B AS BYTE"}, "Variable names cannot contain the character '$'"},
    {{"DIM A-B AS BYTE"}, "Variable names cannot contain the character '-'"},
    {{"SYMBOL A~B = 5"}, "Variable names cannot contain the character '~'"},
    {{"DIM 1AB AS BYTE"}, "Variable names cannot start with a numeric value"},
    // Scalars and arrays.
    {{"DIM X1 AS BYTE", "DIM X1 AS WORD"}, "Duplicate Variable 'X1' "},
    {{"DIM S1 AS BYTE SYSTEM", "DIM S1 AS WORD SYSTEM"},
     "Variable 'S1' Declared earlier as a different type"},
    {{"DIM A1[2] AS BYTE SYSTEM"}, "ARRAYS not allowed as SYSTEM variables"},
    {{"DIM A1[2] AS WORD NO_LIST"}, "Cannot hide an ARRAY"},
    // Bit aliases.
    {{"DIM WV AS WORD", "DIM TB AS WV.40"}, "Bit out of range. Only 0 to 31 allowed"},
    {{"DIM KV AS 5", "DIM KB AS KV.1"}, "Cannot assign a bit to a constant declaration"},
    {{"DIM FV AS BIT", "DIM FB AS FV.0"}, "Cannot assign a bit, to a bit declaration"},
    {{"DIM BV AS BYTE", "DIM BB AS BV.8"}, "Variable 'BV' Only has 8-bits"},
    {{"DIM WV AS WORD", "DIM WB AS WV.16"}, "Variable 'WV' Only has 16-bits"},
    // Part aliases.
    {{"DIM FV AS BIT", "DIM X1 AS FV.WORD"}, "Cannot cast a WORD from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.WORD"}, "Cannot cast a WORD from a Numeric Constant"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.DWORD"}, "Cannot cast a DWORD from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.DWORD"}, "Cannot cast a DWORD from a Numeric Constant"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.FLOAT"}, "Cannot cast a FLOAT from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.FLOAT"}, "Cannot cast a FLOAT from a Numeric Constant"},
    // A cast wider than its variable would name bytes it does not have.
    {{"DIM BV AS BYTE", "DIM X1 AS BV.WORD"}, "Cannot cast a WORD from a BYTE type Variable"},
    {{"DIM BV AS BYTE", "DIM X1 AS BV.LOWWORD"},
     "Cannot extract a LOWWORD from a BYTE type Variable"},
    {{"DIM WV AS WORD", "DIM X1 AS WV.DWORD"}, "Cannot cast a DWORD from a WORD type Variable"},
    {{"DIM WV AS WORD", "SYMBOL X1 = WV.FLOAT"},
     "Cannot cast a FLOAT from a WORD type Variable"},
    {{"DIM BA[4]", "DIM X1 AS BA.WORD"}, "Cannot cast a WORD from a BYTE ARRAY type Variable"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.LOWBYTE"},
     "Cannot extract a LOWBYTE from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.BYTE0"}, "Cannot extract a LOWBYTE from a Numeric Constant"},
    {{"DIM BV AS BYTE", "DIM X1 AS BV.HIGHBYTE"},
     "Cannot extract a HIGHBYTE from a BYTE type Variable"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.HIGHBYTE"},
     "Cannot extract a HIGHBYTE from a BIT type Variable"},
    {{"DIM KV AS 300", "DIM X1 AS KV.BYTE1"},
     "Cannot extract a HIGHBYTE from a Numeric Constant"},
    {{"DIM WV AS WORD", "DIM X1 AS WV.BYTE2"},
     "Only DWORD or FLOAT type variables contain a 3rd BYTE"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.BYTE3"},
     "Only DWORD or FLOAT type variables contain a 4th BYTE"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.LOWWORD"},
     "Cannot extract a LOWWORD from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.WORD0"}, "Cannot extract a LOWWORD from a Numeric Constant"},
    {{"DIM WV AS WORD", "DIM X1 AS WV.HIGHWORD"},
     "Cannot extract a HIGHWORD from a WORD type Variable"},
    {{"DIM BV AS BYTE", "DIM X1 AS BV.WORD1"},
     "Cannot extract a HIGHWORD from a BYTE type Variable"},
    {{"DIM FV AS BIT", "DIM X1 AS FV.HIGHWORD"},
     "Cannot extract a HIGHWORD from a BIT type Variable"},
    {{"DIM KV AS 5", "DIM X1 AS KV.HIGHWORD"},
     "Cannot extract a HIGHWORD from a Numeric Constant"},
    // A part word that is neither a part nor a cast names the bit number.
    {{"DIM NB AS 40", "DIM DV AS DWORD", "DIM X1 AS DV.NB"},
     "Bit number out of range! Only (0 to 31) allowed"},
    {{"DIM DV AS DWORD", "DIM BV AS BYTE", "DIM X1 AS DV.BV"},
     "Cannot Assign a VARIABLE to a BIT type variable"},
    {{"DIM DV AS DWORD", "DIM FV AS BIT", "DIM X1 AS DV.FV"},
     "Cannot Assign a BIT to a BIT type variable"},
    {{"DIM WV AS WORD", "DIM X1 AS WV.NOWHERE"}, " Variable ' NOWHERE ' not defined"},
    // Aliases of what does not exist.
    {{"DIM X1 AS NOWHERE.LOWBYTE"}, "Variable type declaration missing or incorrect"},
    {{"X1 VAR NOWHERE"}, " Variable ' NOWHERE ' not defined"},
    // VAR.
    {{"X1 VAR"}, "Missing Variable name"},
    {{"X1 VAR BYTE", "X1 VAR WORD"}, "Duplicate Variable 'X1' "},
    {{"EQU VAR BYTE"}, "'EQU" + kProtected},
    {{"X1 VAR BYTE[257]"},
     "Too many elements in BYTE array 'X1' declaration. Maximum value is 256"},
    {{"X1 VAR BYTE[0]"}, "Too few elements in BYTE array 'X1' declaration. Minimum value is 1"},
    {{"X1 VAR WORD[129]"},
     "Too many elements in WORD array 'X1' declaration. Maximum value is 128"},
    {{"X1 VAR WORD[0]"}, "Too few elements in WORD array 'X1' declaration. Minimum value is 1"},
    {{"X1 VAR BYTE[5"}, "']' missing"},
    {{"X1 VAR DWORD[2]"}, "DWORD arrays not implemented yet. Hopefully, in the next release"},
    {{"X1 VAR FLOAT[2]"}, "FLOAT arrays not implemented yet."},
    {{"X1 VAR BIT[2]"}, "BIT arrays are not supported in this version of the compiler"},
    {{"BV VAR BYTE", "X1 VAR BV.LOWBYTE"},
     "Cannot extract a lowbyte/highbyte from a BYTE variable"},
    {{"X1 VAR -5"}, "Variable type declaration missing or incorrect"},
    // CON.
    {{"X1 CON"}, "Missing Constant value"},
    {{"X1 CON 5", "X1 CON 6"}, "Duplicate Variable 'X1' "},
    {{"EQU CON 5"}, "'EQU" + kProtected},
    {{"X1 CON -5"}, "Constant declaration missing"},
    {{"X1 CON ~5"}, "Constant declaration missing"},
    {{"DIM PF AS 3.5", "X1 CON PF"}, "Unknown CONSTANT Declaration"},
    // SYMBOL.
    {{"L2: SYMBOL S1 = 5"}, "Labels not allowed with SYMBOL statement"},
    {{"SYMBOL"}, "Missing Alias name"},
    {{"SYMBOL S1 ="}, "Missing Alias name"},
    {{"SYMBOL GOTO = 5"}, "'GOTO" + kProtected},
    {{"DIM S1", "SYMBOL S1 = 5"}, "Duplicate Declaration 'S1' "},
    {{"SYMBOL S1 = GEN"}, "Symbol declaration missing or incorrect"},
    {{"SYMBOL S1 = NOWHERE"}, " Variable ' NOWHERE ' not defined"},
};

// Adds nothing to the fixture; it gives the two tests here a suite name of their own. Googletest
// builds a new object for each TEST_F, so each gets a fresh temporary directory from SetUp, and
// within one test the rows share that directory, one PROG.bas after another.
class DeclarationRefusals : public DeclarationTest {};

// Walks the whole table in one test. The checks are EXPECTs, so a failing row does not stop the
// later ones, and the trace in expect_refused names the row by its last line. Rows do not see each
// other's names, because compile() makes a new context each time: X1 is declared in dozens of rows
// without a clash. The message must match to the character, with blanks such as those in "
// Variable ' NOWHERE ' not defined".
TEST_F(DeclarationRefusals, EachIsReportedOnItsLine) {
  expect_refused(kRefusals);
}

// The blank after the closing quote belongs to the message, since reports are compared whole:
// duplicate("QXH") is "Duplicate Variable 'QXH' ". The name passed is the one that clashes, which
// is often not the one written on the refused line: DIM QXH AS BYTE followed by DIM QX AS WORD
// must name QXH, the high part that QX would take. Both helpers stand above kTakenNames because
// its rows call them while the table is built.
std::string duplicate(const std::string& name) { return "Duplicate Variable '" + name + "' "; }
std::string label_and_variable(const std::string& name) {
  return "Duplicate LABEL and VARIABLE name found '" + name + "' ";
}

// A name the records of a declaration take (a WORD's "H", a DWORD's "HH"
// and "HHH", a WORD array's "H", an alias's or a constant's parts) that is
// already taken refuses the later declaration, whichever came first; so
// does a label met before it.
const Refusal kTakenNames[] = {
    {{"DIM QXH AS BYTE", "DIM QX AS WORD"}, duplicate("QXH")},
    {{"DIM QX AS WORD", "DIM QXH AS BYTE"}, duplicate("QXH")},
    {{"DIM QW AS WORD", "DIM QXH AS BYTE", "DIM QX AS WORD AT QW"}, duplicate("QXH")},
    {{"DIM QXH AS BYTE", "DIM QX AS WORD AT $30"}, duplicate("QXH")},
    {{"DIM QX AS WORD AT $30", "QXH VAR BYTE"}, duplicate("QXH")},
    {{"DIM QAH AS BYTE", "DIM QA[2] AS WORD"}, duplicate("QAH")},
    {{"DIM QAH AS BYTE", "DIM QA[2] AS WORD AT $30"}, duplicate("QAH")},
    {{"DIM QW AS WORD", "DIM QXH AS BYTE", "DIM QX AS QW"}, duplicate("QXH")},
    {{"DIM QD AS DWORD", "DIM QXH AS BYTE", "SYMBOL QX = QD.LOWWORD"}, duplicate("QXH")},
    {{"DIM QXH AS BYTE", "SYMBOL QX = 300"}, duplicate("QXH")},
    {{"QXHH CON 1", "QX CON 70000"}, duplicate("QXHH")},
    {{"DEVICE 18F452", "DIM QDHH AS WORD", "DIM QD AS DWORD"}, duplicate("QDHH")},
    {{"DEVICE 18F452", "DIM QD AS DWORD", "DIM QDHHH AS BYTE"}, duplicate("QDHHH")},
    {{"DEVICE 18F452", "DIM QDHHH AS BYTE", "DIM QD AS FLOAT"}, duplicate("QDHHH")},
    {{"DEVICE 18F452", "DIM QE AS DWORD", "DIM QDH AS BYTE", "DIM QD AS DWORD AT QE"},
     duplicate("QDH")},
    {{"DEVICE 16F505", "DIM QXH AS BYTE", "DIM QX AS WORD"}, duplicate("QXH")},
    // Labels: a later label is refused at its own line.
    {{"QV:", "DIM QV AS BYTE"}, label_and_variable("QV")},
    {{"QXH:", "DIM QX AS WORD"}, label_and_variable("QXH")},
    {{"@ qv nop", "DIM QV AS BYTE"}, label_and_variable("QV")},
    {{"ASM", "q: nop", "ENDASM", "DIM Q AS BYTE"}, label_and_variable("Q")},
    {{"DIM QV AS BYTE", "QV:"}, label_and_variable("QV")},
};

// Which names a declaration takes follows from its size. A WORD QX takes QXH; a DWORD QD on the
// 18F452 also takes QDHH and QDHHH. A constant takes parts according to its value: 300 does not
// fit 8 bits, so SYMBOL QX = 300 clashes with QXH, and 70000 does not fit 16 bits, so QX CON 70000
// clashes with QXHH. Placing a variable with AT, over another variable or at a number, or making
// it an alias does not free it from the rule: DIM QX AS WORD AT QW still takes QXH.
TEST_F(DeclarationRefusals, TakenPartNamesAndLabelsEitherWay) {
  // As in the first table, the clash must be completed by the last line, for that is the line
  // expected in the report. Swapping the two declarations of a row therefore keeps the message but
  // changes which of them is refused, and a line added after the clash would make the row fail.
  expect_refused(kTakenNames);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test
