// The keyword table: every word with its token and class, in test order.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/context.h"
#include "state/source_state.h"
#include "state/keyword_table.h"

namespace {
namespace KESTRA_UNITY_ID {

using kestra::Find_Keyword;
using kestra::Is_Reserved_Word;

// The overloads turn a token or a class into a plain int, so the tests compare against the numbers
// written in kExpected and a failure prints a number.
int number(kestra::Token t) { return static_cast<int>(t); }
int number(kestra::KeywordClass c) { return static_cast<int>(c); }

// Word, token and class of every entry, in the order the table tests them.
const char* const kExpected = R"(
ASM 1 0  ENDASM 2 0  BRANCH 3 0  BUTTON 100 0
BRANCHL 4 0  BUSOUT 6 0  CALL 7 0  CDATA 8 0
CLS 9 0  CONFIG 10 0  CURSOR 13 0  CWRITE 14 0
CERASE 200 0  DATA 15 0  LDATA 202 0  DECLARE 16 0
DEFINE 97 0  DELAYMS 17 0  PAUSE 17 0  DELAYUS 18 0
PAUSEUS 18 0  DEVICE 19 0  DIM 21 0  EDATA 22 0
END 23 0  EWRITE 25 0  FOR 26 0  TO 27 0
NEXT 28 0  STEP 29 0  GOSUB 30 0  RETURN 31 0
GOTO 32 0  HIGH 33 0  SET 34 0  IF 35 0
THEN 36 0  ELSE 37 0  ENDIF 38 0  INCLUDE 39 0
INPUT 41 0  LET 42 0  LCDWRITE 44 0  CLEAR 50 0
ON_INTERRUPT 51 0  ON_LOW_INTERRUPT 91 0  OUTPUT 52 0  ORG 53 0
PLOT 56 0  POKE 57 0  PRINT 59 0  LCDOUT 59 0
PULSOUT 61 0  PWM 62 0  HPWM 90 0  REM 66 0
RESTORE 67 0  RSOUT 69 0  DEBUG 69 0  SERVO 70 0
SET_OSCCAL 71 0  S_ASM 95 0  SERIN 98 0  SERIN2 98 0
SEROUT 99 0  SEROUT2 99 0  SHOUT 73 0  SHIFTOUT 73 0
SNOOZE 74 0  NAP 74 0  SLEEP 75 0  SOUND 76 0
SOUND2 204 0  STOP 77 0  SWAP 78 0  SYMBOL 79 0
UNPLOT 80 0  WHILE 81 0  WEND 82 0  INC 83 0
INCREMENT 83 0  DEC 84 0  DECREMENT 84 0  REPEAT 85 0
UNTIL 86 0  ENDM 87 0  EXITM 88 0  CONTEXT 89 0
LOCAL 92 0  MACRO_PARAMS 93 0  REMARKS 94 0  TOGGLE 96 0
OWRITE 102 0  OWOUT 102 0  DTMFOUT 103 0  FREQOUT 104 0
STR 105 0  HRSOUT 110 0  XIN 106 0  XOUT 107 0
DISABLE 225 0  ENABLE 226 0  RESUME 227 0  DISABLE 225 0
ENABLE 226 0  RESUME 227 0  BSTART 118 0  BRESTART 127 0
BSTOP 119 0  BUSACK 120 0  HBUSOUT 122 0  HBSTART 123 0
HBRESTART 124 0  HBSTOP 125 0  HBUSACK 126 0  WRITE 128 0
I2CWRITE 129 0  I2CREAD 130 0  USBINIT 261 0  USBIN 259 0
USBOUT 260 0  USB_SHOW_ENUM 262 0  USB_COUNT_ERRORS 263 0  USB_DESCRIPTOR 264 0
USB_CLASS_FILE 265 0  ALL_DIGITAL 131 0  PORTB_PULLUPS 132 0  SET_DEFAULTS 133 0
BOOTLOADER 134 0  ICD 274 0  LIBRARY 135 0  RSOUT_PIN 136 0
RSIN_PIN 137 0  SERIAL_BAUD 138 0  RSOUT_MODE 139 0  RSIN_MODE 140 0
RSOUT_PACE 141 0  RSIN_TIMEOUT 142 0  SERIAL_DATA 143 0  SDA_PIN 144 0
SCL_PIN 145 0  BUS_DELAYMS 146 0  SLOW_BUS 147 0  HBUS_BITRATE 148 0
HSERIAL_PARITY 149 0  HSERIAL_CLEAR 150 0  HSERIAL_SPBRG 151 0  HSERIAL_TXSTA 152 0
HSERIAL_RCSTA 153 0  HSERIAL_BAUD 154 0  INTERNAL_BUS 155 0  LCD_DTPIN 156 0
LCD_RSPIN 157 0  LCD_ENPIN 158 0  LCD_DTPORT 159 0  LCD_RWPIN 160 0
LCD_CS1PIN 161 0  LCD_CS2PIN 162 0  LCD_INTERFACE 163 0  LCD_LINES 164 0
LCD_TYPE 165 0  INTERNAL_FONT 166 0  FONT_ADDR 167 0  GLCD_CS_INVERT 168 0
GLCD_FAST_STROBE 169 0  GLCD_STROBE_DELAY 108 0  GLCD_READ_DELAY 201 0  KEYPAD_PORT 170 0
SHIFT_DELAYUS 171 0  ADIN_TAD 172 0  ADIN_STIME 173 0  ADIN_DELAY 173 0
ADIN_RES 174 0  BUTTON_DELAY 175 0  CCP1_PIN 266 0  CCP2_PIN 267 0
BYTE_MATH 272 0  OPTIMISE_BIT_TEST 286 0  SHOW_SYSTEM_VARIABLES 273 0  PULSIN_MAXIMUM 176 0
WATCHDOG 177 0  XTAL 178 0  BANK0_START 179 0  BANK0_END 180 0
BANK1_START 181 0  BANK1_END 182 0  BANK2_START 183 0  BANK2_END 184 0
BANK3_START 185 0  BANK3_END 185 0  BANK4_START 185 0  BANK4_END 185 0
BANK5_START 185 0  BANK5_END 185 0  BANK6_START 185 0  BANK6_END 185 0
BANK7_START 185 0  BANK7_END 185 0  BANK8_START 185 0  BANK8_END 185 0
BANK9_START 185 0  BANK9_END 185 0  BANK10_START 185 0  BANK10_END 185 0
BANK11_START 185 0  BANK11_END 185 0  BANK12_START 185 0  BANK12_END 185 0
BANK13_START 185 0  BANK13_END 185 0  BANK14_START 185 0  BANK14_END 185 0
BANK15_START 185 0  BANK15_END 185 0  PLL_REQ 287 0  DEBUG_REQ 288 0
PIC_PAGES 186 0  RAM_BANKS 187 0  AVAILABLE_RAM 188 0  CORE 189 0
ONBOARD_ADC 190 0  ADC_RESOLUTION 191 0  EEPROM_SIZE 192 0  ACTUAL_BANKS 193 0
ONBOARD_UART 194 0  ONBOARD_USB 195 0  FLASH_CAPABLE 196 0  MSSP_TYPE 197 0
BANK_SELECT_SWITCH 198 0  SEED 199 0  LOADBIT 268 0  SETBIT 270 0
CLEARBIT 271 0  VAL 316 1  CHR$ 317 1  ATOI 318 1
ITOA 321 1  ATOI 318 1  VARPTR 285 1  GETBIT 269 1
DIG 20 1  HBUSIN 121 1  BUSIN 5 1  SHIN 72 1
SHIFTIN 72 1  OREAD 101 1  OWIN 101 1  DIV32 117 1
READ 65 1  LREAD 203 1  HRSIN 109 1  RSIN 68 1
DEBUGIN 68 1  COUNTER 11 1  COUNT 11 1  CREAD 12 1
EREAD 24 1  INKEY 40 1  LCDREAD 43 1  LOOKDOWN 45 1
LOOKUP 46 1  LOOKDOWNL 47 1  LOOKUPL 48 1  LOW 49 1
PEEK 54 1  PIXEL 55 1  PULSIN 60 1  POT 58 1
ADIN 0 1  ADCIN 0 1  SIN 85 1  COS 86 1
RANDOM 63 1  RCIN 64 1  RCTIME 64 1  NCD 112 1
DCD 113 1  SQR 114 1  MAX 115 1  MIN 116 1
ABS 111 1  REV 240 1  ROL 275 6  ROR 276 6
DJNZ 277 6  IJNZ 278 6  DJZ 279 6  IJZ 280 6
DJNC 281 6  IJNC 282 6  DJC 283 6  IJC 284 6
RAM_BANK 254 6  RES 223 6  EQU 224 6  DT 226 6
DW 226 6  DE 227 6  DC 228 6  DB 235 6
UPPER 236 6  BANKSEL 223 6  BANKISEL 223 6  CBLOCK 223 6
CODE 223 6  CONSTANT 223 6  DA 223 6  ERRORLEVEL 223 6
EXPAND 223 6  IDATA 223 6  PAGE 223 6  PAGESEL 223 6
UDATA 223 6  ERROR 289 6  PRM_1 300 6  PRM_2 301 6
PRM_3 302 6  PRM_4 303 6  PRM_5 304 6  PRM_6 305 6
PRM_7 306 6  PRM_8 307 6  PRM_9 308 6  PRM_10 309 6
PRM_11 310 6  PRM_12 311 6  PRM_13 312 6  PRM_14 313 6
PRM_15 314 6  PRM_COUNT 315 6  VAR 229 0  BYTE 230 0
WORD 231 0  BIT 232 0  FLOAT 234 0  DWORD 241 3
FILE_REF 253 3
)";

// Token and class stay plain ints here, so the expected values come from the text alone and not
// from the enums under test.
struct Entry {
  std::string word;
  int token, cls;
};

// Splits kExpected on white space into triples; the four-to-a-line layout carries no meaning.
// Reading stops at the first triple that doesn't parse, so a typing slip in the text would shorten
// the list without an error here. The check for 337 entries in the first test catches that.
std::vector<Entry> expected_entries() {
  std::vector<Entry> out;
  std::istringstream in(kExpected);
  Entry e;
  while (in >> e.word >> e.token >> e.cls) out.push_back(e);
  return out;
}

TEST(KeywordTable, EveryEntryInTestOrderWithTokenAndClass) {
  auto expected = expected_entries();
  auto table = kestra::Keyword_Table();
  // Both size checks are ASSERTs because the loop uses one index for both vectors, and a shorter
  // one would be read past its end. The fixed 337 also shows that the whole text was parsed.
  ASSERT_EQ(expected.size(), 337u);
  ASSERT_EQ(table.size(), expected.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].word);
    EXPECT_EQ(table[i].word, expected[i].word) << "entry " << i;
    EXPECT_EQ(number(table[i].token), expected[i].token);
    EXPECT_EQ(number(table[i].cls), expected[i].cls);
    // The lookup gives the first entry of the word; repeats carry the same values.
    auto m = Find_Keyword(expected[i].word);
    EXPECT_EQ(number(m.token), expected[i].token);
    EXPECT_EQ(number(m.cls), expected[i].cls);
  }
}

