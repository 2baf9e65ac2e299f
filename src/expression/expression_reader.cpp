// The character reader and the operator, name and value readers that the
// parser, the prescan and both constant evaluators share, so that all four
// read an expression the same way.
#include <cstdlib>

#include "state/context.h"
#include "state/operand.h"
#include "expression/expression.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/diagnostics.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression_internal.h"

namespace kestra {

namespace {

// A number text that reads as a decimal floating constant.
bool is_decimal_float_text(const std::string& t) {
  // The point is required: "1.5" qualifies but "15" and "1E5" do not. Texts with the prefix 0X or
  // 0B are ruled out even when they hold a point.
  return !t.empty() && (Is_Digit(t[0]) || t[0] == '.') && t.find('.') != std::string::npos &&
         t.rfind("0X", 0) != 0 && t.rfind("0B", 0) != 0;
}

}  // namespace

void Report_Expression_Error(CompileContext& ctx, Message message) {
  if (!ctx.expr.Prescan_Active) Report_Error(ctx, message);
}

void Expr_Next_Char(CompileContext& ctx) {
  auto& s = ctx.scan;
  ctx.expr.Parse_Char = Char_At(ctx, s.Line_Pos);
  // Once Line_Pos is one past Line_Length it stays there, so callers may go on reading at the end
  // of the line without moving the position further.
  if (s.Line_Pos <= s.Line_Length) ++s.Line_Pos;
}

char Peek_Char(const CompileContext& ctx) { return Char_At(ctx, ctx.scan.Line_Pos); }

void Skip_Blanks(CompileContext& ctx) {
  while (Is_Blank(ctx.expr.Parse_Char)) Expr_Next_Char(ctx);
}

void Expect_Char(CompileContext& ctx, char c) {
  if (ctx.expr.Parse_Char != c) Report_Expression_Error(ctx, Message::Expression_Syntax_Error);
  // Reading on after a mismatch lets the caller finish its sequence: for "MAZ", Read_Sum_Operator
  // reports the Z and still returns MAX.
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
}

char Read_Leading_Sign(CompileContext& ctx) {
  auto& ex = ctx.expr;
  // Sign_Char is reset first so that a factor without a sign does not inherit the previous one.
  // Only one sign is taken; in "--5" the second "-" stays in Parse_Char.
  ex.Sign_Char = ' ';
  if (ex.Parse_Char != '-' && ex.Parse_Char != '~') return ' ';
  const char sign = ex.Parse_Char;
  ex.Sign_Char = sign;
  Expect_Char(ctx, sign);
  return sign;
}

bool Parse_Name(CompileContext& ctx) {
  auto& ex = ctx.expr;
  auto& word = ctx.scan.Current_Word;
  // The word is cleared before the start check, so a failed read leaves Current_Word empty rather
  // than holding the previous name.
  word.clear();
  if (!Is_Name_Start(ex.Parse_Char)) {
    Report_Expression_Error(ctx, Message::Variable_Expected);
    return false;
  }
  while (Is_Word_Char(ex.Parse_Char) || ex.Parse_Char == '.' || ex.Parse_Char == '#') {
    word += ex.Parse_Char;
    Expr_Next_Char(ctx);
  }
  Skip_Blanks(ctx);
  return true;
}

std::string Collect_Number_Text(CompileContext& ctx) {
  auto& ex = ctx.expr;
  std::string text;
  while (Is_Word_Char(ex.Parse_Char) || ex.Parse_Char == '.') {
    text += ex.Parse_Char;
    Expr_Next_Char(ctx);
    // The sign of a floating exponent belongs to the number.
    if (text.back() == 'E' && (ex.Parse_Char == '-' || ex.Parse_Char == '+') &&
        Is_Digit(Peek_Char(ctx)) && is_decimal_float_text(text)) {
      // For "1.0E-3" the text is "1.0E" here and the sign is followed by a digit, so it is kept.
      // "1E-3" has no point and "$1E-3" starts with "$", so both stop before the "-", which is
      // then read as a subtraction.
      text += ex.Parse_Char;
      Expr_Next_Char(ctx);
    }
  }
  return text;
}

double Number_Text_Value(CompileContext& ctx, const std::string& text) {
  if (is_decimal_float_text(text)) return std::strtod(text.c_str(), nullptr);
  // Parse_Number works through Number_Text, so the caller's text is put back afterwards.
  const std::string saved = ctx.num.Number_Text;
  const double value = Parse_Number(ctx, text);
  ctx.num.Number_Text = saved;
  return value;
}

std::optional<Operand> Parse_Value(CompileContext& ctx, char sign) {
  auto& ex = ctx.expr;
  auto& num = ctx.num;
  const char c = ex.Parse_Char;
  if (!(Is_Digit(c) || c == '"' || c == '$' || c == '%' || c == '.')) {
    Report_Expression_Error(ctx, Message::Value_Expected);
    return std::nullopt;
  }
  Operand value;
  value.kind = kind::CONSTANT;
  if (c == '"') {
    // The character as written, by its code; the closing quote is not checked.
    const auto code = static_cast<unsigned char>(Raw_Char_At(ctx, ctx.scan.Line_Pos));
    // Parse_Char is still on the opening quote. The three reads step to the character, to the
    // closing quote and to what follows it, which is why the code was fetched at Line_Pos
    // beforehand. For "A" the constant is 65.
    Expr_Next_Char(ctx);
    Expr_Next_Char(ctx);
    Expr_Next_Char(ctx);
    Skip_Blanks(ctx);
    num.Number_Text = std::to_string(code);
    value.name = num.Number_Text;
    return value;
  }
  num.Number_Text = Collect_Number_Text(ctx);
  Skip_Blanks(ctx);
  // The lookup decides between floating and integer.
  const auto looked_up = Lookup_Operand(ctx, false, num.Number_Text);
  if (looked_up && looked_up->kind == kind::FLOAT_CONSTANT) {
    value.kind = kind::FLOAT_CONSTANT;
    // The sign goes into the text itself, so "1.5" becomes "-1.5".
    if (sign == '-') num.Number_Text.insert(num.Number_Text.begin(), '-');
    if (sign == '~') {
      Report_Expression_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
      // The refused complement still returns a FLOAT_CONSTANT, with the text "0", so the caller
      // can go on parsing.
      num.Number_Text.assign(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict)
    }
  } else {
    // The sign is not applied to an integer here; that is left to the caller. Number_Text is read
    // again below because the parse replaces it with the decimal text.
    Parse_Number(ctx, num.Number_Text);
  }
  value.name = num.Number_Text;
  return value;
}

bool Is_Sum_Operator_Start(char c) {
  // Only the first letter of MAX, MIN, DIG and REV is tested, so this makes sense only where an
  // operator is due, not where a name could start.
  return c == '+' || c == '-' || c == '^' || c == '|' || c == 'M' || c == 'D' || c == 'R';
}

bool Is_Term_Operator_Start(char c) { return c == '*' || c == '/' || c == '&'; }

uint32_t Read_Sum_Operator(CompileContext& ctx) {
  auto& ex = ctx.expr;
  switch (ex.Parse_Char) {
    case '+': Expect_Char(ctx, '+'); return op::ADD;
    case '-': Expect_Char(ctx, '-'); return op::SUBTRACT;
    case '^': Expect_Char(ctx, '^'); return op::XOR;
    case '|': Expect_Char(ctx, '|'); return op::OR;
    case 'M':
      // The letter after the M is taken without skipping blanks.
      Expr_Next_Char(ctx);
      // The second letter alone separates MIN from MAX: anything but "I" is read as MAX, with a
      // syntax error for each letter that differs.
      if (ex.Parse_Char == 'I') {
        Expect_Char(ctx, 'I');
        Expect_Char(ctx, 'N');
        return op::MIN;
      }
      Expect_Char(ctx, 'A');
      Expect_Char(ctx, 'X');
      return op::MAX;
    case 'R':
      Expect_Char(ctx, 'R');
      Expect_Char(ctx, 'E');
      Expect_Char(ctx, 'V');
      return op::REV;
    // Everything not listed above is read as DIG, so call this only after Is_Sum_Operator_Start
    // has accepted Parse_Char.
    default:
      Expect_Char(ctx, 'D');
      Expect_Char(ctx, 'I');
      Expect_Char(ctx, 'G');
      return op::DIG;
  }
}

uint32_t Read_Term_Operator(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Parse_Char == '&') {
    Expect_Char(ctx, '&');
    return op::AND;
  }
  if (ex.Parse_Char == '*') {
    Expr_Next_Char(ctx);
    uint32_t code = op::MULTIPLY;
    if (ex.Parse_Char == '/') {
      Expect_Char(ctx, '/');
      code = op::MUL_MIDDLE;
    } else if (ex.Parse_Char == '*') {
      Expect_Char(ctx, '*');
      code = op::MUL_HIGH;
    }
    Skip_Blanks(ctx);
    return code;
  }
  Expr_Next_Char(ctx);  // "/"
  uint32_t code = op::DIVIDE;
  // As with the star, only an adjacent second slash makes MODULUS.
  if (ex.Parse_Char == '/') {
    Expect_Char(ctx, '/');
    code = op::MODULUS;
  }
  Skip_Blanks(ctx);
  return code;
}

std::optional<uint32_t> Read_Shift_Operator(CompileContext& ctx) {
  auto& ex = ctx.expr;
  const char c = ex.Parse_Char;
  // The test peeks without consuming, so a lone "<" or ">" is not read past. "< <" with a blank
  // between also counts as lone.
  if (Peek_Char(ctx) != c) {
    // A comparison: the expression ends on it.
    ex.Parse_Char = ',';
    // Line_Pos has not moved and still points one past the comparison character, although
    // Parse_Char now holds ",".
    return std::nullopt;
  }
  Expr_Next_Char(ctx);
  Expect_Char(ctx, c);
  return c == '<' ? op::SHIFT_LEFT : op::SHIFT_RIGHT;
}

bool Byte_Math_Active(const CompileContext& ctx) {
  // Only a target of kind BYTE qualifies; a BIT, W or BYTE array element target does not, even
  // with the setting on.
  return ctx.settings.Byte_Math != 0 && ctx.expr.Expr_Target.kind == kind::BYTE;
}

}  // namespace kestra
