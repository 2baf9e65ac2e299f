/*
 * Reads the words, characters and list separators of one statement line through a cursor,
 * Line_Pos, in the scanner state that the functions here share. Read_Source_Line loads the line;
 * the word readers then skip blanks, move the cursor and leave their text in Current_Word, so a
 * caller must use or copy that word before the next read. The list helpers build on them: after a
 * comma they peek for a lone "_" and may load the next source line in mid-statement. Positions and
 * text saved before such a call then belong to the old line.
 */
#include "front_end/scanner.h"

#include "state/context.h"
#include "state/diagnostics.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "front_end/number_literals.h"

namespace kestra {

namespace {

// Word characters, with "-" and "~" wherever they stand (A-B is one word).
bool word_text_char(char c, bool with_dot) {
  // '"', '$' and '%' come in through Is_Word_Char, so a quote in the middle of a word does not end
  // it here.
  return Is_Word_Char(c) || c == '-' || c == '~' || c == '#' || (with_dot && c == '.');
}

void read_word_text(CompileContext& ctx, bool with_dot) {
  auto& s = ctx.scan;
  while (s.Line_Pos < s.Line_Length) {
    char c = Char_At(ctx, s.Line_Pos);
    if (!word_text_char(c, with_dot)) break;
    s.Current_Word += c;
    ++s.Line_Pos;
  }
}

// The statement goes on at the start of the next line of the merged source
// after a "_" that Peek_Word found. False (with the error reported against
// the line that holds the "_") when no non-empty line follows directly.
bool continue_on_next_line(CompileContext& ctx) {
  Peek_Nonblank_Char(ctx);
  Step_Over(ctx);
  // Text between the "_" and the statement end is reported here, but the result is ignored: the
  // continuation goes ahead all the same.
  Check_Statement_End(ctx);
  auto& drv = ctx.drv;
  // Read_Source_Line overwrites the line number and file name, so both are kept to place the error
  // on the line with the "_".
  const uint32_t line_number = ctx.Current_Line_Number;
  const std::string file_name = ctx.Current_File_Name;
  ++drv.Current_Line_Index;
  if (Read_Source_Line(ctx)) {
    // Read_Source_Line does not touch the cursor; without this the new line would be read from the
    // old line's column.
    ctx.scan.Line_Pos = 0;
    return true;
  }
  const auto lines = int32_t(ctx.buf.workfile.size());
  // The continuation has already failed here. The loop moves on to the next line that holds text,
  // or to the limit, before the error is reported.
  while (drv.Current_Line_Index < drv.Line_Index_Limit && drv.Current_Line_Index < lines) {
    ++drv.Current_Line_Index;
    if (Read_Source_Line(ctx)) break;
  }
  ctx.Current_Line_Number = line_number;
  ctx.Current_File_Name = file_name;
  Report_Error(ctx, Message::Command_Continuation_Error);
  return false;
}

// After a comma: a "_" continues the list on the next line.
bool after_comma(CompileContext& ctx) {
  Peek_Word(ctx);
  // The whole word must be "_": in "A, _B" the peeked word is "_B", a plain item on the same line.
  if (ctx.scan.Current_Word != "_") return true;
  return continue_on_next_line(ctx);
}

bool count_item(CompileContext& ctx) {
  // The count goes up before the test, so item 255 passes and item 256 is refused.
  if (++ctx.scan.List_Item_Count > kMaxListItems) {
    Report_Error(ctx, Message::Command_Terminated_Incorrectly);
    return false;
  }
  return true;
}

}  // namespace

void Reset_Scanner(CompileContext& ctx) { ctx.scan = ScannerState{}; }

bool Is_Number_Start(char c) { return Is_Digit(c) || c == '"' || c == '$' || c == '%'; }
bool Is_Name_Start(char c) { return Is_Letter(c) || c == '_'; }
bool Is_Word_Char(char c) { return Is_Name_Start(c) || Is_Number_Start(c); }
bool Is_Separator(char c) {
  return c == ',' || c == ':' || c == ';' || c == '=' || c == '[' || c == ']' || c == '\\';
}
bool Is_Statement_End_Char(char c) {
  return c == '\0' || c == '\n' || c == '\r' || c == '\'' || c == ':' || c == ';';
}
bool Is_Blank(char c) { return c == ' ' || c == '\t'; }
bool Is_Add_Op(char c) { return c == '+' || c == '-'; }
bool Is_Mul_Op(char c) { return c == '*' || c == '/'; }
bool Is_Logic_Op(char c) { return c == '&' || c == '^' || c == '|'; }
bool Is_And_Op(char c) { return c == '&'; }
bool Is_Or_Op(char c) { return c == '|' || c == '^'; }
bool Is_Shift_Op(char c) { return c == '<' || c == '>'; }
bool Is_Operator_Char(char c) {
  return Is_Add_Op(c) || Is_Mul_Op(c) || Is_Logic_Op(c) || Is_Shift_Op(c) || c == '=';
}

char Char_At(const CompileContext& ctx, uint32_t pos) {
  const auto& s = ctx.scan;
  return pos < s.Line_Length && pos < s.Line_Text.size() ? s.Line_Text[pos] : '\0';
}

char Raw_Char_At(const CompileContext& ctx, uint32_t pos) {
  const auto& s = ctx.scan;
  return pos < s.Line_Length && pos < s.Source_Line_Raw.size() ? s.Source_Line_Raw[pos] : '\0';
}

char Current_Char(const CompileContext& ctx) { return Char_At(ctx, ctx.scan.Line_Pos); }

void Step_Over(CompileContext& ctx, uint32_t n) {
  auto& s = ctx.scan;
  if (s.Line_Pos >= s.Line_Length) return;
  // Comparing the distance left with n avoids an overflow of Line_Pos + n. At position 8 of 10
  // with n = 3, 2 < 3 puts the cursor on 10.
  s.Line_Pos = s.Line_Length - s.Line_Pos < n ? s.Line_Length : s.Line_Pos + n;
}

bool At_Line_End(const CompileContext& ctx) { return ctx.scan.Line_Pos >= ctx.scan.Line_Length; }

char Peek_Nonblank_Char(CompileContext& ctx) {
  auto& s = ctx.scan;
  if (s.Line_Pos >= s.Line_Length) return '\0';
  char c;
  do {
    c = Char_At(ctx, s.Line_Pos++);
    if (c == '\t') c = ' ';
  } while (c == ' ' && s.Line_Pos < s.Line_Length);
  // The loop has already moved past the character it tested, so one step back leaves the cursor on
  // the character returned.
  --s.Line_Pos;
  return c;
}

bool Read_Char_Constant(CompileContext& ctx) {
  auto& s = ctx.scan;
  // A quote that ends the line holds no character.
  if (Current_Char(ctx) != '"' || s.Line_Pos + 1 >= s.Line_Length) return false;
  // Taken from the raw line to keep the case: "a" gives 97, not 65. The signed type makes codes
  // above 127 negative, so byte 233 gives "-23".
  auto code = static_cast<signed char>(Raw_Char_At(ctx, s.Line_Pos + 1));
  s.Current_Word = std::to_string(int(code));
  Step_Over(ctx, 3);  // the closing quote is not tested
  Peek_Nonblank_Char(ctx);
  return true;
}

char Read_Word(CompileContext& ctx) {
  Peek_Nonblank_Char(ctx);
  ctx.scan.Current_Word.clear();
  if (Read_Char_Constant(ctx)) return 1;
  read_word_text(ctx, false);
  return Current_Char(ctx);
}

void Read_Operand_Word(CompileContext& ctx) {
  Peek_Nonblank_Char(ctx);
  ctx.scan.Current_Word.clear();
  if (Read_Char_Constant(ctx)) return;
  read_word_text(ctx, true);
}

void Peek_Word(CompileContext& ctx) {
  const uint32_t pos = ctx.scan.Line_Pos;
  Read_Operand_Word(ctx);
  ctx.scan.Line_Pos = pos;
}

void Peek_Alpha_Word(CompileContext& ctx) {
  auto& s = ctx.scan;
  const uint32_t pos = s.Line_Pos;
  Peek_Nonblank_Char(ctx);
  s.Current_Word.clear();
  if (!Read_Char_Constant(ctx)) {
    // Stops at the first digit, so "OUT1" gives "OUT" where Peek_Word would give "OUT1".
    for (char c = Current_Char(ctx); Is_Letter(c) || c == '$'; c = Current_Char(ctx)) {
      s.Current_Word += c;
      ++s.Line_Pos;
    }
  }
  s.Line_Pos = pos;
}

void Read_Rest_Of_Statement(CompileContext& ctx) {
  auto& s = ctx.scan;
  s.Current_Word.clear();
  Peek_Nonblank_Char(ctx);
  if (Read_Char_Constant(ctx)) return;
  bool quoted = false;
  while (s.Line_Pos < s.Line_Length) {
    const char c = Raw_Char_At(ctx, s.Line_Pos);
    // The quote flag guards only against the word ELSE; a statement end character stops the text
    // between quotes as well.
    if (Is_Statement_End_Char(c) || (!quoted && Statement_Text_Ends_At(ctx, s.Line_Pos))) break;
    if (c == '"') quoted = !quoted;
    s.Current_Word += c;
    ++s.Line_Pos;
  }
  // The blanks before an ELSE are not the statement's.
  if (Else_At(ctx, s.Line_Pos))
    while (!s.Current_Word.empty() && Is_Blank(s.Current_Word.back())) s.Current_Word.pop_back();
}

bool Else_At(const CompileContext& ctx, uint32_t pos) {
  // The character after must not belong to a word, so "ELSEIF" does not match, while ELSE at the
  // line's end does because Char_At gives NUL there. The character before is not tested here.
  return Char_At(ctx, pos) == 'E' && Char_At(ctx, pos + 1) == 'L' && Char_At(ctx, pos + 2) == 'S' &&
         Char_At(ctx, pos + 3) == 'E' && !word_text_char(Char_At(ctx, pos + 4), true);
}

bool Word_At(const CompileContext& ctx, uint32_t pos, std::string_view word) {
  if (pos > 0 && word_text_char(Char_At(ctx, pos - 1), true)) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Char_At(ctx, pos + uint32_t(i)) != word[i]) return false;
  return !word_text_char(Char_At(ctx, pos + uint32_t(word.size())), true);
}