// Works on the expected text alone and never calls the keyword table. Its counts hold for the real
// table only as long as the test above finds the two equal entry by entry.
TEST(KeywordTable, RepeatedWordsAliasesAndUnusedNumbers) {
  auto entries = expected_entries();
  std::map<std::string, int> count;
  std::map<int, std::set<std::string>> by_token;
  for (const auto& e : entries) {
    ++count[e.word];
    // The set drops repeats, so ENABLE counts once under 226 although the table lists it twice.
    by_token[e.token].insert(e.word);
  }
  EXPECT_EQ(count.size(), 333u);
  // 337 entries less 333 distinct words leaves four repeats. These four words, at two entries
  // each, account for all of them, so no other word occurs twice.
  for (const char* w : {"DISABLE", "ENABLE", "RESUME", "ATOI"}) EXPECT_EQ(count[w], 2) << w;
  // The 273 numbers in use and the 49 unused ones listed below make up the 322 numbers from 0 to
  // 321, the highest being ITOA.
  EXPECT_EQ(by_token.size(), 273u);
  std::set<int> unused;
  for (int t = 0; t <= 321; ++t)
    if (!by_token.count(t)) unused.insert(t);
  // Holes in the numbering, such as 233 between BIT (232) and FLOAT (234). A new word that takes
  // one of these numbers must have it removed here.
  std::set<int> expected_unused = {233, 319, 320};
  for (int t = 205; t <= 222; ++t) expected_unused.insert(t);
  for (int t : {237, 238, 239, 255, 256, 257, 258}) expected_unused.insert(t);
  for (int t = 242; t <= 252; ++t) expected_unused.insert(t);
  for (int t = 290; t <= 299; ++t) expected_unused.insert(t);
  // Comparing whole sets catches both a number newly taken and one that no word carries any
  // longer.
  EXPECT_EQ(unused, expected_unused);
  // Tokens shared across classes.
  EXPECT_EQ(by_token[85], (std::set<std::string>{"REPEAT", "SIN"}));
  // UNTIL has class 0 and COS class 1, so the token alone doesn't tell them apart; the class is
  // needed too.
  EXPECT_EQ(by_token[86], (std::set<std::string>{"UNTIL", "COS"}));
  EXPECT_EQ(by_token[226], (std::set<std::string>{"ENABLE", "DT", "DW"}));
  EXPECT_EQ(by_token[227], (std::set<std::string>{"RESUME", "DE"}));
  EXPECT_EQ(by_token[223].size(), 13u);  // RES and the twelve MPASM directives
  // Thirteen banks, 3 to 15, with a START and an END each make 26 words.
  EXPECT_EQ(by_token[185].size(), 26u);  // BANK3_START .. BANK15_END
}

