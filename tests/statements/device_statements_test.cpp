// Device-level statements: CONFIG (its word read back from the HEX file),
// SET_OSCCAL, ORG, CONTEXT, the interrupt handler statements and their
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "state/compile_state.h"
#include "state/context.h"
#include "state/library_inputs.h"
#include "statements/declaration_fixture.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using declaration_test::Lines;

class DeviceStatements : public declaration_test::DeclarationTest {
 protected:
  std::map<uint32_t, uint8_t> hex_bytes() const { return testing_support::Hex_Bytes(dir / "PROG.HEX"); }
  // The words of the 12- and 14-bit cores (INHX8M), by word address.
  std::map<uint32_t, uint16_t> hex_words() const {
    std::map<uint32_t, uint16_t> words;
    for (const auto& [at, b] : hex_bytes()) {
      auto& w = words[at / 2];
      w = uint16_t(at % 2 ? (w & 0x00FF) | b << 8 : (w & 0xFF00) | b);
    }
    return words;
  }
};

// The configuration word at 0x2007, from gputils' values of the fuses:
// _HS_OSC 0x3FFE, _WDT_OFF 0x3FFB, _PWRTE_ON 0x3FF7, _LVP_OFF 0x3F7F on the
// 16F877A; _XT_OSC 0x3FFD on the 16F84.
TEST_F(DeviceStatements, ConfigWordsLandInTheHexFile) {
  struct Case {
    const char* device;
    const char* config;
    uint16_t word;
  };
  const Case cases[] = {
      {"16F877A", "CONFIG HS_OSC, WDT_OFF, PWRTE_ON, LVP_OFF", 0x3F72},
      {"16F877A", "CONFIG = HS_OSC, WDTE_OFF", 0x3FFA},
      {"16F84", "CONFIG XT_OSC, WDT_OFF, PWRTE_ON", 0x3FF1},
      {"16F84", "CONFIG $3FF2", 0x3FF2},
      {"16F84", "MYFUSES CON $3FF9\r\nCONFIG MYFUSES, PWRTE_ON", 0x3FF1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    ASSERT_TRUE(compile({std::string("DEVICE ") + c.device, c.config, "STOP"}));
    const auto words = hex_words();
    ASSERT_TRUE(words.contains(0x2007));
    EXPECT_EQ(words.at(0x2007), c.word);
  }
  EXPECT_NE(library().find("\t__CONFIG 16377&PWRTE_ON \r\n"), std::string::npos);
  EXPECT_NE(library().find(" #define CONFIG_REQ 1"), std::string::npos);
  // The CONFIG line replaces the default configuration.
  EXPECT_EQ(library().find("__CONFIG 0x"), std::string::npos);
}

// Without CONFIG the library file gives a configuration: the internal
// oscillator or the crystal mode at 4 MHz, the high-speed mode above, the
// watchdog only with DECLARE WATCHDOG, the power-up timer on, low-voltage
// programming and code protection off. Expected words from the data sheets' bit layouts; bits a
// device does not use read 1.
TEST_F(DeviceStatements, WithoutConfigTheLibraryGivesTheDefaultConfiguration) {
  struct Case {
    const char* device;
    int xtal;
    // A last line: DECLARE WATCHDOG, or a statement that needs the watchdog.
    const char* line;
    // (word address, word) on the 12- and 14-bit cores; (byte address,
    // byte) on the 16-bit core.
    std::vector<std::pair<uint32_t, uint32_t>> config;
  };
  // 16F84: FOSC 1:0 (XT 01, HS 10), WDTE 2, /PWRTE 3, CP 13:4.
  // 16F877A: the same low bits, LVP 7, CPD 8, CP 13. 16F505: OSC 2:0
  // (XT 001, HS 010), WDTE 3, /CP 4, MCLRE 5. 12C508: FOSC 1:0 (XT 01, no
  // HS mode), WDTE 2, /CP 3. 18F452: CONFIG1H OSC 2:0 (XT 001, HS 010) and
  // OSCSEN 5; CONFIG2L /PWRTEN 0 with BOR and BORV; CONFIG2H WDTEN 0 with
  // WDTPS; CONFIG4L LVP 2 with STVREN and DEBUG; CONFIG5L/H CP0-3, CPB, CPD.
  const char* const kWatchdog = "DECLARE WATCHDOG ON";
  const Case cases[] = {
      {"16F84", 4, nullptr, {{0x2007, 0x3FF1}}},
      {"16F84", 4, kWatchdog, {{0x2007, 0x3FF5}}},
      {"16F84", 20, nullptr, {{0x2007, 0x3FF2}}},
      {"16F84", 20, kWatchdog, {{0x2007, 0x3FF6}}},
      {"16F877A", 4, nullptr, {{0x2007, 0x3F71}}},
      {"16F877A", 20, kWatchdog, {{0x2007, 0x3F76}}},
      {"16F505", 4, nullptr, {{0xFFF, 0xFF4}}},
      {"16F505", 4, kWatchdog, {{0xFFF, 0xFFC}}},
      {"16F505", 20, nullptr, {{0xFFF, 0xFF2}}},
      {"16F505", 20, kWatchdog, {{0xFFF, 0xFFA}}},
      {"12C508", 20, nullptr, {{0xFFF, 0xFF9}}},
      // The internal oscillator at XTAL 4 where it runs at 4 MHz from reset
      // (with IOSCFS at 4 MHz where the device has it); not on the 16F88,
      // whose OSCCON starts at 31 kHz. 12F508: FOSC 1:0 (IntRC 10), WDTE 2.
      // 12F675: FOSC 2:0 (INTRCIO 100, HS 010), WDTE 3, /PWRTE 4.
      // 16F628A: FOSC 4,1:0 (INTOSCIO 1,00), WDTE 2, /PWRTE 3, LVP 7.
      // 12F510: OSC 1:0 (IntRC 10), WDTE 2, IOSCFS 5 (4 MHz 0).
      {"12F508", 4, nullptr, {{0xFFF, 0xFFA}}},
      {"12F675", 4, nullptr, {{0x2007, 0x3FE4}}},
      {"12F675", 20, nullptr, {{0x2007, 0x3FE2}}},
      {"16F628A", 4, nullptr, {{0x2007, 0x3F70}}},
      {"16F628A", 20, nullptr, {{0x2007, 0x3F62}}},
      {"12F510", 4, nullptr, {{0xFFF, 0xFDA}}},
      {"16F88", 4, nullptr, {{0x2007, 0x3F61}}},
      {"18F452", 4, nullptr,
       {{0x300001, 0x21}, {0x300002, 0x0E}, {0x300003, 0x0E}, {0x300006, 0x81},
        {0x300008, 0x0F}, {0x300009, 0xC0}}},
      {"18F452", 4, kWatchdog, {{0x300001, 0x21}, {0x300003, 0x0F}}},
      {"18F452", 20, nullptr, {{0x300001, 0x22}, {0x300003, 0x0E}}},
      {"18F452", 20, kWatchdog, {{0x300001, 0x22}, {0x300002, 0x0E}, {0x300003, 0x0F}}},
      // SLEEP with a period and SNOOZE wake through the watchdog: on unless
      // declared off. SLEEP alone does not need it.
      {"16F84", 4, "SNOOZE 2S", {{0x2007, 0x3FF5}}},
      {"16F877A", 20, "SLEEP 2", {{0x2007, 0x3F76}}},
      {"16F505", 4, "SLEEP A", {{0xFFF, 0xFFC}}},
      {"18F452", 4, "SNOOZE 18MS", {{0x300003, 0x0F}}},
      {"16F84", 4, "SLEEP", {{0x2007, 0x3FF1}}},
      {"16F84", 4, "DECLARE WATCHDOG OFF : SNOOZE 1S", {{0x2007, 0x3FF1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.xtal) + " MHz" +
                 (c.line ? std::string(" with ") + c.line : ""));
    Lines program = {std::string("DEVICE ") + c.device, "XTAL " + std::to_string(c.xtal),
                     "DIM A AS BYTE", "A = 5"};
    if (c.line) program.push_back(c.line);
    ASSERT_TRUE(compile(program)) << testing::PrintToString(report());
    const bool bytes = std::string(c.device).starts_with("18");
    const auto words = hex_words();
    const auto octets = hex_bytes();
    for (const auto& [address, value] : c.config) {
      SCOPED_TRACE(address);
      if (bytes) {
        ASSERT_TRUE(octets.contains(address));
        EXPECT_EQ(octets.at(address), value);
      } else {
        ASSERT_TRUE(words.contains(address));
        EXPECT_EQ(words.at(address), value);
      }
    }
  }
}

TEST_F(DeviceStatements, ConfigTextAndTheWatchdog) {
  // The watchdog a SNOOZE turns on comes with what DECLARE WATCHDOG ON brings.
  ASSERT_TRUE(compile({"DEVICE 16F877A", "CLRWDT", "SNOOZE 1S"}));
  EXPECT_NE(library().find(" #define WATCHDOG_REQ 1"), std::string::npos);
  EXPECT_EQ(code().front(), "\tClrwdt");

  ASSERT_TRUE(compile({"DEVICE 16F877A", "DECLARE WATCHDOG ON", "CLRWDT", "CONFIG HS_OSC, WDTE_OFF",
                       "CLRWDT"}));
  // Watchdog clears stop once a watchdog-off fuse is given.
  EXPECT_EQ(code(), (Lines{"\tClrwdt"}));
  EXPECT_NE(library().find("\t__CONFIG HS_OSC&WDTE_OFF \r\n"), std::string::npos);
  EXPECT_EQ(library().find("WATCHDOG_REQ"), std::string::npos);
}

TEST_F(DeviceStatements, Refusals) {
  ASSERT_FALSE(compile({
      "DEVICE 16F84",
      "CONFIG XT_OSC, NO_SUCH_FUSE",  // 2
      "CONFIG XT_OSC WDT_OFF",        // 3
      "SET_OSCCAL",                   // 4
      "ON_LOW_INTERRUPT GOTO Here",   // 5
      "ON_INTERRUPT",                 // 6
      "CONTEXT",                      // 7
      "Here:",
  }));
  EXPECT_EQ(report(),
            (Lines{"ERROR", error(2, "Invalid Fuse setting [ NO_SUCH_FUSE ]"),
                   error(3, "Comma missing, or command terminated incorrectly"),
                   error(4, "No on-board oscillator on this device"),
                   error(5, "LOW PRIORITY INTERRUPTS not supported on 14-bit core devices"),
                   error(6, "LABEL Missing"), error(7, "SAVE or RESTORE Missing")}));
}

// The CONFIG statement gives the first word whole: gpasm takes no CONFIG
// line beside it, nor a second __CONFIG of that word, so the later of two
// in one branch is refused at its line; a __CONFIG of another word stands
// beside it, and the assembler decides between two in different branches.
TEST_F(DeviceStatements, ConfigBesideTheProgramsConfigurationLines) {
  const std::string settings =
      "The CONFIG command cannot be used with assembler CONFIG lines: give every setting in CONFIG "
      "lines, or the whole word with the CONFIG command";
  const struct {
    Lines program;
    int line;
    std::string message;
  } cases[] = {
      {{"DEVICE 16F877A", "CONFIG HS_OSC, WDT_OFF", "@ CONFIG LVP = OFF"}, 3, settings},
      {{"DEVICE 16F877A", "@ CONFIG LVP = OFF", "CONFIG HS_OSC, WDT_OFF"}, 3, settings},
      {{"DEVICE 16F877A", "@ __CONFIG _HS_OSC & _WDT_OFF", "CONFIG HS_OSC"}, 3,
       "The CONFIG command and an assembler __CONFIG both give configuration word $2007"},
      {{"DEVICE 12F509", "CONFIG INTRC_OSC", "ASM", " __config _IntRC_OSC", "ENDASM"}, 4,
       "The CONFIG command and an assembler __CONFIG both give configuration word $0FFF"},
      // In one arm a build may keep (PRODUCTION a variable's name).
      {{"DEVICE 16F88", "#IFDEF PRODUCTION", "CONFIG INTRC_IO, WDT_OFF", "@ __CONFIG _CONFIG1, _LVP_OFF",
        "#ENDIF", "DIM PRODUCTION AS BYTE"}, 4,
       "The CONFIG command and an assembler __CONFIG both give configuration word $2007"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.back());
    ASSERT_FALSE(compile(c.program));
    EXPECT_EQ(report(), (Lines{"ERROR", error(c.line, c.message)}));
  }
  ASSERT_TRUE(compile({"DEVICE 16F88", "CONFIG INTRC_IO, WDT_OFF", "@ __CONFIG _CONFIG2, _IESO_OFF", "STOP"}));
  // The assembler never reads the arm.
  ASSERT_TRUE(compile({"DEVICE 16F88", "#IF 0", "CONFIG INTRC_IO, WDT_OFF", "@ __CONFIG _CONFIG1, _LVP_OFF",
                       "#ENDIF", "STOP"}))
      << testing::PrintToString(report());
}

TEST_F(DeviceStatements, RefusalsByCore) {
  ASSERT_FALSE(compile({"DEVICE 18F452", "CONFIG WDT_OFF", "ON_LOW_INTERRUPT Nowhere", "CONTEXT SAVE"}));
  EXPECT_EQ(report(),
            (Lines{"ERROR", error(2, "CONFIG command not supported with 16-bit core devices"),
                   error(3, "Label 'NOWHERE' not found"),
                   warning(4, "CONTEXT saving not always required with 16-bit core devices. "
                              "Command ignored")}));
  // A handler's label that is not there, on both cores that have handlers.
  for (const char* device : {"DEVICE 16F877A", "DEVICE 18F452"}) {
    ASSERT_FALSE(compile({device, "ON_INTERRUPT GOTO Nowhere", "STOP"}));
    EXPECT_EQ(report(), (Lines{"ERROR", error(2, "Label 'NOWHERE' not found")})) << device;
  }
  ASSERT_FALSE(compile({"DEVICE 12C508", "ON_INTERRUPT GOTO Isr", "ON_LOW_INTERRUPT GOTO Isr",
                        "Isr:"}));
  EXPECT_EQ(report(),
            (Lines{"ERROR", error(2, "INTERRUPTS not supported with 12-bit core devices"),
                   error(3, "LOW PRIORITY INTERRUPTS not supported with 12-bit core devices")}));
  ASSERT_FALSE(compile({"DEVICE 12C508", "SET_OSCCAL"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(2, "Calibration value Missing")}));
}

// A 12-bit part whose OPTION register has no pull-up bit: the statement is
// ignored with a warning (the 16F505's pull-ups run in gpsim, under
// tests/programs/device).
TEST_F(DeviceStatements, PullupsOnAPartWithout) {
  ASSERT_TRUE(compile({"DEVICE 16F57", "PORTB_PULLUPS ON"}));
  EXPECT_EQ(report().at(1), warning(2, "No internal pullup resistors on this device. Command "
                                      "will be ignored"));
  EXPECT_EQ(code(), Lines{});
}

TEST_F(DeviceStatements, OrgAndContextRestore) {
  ASSERT_TRUE(compile({"DEVICE 16F84", "CONTEXT RESTORE", "ORG 2 * 100 + 1", "STOP"}));
  // No handler: CONTEXT RESTORE writes nothing. After the ORG the program's
  // end is checked against program memory.
  EXPECT_EQ(code(), (Lines{"\tOrg 201", "o@rg = $", "Pb@lb2", "\tGoto Pb@lb2",
                           "\tifndef o@rg", "o@rg = -1", "\tendif",
                           "\tif (o@rg >= 0) && (o@rg < 1024) && ($ >= 1023)",
                           "\terror \"Code placed by ORG reaches the end of program memory\"",
                           "\tendif", "\tif (o@rg >= 1024) && ($ >= 1023)",
                           "\terror \"Code placed by ORG lies outside the device's memory\"",
                           "\tendif", "\tif (o@rg < 0) && ($ >= 1023)",
                           "\terror \"Program code past the end of program memory\"",
                           "\tendif"}));
  ASSERT_TRUE(compile({"DEVICE 16F84", "DECLARE FSR_CONTEXT_SAVE OFF", "ON_INTERRUPT GOTO Isr",
                       "STOP", "Isr:", "CONTEXT SAVE", "CONTEXT RESTORE"}));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tGoto Pb@lb2", "ISR", "\tMovfw SSAVE", "\tMovwf STATUS",
                           "\tSwapf WSAVE,F", "\tSwapf WSAVE,W", "\tRetfie"}));
  EXPECT_EQ(report()[1], warning(6, "CONTEXT saving not required. Command ignored"));
}

