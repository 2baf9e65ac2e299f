// Declarations in whole compiles: what each form writes into the .ASM on
// every core, where RAM arrangement puts it, and the records behind it.
#include <set>

#include "statements/declaration_fixture.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/symbol_tables.h"
#include "support/process.h"

namespace declaration_test {
namespace {
namespace KESTRA_UNITY_ID {

// n one-byte variables that take RAM but write no line.
Lines hidden_bytes(const std::string& prefix, int n) {
  Lines out;
  for (int i = 0; i < n; ++i)
    out.push_back("DIM " + prefix + std::to_string(i) + " AS BYTE NO_LIST");
  return out;
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Declarations : public DeclarationTest {};

TEST_F(Declarations, EveryFormOnThe16F84) {
  compile({
      "DIM CNT AS BYTE",
      "DIM TOTAL AS WORD",
      "DIM BIG AS DWORD",
      "DIM RATIO AS FLOAT",
      "DIM A",
      "DIM FLAG1 AS BIT, FLAG2 AS BOOLEAN",
      "DIM BUF[8] AS BYTE",
      "DIM WBUF[2] AS WORD",
      "DIM FIXED AS WORD AT 70",
      "DIM HIDDEN AS BYTE NO_LIST",
      "DIM SYS1 AS WORD SYSTEM",
      "DIM LIMIT AS 300",
      "DIM PI AS 3.14",
      "DIM TLOW AS TOTAL.LOWBYTE",
      "DIM THIGH AS TOTAL.HIGHBYTE",
      "DIM BW AS BIG.HIGHWORD",
      "DIM BIT3 AS CNT.3",
      "DIM TBIT AS TOTAL.12",
      "DIM SAME AS TOTAL",
      "MODE VAR BYTE",
      "WARR VAR WORD[3]",
      "LED VAR PORTB.0",
      "CNT2 VAR CNT",
      "TL2 VAR TOTAL.BYTE1",
      "MAXV CON 1000",
      "HIDE CON 7 NO_LIST",
      "TA CON TOTAL",
      "LEDB CON PORTB.1",
      "SYMBOL ALIASB = BIG",
      "SYMBOL B2 = BIG.BYTE2",
      "SYMBOL B5 = CNT.5",
      "SYMBOL K = 5",
      "START:",
      "SYMBOL JUMPTO = START",
  });
  // The SYSTEM word takes 12 and 13; HIDDEN takes 39 unlisted.
  EXPECT_EQ(declarations(),
            (Lines{"CNT Equ 14",
                   "TOTAL Equ 15",
                   "TOTALH Equ 16",
                   "BIG Equ 17",
                   "BIGH Equ 18",
                   "BIGHH Equ 19",
                   "BIGHHH Equ 20",
                   "RATIO Equ 21",
                   "RATIOH Equ 22",
                   "RATIOHH Equ 23",
                   "RATIOHHH Equ 24",
                   "_A Equ 25",
                   "_B#VR1 Equ 26",
                   "BUF Equ 27",
                   "Variable BUF#0=27,BUF#1=28,BUF#2=29,BUF#3=30,BUF#4=31,BUF#5=32",
                   "Variable BUF#6=33,BUF#7=34",
                   "WBUF Equ 35",
                   "WBUFH Equ 36",
                   "Variable WBUF#0=35,WBUF#0H=36,WBUF#1=37,WBUF#1H=38",
                   "MODE Equ 40",
                   "WARR Equ 41",
                   "WARRH Equ 42",
                   "Variable WARR#0=41,WARR#0H=42,WARR#1=43,WARR#1H=44,WARR#2=45,WARR#2H=46",
                   "FIXED Equ 70",
                   "FIXEDH Equ 71",
                   "\t#Define FLAG1 _B#VR1,0",
                   "\t#Define FLAG2 _B#VR1,1",
                   "\t#Define LIMIT 300",
                   "\t#Define LIMITH 1",
                   "\t#Define PI 3",
                   "\t#Define PIH 72",
                   "\t#Define PIHH 245",
                   "\t#Define PIHHH 194",
                   "\t#Define TLOW TOTAL",
                   "\t#Define THIGH TOTALH",
                   "\t#Define BW BIGHH",
                   "\t#Define BWH BIGHHH",
                   "\t#Define BIT3 CNT,3",
                   "\t#Define TBIT TOTALH,4",
                   "\t#Define SAME TOTAL",
                   "\t#Define SAMEH TOTALH",
                   "\t#Define LED PORTB,0",
                   "\t#Define CNT2 CNT",
                   "\t#Define TL2 TOTALH",
                   "\t#Define MAXV 1000",
                   "\t#Define MAXVH 3",
                   "\t#Define TA TOTAL",
                   "\t#Define TAH TOTALH",
                   "\t#Define LEDB PORTB,1",
                   "\t#Define ALIASB BIG",
                   "\t#Define ALIASBH BIGH",
                   "\t#Define ALIASBHH BIGHH",
                   "\t#Define ALIASBHHH BIGHHH",
                   "\t#Define B2 BIGHH",
                   "\t#Define B5 CNT,5",
                   "\t#Define _K 5",
                   "\t#Define JUMPTO START"}));
  EXPECT_EQ(report(), (Lines{"16F84,1,37,", "\tPROGRAM COMPILED OK. 1 Words used",
                             "\t37 Variables used in the DEFAULT 16F84 from a possible 68"}));
}

TEST_F(Declarations, The16F877ASpillsIntoBanksOneToThreeWithItsWarnings) {
  // Bank 0 is 32-127, bank 1 160-239, bank 2 272-367, bank 3 400-495. W1
  // and D1 start the next bank; the first hidden byte after each takes the
  // byte it leaves.
  compile(Lines{"DEVICE 16F877A"} + hidden_bytes("P0_", 95) + Lines{"DIM W1 AS WORD"} +
          hidden_bytes("P1_", 78) + Lines{"DIM D1 AS DWORD"} + hidden_bytes("P2_", 90) +
          Lines{"DIM ARR[10] AS BYTE", "DIM F1 AS FLOAT", "DIM WA[4] AS WORD", "DIM FLAG AS BIT",
                "DIM WFAR[2] AS WORD AT 440"});
  EXPECT_EQ(declarations(),
            (Lines{"W1 Equ 160",
                   "W1H Equ 161",
                   "D1 Equ 272",
                   "D1H Equ 273",
                   "D1HH Equ 274",
                   "D1HHH Equ 275",
                   "ARR Equ 365",
                   "Variable ARR#0=365,ARR#1=366,ARR#2=367,ARR#3=400,ARR#4=401,ARR#5=402",
                   "Variable ARR#6=403,ARR#7=404,ARR#8=405,ARR#9=406",
                   "F1 Equ 407",
                   "F1H Equ 408",
                   "F1HH Equ 409",
                   "F1HHH Equ 410",
                   "WA Equ 411",
                   "WAH Equ 412",
                   "Variable WA#0=411,WA#0H=412,WA#1=413,WA#1H=414,WA#2=415,WA#2H=416",
                   "Variable WA#3=417,WA#3H=418",
                   "_B#VR1 Equ 419",
                   "WFAR Equ 440",
                   "Variable WFAR#0=440,WFAR#0H=441,WFAR#1=442,WFAR#1H=443",
                   "\t#Define FLAG _B#VR1,0"}));
  // 292 bytes placed in order and the four of the AT array.
  EXPECT_EQ(report(),
            (Lines{"16F877A,4,296,",
                   warning("BYTE array ' ARR ' is declared at address 365. Which is over the 255 "
                           "RAM address boundary and crosses BANK3 boundary"),
                   "\tPROGRAM COMPILED WITH WARNINGS. 4 Words used",
                   "\t296 Variables used in the 16F877A from a possible 368",
                   "\tTHERE ARE WARNINGS!"}));
  EXPECT_EQ(record("P1_0")->Var_Address, 127u);
  EXPECT_EQ(record("P2_0")->Var_Address, 239u);
  EXPECT_FALSE(ctx->ram.All_Vars_One_Bank);
}

TEST_F(Declarations, The12C508KeepsItsShadowRegistersFirstAndTakesDwordsByVar) {
  compile({
      "DEVICE 12C508",
      "DIM CNT AS BYTE",
      "DIM TOTAL AS WORD",
      "DIM FLAG AS BIT",
      "DIM BUF[3]",
      "X VAR DWORD",
      "Y VAR FLOAT",
      "LED VAR GPIO.1",
      "SYMBOL LIMIT = 10",
  });
  // TRISB, PP4 and OPTION_REG take 7 to 9.
  EXPECT_EQ(declarations(), (Lines{"CNT Equ 10", "TOTAL Equ 11", "TOTALH Equ 12",
                                   "_B#VR1 Equ 13", "BUF Equ 14",
                                   "Variable BUF#0=14,BUF#1=15,BUF#2=16", "_X Equ 17",
                                   "_XH Equ 18", "_XHH Equ 19", "_XHHH Equ 20", "_Y Equ 21",
                                   "_YH Equ 22", "_YHH Equ 23", "_YHHH Equ 24",
                                   "\t#Define FLAG _B#VR1,0", "\t#Define LED GPIO,1",
                                   "\t#Define LIMIT 10"}));
  EXPECT_EQ(report(), (Lines{"12C508,5,18,", "\tPROGRAM COMPILED OK. 5 Words used",
                             "\t18 Variables used in the 12C508 from a possible 25"}));
}

TEST_F(Declarations, The18F452PlacesFromTheAccessBankAndWarnsAtItsEnd) {
  compile(Lines{"DEVICE 18F452", "DIM CNT AS BYTE", "DIM TOTAL AS WORD", "DIM BIG AS DWORD",
                "DIM RATE AS FLOAT", "DIM FLAG AS BIT", "DIM BUF[3]", "DIM WBUF[2] AS WORD"} +
          hidden_bytes("P", 108) + Lines{"DIM ACC AS WORD"} + hidden_bytes("Q", 124) +
          Lines{"DIM DV4 AS DWORD", "DIM FAR AS BYTE AT 300", "DIM ARRF[4] AS BYTE AT $200",
                "DIM WARRF[2] AS WORD AT 600", "LED VAR PORTB.1", "SYMBOL LIMIT = 100000"});
  EXPECT_EQ(declarations(),
            (Lines{"CNT Equ 0",
                   "TOTAL Equ 1",
                   "TOTALH Equ 2",
                   "BIG Equ 3",
                   "BIGH Equ 4",
                   "BIGHH Equ 5",
                   "BIGHHH Equ 6",
                   "RATE Equ 7",
                   "RATEH Equ 8",
                   "RATEHH Equ 9",
                   "RATEHHH Equ 10",
                   "_B#VR1 Equ 11",
                   "BUF Equ 12",
                   "Variable BUF#0=12,BUF#1=13,BUF#2=14",
                   "WBUF Equ 15",
                   "WBUFH Equ 16",
                   "Variable WBUF#0=15,WBUF#0H=16,WBUF#1=17,WBUF#1H=18",
                   "ACC Equ 127",
                   "ACCH Equ 128",
                   "DV4 Equ 253",
                   "DV4H Equ 254",
                   "DV4HH Equ 255",
                   "DV4HHH Equ 256",
                   "FAR Equ 300",
                   "ARRF Equ 512",
                   "Variable ARRF#0=512,ARRF#1=513,ARRF#2=514,ARRF#3=515",
                   "WARRF Equ 600",
                   "Variable WARRF#0=600,WARRF#0H=601,WARRF#1=602,WARRF#1H=603",
                   "\t#Define FLAG _B#VR1,0",
                   "\t#Define LED PORTB,1",
                   "\t#Define LIMIT 100000",
                   "\t#Define LIMITH 134",
                   "\t#Define LIMITHH 1",
                   "\t#Define LIMITHHH 0"}));
  // 257 bytes from 0, and the nine bytes of the AT variables. CNT at 0 is
  // never tested; DV4's "HH" part (typed WORD) sits on the end of bank 0 too.
  // The code is the library's reset jump: four bytes.
  EXPECT_EQ(report(),
            (Lines{"18F452,4,266,",
                   warning("WORD Variable 'ACC' Crossing ACCESS Bank boundary"),
                   warning("DWORD Variable 'DV4' Crossing Bank boundary 0-1"),
                   warning("WORD Variable 'DV4HH' Crossing Bank boundary 0-1"),
                   "\tPROGRAM COMPILED WITH WARNINGS. 4 Bytes used",
                   "\t266 Variables used in the 18F452 from a possible 1536",
                   "\tTHERE ARE WARNINGS!"}));
}

TEST_F(Declarations, RamIsFullAtTheDevicesCapacity) {
  // The 16F84 has 68 bytes; nothing else takes any.
  compile(hidden_bytes("V", 68));
  EXPECT_EQ(report(), (Lines{"16F84,1,68,", "\tPROGRAM COMPILED OK. 1 Words used",
                             "\t68 Variables used in the DEFAULT 16F84 from a possible 68"}));
  compile(hidden_bytes("V", 68) + Lines{"DIM ONE_MORE"});
  EXPECT_EQ(report(), (Lines{"ERROR",
                             "Not enough user RAM for all the variables used. Reduce the amount, "
                             "or switch to a larger device."}));
  // A constant takes no RAM but is refused all the same once RAM is full.
  compile(hidden_bytes("V", 68) + Lines{"LIMIT CON 5"});
  EXPECT_TRUE(ctx->drv.Ram_Exhausted);
}

TEST_F(Declarations, The12BitPartsFillTheirRamToTheLastByte) {
  // The direction shadows and PP4 (three bytes, four with TRISC) come first.
  struct Part {
    std::string device;
    int bytes;
    int capacity;
  };
  for (const Part& p : {Part{"12F508", 22, 25}, Part{"12F509", 38, 41}, Part{"16F505", 68, 72}}) {
    SCOPED_TRACE(p.device);
    const Lines program = Lines{"DEVICE " + p.device} + hidden_bytes("V", p.bytes);
    const std::string used = std::to_string(p.capacity);
    EXPECT_TRUE(compile(program));
    EXPECT_EQ(report().back(),
              "\t" + used + " Variables used in the " + p.device + " from a possible " + used);
    compile(program + Lines{"DIM ONE_MORE"});
    EXPECT_EQ(report(), (Lines{"ERROR",
                               "Not enough user RAM for all the variables used. Reduce the "
                               "amount, or switch to a larger device."}));
  }
}

TEST_F(Declarations, AWordStartsTheNextBankAndAByteTakesTheByteItLeaves) {
  // The simulator programs that fill these parts' RAM: the WORD that would
  // span a bank gap starts the next bank, no warning, and RAM is full.
  struct Case {
    std::string file, device, word;
    uint32_t word_at, hole;
    int capacity;
  };
  for (const Case& c : {Case{"assignment/ram_full_16f505.bas", "16F505", "W3", 112, 95, 72},
                        Case{"assignment/ram_full_12f509.bas", "12F509", "W1", 48, 31, 41},
                        Case{"assignment/ram_full_16f877a.bas", "16F877A", "W1", 160, 127, 368}}) {
    SCOPED_TRACE(c.device);
    const Lines program = testing_support::Split_Lines(
        testing_support::Read_File(std::string(TEST_PROGRAMS_DIR) + "/" + c.file));
    EXPECT_TRUE(compile(program));
    const std::string used = std::to_string(c.capacity);
    const Lines lines = report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("\tPROGRAM COMPILED OK.", 0), 0u);
    EXPECT_EQ(lines[2], "\t" + used + " Variables used in the " + c.device + " from a possible " + used);
    ASSERT_TRUE(record(c.word) && record(c.word + "H") && record("KD"));
    EXPECT_EQ(record(c.word)->Var_Address, c.word_at);
    EXPECT_EQ(record(c.word + "H")->Var_Address, c.word_at + 1);
    EXPECT_EQ(record("KD")->Var_Address, c.hole);
    compile(program + Lines{"DIM ONE_MORE"});
    EXPECT_EQ(report(), (Lines{"ERROR",
                               "Not enough user RAM for all the variables used. Reduce the "
                               "amount, or switch to a larger device."}));
  }
}

TEST_F(Declarations, SystemVariablesMustFitBankZero) {
  // Bank 0 of the 16F877A holds 96 bytes.
  Lines program{"DEVICE 16F877A"};
  for (int i = 0; i < 24; ++i) program.push_back("DIM S" + std::to_string(i) + " AS DWORD SYSTEM");
  compile(program);
  EXPECT_EQ(report().front(), "16F877A,4,96,");
  compile(program + Lines{"DIM ONE_MORE AS BYTE SYSTEM"});
  EXPECT_EQ(report(), (Lines{"ERROR", "\t'Too many SYSTEM variables. 96 available. 97 used.'"}));
}

TEST_F(Declarations, NineBitsFillAHolderAndStartTheNext) {
  compile({"DIM F1 AS BIT, F2 AS BIT, F3 AS BIT, F4 AS BIT, F5 AS BIT",
           "DIM CNT AS BYTE",  // the holder keeps taking BITs while it has room
           "DIM F6 AS BIT, F7 AS BIT, F8 AS BIT, F9 AS BIT"});
  EXPECT_EQ(declarations(),
            (Lines{"_B#VR1 Equ 12", "CNT Equ 13", "_B#VR2 Equ 14", "\t#Define F1 _B#VR1,0",
                   "\t#Define F2 _B#VR1,1", "\t#Define F3 _B#VR1,2", "\t#Define F4 _B#VR1,3",
                   "\t#Define F5 _B#VR1,4", "\t#Define F6 _B#VR1,5", "\t#Define F7 _B#VR1,6",
                   "\t#Define F8 _B#VR1,7", "\t#Define F9 _B#VR2,0"}));
  // The BIT records name their holder's final address.
  EXPECT_EQ(record("F9")->Var_Address, 14u);
}

TEST_F(Declarations, AtPlacesTheVariableAndItsPartsWithoutMovingTheOthers) {
  compile({"DEVICE 16F877A", "DIM A1 AS BYTE", "DIM D AS DWORD AT 124", "DIM A2 AS BYTE",
           "DIM BA[3] AS BYTE AT 125", "DIM WA[2] AS WORD AT $30", "DIM A3 AS WORD"});
  // The parts follow the AT address, to the bank's last byte.
  EXPECT_EQ(declarations(),
            (Lines{"A1 Equ 32", "A2 Equ 33", "A3 Equ 34", "A3H Equ 35", "_D Equ 124",
                   "_DH Equ 125", "_DHH Equ 126", "_DHHH Equ 127", "BA Equ 125",
                   "Variable BA#0=125,BA#1=126,BA#2=127", "WA Equ 48",
                   "Variable WA#0=48,WA#0H=49,WA#1=50,WA#1H=51"}));
  EXPECT_EQ(record("WAH")->Var_Address, 49u);
}

TEST_F(Declarations, NonBankedArraysSkipTheGapBetweenBanks) {
  compile({"DEVICE 16F877A", "DIM BA[3] AS BYTE AT 126 NON_BANKED"});
  EXPECT_EQ(declarations(), (Lines{"BA Equ 126", "Variable BA#0=126,BA#1=127,BA#2=160"}));
}

// Element records name the bytes a variable index reaches: with NON_BANKED
// those past the gap, element 3 at the start of bank 2.
TEST_F(Declarations, NonBankedWordArrayElementsStepOverTheGap) {
  compile({"DEVICE 16F877A", "DIM WY[5] AS WORD AT $EA NON_BANKED"});
  EXPECT_EQ(declarations(),
            (Lines{"WY Equ 234", "Variable WY#0=234,WY#0H=235,WY#1=236,WY#1H=237,WY#2=238,WY#2H=239",
                   "Variable WY#3=272,WY#3H=273,WY#4=274,WY#4H=275"}));
  EXPECT_EQ(record("WYH")->Var_Address, 235u);
}

// Bytes a constant index names but a variable index would not reach: run
// on over the SFRs without NON_BANKED, or (NON_BANKED) past the last bank,
// or from the mirror of the shared bytes that lies between banks 2 and 3.
TEST_F(Declarations, ArraysAVariableIndexCannotReachAreRefused) {
  const Refusal cases[] = {
      {{"DEVICE 16F877A", "DIM Y1[20] AS WORD AT $E0"},
       "Variable 'Y1' AT address 224 reaches address 261, where the PICmicro has no RAM"},
      {{"DEVICE 16F877A", "DIM Y1[10] AS WORD AT $F0"},
       "ARRAY 'Y1' AT address 240 cannot be reached by a variable index. Place it within one "
       "RAM bank, or declare it NON_BANKED"},
      {{"DEVICE 16F877A", "DIM Y3[4] AS BYTE AT $17E"},
       "ARRAY 'Y3' AT address 382 cannot be reached by a variable index. Place it within one "
       "RAM bank, or declare it NON_BANKED"},
  };
  expect_refused(cases);
  // The library reaches these as they lie: SFRs below bank 0, bank 1's SFRs
  // into its RAM, and all of bank 1; FSR reaches a bank's RAM and its window
  // onto common RAM with the same bank bits.
  for (const char* array : {"DIM P3[3] AS BYTE AT 5", "DIM Y5[4] AS BYTE AT $9E",
                            "DIM Y6[80] AS BYTE AT $A0", "DIM Y7[2] AS WORD AT 126 NON_BANKED",
                            "DIM Y2[8] AS BYTE AT $1EC NON_BANKED", "DIM Y3[4] AS BYTE AT $17C"}) {
    compile({"DEVICE 16F877A", array});
    EXPECT_NE(report().front(), "ERROR") << array;
  }
}

TEST_F(Declarations, ArrayCountsAtTheirLimits) {
  compile({"DEVICE 16F877A", "DIM BIG[300]"});  // no AS: no limit
  ASSERT_NE(record("BIG"), nullptr);
  EXPECT_EQ(record("BIG")->Var_Size, 300);
  EXPECT_NE(record("BIG#299"), nullptr);
  EXPECT_EQ(report().front(), "16F877A,4,300,");
  compile({"DEVICE 16F877A", "BB VAR BYTE[256]"});
  EXPECT_EQ(report().front(), "16F877A,4,256,");
  compile({"DEVICE 16F877A", "WW VAR WORD[128]"});
  EXPECT_EQ(report().front(), "16F877A,4,256,");
}

TEST_F(Declarations, ConstantsKeepAByteRecordForEveryByteTheyNeed) {
  compile({"C1 CON 255", "C2 CON 300", "C3 CON 65535", "C4 CON 70000", "C5 CON $FFFFFFFF",
           "C6 CON 7 NO_LIST"});
  EXPECT_EQ(declarations(),
            (Lines{"\t#Define C1 255", "\t#Define C2 300", "\t#Define C2H 1", "\t#Define C3 65535",
                   "\t#Define C3H 255", "\t#Define C4 70000", "\t#Define C4H 17",
                   "\t#Define C4HH 1", "\t#Define C4HHH 0", "\t#Define C5 4294967295",
                   "\t#Define C5H 255", "\t#Define C5HH 255", "\t#Define C5HHH 255"}));
  EXPECT_NE(record("C6"), nullptr);
  EXPECT_EQ(record("C6")->Var_Kind, kestra::var_kind::CONSTANT_NO_LIST);
}

TEST_F(Declarations, PartAliasesNameTheRightByte) {
  compile({"DIM W AS WORD", "DIM D AS DWORD", "DIM F AS FLOAT", "DIM WH1 AS W.HIGHBYTE",
           "DIM DH1 AS D.HIGHBYTE", "DIM FH1 AS F.HIGHBYTE", "DIM WB1 AS W.BYTE1",
           "DIM DB1 AS D.BYTE1", "DIM FB1 AS F.BYTE1", "DIM DLW AS D.LOWWORD",
           "DIM FHW AS F.WORD1", "DIM DB3 AS D.BYTE3", "DIM WD AS D.WORD", "DIM NB AS 9",
           "DIM DBN AS D.NB", "CLB CON W.LOWBYTE", "DA2 VAR D"});
  const std::pair<const char*, const char*> bases[] = {
      {"WH1", "_WH"}, {"DH1", "_DHHH"}, {"FH1", "_FHHH"}, {"WB1", "_WH"},
      {"DB1", "_DH"}, {"FB1", "_FH"},   {"DLW", "_D"},    {"DLWH", "_DH"},
      {"FHW", "_FHH"}, {"FHWH", "_FHHH"}, {"DB3", "_DHHH"}, {"WD", "_D"},
      {"CLB", "_W"},  {"DA2", "_D"},    {"DA2HH", "_DHH"}};
  for (const auto& [alias, base] : bases) {
    SCOPED_TRACE(alias);
    const kestra::Var_Record* r = record(alias);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Var_Target, base);
    EXPECT_EQ(r->Var_Address, record(base)->Var_Address);
  }
  EXPECT_EQ(record("DLW")->Var_Type, kestra::kind::WORD);
  EXPECT_EQ(record("DLWH")->Var_Type, kestra::kind::BYTE);
  EXPECT_EQ(record("WD")->Var_Type, kestra::kind::WORD);
  EXPECT_EQ(record("CLB")->Var_Type, kestra::kind::BYTE);
  // A whole-variable alias: its parts are typed as the variable's own.
  EXPECT_EQ(record("DA2")->Var_Type, kestra::kind::DWORD);
  EXPECT_EQ(record("DA2H")->Var_Type, kestra::kind::BYTE);
  EXPECT_EQ(record("DA2HH")->Var_Type, kestra::kind::WORD);
  // A named constant as the part word gives a bit: 9 is bit 1 of the "H" byte.
  EXPECT_EQ(record("DBN")->Var_Target, "_DH");
  EXPECT_EQ(record("DBN")->Var_Size, 1);
}

TEST_F(Declarations, AliasesTakeTheFinalAddressOfWhatTheyName) {
  // GEN is declared on first use in pass 3 after A1; sorted first in pass 4,
  // it moves A1 up by one.
  compile({"DIM A1 AS WORD", "G VAR GEN", "B VAR A1", "C VAR A1.9", "DIM F AS BIT"});
  EXPECT_EQ(record("GEN")->Var_Address, 12u);
  EXPECT_EQ(record("A1")->Var_Address, 13u);
  EXPECT_EQ(record("_B")->Var_Address, 13u);
  EXPECT_EQ(record("_BH")->Var_Address, 14u);
  EXPECT_EQ(record("_BH")->Var_Type, kestra::kind::BYTE);
  EXPECT_EQ(record("_C")->Var_Address, 14u);
  EXPECT_EQ(record("_F")->Var_Address, record("_B#VR1")->Var_Address);
}

TEST_F(Declarations, RepeatsAndRefusedItemsAreHandledQuietly) {
  compile({"DIM S1 AS WORD SYSTEM", "DIM S1 AS WORD SYSTEM",  // same type: silent
           "SYMBOL AL = S1 : NEXT_ONE VAR BYTE"});             // the statement after ":" runs
  EXPECT_EQ(report().front(), "16F84,1,3,");
  EXPECT_NE(record("NEXT_ONE"), nullptr);

  // "=" in place of AS is refused, but the name is declared, so that later
  // lines do not fail on it.
  compile({"DIM X1 = 5", "Y1 VAR X1"});
  EXPECT_EQ(report(), (Lines{"ERROR", error(1, "DIM statement requires an AS directive")}));
  EXPECT_NE(record("Y1"), nullptr);

  // DIM and SYMBOL take a constant expression that starts with "-".
  compile({"DIM N1 AS -5", "SYMBOL N2 = -5"});
  EXPECT_EQ(record("N1")->Var_Kind, kestra::var_kind::CONSTANT);
  EXPECT_EQ(record("N2")->Var_Kind, kestra::var_kind::CONSTANT);
}

TEST_F(Declarations, PassFourAddsNoRecord) {
  compile({"DIM A1 AS WORD", "DIM F AS BIT", "DIM B[2] AS WORD", "C1 CON 300", "AL VAR A1"});
  std::set<std::string> names;
  for (const auto& r : ctx->sym.Var_Records) {
    if (r.Var_Kind == kestra::var_kind::HARDWARE) continue;  // XTAL stands twice
    EXPECT_TRUE(names.insert(r.Var_Name).second) << r.Var_Name;
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace declaration_test
