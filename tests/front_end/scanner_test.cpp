// The scanner's readers on single lines: result, word, position and error.
#include <gtest/gtest.h>

#include <cctype>

#include "state/context.h"
#include "driver/line_reader.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/source_state.h"
#include "driver/include_expansion.h"

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

// A context in pass 3 (errors recorded) holding `text` as the current line.
void load_line(CompileContext& ctx, const std::string& text, uint32_t pos = 0) {
  ctx.drv.Compile_Pass = 3;
  ctx.Current_File_Name = "T.BAS";
  ctx.Current_Line_Number = 0;
  ctx.scan.Source_Line_Raw = text;
  ctx.scan.Line_Text = text;
  for (char& c : ctx.scan.Line_Text) c = char(std::toupper(static_cast<unsigned char>(c)));
  ctx.scan.Line_Length = uint32_t(text.size());
  ctx.scan.Line_Pos = pos;
}

std::string only_error(const CompileContext& ctx) {
  if (ctx.buf.ErrorMemo.empty()) return "";
  return ctx.buf.ErrorMemo.back();
}

std::string error(const std::string& message) {
  return "Error at Line [1]\tIn file [T.BAS]\t\t*** " + message + "! ***";
}

enum class Reader {
  PeekNonblank, CharConstant, Word, OperandWord, RestOfStatement, PeekWord, PeekAlpha,
  Comma, OpenBracket, CloseBracket, StatementEnd, UnarySign, BracketItem, StatementItem
};

struct Case {
  const char* line;
  uint32_t start;
  Reader reader;
  int result;        // character or 1/0
  const char* word;  // Current_Word afterwards (nullptr: not checked)
  uint32_t pos;      // Line_Pos afterwards
  std::string error; // recorded error line, "" for none
};

int run(CompileContext& ctx, Reader r) {
  switch (r) {
    case Reader::PeekNonblank: return Peek_Nonblank_Char(ctx);
    case Reader::CharConstant: return Read_Char_Constant(ctx);
    case Reader::Word: return Read_Word(ctx);
    case Reader::OperandWord: Read_Operand_Word(ctx); return 0;
    case Reader::RestOfStatement: Read_Rest_Of_Statement(ctx); return 0;
    case Reader::PeekWord: Peek_Word(ctx); return 0;
    case Reader::PeekAlpha: Peek_Alpha_Word(ctx); return 0;
    case Reader::Comma: return Expect_Comma(ctx);
    case Reader::OpenBracket: return Expect_Open_Bracket(ctx);
    case Reader::CloseBracket: return Check_Close_Bracket(ctx, Peek_Nonblank_Char(ctx));
    case Reader::StatementEnd: return Check_Statement_End(ctx);
    case Reader::UnarySign: return Skip_Unary_Sign(ctx);
    case Reader::BracketItem: return Next_Bracket_Item(ctx);
    case Reader::StatementItem: return Next_Statement_Item(ctx);
  }
  return -1;
}

