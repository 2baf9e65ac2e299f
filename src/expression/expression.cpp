// Stand-in for the expression compiler: finds an expression's extent and its
// operand count, compiles nothing. The real parser replaces this file.
#include "expression/expression.h"

#include <cstdlib>

#include "driver/context.h"
#include "emit/operand_lookup.h"
#include "emit/scanner.h"

namespace kestra {

namespace {

// The character after the word must not be a word character, so "MAXIMUM" does not match "MAX".
// What stands before pos is not looked at.
bool word_at(const CompileContext& ctx, uint32_t pos, const char* word) {
  for (uint32_t i = 0; word[i] != '\0'; ++i)
    if (Char_At(ctx, pos + i) != word[i]) return false;
  return !Is_Word_Char(Char_At(ctx, pos + uint32_t(std::char_traits<char>::length(word))));
}

uint32_t skip_blanks(const CompileContext& ctx, uint32_t pos) {
  while (Is_Blank(Char_At(ctx, pos))) ++pos;
  return pos;
}

// Steps over a bracketed group that starts at pos; returns the position after it.
uint32_t skip_group(const CompileContext& ctx, uint32_t pos, char open, char close) {
  int depth = 0;
  // Nested groups are counted, so "(A+(B))" at 0 ends at 7. A group that is never closed ends at
  // the line's terminating zero instead.
  for (char c; (c = Char_At(ctx, pos)) != '\0'; ++pos) {
    if (c == open) ++depth;
    if (c == close && --depth == 0) return pos + 1;
  }
  return pos;
}

// Length of the binary operator at pos, 0 when there is none.
uint32_t operator_at(const CompileContext& ctx, uint32_t pos) {
  const char c = Char_At(ctx, pos), d = Char_At(ctx, pos + 1);
  // Two-character operators come before the single ones; otherwise "**" would be taken as "*" and
  // its second star left where an operand should start. A lone "<" or ">" matches nothing and ends
  // the expression.
  if ((c == '<' && d == '<') || (c == '>' && d == '>')) return 2;
  if ((c == '*' && (d == '*' || d == '/')) || (c == '/' && d == '/')) return 2;
  if (c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '|' || c == '^') return 1;
  for (const char* w : {"MAX", "MIN", "DIG", "REV"})
    if (word_at(ctx, pos, w)) return 3;
  return 0;
}

}  // namespace

int Count_Expression_Operands(CompileContext& ctx) {
  auto& ex = ctx.expr;
  ex.Expr_Has_Dword = false;
  ex.Expr_All_Const_Float = false;
  uint32_t pos = ctx.scan.Line_Pos;
  // Operands are counted as one more than the operators between them, so an empty expression also
  // gives 1. "(A + B) * C" gives 2, because a bracketed group is stepped over as a single operand.
  int operands = 1;
  bool function = false;
  for (;;) {
    pos = skip_blanks(ctx, pos);
    if (Char_At(ctx, pos) == '-' || Char_At(ctx, pos) == '~') ++pos;
    if (Char_At(ctx, pos) == '(') {
      pos = skip_group(ctx, pos, '(', ')');
    } else {
      const uint32_t start = pos;
      while (Is_Word_Char(Char_At(ctx, pos)) || Char_At(ctx, pos) == '.' ||
             Char_At(ctx, pos) == '#')
        ++pos;
      // A name directly followed by "(" is taken as a function, whatever the name is; a blank
      // before the bracket prevents this.
      if (pos > start && Char_At(ctx, pos) == '(') {
        function = true;
        pos = skip_group(ctx, pos, '(', ')');
      }
      if (Char_At(ctx, pos) == '[') pos = skip_group(ctx, pos, '[', ']');
    }
    pos = skip_blanks(ctx, pos);
    const uint32_t length = operator_at(ctx, pos);
    if (length == 0) break;
    pos += length;
    ++operands;
  }
  // Blanks after the last operand are already skipped, so the end is the first character that is
  // neither blank nor operator.
  ex.Expr_End_Pos = pos;
  ex.Expr_End_Next = pos + 1;
  // A lone function call has no operator, so "ABS(X)" would count 1; it is raised to 2.
  if (function && operands < 2) operands = 2;
  return operands;
}

void Compile_Expression(CompileContext& ctx, int, const std::string&, int) {
  Count_Expression_Operands(ctx);
  // The count works on its own position and leaves Line_Pos alone, so the scan has to be moved
  // past the expression here.
  ctx.scan.Line_Pos = ctx.expr.Expr_End_Pos;
}

uint32_t Evaluate_Constant_Expression(CompileContext& ctx) {
  Read_Operand_Word(ctx);
  Lookup_Operand(ctx, true, ctx.scan.Current_Word);
  // A constant is converted from its decimal text and wrapped to 32 bits, so "-1" gives
  // 4294967295. Any other kind yields the address that the lookup left in Found_Address.
  uint32_t value = ctx.operand.Operand_Kind == kind::CONSTANT
                       ? uint32_t(std::strtoll(ctx.operand.Operand_Name.c_str(), nullptr, 10))
                       : ctx.operand.Found_Address;
  Step_Over(ctx);
  return value;
}

void Evaluate_Float_Constant_Expression(CompileContext& ctx) {
  Read_Operand_Word(ctx);
  ctx.operand.Operand_Name = ctx.scan.Current_Word;
}

}  // namespace kestra
