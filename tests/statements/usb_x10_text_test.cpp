// USBINIT, USBIN and USBOUT as the program file shows them on the 16C745
// (their support routines come with a vendor package that is not here, so
// nothing can run them), their refusals, and the XIN and XOUT forms and
// refusals that gpsim cannot show.
#include <gtest/gtest.h>

#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using UsbText = StatementText;
using X10Text = StatementText;

const Lines kUsbDeclarations = {"DECLARE USB_DESCRIPTOR \"DESC.ASM\"",
                                "DECLARE USB_CLASS_FILE \"HIDCLASS.ASM\"", "DIM BUF[8] AS BYTE",
                                "DIM CNT AS BYTE", "DIM WCNT AS WORD", "DIM DCNT AS DWORD",
                                "DIM F AS FLOAT", "DIM HIBUF[8] AS BYTE AT 288"};

// The wait of USBINIT: label n, USWSTAT read in bank 3, the loop back.
Lines usbinit(const std::string& n) {
  return {"\tMovlw 16",         "\tF@Call dl@us",   "\tF@Call Init@USB",
          "us@lb" + n,          "\tBsf STATUS,5",   "\tBsf STATUS,6",
          "ram_bank = 3",       "\tMovfw USWSTAT",  "\tAndlw 3",
          "\tXorlw CONFIG#STATE", "\tset@page us@lb" + n, "\tBcf STATUS,5",
          "\tBcf STATUS,6",     "ram_bank = 0",     "\tBtfss STATUS,2",
          "\tGoto us@lb" + n};
}