// A token's name is made from the first word carrying its number (PRINT:
// Print, SET_OSCCAL: SetOsccal), so a name with the wrong number shows here.
TEST(KeywordTable, TokenNamesAgreeWithTheirNumbers) {
  struct Named {
    std::string name;
    kestra::Token token;
  };
  // KESTRA_KEYWORD_TOKENS applies the macro to each of its tokens, which pairs the enumerator's
  // spelling, as a string, with its value.
  const Named names[] = {
#define KESTRA_NAMED_TOKEN(name, number) {#name, kestra::Token::name},
      KESTRA_KEYWORD_TOKENS(KESTRA_NAMED_TOKEN)
#undef KESTRA_NAMED_TOKEN
  };
  // Drops '_' and '$', keeps the character after them and the first one as they are, and lowers
  // the rest: SET_OSCCAL gives SetOsccal, CHR$ gives Chr.
  auto name_of = [](const std::string& word) {
    std::string out;
    bool start = true;
    for (char c : word) {
      if (c == '_' || c == '$') {
        start = true;
        continue;
      }
      // The cast matters because tolower is undefined for negative values, which a plain char can
      // hold.
      out += start ? c : char(std::tolower(static_cast<unsigned char>(c)));
      start = false;
    }
    return out;
  };
  std::map<int, std::string> first_word;
  // try_emplace leaves an existing entry alone, so the first word in table order wins: 17 keeps
  // DELAYMS although PAUSE follows, and 85 keeps REPEAT over SIN.
  for (const auto& e : expected_entries()) first_word.try_emplace(e.token, e.word);
  // With equal sizes, and each name matched below to the word of its number, two enumerators can't
  // share a number and no number in the table goes without a name.
  ASSERT_EQ(std::size(names), first_word.size());
  for (const auto& n : names) {
    const int t = number(n.token);
    // Must come before first_word[t], which would insert an empty word for an unknown number.
    ASSERT_TRUE(first_word.contains(t)) << n.name << " " << t;
    // One name for the run of bank limits BANK3_START .. BANK15_END.
    EXPECT_EQ(n.name, t == 185 ? "Bank3To15" : name_of(first_word[t])) << t;
  }
}

