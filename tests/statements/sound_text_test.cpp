// DTMFOUT's forms as the program file shows them, the DTMF tables of the
// 14-bit library, and the refusals of ADIN, FREQOUT, DTMFOUT, SOUND and
// SOUND2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "statements/statement_text_fixture.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using SoundText = StatementText;

const Lines kPinRb0 = {"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw 1", "\tMovwf GENH"};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 200 ms of tone and 50 ms of silence unless given; each key into W, then
// the call.
TEST_F(SoundText, DtmfoutTimesAndKeys) {
  compile("16F877A", {"DIM B AS BYTE", "DIM W AS WORD"},
          {"DTMFOUT PORTB.0, [1, 2]", "DTMFOUT PORTB.0, 100, [B]",
           "DTMFOUT PORTB.0, W, 30, [W, 11]"});
  EXPECT_EQ(statement(0),
            (kPinRb0 + Lines{"\tClrf GEN2H", "\tMovlw 200", "\tMovwf GEN2", "\tClrf GEN4H",
                            "\tMovlw 50", "\tMovwf GEN4", "\tMovlw 1", "\tF@Call dtmf@o",
                            "\tMovlw 2", "\tF@Call dtmf@o"}));
  EXPECT_EQ(statement(1),
            (kPinRb0 + Lines{"\tClrf GEN2H", "\tMovlw 100", "\tMovwf GEN2", "\tClrf GEN4H",
                            "\tMovlw 50", "\tMovwf GEN4", "\tMovfw _B", "\tF@Call dtmf@o"}));
  // A WORD key gives its low byte.
  EXPECT_EQ(statement(2),
            (kPinRb0 + Lines{"\tMovfw _WH", "\tMovwf GEN2H", "\tMovfw _W", "\tMovwf GEN2",
                            "\tClrf GEN4H", "\tMovlw 30", "\tMovwf GEN4", "\tMovfw _W",
                            "\tF@Call dtmf@o", "\tMovlw 11", "\tF@Call dtmf@o"}));
  EXPECT_EQ(report().front().rfind("\tPROGRAM COMPILED OK. ", 0), 0u) << report().front();
}

// The key table (row index in the low nibble, column index in the high one)
// and the eight frequencies, high byte first, each reached with the carry
// into PCLATH.
TEST_F(SoundText, DtmfTablesOfThe14BitLibrary) {
  compile("16F877A", {}, {"DTMFOUT PORTB.0, [5]"});
  std::string kvl = testing_support::Read_File(dir / "PROG.KVL");
  kvl.erase(std::remove(kvl.begin(), kvl.end(), '\r'), kvl.end());
  for (const char* text :
       {"dtmf@l movlw high dtf@tbl\n", "\taddlw low dtf@tbl\n\tskpnc\n",
        "dtf@tbl\n\tdt 166,128,160,192,130,162,194,132\n\tdt 164,196,134,198,224,226,228,230\n",
        "dtmf@r movlw high dtf@rtb\n",
        "dtf@rtb\n\tdt 2,185,3,2,3,84,3,173,4,185,5,56,5,197,6,97\n"})
    EXPECT_NE(kvl.find(text), std::string::npos) << text;
}

TEST_F(SoundText, Refusals) {
  compile("16F877A", {"DIM B AS BYTE", "DIM A[4] AS BYTE", "SYMBOL FIVE = 5"},
          {"ADIN 0, FIVE", "ADIN 0, 7", "FREQOUT PORTB.0, 10, 1000 X", "FREQOUT B + 1, 10, 1000",
           "FREQOUT A[1], 10, 1000", "SOUND2 PORTB.0, PORTB.1, [100 \\ 200, 10]",
           "SOUND PORTB.0, [100, 10,]", "DTMFOUT PORTB.0, 100 [1]", "SOUND PORTB.0, [100]",
           "ADIN , B"});
  EXPECT_EQ(report(),
            (Lines{error(0, "Cannot assign a Variable to a Numeric constant"),
                   error(1, "Cannot assign a Variable to a Numeric constant"),
                   error(2, "Unrecognised character ' X '"),
                   error(3, "Expressions not supported as a PIN declaration"),
                   error(4, "Arrays not allowed as a PIN declaration"),
                   error(5, "Seperator '\\' missing"), error(6, "Extra Comma found"),
                   error(7, "Comma missing, or command terminated incorrectly"),
                   error(8, "Comma missing, or command terminated incorrectly"),
                   error(9, "Variable or Value is Missing")}));
}

TEST_F(SoundText, DeviceRefusals) {
  compile("16F84", {"DIM B AS BYTE"}, {"ADIN 0, B"});
  EXPECT_EQ(report(), (Lines{error(0, "No A/D Converter on this Device")}));
  compile("12C508", {}, {"SOUND2 GPIO.0, GPIO.1, [100 \\ 200 \\ 10]"});
  EXPECT_EQ(report(), (Lines{error(0, "SOUND2 command not available on 12-bit core devices")}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
