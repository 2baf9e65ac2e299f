// The vocabulary of the dialect: every word the compiler treats specially,
// with its token number and class.
#pragma once

#include <span>
#include <string_view>

namespace kestra {

// A forward declaration is enough because this header only takes the context by reference. Readers
// of the table therefore do not pull in the whole context, while keyword_table.cpp includes
// state/context.h since it reaches into the dispatch member.
struct CompileContext;

// The class is the second half of a word's identity and must be read with the token wherever a
// number crosses classes. Token 85 is REPEAT in class 0 and SIN in class 1; token 226 is ENABLE in
// class 0 and DT or DW in class 6. The values are written out and leave gaps, with 2, 4 and 5
// unused, so they cannot serve as consecutive array indexes, and a loop from 0 to 6 would pass
// through values that name no class.
enum class KeywordClass : int {
  // Negative because 0 is already a real class. No table row carries it, so a class of None coming
  // out of a lookup means that the word was not found. Test against this value and not for zero: a
  // zero test would take statements for unknown words and unknown words for keywords.
  None = -1,      // not a keyword
  // Reserved as a whole by Is_Reserved_Word, which reaches further than the statement verbs:
  // settings keys such as XTAL and type words such as BYTE are refused as program names as well.
  // Moving a word from here to Function would therefore also free it as a name, unless its token
  // were added to the exceptions there. As the class mixes verbs, keys and types, it does not by
  // itself tell that a word may begin a statement; the token has to settle that.
  Statement = 0,  // statements, directives, block words, DECLARE keys, type words
  // The one class that Is_Reserved_Word splits: MAX, MIN and REV are picked out by token and
  // refused, the rest may be used as names. DIG falls on the free side, because its token is not
  // among those three. A function word added to the table is free by default and needs an extra
  // test there if it must be reserved. SIN and COS sit here with the tokens of REPEAT and UNTIL,
  // so code that sees 85 or 86 must look at the class before it treats the word as a loop.
  Function = 1,   // value functions and MAX, MIN, REV, DIG
  // Kept apart from the other type words: VAR, BYTE, WORD, BIT and FLOAT are class 0. A test for
  // type words that looks at Statement alone misses DWORD, and one that looks at this class alone
  // finds only DWORD and FILE_REF. Both words here are reserved like those of class 0, since
  // Is_Reserved_Word names this class explicitly.
  Dword = 3,      // DWORD and FILE_REF
  // Reserved as a whole, so common words such as PAGE, CODE and ERROR cannot be program names.
  // Several directives have no number of their own: BANKSEL, CBLOCK, PAGESEL and others all carry
  // Res, 223, so a reader that must tell them apart has to go back to the text of the word. DT, DW
  // and DE take the numbers of ENABLE and RESUME, and only this class separates them from those
  // statements.
  Assembler = 6,  // assembler words and macro parameter names
};

// Every token number the table uses, named after its first word. The numbers
// are part of the interface: readers compare them, so words that share one
// act alike (aliases, and REPEAT/SIN, UNTIL/COS, ENABLE/DT/DW, RESUME/DE
// across classes). The table is written with these names; keyword_table.cpp
// checks that every name is used.
// clang-format off
#define KESTRA_KEYWORD_TOKENS(X) \
  X(Adin, 0)                /* ADIN, ADCIN */                                    \
  X(Asm, 1)                                                                      \
  X(Endasm, 2)                                                                   \
  X(Branch, 3)                                                                   \
  X(Branchl, 4)                                                                  \
  X(Busin, 5)                                                                    \
  X(Busout, 6)                                                                   \
  X(Call, 7)                                                                     \
  X(Cdata, 8)                                                                    \
  X(Cls, 9)                                                                      \
  X(Config, 10)                                                                  \
  X(Counter, 11)            /* COUNTER, COUNT */                                 \
  X(Cread, 12)                                                                   \
  X(Cursor, 13)                                                                  \
  X(Cwrite, 14)                                                                  \
  X(Data, 15)                                                                    \
  X(Declare, 16)                                                                 \
  X(Delayms, 17)            /* DELAYMS, PAUSE */                                 \
  X(Delayus, 18)            /* DELAYUS, PAUSEUS */                               \
  X(Device, 19)                                                                  \
  X(Dig, 20)                                                                     \
  X(Dim, 21)                                                                     \
  X(Edata, 22)                                                                   \
  X(End, 23)                                                                     \
  X(Eread, 24)                                                                   \
  X(Ewrite, 25)                                                                  \
  X(For, 26)                                                                     \
  X(To, 27)                                                                      \
  X(Next, 28)                                                                    \
  X(Step, 29)                                                                    \
  X(Gosub, 30)                                                                   \
  X(Return, 31)                                                                  \
  X(Goto, 32)                                                                    \
  X(High, 33)                                                                    \
  X(Set, 34)                                                                     \
  X(If, 35)                                                                      \
  X(Then, 36)                                                                    \
  X(Else, 37)                                                                    \
  X(Endif, 38)                                                                   \
  X(Include, 39)                                                                 \
  X(Inkey, 40)                                                                   \
  X(Input, 41)                                                                   \
  X(Let, 42)                                                                     \
  X(Lcdread, 43)                                                                 \
  X(Lcdwrite, 44)                                                                \
  X(Lookdown, 45)                                                                \
  X(Lookup, 46)                                                                  \
  X(Lookdownl, 47)                                                               \
  X(Lookupl, 48)                                                                 \
  X(Low, 49)                                                                     \
  X(Clear, 50)                                                                   \
  X(OnInterrupt, 51)                                                             \
  X(Output, 52)                                                                  \
  X(Org, 53)                                                                     \
  X(Peek, 54)                                                                    \
  X(Pixel, 55)                                                                   \
  X(Plot, 56)                                                                    \
  X(Poke, 57)                                                                    \
  X(Pot, 58)                                                                     \
  X(Print, 59)              /* PRINT, LCDOUT */                                  \
  X(Pulsin, 60)                                                                  \
  X(Pulsout, 61)                                                                 \
  X(Pwm, 62)                                                                     \
  X(Random, 63)                                                                  \
  X(Rcin, 64)               /* RCIN, RCTIME */                                   \
  X(Read, 65)                                                                    \
  X(Rem, 66)                                                                     \
  X(Restore, 67)                                                                 \
  X(Rsin, 68)               /* RSIN, DEBUGIN */                                  \
  X(Rsout, 69)              /* RSOUT, DEBUG */                                   \
  X(Servo, 70)                                                                   \
  X(SetOsccal, 71)                                                               \
  X(Shin, 72)               /* SHIN, SHIFTIN */                                  \
  X(Shout, 73)              /* SHOUT, SHIFTOUT */                                \
  X(Snooze, 74)             /* SNOOZE, NAP */                                    \
  X(Sleep, 75)                                                                   \
  X(Sound, 76)                                                                   \
  X(Stop, 77)                                                                    \
  X(Swap, 78)                                                                    \
  X(Symbol, 79)                                                                  \
  X(Unplot, 80)                                                                  \
  X(While, 81)                                                                   \
  X(Wend, 82)                                                                    \
  X(Inc, 83)                /* INC, INCREMENT */                                 \
  X(Dec, 84)                /* DEC, DECREMENT */                                 \
  X(Repeat, 85)             /* REPEAT, SIN */                                    \
  X(Until, 86)              /* UNTIL, COS */                                     \
  X(Endm, 87)                                                                    \
  X(Exitm, 88)                                                                   \
  X(Context, 89)                                                                 \
  X(Hpwm, 90)                                                                    \
  X(OnLowInterrupt, 91)                                                          \
  X(Local, 92)                                                                   \
  X(MacroParams, 93)                                                             \
  X(Remarks, 94)                                                                 \
  X(SAsm, 95)                                                                    \
  X(Toggle, 96)                                                                  \
  X(Define, 97)                                                                  \
  X(Serin, 98)              /* SERIN, SERIN2 */                                  \
  X(Serout, 99)             /* SEROUT, SEROUT2 */                                \
  X(Button, 100)                                                                 \
  X(Oread, 101)             /* OREAD, OWIN */                                    \
  X(Owrite, 102)            /* OWRITE, OWOUT */                                  \
  X(Dtmfout, 103)                                                                \
  X(Freqout, 104)                                                                \
  X(Str, 105)                                                                    \
  X(Xin, 106)                                                                    \
  X(Xout, 107)                                                                   \
  X(GlcdStrobeDelay, 108)                                                        \
  X(Hrsin, 109)                                                                  \
  X(Hrsout, 110)                                                                 \
  X(Abs, 111)                                                                    \
  X(Ncd, 112)                                                                    \
  X(Dcd, 113)                                                                    \
  X(Sqr, 114)                                                                    \
  X(Max, 115)                                                                    \
  X(Min, 116)                                                                    \
  X(Div32, 117)                                                                  \
  X(Bstart, 118)                                                                 \
  X(Bstop, 119)                                                                  \
  X(Busack, 120)                                                                 \
  X(Hbusin, 121)                                                                 \
  X(Hbusout, 122)                                                                \
  X(Hbstart, 123)                                                                \
  X(Hbrestart, 124)                                                              \
  X(Hbstop, 125)                                                                 \
  X(Hbusack, 126)                                                                \
  X(Brestart, 127)                                                               \
  X(Write, 128)                                                                  \
  X(I2cwrite, 129)                                                               \
  X(I2cread, 130)                                                                \
  X(AllDigital, 131)                                                             \
  X(PortbPullups, 132)                                                           \
  X(SetDefaults, 133)                                                            \
  X(Bootloader, 134)                                                             \
  X(Library, 135)                                                                \
  X(RsoutPin, 136)                                                               \
  X(RsinPin, 137)                                                                \
  X(SerialBaud, 138)                                                             \
  X(RsoutMode, 139)                                                              \
  X(RsinMode, 140)                                                               \
  X(RsoutPace, 141)                                                              \
  X(RsinTimeout, 142)                                                            \
  X(SerialData, 143)                                                             \
  X(SdaPin, 144)                                                                 \
  X(SclPin, 145)                                                                 \
  X(BusDelayms, 146)                                                             \
  X(SlowBus, 147)                                                                \
  X(HbusBitrate, 148)                                                            \
  X(HserialParity, 149)                                                          \
  X(HserialClear, 150)                                                           \
  X(HserialSpbrg, 151)                                                           \
  X(HserialTxsta, 152)                                                           \
  X(HserialRcsta, 153)                                                           \
  X(HserialBaud, 154)                                                            \
  X(InternalBus, 155)                                                            \
  X(LcdDtpin, 156)                                                               \
  X(LcdRspin, 157)                                                               \
  X(LcdEnpin, 158)                                                               \
  X(LcdDtport, 159)                                                              \
  X(LcdRwpin, 160)                                                               \
  X(LcdCs1pin, 161)                                                              \
  X(LcdCs2pin, 162)                                                              \
  X(LcdInterface, 163)                                                           \
  X(LcdLines, 164)                                                               \
  X(LcdType, 165)                                                                \
  X(InternalFont, 166)                                                           \
  X(FontAddr, 167)                                                               \
  X(GlcdCsInvert, 168)                                                           \
  X(GlcdFastStrobe, 169)                                                         \
  X(KeypadPort, 170)                                                             \
  X(ShiftDelayus, 171)                                                           \
  X(AdinTad, 172)                                                                \
  X(AdinStime, 173)         /* ADIN_STIME, ADIN_DELAY */                         \
  X(AdinRes, 174)                                                                \
  X(ButtonDelay, 175)                                                            \
  X(PulsinMaximum, 176)                                                          \
  X(Watchdog, 177)                                                               \
  X(Xtal, 178)                                                                   \
  X(Bank0Start, 179)                                                             \
  X(Bank0End, 180)                                                               \
  X(Bank1Start, 181)                                                             \
  X(Bank1End, 182)                                                               \
  X(Bank2Start, 183)                                                             \
  X(Bank2End, 184)                                                               \
  X(Bank3To15, 185)         /* BANK3_START ... BANK15_END */                     \
  X(PicPages, 186)                                                               \
  X(RamBanks, 187)                                                               \
  X(AvailableRam, 188)                                                           \
  X(Core, 189)                                                                   \
  X(OnboardAdc, 190)                                                             \
  X(AdcResolution, 191)                                                          \
  X(EepromSize, 192)                                                             \
  X(ActualBanks, 193)                                                            \
  X(OnboardUart, 194)                                                            \
  X(OnboardUsb, 195)                                                             \
  X(FlashCapable, 196)                                                           \
  X(MsspType, 197)                                                               \
  X(BankSelectSwitch, 198)                                                       \
  X(Seed, 199)                                                                   \
  X(Cerase, 200)                                                                 \
  X(GlcdReadDelay, 201)                                                          \
  X(Ldata, 202)                                                                  \
  X(Lread, 203)                                                                  \
  X(Sound2, 204)                                                                 \
  X(Res, 223)               /* RES and the MPASM directives BANKSEL ... UDATA */ \
  X(Equ, 224)                                                                    \
  X(Disable, 225)                                                                \
  X(Enable, 226)            /* ENABLE, DT, DW */                                 \
  X(Resume, 227)            /* RESUME, DE */                                     \
  X(Dc, 228)                                                                     \
  X(Var, 229)                                                                    \
  X(Byte, 230)                                                                   \
  X(Word, 231)                                                                   \
  X(Bit, 232)                                                                    \
  X(Float, 234)                                                                  \
  X(Db, 235)                                                                     \
  X(Upper, 236)                                                                  \
  X(Rev, 240)                                                                    \
  X(Dword, 241)                                                                  \
  X(FileRef, 253)                                                                \
  X(RamBank, 254)                                                                \
  X(Usbin, 259)                                                                  \
  X(Usbout, 260)                                                                 \
  X(Usbinit, 261)                                                                \
  X(UsbShowEnum, 262)                                                            \
  X(UsbCountErrors, 263)                                                         \
  X(UsbDescriptor, 264)                                                          \
  X(UsbClassFile, 265)                                                           \
  X(Ccp1Pin, 266)                                                                \
  X(Ccp2Pin, 267)                                                                \
  X(Loadbit, 268)                                                                \
  X(Getbit, 269)                                                                 \
  X(Setbit, 270)                                                                 \
  X(Clearbit, 271)                                                               \
  X(ByteMath, 272)                                                               \
  X(ShowSystemVariables, 273)                                                    \
  X(Icd, 274)                                                                    \
  X(Rol, 275)                                                                    \
  X(Ror, 276)                                                                    \
  X(Djnz, 277)                                                                   \
  X(Ijnz, 278)                                                                   \
  X(Djz, 279)                                                                    \
  X(Ijz, 280)                                                                    \
  X(Djnc, 281)                                                                   \
  X(Ijnc, 282)                                                                   \
  X(Djc, 283)                                                                    \
  X(Ijc, 284)                                                                    \
  X(Varptr, 285)                                                                 \
  X(OptimiseBitTest, 286)                                                        \
  X(PllReq, 287)                                                                 \
  X(DebugReq, 288)                                                               \
  X(Error, 289)                                                                  \
  X(Prm1, 300)                                                                   \
  X(Prm2, 301)                                                                   \
  X(Prm3, 302)                                                                   \
  X(Prm4, 303)                                                                   \
  X(Prm5, 304)                                                                   \
  X(Prm6, 305)                                                                   \
  X(Prm7, 306)                                                                   \
  X(Prm8, 307)                                                                   \
  X(Prm9, 308)                                                                   \
  X(Prm10, 309)                                                                  \
  X(Prm11, 310)                                                                  \
  X(Prm12, 311)                                                                  \
  X(Prm13, 312)                                                                  \
  X(Prm14, 313)                                                                  \
  X(Prm15, 314)                                                                  \
  X(PrmCount, 315)                                                               \
  X(Val, 316)                                                                    \
  X(Chr, 317)                                                                    \
  X(Atoi, 318)                                                                   \
  X(Itoa, 321)
// clang-format on

enum class Token : int {
  // Lies outside the keyword numbers, which run from 0 to 321. Since Adin is 0, a token must be
  // compared with None and never tested as true or false, or ADIN would pass for an unknown word.
  // It is written by hand and is not part of the macro list, so the check in keyword_table.cpp
  // that each listed name is carried by some word does not apply to it.
  None = -1,  // not a keyword
// Turns each row of the list into one enumerator with its number written out: X(Adin, 0) becomes
// Adin = 0, and X(Res, 223) becomes Res = 223. Because no value is left to counting, rows can be
// moved and the gaps, such as 205 to 222, kept without shifting any other token. Values above 255
// occur, so a token does not fit in a byte; the fixed underlying type int holds them all. The
// comma after the last enumerator is allowed.
#define KESTRA_TOKEN_ENUMERATOR(name, number) name = number,
  // The same list is expanded again in keyword_table.cpp, there with the names only, which is why
  // the list macro stays defined while this helper is removed at once. Having one list keeps the
  // enum and the checked names from drifting apart. A new token needs a row in the list with an
  // unused number, at least one table row that carries it, and both asserted counts raised: one
  // for the names, one for the table rows.
  KESTRA_KEYWORD_TOKENS(KESTRA_TOKEN_ENUMERATOR)
#undef KESTRA_TOKEN_ENUMERATOR
};

// One row of the table. The members have no defaults and are filled by position, so their order
// here must match the braces in keyword_table.cpp: {"PAUSE", Delayms, S} reads as word, token,
// class. All three are types usable in constant expressions, which lets the table be constexpr and
// be checked against the token list while compiling. Making the word a std::string would end that
// and would build every row at start-up.
struct KeywordEntry {
  // Only a view, which is sound because the rows point at string literals; a row built from a
  // temporary string would be left dangling. The whole spelling counts, digits and signs included:
  // CHR$ is found only with its dollar sign, and SERIN2 is a row of its own beside SERIN. Whatever
  // cuts the words out of a line must keep such characters attached, or the lookup misses.
  std::string_view word;  // upper case, compared exactly
  // Not unique among the rows, so there is no way back from a token to one word. PAUSE and DELAYMS
  // both give 17, and the 26 limits from BANK3_START to BANK15_END all give 185. Code that needs
  // the bank number, or needs to know whether a start or an end was meant, must take it from the
  // word itself. Words that have to behave differently within one class need separate tokens.
  Token token;
  // Belongs to the row and not to the token, since one token may stand in two classes. The
  // repeated rows of a word must agree in it as well as in the token: the index keeps the first
  // row, while a reader that walks Keyword_Table sees both, and the two would otherwise give
  // different answers.
  KeywordClass cls;
};

// What a lookup hands back, by value, so it stays good after the searched text is gone.
// Find_Keyword fills both fields from one row or leaves both at None, never one of each: DW gives
// token 226 with class 6, and an unknown name gives -1 with -1. The word is not part of it, so
// PRINT and LCDOUT give equal results, and a caller that cares which alias was written must keep
// the text. The fields are filled by position, token first.
struct KeywordMatch {
  // The initialiser is what makes an empty KeywordMatch mean not found. Without it KeywordMatch{}
  // would be filled with zero, which is Adin, and each unknown word would come back as the ADIN
  // function's token.
  Token token = Token::None;
  // Needed for the same kind of reason, with a wider effect: zero is Statement. If a miss came
  // back as class 0, Is_Reserved_Word would answer true for every word outside the table, and no
  // program could name a variable. With None, a name such as TOTAL fails the tests for classes 0,
  // 3 and 6 and is free. Keyword_Token also copies this value into the context on a miss, so its
  // readers depend on it too.
  KeywordClass cls = KeywordClass::None;
};

// The table in its test order (337 entries, some words twice).
std::span<const KeywordEntry> Keyword_Table();

// First entry whose word equals the given text; {None, None} when none does.
// Case-sensitive: callers pass the upper-case word.
KeywordMatch Find_Keyword(std::string_view word);

// Token of the word (Token::None for a non-keyword); leaves its class in
// ctx.dispatch.Keyword_Class.
Token Keyword_Token(CompileContext& ctx, std::string_view word);

// True for words a program may not use as a name: class 0, 3 and 6 words and
// MAX, MIN and REV. The other function words (LOW, READ, SIN ...) are free.
bool Is_Reserved_Word(std::string_view word);

}  // namespace kestra