// Keyword_Token returns the token and leaves the class in the context. A word not in the table
// gives -1 for both, since 0 is a real token (ADIN). Lower case, a trailing blank and the empty
// string all count as no match.
TEST(KeywordTable, LookupIsExactAndLeavesTheClass) {
  kestra::CompileContext ctx;
  struct Case {
    const char* word;
    int token, cls;
  } cases[] = {
      {"PRINT", 59, 0},  {"LCDOUT", 59, 0}, {"print", -1, -1},     {"ADIN", 0, 1},
      {"ENABLE", 226, 0}, {"DT", 226, 6},   {"BANK9_END", 185, 0}, {"BANK2_END", 184, 0},
      {"BANKA_START", -1, -1}, {"BANKA_END", -1, -1}, {"FSR_CONTEXT_SAVE", -1, -1},
      {"DWORD", 241, 3}, {"PRM_3", 302, 6}, {"", -1, -1}, {"PRINT ", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The cases share one context, and LCDOUT follows PRINT with the same class 0. Without the 99,
    // a lookup that left the field untouched would still pass.
    ctx.dispatch.Keyword_Class = static_cast<kestra::KeywordClass>(99);  // must be overwritten
    EXPECT_EQ(number(kestra::Keyword_Token(ctx, c.word)), c.token);
    EXPECT_EQ(number(ctx.dispatch.Keyword_Class), c.cls);
  }
}

// Being in the table isn't enough to be reserved, and the class doesn't settle it: MAX, MIN and
// REV are reserved, while LOW, SIN and READ, also of class 1, are not.
TEST(KeywordTable, ReservedWords) {
  for (const char* w : {"MAX", "MIN", "REV", "DWORD", "FILE_REF", "PRM_3", "ENABLE", "DT", "BYTE",
                        "FOR", "XTAL", "ERROR", "BANKSEL"})
    EXPECT_TRUE(Is_Reserved_Word(w)) << w;
  for (const char* w : {"LOW", "SIN", "READ", "PEEK", "DIG", "ADIN", "X", "max", "BANKA_START"})
    EXPECT_FALSE(Is_Reserved_Word(w)) << w;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