// The bank at a handler's label. 14-bit core: the library's entry clears
// STATUS, and code that falls into the label clears its bank bits before
// it, so the handler starts in bank 0 on every path. 16-bit core: the
// vector jumps straight there, so the first banked access selects its
// bank; MOVFF at the start writes no bank switch before it (it may save
// BSR), and an ASM block begins in bank 0.
TEST_F(DeviceStatements, HandlersStartInTheBankTheirEntryLeaves) {
  ASSERT_TRUE(compile({"DEVICE 16F877A", "CONFIG WDT_OFF", "DIM VX AS BYTE AT $A0",
                       "ON_INTERRUPT GOTO Isr", "TRISB = 0", "Isr:", "VX = 5", "CONTEXT RESTORE"}));
  EXPECT_EQ(code(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tClrf TRISB", "\tBcf STATUS,5",
                           "ram_bank = 0", "ISR", "\tMovlw 5", "\tBsf STATUS,5", "ram_bank = 1", "\tMovwf VX",
                           "\tBcf STATUS,5", "ram_bank = 0", "\tMovfw FSRSAVE", "\tMovwf FSR",
                           "\tMovfw PSAVE", "\tMovwf PCLATH", "\tMovfw SSAVE", "\tMovwf STATUS",
                           "\tSwapf WSAVE,F", "\tSwapf WSAVE,W", "\tRetfie"}));
  ASSERT_TRUE(compile({"DEVICE 18F452", "DIM TK AS BYTE AT $8C", "DIM SV AS BYTE",
                       "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr", "STOP",
                       "HighIsr:", "INC TK", "RETFIE FAST",
                       "LowIsr:", "MOVFF BSR, SV", "ASM", "nop", "ENDASM", "INC TK", "RETFIE"}));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 0", "ram_bank = 0",
                           "\tIncf TK,F", "\tRetfie 1", "LOWISR", "\tMovff BSR,SV",
                           "; Start of Inline Code.", "\tMovlb 0", "ram_bank = 0", "nop",
                           "; End of Inline Code.", "\tIncf TK,F", "\tRetfie"}));
  // In-line instructions at a 16-bit handler's start: bank 0 for a banked
  // register (MOVWF takes it as a number), nothing for an access-bank one;
  // ASM- keeps the bank, so BSR can be saved inside it. RETFIE writes no
  // bank switch before it.
  ASSERT_TRUE(compile({"DEVICE 18F452", "DIM TK AS BYTE AT $8C", "DIM SV AS BYTE",
                       "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr", "STOP",
                       "HighIsr:", "MOVWF TK", "RETFIE FAST", "LowIsr:", "BSF PORTB, 1", "ASM-",
                       "movff BSR, SV", "ENDASM-", "BCF TK, 2", "TK = 1", "TK.1 = 0", "RETFIE"}));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 0", "ram_bank = 0",
                           "\tMovwf 140", "\tRetfie 1", "LOWISR", "\tBsf PORTB,1",
                           "; Start of Inline Code. No Bank Reset.", "movff BSR, SV",
                           "; End of Inline Code. No Bank Reset.", "\tMovlb 0", "ram_bank = 0",
                           "\tBcf TK,2", "\tMovlw 1", "\tMovwf TK", "\tBcf TK,1", "\tRetfie"}));
}