bool Statement_Text_Ends_At(const CompileContext& ctx, uint32_t pos) {
  if (Is_Statement_End_Char(Char_At(ctx, pos))) return true;
  // Adds the test on the character before: in "XELSE" the ELSE at position 1 does not end the
  // text.
  return (pos == 0 || !word_text_char(Char_At(ctx, pos - 1), true)) && Else_At(ctx, pos);
}

bool At_Statement_End(CompileContext& ctx) {
  // The blanks must be skipped first, since Else_At tests exactly at the cursor.
  const char c = Peek_Nonblank_Char(ctx);
  return At_Line_End(ctx) || Is_Statement_End_Char(c) || Else_At(ctx, ctx.scan.Line_Pos);
}

bool Is_Block_Terminator(const std::string& w) {
  return w == "ELSE" || w == "ENDIF" || w == "WEND" || w == "NEXT" || w == "UNTIL";
}

bool Check_Statement_End(CompileContext& ctx) {
  auto& s = ctx.scan;
  Peek_Nonblank_Char(ctx);
  // The ELSE of a one-line IF ends the statement before it; the line loop
  // takes it from there.
  if (Else_At(ctx, s.Line_Pos)) return false;
  s.Current_Word.clear();
  while (s.Line_Pos < s.Line_Length) {
    char c = Char_At(ctx, s.Line_Pos);
    if (c == ':' || c == ';' || c == '\'' || c == '\0') break;
    s.Current_Word += c;
    ++s.Line_Pos;
  }
  if (s.Current_Word.empty()) return false;
  const std::string left = s.Current_Word;
  // The length counts blanks too: "A B" is three characters and takes the plural message, ")" the
  // singular one.
  Report_Error(ctx, left.size() > 2 ? Message::Unrecognised_Characters
                                  : Message::Unrecognised_Character,
               {left});
  return true;
}