TEST(Scanner, ReadersOnOneLine) {
  const Case cases[] = {
      // Peek_Nonblank_Char: left on the character; NUL at the end; a blank
      // when only blanks are left; a tab reads as a blank.
      {"   X", 0, Reader::PeekNonblank, 'X', nullptr, 3, ""},
      {"\t\tY", 0, Reader::PeekNonblank, 'Y', nullptr, 2, ""},
      {"AB", 2, Reader::PeekNonblank, 0, nullptr, 2, ""},
      {"", 0, Reader::PeekNonblank, 0, nullptr, 0, ""},
      {"A  \t", 1, Reader::PeekNonblank, ' ', nullptr, 3, ""},
      // Character constants: the code in decimal, case as written, signed byte.
      {"\"A\" + 1", 0, Reader::CharConstant, 1, "65", 4, ""},
      {"\"a\"", 0, Reader::CharConstant, 1, "97", 3, ""},
      {"\"\xE9\"", 0, Reader::CharConstant, 1, "-23", 3, ""},
      {"X", 0, Reader::CharConstant, 0, "", 0, ""},
      // A quote that ends the line holds no character; a missing closing
      // quote does not move past the end.
      {"\"", 0, Reader::CharConstant, 0, "", 0, ""},
      {"\"A", 0, Reader::CharConstant, 1, "65", 2, ""},
      // Read_Word: the stop character is returned and not consumed.
      {"  COUNT = 5", 0, Reader::Word, ' ', "COUNT", 7, ""},
      {"x-1:Y", 0, Reader::Word, ':', "X-1", 3, ""},
      {"PORTB.0", 0, Reader::Word, '.', "PORTB", 5, ""},
      {"#DEFINE A", 0, Reader::Word, ' ', "#DEFINE", 7, ""},
      {"$FF,%101", 0, Reader::Word, ',', "$FF", 3, ""},
      {" \"Z\" , 2", 0, Reader::Word, 1, "90", 5, ""},
      {"LAST", 0, Reader::Word, 0, "LAST", 4, ""},
      {"   ", 0, Reader::Word, ' ', "", 2, ""},
      {"\"", 0, Reader::Word, 0, "\"", 1, ""},
      {"=", 0, Reader::Word, '=', "", 0, ""},
      // Operand words keep "." parts.
      {" PORTB.0 , 1", 0, Reader::OperandWord, 0, "PORTB.0", 8, ""},
      {"X.LOWBYTE=1", 0, Reader::OperandWord, 0, "X.LOWBYTE", 9, ""},
      // Peeks restore the position, blanks included.
      {"  FOO.1 BAR", 0, Reader::PeekWord, 0, "FOO.1", 0, ""},
      {" \"B\"", 0, Reader::PeekWord, 0, "66", 0, ""},
      {"  CHR$(5)", 0, Reader::PeekAlpha, 0, "CHR$", 0, ""},
      {"  A1B", 0, Reader::PeekAlpha, 0, "A", 0, ""},
      // Rest of the statement: case as written, blanks kept, stops at a
      // comment or ":".
      {"#define Abc 'x'", 7, Reader::RestOfStatement, 0, "Abc ", 12, ""},
      {"ASM Movlw 5 : Y", 3, Reader::RestOfStatement, 0, "Movlw 5 ", 12, ""},
      {"S \"q\"", 1, Reader::RestOfStatement, 0, "113", 5, ""},
      {"S x;y", 1, Reader::RestOfStatement, 0, "x", 3, ""},
      // Commas.
      {"A , B", 1, Reader::Comma, 1, "B", 3, ""},
      {"A B", 1, Reader::Comma, 0, nullptr, 3,
       error("Comma missing, or command terminated incorrectly")},
      {"A", 1, Reader::Comma, 0, nullptr, 1,
       error("Comma missing, or command terminated incorrectly")},
      // Brackets.
      {"X [1]", 1, Reader::OpenBracket, 1, nullptr, 3, ""},
      {"X 1]", 1, Reader::OpenBracket, 0, nullptr, 4, error("Square opening bracket '[' missing")},
      {"[1 ]", 2, Reader::CloseBracket, 1, nullptr, 3, ""},
      {"[1", 2, Reader::CloseBracket, 0, nullptr, 2, error("Square closing bracket ']' missing")},
      {"[1, ]", 2, Reader::BracketItem, 0, nullptr, 5, error("Extra Comma found")},
      {"[1, 2]", 2, Reader::BracketItem, 1, "2", 4, ""},
      {"[1 2]", 2, Reader::BracketItem, 0, nullptr, 5,
       error("Comma missing, or command terminated incorrectly")},
      {"[1]", 2, Reader::BracketItem, 1, nullptr, 2, ""},
      // Statement lists end at the end of the statement.
      {"A, B", 1, Reader::StatementItem, 1, "B", 2, ""},
      {"A ' note", 1, Reader::StatementItem, 1, nullptr, 2, ""},
      {"A : B", 1, Reader::StatementItem, 1, nullptr, 2, ""},
      {"A", 1, Reader::StatementItem, 1, nullptr, 1, ""},
      {"A = B", 1, Reader::StatementItem, 0, nullptr, 5,
       error("Comma missing, or command terminated incorrectly")},
      // The end of a statement: comments and ":" are not left-overs.
      {"X   ' note", 1, Reader::StatementEnd, 0, "", 4, ""},
      {"X ; note", 1, Reader::StatementEnd, 0, "", 2, ""},
      {"X : Y = 1", 1, Reader::StatementEnd, 0, "", 2, ""},
      {"X", 1, Reader::StatementEnd, 0, "", 1, ""},
      {"X AB", 1, Reader::StatementEnd, 1, "AB", 4, error("Unrecognised character ' AB '")},
      {"X Q", 1, Reader::StatementEnd, 1, "Q", 3, error("Unrecognised character ' Q '")},
      {"X ABC:Y", 1, Reader::StatementEnd, 1, "ABC", 7, error("Unrecognised characters ' ABC '")},
      // Unary signs.
      {" -5", 0, Reader::UnarySign, '-', nullptr, 2, ""},
      {" ~X", 0, Reader::UnarySign, '~', nullptr, 2, ""},
      {" 5", 0, Reader::UnarySign, '5', nullptr, 1, ""},
      {"-", 0, Reader::UnarySign, '-', nullptr, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("line \"") + c.line + "\" from " + std::to_string(c.start));
    CompileContext ctx;
    load_line(ctx, c.line, c.start);
    EXPECT_EQ(run(ctx, c.reader), c.result);
    if (c.word) {
      EXPECT_EQ(ctx.scan.Current_Word, c.word);
    }
    EXPECT_EQ(ctx.scan.Line_Pos, c.pos);
    EXPECT_EQ(only_error(ctx), c.error);
  }
}