// RETFIE's fast return: written on the 16-bit core, refused at its line
// where the core has no shadow registers and in the low-priority handler,
// which a high-priority interrupt may interrupt.
TEST_F(DeviceStatements, RetfieFast) {
  ASSERT_TRUE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO Isr", "STOP", "Isr:", "RETFIE FAST",
                       "RETFIE 1", "RETFIE 0", "RETFIE : NOP"}));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "ISR", "\tRetfie 1", "\tRetfie 1",
                           "\tRetfie", "\tRetfie", "\tNop"}));
  ASSERT_FALSE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr",
                        "STOP", "LowIsr:", "RETFIE FAST", "HighIsr:", "RETFIE FAST", "RETFIE 2"}));
  EXPECT_EQ(report(), (Lines{"ERROR",
                             error(6, "RETFIE FAST not allowed in the low priority interrupt handler: "
                                      "a high priority interrupt overwrites the shadow registers"),
                             error(9, "Invalid RETFIE operand '2'. FAST, 1 or 0 only")}));
  // Judged by the handler whose code reaches the statement, wherever it
  // stands: a high-priority handler's tail after the low handler's label
  // returns fast; a low handler's tail after the high handler's label, or
  // a tail both handlers reach, may not.
  ASSERT_TRUE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr",
                       "STOP", "HighIsr:", "GOTO HighTail", "LowIsr:", "RETFIE", "HighTail:",
                       "RETFIE FAST"}));
  const std::string refused =
      "RETFIE FAST not allowed in the low priority interrupt handler: a high priority interrupt "
      "overwrites the shadow registers";
  ASSERT_FALSE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr",
                        "STOP", "LowIsr:", "IF PORTB.0 = 1 THEN GOTO LowTail", "RETFIE",
                        "HighIsr:", "RETFIE FAST", "LowTail:", "RETFIE FAST"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(11, refused)}));
  ASSERT_FALSE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT GOTO LowIsr",
                        "STOP", "HighIsr:", "GOTO Shared", "LowIsr:", "NOP", "Shared:",
                        "RETFIE FAST"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(10, refused)}));
  ASSERT_FALSE(compile({"DEVICE 16F877A", "ON_INTERRUPT GOTO Isr", "STOP", "Isr:", "RETFIE FAST",
                        "RETFIE 1"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(5, "RETFIE FAST only supported on 16-bit core devices"),
                             error(6, "RETFIE 1 only supported on 16-bit core devices")}));
}

