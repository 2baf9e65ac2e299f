/*
 * Maps an upper-case word of the dialect to a token number and a class through one constant table.
 * Compile-time checks hold that table against the token list in the header, so a mismatch stops
 * the build instead of misreading a program. The first lookup builds a hash index over the rows,
 * and later lookups share it. Both the query that records the class in the compile context and the
 * reserved-word test go through that same lookup. A token alone does not name a word, because some
 * numbers serve two classes, so token and class are returned together.
 */
#include "state/keyword_table.h"

#include <unordered_map>

#include "state/context.h"
#include "state/source_state.h"

namespace kestra {

namespace {

using enum Token;
// These four short names keep the table rows narrow, and the reserved-word test at the end uses
// them too. The class has to stand in each row because it does not follow from the token: REPEAT
// is {Repeat, S} while SIN is {Repeat, F}.
constexpr auto S = KeywordClass::Statement;
constexpr auto F = KeywordClass::Function;
constexpr auto D = KeywordClass::Dword;
constexpr auto A = KeywordClass::Assembler;

// Test order matters only for the words that stand twice (DISABLE, ENABLE,
// RESUME, ATOI), and their repeats carry the same values.
constexpr KeywordEntry kKeywords[] = {
    // Class 0, statements, directives and block words.
    {"ASM", Asm, S}, {"ENDASM", Endasm, S}, {"BRANCH", Branch, S}, {"BUTTON", Button, S},
    {"BRANCHL", Branchl, S}, {"BUSOUT", Busout, S}, {"CALL", Call, S}, {"CDATA", Cdata, S},
    {"CLS", Cls, S}, {"CONFIG", Config, S}, {"CURSOR", Cursor, S}, {"CWRITE", Cwrite, S},
    {"CERASE", Cerase, S}, {"DATA", Data, S}, {"LDATA", Ldata, S}, {"DECLARE", Declare, S},
    {"DEFINE", Define, S}, {"DELAYMS", Delayms, S}, {"PAUSE", Delayms, S}, {"DELAYUS", Delayus, S},
    {"PAUSEUS", Delayus, S}, {"DEVICE", Device, S}, {"DIM", Dim, S}, {"EDATA", Edata, S},
    {"END", End, S}, {"EWRITE", Ewrite, S}, {"FOR", For, S}, {"TO", To, S}, {"NEXT", Next, S},
    {"STEP", Step, S}, {"GOSUB", Gosub, S}, {"RETURN", Return, S}, {"GOTO", Goto, S},
    {"HIGH", High, S}, {"SET", Set, S}, {"IF", If, S}, {"THEN", Then, S}, {"ELSE", Else, S},
    {"ENDIF", Endif, S}, {"INCLUDE", Include, S}, {"INPUT", Input, S}, {"LET", Let, S},
    {"LCDWRITE", Lcdwrite, S}, {"CLEAR", Clear, S}, {"ON_INTERRUPT", OnInterrupt, S},
    {"ON_LOW_INTERRUPT", OnLowInterrupt, S}, {"OUTPUT", Output, S}, {"ORG", Org, S},
    {"PLOT", Plot, S}, {"POKE", Poke, S}, {"PRINT", Print, S}, {"LCDOUT", Print, S},
    {"PULSOUT", Pulsout, S}, {"PWM", Pwm, S}, {"HPWM", Hpwm, S}, {"REM", Rem, S},
    {"RESTORE", Restore, S}, {"RSOUT", Rsout, S}, {"DEBUG", Rsout, S}, {"SERVO", Servo, S},
    {"SET_OSCCAL", SetOsccal, S}, {"S_ASM", SAsm, S}, {"SERIN", Serin, S}, {"SERIN2", Serin, S},
    {"SEROUT", Serout, S}, {"SEROUT2", Serout, S}, {"SHOUT", Shout, S}, {"SHIFTOUT", Shout, S},
    {"SNOOZE", Snooze, S}, {"NAP", Snooze, S}, {"SLEEP", Sleep, S}, {"SOUND", Sound, S},
    {"SOUND2", Sound2, S}, {"STOP", Stop, S}, {"SWAP", Swap, S}, {"SYMBOL", Symbol, S},
    {"UNPLOT", Unplot, S}, {"WHILE", While, S}, {"WEND", Wend, S}, {"INC", Inc, S},
    {"INCREMENT", Inc, S}, {"DEC", Dec, S}, {"DECREMENT", Dec, S}, {"REPEAT", Repeat, S},
    {"UNTIL", Until, S}, {"ENDM", Endm, S}, {"EXITM", Exitm, S}, {"CONTEXT", Context, S},
    {"LOCAL", Local, S}, {"MACRO_PARAMS", MacroParams, S}, {"REMARKS", Remarks, S},
    {"TOGGLE", Toggle, S}, {"OWRITE", Owrite, S}, {"OWOUT", Owrite, S}, {"DTMFOUT", Dtmfout, S},
    {"FREQOUT", Freqout, S}, {"STR", Str, S}, {"HRSOUT", Hrsout, S}, {"XIN", Xin, S},
    {"XOUT", Xout, S}, {"DISABLE", Disable, S}, {"ENABLE", Enable, S}, {"RESUME", Resume, S},
    {"DISABLE", Disable, S}, {"ENABLE", Enable, S}, {"RESUME", Resume, S}, {"BSTART", Bstart, S},
    {"BRESTART", Brestart, S}, {"BSTOP", Bstop, S}, {"BUSACK", Busack, S}, {"HBUSOUT", Hbusout, S},
    {"HBSTART", Hbstart, S}, {"HBRESTART", Hbrestart, S}, {"HBSTOP", Hbstop, S},
    {"HBUSACK", Hbusack, S}, {"WRITE", Write, S}, {"I2CWRITE", I2cwrite, S},
    {"I2CREAD", I2cread, S}, {"USBINIT", Usbinit, S}, {"USBIN", Usbin, S}, {"USBOUT", Usbout, S},
    // Class 0, settings keys of DECLARE and device statements.
    {"USB_SHOW_ENUM", UsbShowEnum, S}, {"USB_COUNT_ERRORS", UsbCountErrors, S},
    {"USB_DESCRIPTOR", UsbDescriptor, S}, {"USB_CLASS_FILE", UsbClassFile, S},
    {"ALL_DIGITAL", AllDigital, S}, {"PORTB_PULLUPS", PortbPullups, S},
    {"SET_DEFAULTS", SetDefaults, S}, {"BOOTLOADER", Bootloader, S}, {"ICD", Icd, S},
    {"LIBRARY", Library, S}, {"RSOUT_PIN", RsoutPin, S}, {"RSIN_PIN", RsinPin, S},
    {"SERIAL_BAUD", SerialBaud, S}, {"RSOUT_MODE", RsoutMode, S}, {"RSIN_MODE", RsinMode, S},
    {"RSOUT_PACE", RsoutPace, S}, {"RSIN_TIMEOUT", RsinTimeout, S}, {"SERIAL_DATA", SerialData, S},
    {"SDA_PIN", SdaPin, S}, {"SCL_PIN", SclPin, S}, {"BUS_DELAYMS", BusDelayms, S},
    {"SLOW_BUS", SlowBus, S}, {"HBUS_BITRATE", HbusBitrate, S},
    {"HSERIAL_PARITY", HserialParity, S}, {"HSERIAL_CLEAR", HserialClear, S},
    {"HSERIAL_SPBRG", HserialSpbrg, S}, {"HSERIAL_TXSTA", HserialTxsta, S},
    {"HSERIAL_RCSTA", HserialRcsta, S}, {"HSERIAL_BAUD", HserialBaud, S},
    {"INTERNAL_BUS", InternalBus, S}, {"LCD_DTPIN", LcdDtpin, S}, {"LCD_RSPIN", LcdRspin, S},
    {"LCD_ENPIN", LcdEnpin, S}, {"LCD_DTPORT", LcdDtport, S}, {"LCD_RWPIN", LcdRwpin, S},
    {"LCD_CS1PIN", LcdCs1pin, S}, {"LCD_CS2PIN", LcdCs2pin, S}, {"LCD_INTERFACE", LcdInterface, S},
    {"LCD_LINES", LcdLines, S}, {"LCD_TYPE", LcdType, S}, {"INTERNAL_FONT", InternalFont, S},
    {"FONT_ADDR", FontAddr, S}, {"GLCD_CS_INVERT", GlcdCsInvert, S},
    {"GLCD_FAST_STROBE", GlcdFastStrobe, S}, {"GLCD_STROBE_DELAY", GlcdStrobeDelay, S},
    {"GLCD_READ_DELAY", GlcdReadDelay, S}, {"KEYPAD_PORT", KeypadPort, S},
    {"SHIFT_DELAYUS", ShiftDelayus, S}, {"ADIN_TAD", AdinTad, S}, {"ADIN_STIME", AdinStime, S},
    {"ADIN_DELAY", AdinStime, S}, {"ADIN_RES", AdinRes, S}, {"BUTTON_DELAY", ButtonDelay, S},
    {"CCP1_PIN", Ccp1Pin, S}, {"CCP2_PIN", Ccp2Pin, S}, {"BYTE_MATH", ByteMath, S},
    {"OPTIMISE_BIT_TEST", OptimiseBitTest, S}, {"SHOW_SYSTEM_VARIABLES", ShowSystemVariables, S},
    {"PULSIN_MAXIMUM", PulsinMaximum, S}, {"WATCHDOG", Watchdog, S}, {"XTAL", Xtal, S},
    // Class 0, RAM bank limits.
    {"BANK0_START", Bank0Start, S}, {"BANK0_END", Bank0End, S}, {"BANK1_START", Bank1Start, S},
    {"BANK1_END", Bank1End, S}, {"BANK2_START", Bank2Start, S}, {"BANK2_END", Bank2End, S},
    {"BANK3_START", Bank3To15, S}, {"BANK3_END", Bank3To15, S}, {"BANK4_START", Bank3To15, S},
    {"BANK4_END", Bank3To15, S}, {"BANK5_START", Bank3To15, S}, {"BANK5_END", Bank3To15, S},
    {"BANK6_START", Bank3To15, S}, {"BANK6_END", Bank3To15, S}, {"BANK7_START", Bank3To15, S},
    {"BANK7_END", Bank3To15, S}, {"BANK8_START", Bank3To15, S}, {"BANK8_END", Bank3To15, S},
    {"BANK9_START", Bank3To15, S}, {"BANK9_END", Bank3To15, S}, {"BANK10_START", Bank3To15, S},
    {"BANK10_END", Bank3To15, S}, {"BANK11_START", Bank3To15, S}, {"BANK11_END", Bank3To15, S},
    {"BANK12_START", Bank3To15, S}, {"BANK12_END", Bank3To15, S}, {"BANK13_START", Bank3To15, S},
    {"BANK13_END", Bank3To15, S}, {"BANK14_START", Bank3To15, S}, {"BANK14_END", Bank3To15, S},
    {"BANK15_START", Bank3To15, S}, {"BANK15_END", Bank3To15, S},
    // Class 0, clock, debug and device description keys.
    {"PLL_REQ", PllReq, S}, {"DEBUG_REQ", DebugReq, S}, {"PIC_PAGES", PicPages, S},
    {"RAM_BANKS", RamBanks, S}, {"AVAILABLE_RAM", AvailableRam, S}, {"CORE", Core, S},
    {"ONBOARD_ADC", OnboardAdc, S}, {"ADC_RESOLUTION", AdcResolution, S},
    {"EEPROM_SIZE", EepromSize, S}, {"ACTUAL_BANKS", ActualBanks, S},
    {"ONBOARD_UART", OnboardUart, S}, {"ONBOARD_USB", OnboardUsb, S},
    {"FLASH_CAPABLE", FlashCapable, S}, {"MSSP_TYPE", MsspType, S},
    {"BANK_SELECT_SWITCH", BankSelectSwitch, S},
    // Class 0, further statements.
    {"SEED", Seed, S}, {"LOADBIT", Loadbit, S}, {"SETBIT", Setbit, S}, {"CLEARBIT", Clearbit, S},
    // Class 1, functions and operator words.
    {"VAL", Val, F}, {"CHR$", Chr, F}, {"ATOI", Atoi, F}, {"ITOA", Itoa, F}, {"ATOI", Atoi, F},
    {"VARPTR", Varptr, F}, {"GETBIT", Getbit, F}, {"DIG", Dig, F}, {"HBUSIN", Hbusin, F},
    {"BUSIN", Busin, F}, {"SHIN", Shin, F}, {"SHIFTIN", Shin, F}, {"OREAD", Oread, F},
    {"OWIN", Oread, F}, {"DIV32", Div32, F}, {"READ", Read, F}, {"LREAD", Lread, F},
    {"HRSIN", Hrsin, F}, {"RSIN", Rsin, F}, {"DEBUGIN", Rsin, F}, {"COUNTER", Counter, F},
    {"COUNT", Counter, F}, {"CREAD", Cread, F}, {"EREAD", Eread, F}, {"INKEY", Inkey, F},
    {"LCDREAD", Lcdread, F}, {"LOOKDOWN", Lookdown, F}, {"LOOKUP", Lookup, F},
    {"LOOKDOWNL", Lookdownl, F}, {"LOOKUPL", Lookupl, F}, {"LOW", Low, F}, {"PEEK", Peek, F},
    {"PIXEL", Pixel, F}, {"PULSIN", Pulsin, F}, {"POT", Pot, F}, {"ADIN", Adin, F},
    {"ADCIN", Adin, F}, {"SIN", Repeat, F}, {"COS", Until, F}, {"RANDOM", Random, F},
    {"RCIN", Rcin, F}, {"RCTIME", Rcin, F}, {"NCD", Ncd, F}, {"DCD", Dcd, F}, {"SQR", Sqr, F},
    {"MAX", Max, F}, {"MIN", Min, F}, {"ABS", Abs, F}, {"REV", Rev, F},
    // Class 6, assembler and macro words.
    {"ROL", Rol, A}, {"ROR", Ror, A}, {"DJNZ", Djnz, A}, {"IJNZ", Ijnz, A}, {"DJZ", Djz, A},
    {"IJZ", Ijz, A}, {"DJNC", Djnc, A}, {"IJNC", Ijnc, A}, {"DJC", Djc, A}, {"IJC", Ijc, A},
    {"RAM_BANK", RamBank, A}, {"RES", Res, A}, {"EQU", Equ, A}, {"DT", Enable, A},
    {"DW", Enable, A}, {"DE", Resume, A}, {"DC", Dc, A}, {"DB", Db, A}, {"UPPER", Upper, A},
    {"BANKSEL", Res, A}, {"BANKISEL", Res, A}, {"CBLOCK", Res, A}, {"CODE", Res, A},
    {"CONSTANT", Res, A}, {"DA", Res, A}, {"ERRORLEVEL", Res, A}, {"EXPAND", Res, A},
    {"IDATA", Res, A}, {"PAGE", Res, A}, {"PAGESEL", Res, A}, {"UDATA", Res, A},
    {"ERROR", Error, A}, {"PRM_1", Prm1, A}, {"PRM_2", Prm2, A}, {"PRM_3", Prm3, A},
    {"PRM_4", Prm4, A}, {"PRM_5", Prm5, A}, {"PRM_6", Prm6, A}, {"PRM_7", Prm7, A},
    {"PRM_8", Prm8, A}, {"PRM_9", Prm9, A}, {"PRM_10", Prm10, A}, {"PRM_11", Prm11, A},
    {"PRM_12", Prm12, A}, {"PRM_13", Prm13, A}, {"PRM_14", Prm14, A}, {"PRM_15", Prm15, A},
    {"PRM_COUNT", PrmCount, A},
    // Class 0, type words.
    {"VAR", Var, S}, {"BYTE", Byte, S}, {"WORD", Word, S}, {"BIT", Bit, S}, {"FLOAT", Float, S},
    // Class 3, DWORD and FILE_REF.
    {"DWORD", Dword, D}, {"FILE_REF", FileRef, D},
};

// Counts rows, not distinct words, so the repeated rows are included. Adding or dropping a row
// means changing this number, and the count quoted beside Keyword_Table in the header.
static_assert(std::size(kKeywords) == 337);

// Every token name stands for one number and is carried by some word.
constexpr Token kTokenNames[] = {
#define KESTRA_TOKEN_NAME(name, number) name,
    KESTRA_KEYWORD_TOKENS(KESTRA_TOKEN_NAME)
#undef KESTRA_TOKEN_NAME
};

// Runs only inside the static_assert below, so it costs nothing when the compiler starts. Words
// that share a number must do so by naming the same token in their rows, never by two token names
// with one value.
constexpr bool names_are_distinct_and_used() {
  for (size_t i = 0; i < std::size(kTokenNames); ++i) {
    // Starting at i + 1 compares each pair once and never a name with itself. C++ accepts two
    // enumerators of equal value, so without this a new name given 85 would silently act as
    // Repeat.
    for (size_t j = i + 1; j < std::size(kTokenNames); ++j)
      if (kTokenNames[i] == kTokenNames[j]) return false;
    bool used = false;
    // Looks for the token, not for a particular word: Repeat would still count as used through SIN
    // if the REPEAT row were gone. A name such as Prm15, carried by one row, fails as soon as that
    // row is removed.
    for (const auto& e : kKeywords) used = used || e.token == kTokenNames[i];
    if (!used) return false;
  }
  return true;
}

// Pins the length of the token list, which is shorter than the table because aliases and repeated
// rows share tokens. It changes only when a token name is added or removed, not when a word gets
// an existing token.
static_assert(std::size(kTokenNames) == 273);
static_assert(names_are_distinct_and_used());

// Statements look words up often: index the table once, keeping the first
// entry of a repeated word.
const std::unordered_map<std::string_view, KeywordMatch>& keyword_index() {
  // A function-local static is initialised on the first call, once even if several threads arrive
  // together, and is only read afterwards. The keys are views into the string literals of the
  // table, which live as long as the program, so no text is copied and no key can dangle.
  static const auto index = [] {
    std::unordered_map<std::string_view, KeywordMatch> m;
    // try_emplace leaves an existing key alone, which is what makes the first row win. The second
    // ATOI row, for example, finds its key taken and is skipped; assigning through operator[]
    // would let the last row win instead.
    for (const auto& e : kKeywords) m.try_emplace(e.word, KeywordMatch{e.token, e.cls});
    return m;
  }();
  return index;
}

}  // namespace

// The span looks straight at the static array, so it stays valid for the whole run and the caller
// owns nothing. Unlike the index, it still shows the repeated rows.
std::span<const KeywordEntry> Keyword_Table() { return kKeywords; }

KeywordMatch Find_Keyword(std::string_view word) {
  const auto& index = keyword_index();
  auto it = index.find(word);
  // A miss gives the default match, None in both fields. Lower-case text, an empty word, or a word
  // with a blank still attached all end here, since no row is spelt that way.
  return it == index.end() ? KeywordMatch{} : it->second;
}

Token Keyword_Token(CompileContext& ctx, std::string_view word) {
  KeywordMatch m = Find_Keyword(word);
  // Written on a miss as well, so the class of an earlier word never lingers: after PRINT and then
  // an unknown name it holds None, not Statement. Each call overwrites it, so a caller that needs
  // the class must read it before looking up the next word.
  ctx.dispatch.Keyword_Class = m.cls;
  return m.token;
}

bool Is_Reserved_Word(std::string_view word) {
  KeywordMatch m = Find_Keyword(word);
  // These three are class 1 like the free function words, so the class test below would let them
  // through. Testing the token is enough here, as no other word carries any of the three numbers.
  if (m.token == Max || m.token == Min || m.token == Rev) return true;
  // Decides by class because a token may be shared: SIN has the token of REPEAT but class 1, so it
  // stays free, while REPEAT is class 0 and reserved. An unknown word has class None, matches none
  // of the three and is free.
  return m.cls == S || m.cls == D || m.cls == A;
}

}  // namespace kestra