TEST(Scanner, CharacterClasses) {
  EXPECT_TRUE(Is_Word_Char('_') && Is_Word_Char('"') && Is_Word_Char('$') && Is_Word_Char('%'));
  EXPECT_TRUE(Is_Word_Char('q') && Is_Word_Char('7'));
  EXPECT_FALSE(Is_Word_Char('.') || Is_Word_Char('#') || Is_Word_Char('-'));
  EXPECT_TRUE(Is_Number_Start('"') && !Is_Number_Start('A'));
  for (char c : std::string(",:;=[]\\")) EXPECT_TRUE(Is_Separator(c)) << c;
  for (char c : std::string("\n\r':;")) EXPECT_TRUE(Is_Statement_End_Char(c)) << c;
  EXPECT_TRUE(Is_Statement_End_Char('\0'));
  for (char c : std::string("+-*/&^|<>=")) EXPECT_TRUE(Is_Operator_Char(c)) << c;
  EXPECT_FALSE(Is_Operator_Char('~'));
  EXPECT_TRUE(Is_Or_Op('^') && Is_Or_Op('|') && !Is_Or_Op('&'));
}

TEST(Scanner, ReadersNeverPassTheLineEnd) {
  // After an error every reader sees the end of the line.
  CompileContext ctx;
  load_line(ctx, "X \"", 0);
  Read_Word(ctx);
  EXPECT_EQ(Read_Word(ctx), 0);  // the lone quote is a word of its own
  EXPECT_EQ(ctx.scan.Current_Word, "\"");
  EXPECT_FALSE(Expect_Comma(ctx));
  EXPECT_EQ(ctx.scan.Line_Pos, ctx.scan.Line_Length);
  Step_Over(ctx, 10);
  EXPECT_EQ(ctx.scan.Line_Pos, ctx.scan.Line_Length);
  EXPECT_EQ(Current_Char(ctx), '\0');
  EXPECT_EQ(Peek_Nonblank_Char(ctx), '\0');
  Read_Rest_Of_Statement(ctx);
  EXPECT_EQ(ctx.scan.Current_Word, "");
  // A position set past the end reads as the end.
  ctx.scan.Line_Pos = 99;
  EXPECT_EQ(Current_Char(ctx), '\0');
  EXPECT_EQ(Read_Word(ctx), 0);
  EXPECT_FALSE(Check_Statement_End(ctx));
}