// RETFIE FAST judged by the code the low-priority handler reaches, read
// from every line written: a jump or call of any form to the high
// handler's tail reaches it; a return or jump in the program's own
// assembler text ends the way on, whose operands name nothing; a data
// table is not code; a one-letter label is a label like any other.
TEST_F(DeviceStatements, RetfieFastByTheLowHandlersReach) {
  const Lines head = {"DEVICE 18F452", "DIM V AS BYTE", "ON_INTERRUPT GOTO HighIsr",
                      "ON_LOW_INTERRUPT GOTO LowIsr", "STOP"};
  const std::string refused =
      "RETFIE FAST not allowed in the low priority interrupt handler: a high priority interrupt "
      "overwrites the shadow registers";
  struct Case {
    Lines body;
    uint32_t refused_at;  // 0: accepted
  };
  auto reaches = [](const std::string& mnemonic) {
    return Case{{"HighIsr:", "NOP", "HighTail:", "RETFIE FAST", "LowIsr:", mnemonic + " HighTail",
                 "RETFIE"},
                9};
  };
  const Case cases[] = {
      reaches("BRA"), reaches("RCALL"), reaches("CALL"), reaches("LGOTO"), reaches("JUMP"),
      reaches("BZ"), reaches("BNZ"), reaches("SCALL"), reaches("LJUMP"), reaches("GOTO"),
      reaches("GOSUB"),
      // The low handler an ASM block defining its label, ending in retfie.
      {{"HighIsr:", "GOTO Q", "ASM", "LowIsr", " nop", " retfie", "ENDASM", "Q:", "RETFIE FAST"}, 0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "NOP", "ASM", " retfie", "ENDASM", "HighTail:",
        "RETFIE FAST"},
       0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "NOP", "@ retfie", "HighTail:", "RETFIE FAST"}, 0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "@ goto HighTail", "HighTail:", "RETFIE FAST"}, 0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "ASM", " bra HighTail", "ENDASM", "HighTail:",
        "RETFIE FAST"},
       0},
      // Tables the low handler reads, just before the high handler's tail.
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "V = LREAD Tbl", "RETFIE", "Tbl: LDATA 1, 2",
        "HighTail:", "RETFIE FAST"},
       0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "V = CREAD Tbl", "RETFIE", "Tbl: CDATA 1, 2",
        "HighTail:", "RETFIE FAST"},
       0},
      // One-letter labels of the high handler's tail.
      {{"HighIsr:", "GOTO Q", "LowIsr:", "RETFIE", "Q:", "RETFIE FAST"}, 0},
      {{"HighIsr:", "GOTO X", "LowIsr:", "INC V", "RETFIE", "K:", "X:", "RETFIE FAST"}, 0},
      // Code after the low handler's return is not reached; a skip before
      // it makes the return conditional.
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "RETFIE", "NOP", "HighTail:", "RETFIE FAST"}, 0},
      {{"HighIsr:", "GOTO HighTail", "LowIsr:", "BTFSC PORTB, 0", "RETFIE", "HighTail:",
        "RETFIE FAST"},
       12},
  };
  for (const Case& c : cases) {
    Lines program = head;
    program.insert(program.end(), c.body.begin(), c.body.end());
    std::string shown;
    for (const auto& l : c.body) shown += l + " | ";
    if (c.refused_at == 0) {
      EXPECT_TRUE(compile(program)) << shown << "\n" << testing::PrintToString(report());
    } else {
      ASSERT_FALSE(compile(program)) << shown;
      EXPECT_EQ(report(), (Lines{"ERROR", error(c.refused_at, refused)})) << shown;
    }
  }
}

