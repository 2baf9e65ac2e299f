// The scanner: a cursor over the current statement line. Every reader works
// on the upper-case copy (Line_Text); the character constant and the
// rest-of-statement reader take their characters from Source_Line_Raw.
// No reader ever looks past Line_Length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

struct CompileContext;

// The longest statement line the scanner holds; longer lines are cut with a
// warning by the line reader.
inline constexpr uint32_t kMaxLineLength = 250;
// A list of a statement holds at most this many items.
inline constexpr uint16_t kMaxListItems = 255;


// Reads line Current_Line_Index of the merged source into the scanner:
// true when it holds a statement text (not empty after trimming).
bool Read_Source_Line(CompileContext& ctx);

// Per-pass reset (the line loop sets Line_Pos for every line).
void Reset_Scanner(CompileContext& ctx);

// Character classes.
inline bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Number_Start(char c);  // digit, '"', '$', '%'
bool Is_Name_Start(char c);    // letter or '_'
bool Is_Word_Char(char c);     // name start or number start
inline bool Is_Word_Char(CompileContext&, char c) { return Is_Word_Char(c); }
bool Is_Separator(char c);           // , : ; = [ ] and backslash
bool Is_Statement_End_Char(char c);  // NUL, LF, CR, apostrophe, ':' or ';'
bool Is_Blank(char c);               // blank or tab
bool Is_Add_Op(char c);
bool Is_Mul_Op(char c);
bool Is_Logic_Op(char c);
bool Is_And_Op(char c);
bool Is_Or_Op(char c);
bool Is_Shift_Op(char c);
bool Is_Operator_Char(char c);

// Bounds-checked access: NUL at or beyond Line_Length.
char Char_At(const CompileContext& ctx, uint32_t pos);
char Raw_Char_At(const CompileContext& ctx, uint32_t pos);
char Current_Char(const CompileContext& ctx);  // Char_At(Line_Pos)
// Moves Line_Pos forward by n, never beyond Line_Length.
void Step_Over(CompileContext& ctx, uint32_t n = 1);
bool At_Line_End(const CompileContext& ctx);  // Line_Pos >= Line_Length

// Readers. The word readers leave their result in Current_Word.
// Skips blanks and tabs; Line_Pos is left on the character returned (NUL at
// the end of the line, where nothing moves).
char Peek_Nonblank_Char(CompileContext& ctx);
// A character constant ("A") at Line_Pos: its code as decimal text.
bool Read_Char_Constant(CompileContext& ctx);
// Returns the character that ended the word, or 1 after a character constant.
char Read_Word(CompileContext& ctx);
void Read_Operand_Word(CompileContext& ctx);  // "." belongs to the word
void Read_Rest_Of_Statement(CompileContext& ctx);
void Peek_Word(CompileContext& ctx);        // Read_Operand_Word without moving
void Peek_Alpha_Word(CompileContext& ctx);  // letters and '$', without moving
bool Expect_Comma(CompileContext& ctx);
bool Next_Statement_Item(CompileContext& ctx);
bool Next_Bracket_Item(CompileContext& ctx);
bool Expect_Open_Bracket(CompileContext& ctx);
bool Check_Close_Bracket(CompileContext& ctx, char c);
// ELSE, ENDIF, WEND, NEXT or UNTIL: the words that end a block body.
bool Is_Block_Terminator(const std::string& word);
// True (and an error) when anything but a comment, ':' or ELSE is left.
bool Check_Statement_End(CompileContext& ctx);
// The word ELSE at `pos`: a one-line IF's ELSE ends the statement before
// it, whatever the statement.
bool Else_At(const CompileContext& ctx, uint32_t pos);
// The word `word` (upper case) stands whole at `pos`.
bool Word_At(const CompileContext& ctx, uint32_t pos, std::string_view word);
// Where the text of a statement read as written ends: at a statement end
// character, or at a word ELSE that starts there.
bool Statement_Text_Ends_At(const CompileContext& ctx, uint32_t pos);
// Skips blanks: true at the end of the line, a statement end character or
// an ELSE, where a statement's operands end.
bool At_Statement_End(CompileContext& ctx);
// Moves Line_Pos to the end of the statement: the next ':', comment or
// ELSE outside a quoted text, or the end of the line.
void Skip_Statement(CompileContext& ctx);
// Skip_Statement for a statement that has nothing to do in this pass: its
// number literals still warn when cut to 32 bits, as reading them would.
void Pass_Over_Statement(CompileContext& ctx);
// The first integer literal from `from` up to `to` on the line that holds
// more than 32 bits; empty when there is none.
std::string Wide_Literal_Between(const CompileContext& ctx, uint32_t from, uint32_t to);
// Steps over a leading '-' or '~'; returns the character seen.
char Skip_Unary_Sign(CompileContext& ctx);

}  // namespace kestra