void Skip_Statement(CompileContext& ctx) {
  auto& s = ctx.scan;
  bool quoted = false;
  for (; s.Line_Pos < s.Line_Length; ++s.Line_Pos) {
    const char c = Char_At(ctx, s.Line_Pos);
    if (c == '"') quoted = !quoted;
    else if (!quoted && Statement_Text_Ends_At(ctx, s.Line_Pos)) break;
  }
}

namespace {

// The integer literals of the line from `from` up to `to`, outside quotes.
template <typename Visit>
void each_literal(const CompileContext& ctx, uint32_t from, uint32_t to, Visit visit) {
  std::string word;
  bool quoted = false;
  // The extra turn at `to` sees a NUL, which closes a literal that runs right up to the end of the
  // range.
  for (uint32_t pos = from; pos <= to; ++pos) {
    const char c = pos < to ? Char_At(ctx, pos) : '\0';
    if (c == '"') quoted = !quoted;
    if (!quoted && c != '"' && Is_Word_Char(c)) {
      word += c;
      continue;
    }
    // Names gather in the same way but are dropped by their first character: "X10" is not visited,
    // "10" and "$FF" are.
    if (!word.empty() && (Is_Digit(word[0]) || word[0] == '$' || word[0] == '%')) visit(word);
    word.clear();
  }
}

}  // namespace

void Pass_Over_Statement(CompileContext& ctx) {
  auto& s = ctx.scan;
  // Kept before Skip_Statement moves the cursor, as the literals are searched in the text just
  // skipped.
  const uint32_t start = s.Line_Pos;
  Skip_Statement(ctx);
  each_literal(ctx, start, s.Line_Pos, [&](const std::string& word) { Warn_If_Literal_Cut(ctx, word); });
}

std::string Wide_Literal_Between(const CompileContext& ctx, uint32_t from, uint32_t to) {
  std::string wide;
  each_literal(ctx, from, to, [&](const std::string& word) {
    if (wide.empty() && Literal_Wider_Than_32_Bits(word)) wide = word;
  });
  return wide;
}

bool Expect_Comma(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) != ',' || At_Line_End(ctx)) {
    Report_Error_Code(ctx, Error_Code::Comma_Missing);
    return false;
  }
  Step_Over(ctx);
  return after_comma(ctx);
}

bool Next_Statement_Item(CompileContext& ctx) {
  bool ok = true;
  const char c = Peek_Nonblank_Char(ctx);
  if (c != ',' && !At_Statement_End(ctx)) {
    Report_Error_Code(ctx, Error_Code::Comma_Missing);
    ok = false;
  } else if (c == ',') {
    Step_Over(ctx);
    ok = after_comma(ctx);
  }
  // count_item stands first so that an item is counted even after a comma error. At a statement
  // end nothing is stepped over and the result can still be true, so the caller tests for the end
  // itself.
  return count_item(ctx) && ok;
}

bool Next_Bracket_Item(CompileContext& ctx) {
  bool ok = true;
  char c = Peek_Nonblank_Char(ctx);
  if (c != ',' && c != ']' && !At_Line_End(ctx)) {
    Report_Error_Code(ctx, Error_Code::Comma_Missing);
    ok = false;
  } else if (c == ',') {
    Step_Over(ctx);
    // Catches "[A,]" before after_comma runs; the ']' stays unread for the caller.
    if (Peek_Nonblank_Char(ctx) == ']') {
      Report_Error(ctx, Message::Extra_Comma_Found);
      ok = false;
    } else {
      ok = after_comma(ctx);
    }
  }
  return count_item(ctx) && ok;
}

bool Expect_Open_Bracket(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) == '[' && !At_Line_End(ctx)) {
    Step_Over(ctx);
    return true;
  }
  Report_Error_Code(ctx, Error_Code::Open_Square_Missing);
  return false;
}

bool Check_Close_Bracket(CompileContext& ctx, char c) {
  // The caller passes the character it peeked; the ']' is tested but not stepped over.
  if (c == ']' && !At_Line_End(ctx)) return true;
  Report_Error_Code(ctx, Error_Code::Close_Square_Missing);
  return false;
}

char Skip_Unary_Sign(CompileContext& ctx) {
  char c = Peek_Nonblank_Char(ctx);
  if (c == '-' || c == '~') Step_Over(ctx);
  // The character comes back whether or not it was a sign, so the caller compares it with '-' and
  // '~' again.
  return c;
}

}  // namespace kestra