// A label the program's own assembler defines (an ASM block's line, an
// "@" line) is a label of the program: ON_INTERRUPT, ON_LOW_INTERRUPT and
// GOTO take it; a name defined nowhere is refused.
TEST_F(DeviceStatements, LabelsOfAssemblerText) {
  for (const char* device : {"DEVICE 16F877A", "DEVICE 18F452"}) {
    EXPECT_TRUE(compile({device, "ON_INTERRUPT MY_ISR", "GOTO MAIN", "ASM", "MY_ISR", " retfie",
                         "ENDASM", "MAIN:", "GOTO MY_ISR"}))
        << device << testing::PrintToString(report());
    EXPECT_TRUE(compile({device, "ON_INTERRUPT GOTO Isr2", "STOP", "@Isr2: retfie"})) << device;
    ASSERT_FALSE(compile({device, "ON_INTERRUPT MY_ISR", "STOP", "ASM", "OTHER", " retfie",
                          "ENDASM"}));
    EXPECT_EQ(report(), (Lines{"ERROR", error(2, "Label 'MY_ISR' not found")})) << device;
  }
  EXPECT_TRUE(compile({"DEVICE 18F452", "ON_INTERRUPT GOTO HighIsr", "ON_LOW_INTERRUPT LowIsr",
                       "STOP", "HighIsr:", "RETFIE FAST", "ASM", "LowIsr", " retfie", "ENDASM"}))
      << testing::PrintToString(report());
}

