// The vocabulary of the dialect: every word the compiler treats specially,
// with its token number and class.
#pragma once

#include <span>
#include <string_view>

namespace kestra {

struct CompileContext;

// Keyword classes.
inline constexpr int kClassStatement = 0;  // statements, directives, DECLARE keys, type words
inline constexpr int kClassFunction = 1;   // value functions and MAX, MIN, REV, DIG
inline constexpr int kClassDword = 3;      // DWORD and FILE_REF
inline constexpr int kClassAssembler = 6;  // assembler words and macro parameter names

struct KeywordEntry {
  std::string_view word;  // upper case, compared exactly
  int token;
  int cls;
};

struct KeywordMatch {
  int token = -1;  // -1 when the word is not a keyword
  int cls = -1;
};

// The table in its test order (337 entries, some words twice).
std::span<const KeywordEntry> Keyword_Table();

// First entry whose word equals the given text; {-1, -1} when none does.
// Case-sensitive: callers pass the upper-case word.
KeywordMatch Find_Keyword(std::string_view word);

// Token number of the word (or -1); leaves its class in ctx.dispatch.Keyword_Class.
int Keyword_Token(CompileContext& ctx, std::string_view word);

// True for words a program may not use as a name: class 0, 3 and 6 words and
// MAX, MIN and REV. The other function words (LOW, READ, SIN ...) are free.
bool Is_Reserved_Word(std::string_view word);

}  // namespace kestra