// The call of i@nt and the jump to FAIL on a clear carry.
Lines failure_test() {
  return {"\tF@Call i@nt", "\tset@page FAIL", "\tBtfss STATUS,0", "\tGoto FAIL"};
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(UsbText, StatementsAsTheProgramFileShowsThem) {
  compile("16C745", kUsbDeclarations,
          {"USBINIT", "USBINIT", "USBIN 1, BUF, CNT, FAIL", "USBIN 2, BUF, WCNT, FAIL",
           "USBIN 0, HIBUF, DCNT, FAIL", "USBOUT 1, BUF, 8, FAIL", "USBOUT 3, HIBUF, 2, FAIL",
           "FAIL:"});
  // Two USBINITs take consecutive wait labels.
  EXPECT_EQ(statement(0), usbinit("1"));
  EXPECT_EQ(statement(1), usbinit("2"));
  EXPECT_EQ(statement(2), (Lines{"\tMovlw BUF", "\tMovwf FSR", "\tF@Call GetUSB1"} +
                           failure_test() + Lines{"\tMovwf CNT"}));
  EXPECT_EQ(statement(3), (Lines{"\tMovlw BUF", "\tMovwf FSR", "\tF@Call GetUSB2"} +
                           failure_test() + Lines{"\tClrf WCNTH", "\tMovwf WCNT"}));
  // A buffer at 288 sets IRP for the transfer and clears it after.
  EXPECT_EQ(statement(4),
            (Lines{"\tBsf STATUS,7", "\tMovlw HIBUF", "\tMovwf FSR", "\tF@Call GetUSB2",
                   "\tBcf STATUS,7"} +
             failure_test() +
             Lines{"\tClrf DCNTHHH", "\tClrf DCNTHH", "\tClrf DCNTH", "\tMovwf DCNT"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovlw 36", "\tMovwf FSR", "\tMovlw 8", "\tF@Call PutUSB1"} +
                           failure_test()));
  EXPECT_EQ(statement(6), (Lines{"\tBsf STATUS,7", "\tMovlw 288", "\tMovwf FSR", "\tMovlw 2",
                                 "\tF@Call PutUSB2", "\tBcf STATUS,7"} +
                           failure_test() + Lines{"FAIL"}));
  // The program is complete; the library stops at the support file that
  // is not here.
  EXPECT_EQ(report(),
            (Lines{"Cannot find USB_DEFS.INC file. Make sure it's in the INC/USB folder"}));
}

TEST_F(UsbText, Refusals) {
  struct Case {
    std::string statement, message;
  };
  const Case cases[] = {
      {"USBOUT 1, BUF, CNT, FAIL", "BUFFER Length must be a single constant"},
      {"USBIN 1, BUF, F, FAIL", "BUFFER COUNT variable must be of a suitable type"},
      {"USBIN 1, BUF, CNT + 1, FAIL", "BUFFER COUNT must be a single variable type"},
      {"USBIN CNT, BUF, CNT, FAIL", "ENDPOINT value must be a single constant"},
      {"USBIN 1, CNT, CNT, FAIL", "BUFFER variable must be an ARRAY type"},
      {"USBOUT 1, BUF, 8, FAIL + 1", "LABEL must be a valid BASIC label name"},
      {"USBIN 1, BUF, CNT, NOWHERE", "Label 'NOWHERE' not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    compile("16C745", kUsbDeclarations, {c.statement, "FAIL:"});
    EXPECT_EQ(report(), (Lines{error(0, c.message)}));
  }
}

TEST_F(UsbText, DeclarationsAndDevices) {
  // No descriptor: the line without line number, and no code.
  compile("16C745", {"DIM BUF[8] AS BYTE", "DIM CNT AS BYTE"},
          {"USBIN 1, BUF, CNT, FAIL", "FAIL:"});
  EXPECT_EQ(report(), (Lines{"\t*** USB DECRIPTOR FILE has not been specified ***"}));
  EXPECT_TRUE(statement(0).empty());
  // No class file: HIDCLASS.ASM, with a warning.
  compile("16C745", {"DECLARE USB_DESCRIPTOR \"DESC.ASM\""}, {"USBINIT"});
  EXPECT_EQ(report(),
            (Lines{"\tWarning!\t*** Defaulting to HIDCLASS.ASM for USB CLASS File ***",
                   "Cannot find USB_DEFS.INC file. Make sure it's in the INC/USB folder"}));
  // A device without USB; a 16-bit device whose buffer FSR and IRP do not
  // reach.
  compile("16F877A", kUsbDeclarations, {"USBINIT"});
  EXPECT_EQ(report(), (Lines{error(0, "PICmicro device does not support USB")}));
  compile("18F4550", kUsbDeclarations, {"USBINIT", "USBOUT 1, BUF, 8, FAIL", "FAIL:"});
  EXPECT_EQ(report(),
            (Lines{error(0, "USB commands are only supported on 14-bit core devices"),
                   error(1, "USB commands are only supported on 14-bit core devices")}));
}

const Lines kX10Declarations = {"DIM HOUSE AS BYTE", "DIM KEY AS BYTE", "DIM W AS WORD",
                                "DIM D AS DWORD", "DIM F AS FLOAT", "DIM A[4] AS WORD",
                                "SYMBOL LIMIT = 1000"};

TEST_F(X10Text, PinsValuesAndStores) {
  compile("16F877A", kX10Declarations,
          {"XOUT PORTA.0, PORTA.1, [HOUSE \\ KEY]", "XIN PORTA.0, PORTA.1, LIMIT, FAIL, [D, A[1]]",
           "XIN PORTA.0, PORTA.1, [F]", "FAIL:"});
  const Lines pins = {"\tMovlw PORTA", "\tMovwf GEN",  "\tMovlw 1", "\tMovwf GENH",
                      "\tMovlw PORTA", "\tMovwf GEN2", "\tMovlw 2", "\tMovwf GEN2H"};
  EXPECT_EQ(statement(0), (pins + Lines{"\tMovfw HOUSE", "\tMovwf PP5H", "\tMovfw KEY",
                                        "\tMovwf PP5", "\tF@Call x@out2"}));
  // A constant time-out of 1000: PP6H = 3, PP6 = 232; each item's call
  // jumps to the label on a clear carry; a DWORD takes W and PP1H, its
  // upper bytes cleared; a WORD element PP1 and PP1H.
  const Lines timeout = {"\tF@Call x@in2", "\tset@page FAIL", "\tBtfss STATUS,0",
                         "\tGoto FAIL"};
  EXPECT_EQ(statement(1),
            (pins + Lines{"\tMovlw 3", "\tMovwf PP6H", "\tMovlw 232", "\tMovwf PP6"} + timeout +
             Lines{"\tMovwf _D", "\tMovfw PP1H", "\tMovwf _DH", "\tClrf _DHH", "\tClrf _DHHH"} +
             timeout + Lines{"\tMovfw PP1H", "\tMovwf _A#1H", "\tMovfw PP1", "\tMovwf _A#1"}));
  // A FLOAT gets the 16-bit code converted.
  EXPECT_EQ(statement(2),
            (pins + Lines{"\tF@Call x@in", "\tMovfw PP1", "\tMovwf KVL_AARG", "\tMovfw PP1H",
                         "\tMovwf KVL_AARGH", "\tF@Call FLO@1632U", "\tMovfw KVL_AARGH",
                         "\tMovwf _FHHH", "\tMovfw KVL_AARGHH", "\tMovwf _FHH",
                         "\tMovfw KVL_AARGHHH", "\tMovwf _FH", "\tMovfw _AEXP", "\tMovwf _F",
                         "FAIL"}));
  expect_assembles("16f877a");
}

TEST_F(X10Text, Refusals) {
  struct Case {
    std::string statement, message;
  };
  const Case cases[] = {
      {"XOUT PORTA.0, PORTA.1, [HOUSE, KEY]", "Variable seperator '\\' missing"},
      {"XOUT PORTA.0, PORTA.1, [HOUSE \\ KEY \\ W]",
       "Must be a CONSTANT declaration for the amount of REPEATS"},
      {"XIN PORTA.0, PORTA.1, 100, FAIL + 1, [W]", "TIMEOUT LABEL must be a valid BASIC label name"},
      {"XIN PORTA.0, PORTA.1, 100, NOWHERE, [W]", "Label 'NOWHERE' not found"},
      {"XIN PORTA.0, PORTA.1, [W, 5]", "Cannot assign a Variable to a Numeric constant"},
      {"XIN PORTA.0, PORTA.1, [LIMIT]", "Cannot assign a Variable to a Numeric constant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    compile("16F877A", kX10Declarations, {c.statement, "FAIL:"});
    EXPECT_EQ(report(), (Lines{error(0, c.message)}));
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