// A bank switch never goes between a skip of the program's own and the
// instruction it skips: it is written before the skip, for the skipped
// instruction's own bank, on every core; where the skip's register lies in
// another bank, it is refused.
TEST_F(DeviceStatements, BankSwitchesGoBeforeTheProgramsSkips) {
  const Lines high = {"DEVICE 18F452", "DIM FLAGS AS BYTE AT $10", "ON_INTERRUPT GOTO HighIsr",
                      "STOP", "HighIsr:"};
  auto with = [&](Lines more) {
    Lines l = high;
    l.insert(l.begin() + 2, more.begin(), more.begin() + 1);
    l.insert(l.end(), more.begin() + 1, more.end());
    return l;
  };
  ASSERT_TRUE(compile(with({"DIM CNT AS BYTE AT $90", "BTFSC FLAGS, 0", "INCF CNT, F", "RETFIE FAST"})));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 0", "ram_bank = 0",
                           "\tBtfsc FLAGS,0", "\tIncf CNT,F", "\tRetfie 1"}));
  ASSERT_TRUE(compile(with({"DIM CNT AS BYTE AT $190", "BTFSC FLAGS, 0", "INCF CNT, F", "RETFIE FAST"})));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 1", "ram_bank = 1",
                           "\tBtfsc FLAGS,0", "\tIncf CNT,F", "\tRetfie 1"}));
  // SKIP jumps over the next instruction: nothing goes between them.
  ASSERT_TRUE(compile(with({"DIM CNT AS BYTE AT $90", "SKIP", "INCF CNT, F", "RETFIE FAST"})));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 0", "ram_bank = 0",
                           "\tBra $ + 4", "\tIncf CNT,F", "\tRetfie 1"}));
  // A statement's own switch after a skip: GOTO's return to bank 0.
  ASSERT_TRUE(compile(with({"DIM CNT AS BYTE AT $190", "BTFSS INTCON, 2", "GOTO Other", "RETFIE FAST",
                            "Other:", "RETFIE FAST"})));
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tF@Jump Pb@lb2", "HIGHISR", "\tMovlb 0", "ram_bank = 0",
                           "\tBtfss INTCON,2", "\tF@Jump OTHER", "\tRetfie 1", "OTHER", "\tRetfie 1"}));
  ASSERT_FALSE(compile({"DEVICE 18F452", "DIM CNT AS BYTE AT $90", "DIM CNT2 AS BYTE AT $190",
                        "ON_INTERRUPT GOTO HighIsr", "STOP", "HighIsr:", "BTFSC CNT2, 0",
                        "INCF CNT, F", "RETFIE FAST"}));
  EXPECT_EQ(report(), (Lines{"ERROR", error(8, "A RAM bank switch would stand between a skip and "
                                               "the instruction it skips: the skip's register "
                                               "'CNT2' lies in another bank")}));
  // 14-bit: the bank compiled code left undone before an instruction after
  // an "@" skip; 12-bit the same.
  ASSERT_TRUE(compile({"DEVICE 16F877A", "CONFIG WDT_OFF", "DIM XX AS BYTE", "TRISB = 0",
                       "@ btfss STATUS, 2", "INCF XX, F"}));
  EXPECT_EQ(code(), (Lines{"\tBsf STATUS,5", "ram_bank = 1", "\tClrf TRISB", "pr@1", "\tBcf STATUS,5",
                           "ram_bank = 0", "  btfss STATUS, 2", "\tIncf XX,F"}));
  ASSERT_TRUE(compile({"DEVICE 16F505", "DIM V AS BYTE AT $30", "DIM Y AS BYTE AT $18", "V = 1",
                       "@ btfss STATUS, 2", "INCF Y, F"}));
  const Lines c12 = code();
  const auto skip = std::find(c12.begin(), c12.end(), "  btfss STATUS, 2");
  ASSERT_NE(skip, c12.end());
  EXPECT_EQ(*(skip + 1), "\tIncf _Y,F") << testing::PrintToString(c12);
  EXPECT_EQ(*(skip - 1), "ram_bank = 0") << testing::PrintToString(c12);
}

// The start-up code loads OSCCAL from the calibration word at the top of
// program memory.
TEST_F(DeviceStatements, SetOsccalLoadsTheCalibrationAtStartUp) {
  ASSERT_TRUE(compile({"DEVICE 12F675", "SET_OSCCAL : STOP"}));
  EXPECT_NE(library().find("\tcall 1023\r\n\tbsf 3,5\r\n\tmovwf OSCCAL\r\n\tbcf 3,5\r\n"),
            std::string::npos);
}

// The 12-bit core's statement takes the value; its library reads it later.
TEST_F(DeviceStatements, SetOsccalOnTheTwelveBitCoreTakesTheValue) {
  ASSERT_TRUE(compile({"DEVICE 12C508", "SET_OSCCAL 0x24 : STOP"}));
  EXPECT_TRUE(ctx->lib.Osccal_Used);
  EXPECT_TRUE(ctx->lib.Osccal_At_511);
  EXPECT_FALSE(ctx->lib.Osccal_At_1023);
  EXPECT_EQ(ctx->lib.Osccal_Value, 36u);
  EXPECT_EQ(code(), (Lines{"Pb@lb2", "\tGoto Pb@lb2"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