TEST(Scanner, ListHoldsAtMost255Items) {
  CompileContext ctx;
  load_line(ctx, "A, B", 1);
  ctx.scan.List_Item_Count = 0;
  for (int i = 1; i <= 255; ++i) {
    ctx.scan.Line_Pos = 1;
    ASSERT_TRUE(Next_Statement_Item(ctx)) << i;
  }
  ctx.scan.Line_Pos = 1;
  EXPECT_FALSE(Next_Statement_Item(ctx));
  EXPECT_EQ(only_error(ctx), error("Command terminated incorrectly"));
}

// Line continuation: "_" after a comma goes on with the next merged line.
class Continuation : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.drv.Compile_Pass = 3;
    ctx.files.Source_File_Name = "/src/MAIN.BAS";
  }
  // Merged lines of file 1 (INC.BAS), from line index 10 on.
  void lines(const std::vector<std::string>& text) {
    ctx.buf.workfile.clear();
    for (size_t i = 0; i < text.size(); ++i)
      ctx.buf.workfile.push_back(Make_Merged_Line(1, "INC.BAS", uint32_t(10 + i), text[i]));
    ctx.drv.Current_Line_Index = 0;
    ASSERT_TRUE(Read_Source_Line(ctx));
  }
  // Reads the list items of the current statement; the words read.
  std::string read_list() {
    std::string words;
    ctx.scan.List_Item_Count = 0;
    do {
      Read_Word(ctx);
      words += ctx.scan.Current_Word + "|";
    } while (Peek_Nonblank_Char(ctx) == ',' && Next_Statement_Item(ctx));
    return words;
  }
  CompileContext ctx;
};

TEST_F(Continuation, GoesOnWithTheNextLine) {
  lines({"A, _", "  B,_ ' more", "C ,   _  ; and more", "D", "E"});
  EXPECT_EQ(read_list(), "A|B|C|D|");
  EXPECT_EQ(ctx.drv.Current_Line_Index, 3);
  EXPECT_EQ(ctx.Current_Line_Number, 13u);
  EXPECT_TRUE(ctx.buf.ErrorMemo.empty());
  // Expect_Comma continues the same way.
  lines({"X, _", "Y"});
  Read_Word(ctx);
  EXPECT_TRUE(Expect_Comma(ctx));
  Read_Word(ctx);
  EXPECT_EQ(ctx.scan.Current_Word, "Y");
}

TEST_F(Continuation, TextAfterTheUnderscoreIsReported) {
  lines({"A, _ junk", "B"});
  EXPECT_EQ(read_list(), "A|B|");
  ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
  EXPECT_EQ(ctx.buf.ErrorMemo[0],
            "Error at Line [11]\tIn file [INC.BAS]\t\t*** Unrecognised characters ' JUNK '! ***");
}

TEST_F(Continuation, EmptyOrMissingNextLineIsAnError) {
  for (auto text : {std::vector<std::string>{"A, _", "", "B"}, {"A, _"}}) {
    ctx = CompileContext{};
    SetUp();
    lines(text);
    EXPECT_EQ(read_list(), "A|");
    ASSERT_EQ(ctx.buf.ErrorMemo.size(), 1u);
    // Reported against the line that holds the "_", in its own file.
    EXPECT_EQ(ctx.buf.ErrorMemo[0],
              "Error at Line [11]\tIn file [INC.BAS]\t\t*** Command continuation error! ***");
    EXPECT_EQ(ctx.scan.Line_Pos, ctx.scan.Line_Length);
    EXPECT_GE(ctx.drv.Current_Line_Index, int32_t(text.size()) - 1);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra
