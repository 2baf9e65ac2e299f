// The operand prescan: reads an expression with the parser's grammar, emits
// nothing, counts the operands and notes what kinds they are, then puts the
// scan position back.
#include <optional>
#include <string>

#include "state/context.h"
#include "state/expression_state.h"
#include "front_end/number_literals.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression_internal.h"

namespace kestra {

namespace {

// Anything but a constant: only the constants are counted.
constexpr Kind kNotConstant = kind::NONE;

// The expression read so far as assembler text, when the assembler can
// work out its value (integer constants and labels, operators it has).
using AsmText = std::optional<std::string>;

// Declared ahead because the grammar is recursive: a parenthesised factor starts again at the
// shift level, which is defined last.
AsmText prescan_shift(CompileContext& ctx);

// "(left op right)", when both sides and the operator have assembler text.
AsmText combine(const AsmText& left, const char* op, const AsmText& right) {
  // Once one part has no text, every larger expression built on it has none either.
  if (!left || !right || !op) return std::nullopt;
  // The parentheses fix the grouping as it was read, whatever precedence the assembler has: 2 + 3
  // * 4 becomes "(2 + (3 * 4))".
  return "(" + *left + " " + op + " " + *right + ")";
}

// Null for any other operator; combine turns that into "no text".
const char* asm_operator(uint32_t code) {
  switch (code) {
    case op::ADD: return "+";
    case op::SUBTRACT: return "-";
    case op::DIVIDE: return "/";
    case op::MODULUS: return "%";
    case op::MULTIPLY: return "*";
    case op::AND: return "&";
    case op::OR: return "|";
    case op::XOR: return "^";
    case op::SHIFT_LEFT: return "<<";
    case op::SHIFT_RIGHT: return ">>";
    default: return nullptr;
  }
}

// An integer constant's decimal text as it is.
AsmText integer_text(const Operand& o) {
  if (o.kind != kind::CONSTANT || o.name.empty()) return std::nullopt;
  const size_t digits = o.name[0] == '-' ? 1 : 0;
  // A lone "-" fails the first test (size 1, digits 1); a text with any other character than
  // digits after the sign fails the second.
  if (o.name.size() == digits || o.name.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  return o.name;
}

// Called once for each operand read, unreadable ones included, so the list can be compared with
// the operand count at the end.
void record(CompileContext& ctx, Kind k) { ctx.expr.Prescan_Operand_Kinds.push_back(k); }

// One level deeper, on the parser's count; at the limit the prescan goes no
// deeper and reports nothing: the parser refuses the same level.
class Prescan_Level {
 public:
  explicit Prescan_Level(CompileContext& ctx)
      : depth_(ctx.expr.Expression_Depth), entered_(depth_ < kMaxExpressionNesting) {
    if (entered_) ++depth_;
  }
  // Lowers only what the constructor raised, on every way out of the scope. The class cannot be
  // copied, as a copy would lower the shared count a second time.
  ~Prescan_Level() {
    if (entered_) --depth_;
  }
  Prescan_Level(const Prescan_Level&) = delete;
  Prescan_Level& operator=(const Prescan_Level&) = delete;
  bool entered() const { return entered_; }

 private:
  // A reference to the count in the context, not a copy. It must stay declared before entered_,
  // whose initialiser reads it.
  uint32_t& depth_;
  bool entered_;
};

// "[index]" after an array name; its operands are not counted. Without
// "[" the name stands alone (an address, as after AT) and what follows it
// is the rest of the expression.
void skip_array_index(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Parse_Char != '[') return;
  Expect_Char(ctx, '[');
  while (ex.Parse_Char != '\0' && !Is_Separator(ex.Parse_Char) &&
         !Is_Statement_End_Char(ex.Parse_Char))
    Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  Expect_Char(ctx, ']');
}

// A "(...)" group stepped over as a whole, nested groups included.
void skip_group(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (ex.Parse_Char != '(') return;
  int depth = 0;
  // The first turn takes the opening "(" and makes the depth 1. For "(a(b))" the depth runs 1, 2,
  // 1, 0, and the last ")" is stepped over before the test ends the loop. An unclosed group ends
  // with the text.
  do {
    if (ex.Parse_Char == '(') ++depth;
    if (ex.Parse_Char == ')') --depth;
    Expr_Next_Char(ctx);
  } while (depth > 0 && ex.Parse_Char != '\0');
  Skip_Blanks(ctx);
}

// A lookup's list after its key: up to the "]" that closes it, quoted
// strings stepped over whole.
void skip_list(CompileContext& ctx) {
  auto& ex = ctx.expr;
  bool quoted = false;
  while (ex.Parse_Char != '\0' && (quoted || ex.Parse_Char != ']')) {
    if (ex.Parse_Char == '"') quoted = !quoted;
    Expr_Next_Char(ctx);
  }
  Expect_Char(ctx, ']');
}

// Prescan_Arguments picks the way: a key followed by a list, a negative number for a group skipped
// unread, or the number of arguments to count one by one. The whole call is then recorded as one
// operand without assembler text.
AsmText prescan_function(CompileContext& ctx, const BuiltinFunction& fn) {
  auto& ex = ctx.expr;
  if (fn.Prescan_Arguments == kKeyAndList) {
    Count_Sub_Expression(ctx);
    skip_list(ctx);
  } else if (fn.Prescan_Arguments < 0) {
    skip_group(ctx);
  } else {
    for (int a = 0; a < fn.Prescan_Arguments; ++a) {
      if (a > 0) {
        // Fewer arguments than the table gives end the loop without a report.
        if (ex.Parse_Char != ',') break;
        Expr_Next_Char(ctx);
        Skip_Blanks(ctx);
      }
      Count_Sub_Expression(ctx);
    }
  }
  // Set after the arguments: a function always makes an expression.
  ex.Prescan_Nested_Call = true;
  record(ctx, kNotConstant);
  return std::nullopt;
}

// The order of the lookups decides what a word means: a built-in function first, then a label, and
// a variable or constant last.
AsmText prescan_name(CompileContext& ctx) {
  auto& ex = ctx.expr;
  if (!Parse_Name(ctx)) {
    record(ctx, kNotConstant);
    return std::nullopt;
  }
  const std::string word = ctx.scan.Current_Word;
  if (const BuiltinFunction* fn = Find_Builtin_Function(word))
    return prescan_function(ctx, *fn);
  if (Find_Label(ctx, false, word) >= 0) {
    ex.Expr_Has_Label = true;
    ex.Prescan_Labels.push_back(word);
    record(ctx, kind::WORD);
    // The label's name itself is the text, so its value is left to the assembler.
    return word;
  }
  const auto found = Lookup_Operand(ctx, false, word);
  const Kind k = found ? found->kind : kNotConstant;
  if (k == kind::FLOAT_CONSTANT) ctx.num.Number_Text = found->name;
  // These flags are not put back by Count_Sub_Expression, so a DWORD or FLOAT inside a function's
  // argument marks the enclosing expression too.
  if (k == kind::DWORD) ex.Expr_Has_Dword = true;
  if (k == kind::FLOAT) ex.Expr_Has_Float = true;
  if (k == kind::BYTE_ARRAY || k == kind::WORD_ARRAY) {
    Safe_Asm_Name(ctx, ctx.scan.Current_Word);
    skip_array_index(ctx);
  }
  record(ctx, k);
  return found ? integer_text(*found) : std::nullopt;
}

AsmText prescan_factor(CompileContext& ctx) {
  auto& ex = ctx.expr;
  ex.Sign_Char = ' ';
  if (ex.Parse_Char == '-' || ex.Parse_Char == '~') {
    ex.Sign_Char = ex.Parse_Char;
    Expect_Char(ctx, ex.Sign_Char);
  }
  // Kept in a local because factors inside a group or an argument overwrite Sign_Char before the
  // sign is applied.
  const char sign = ex.Sign_Char;
  const auto signed_text = [sign](AsmText t) -> AsmText {
    if (!t || sign == ' ') return t;
    // The sign covers the whole factor: -(2 + 3) gives "-((2 + 3))".
    return std::string(1, sign) + "(" + *t + ")";
  };
  if (ex.Parse_Char == '(') {
    const Prescan_Level level(ctx);
    // At the nesting limit the whole group counts as one operand that is not a constant.
    if (!level.entered()) {
      skip_group(ctx);
      record(ctx, kNotConstant);
      return std::nullopt;
    }
    Expect_Char(ctx, '(');
    AsmText inner = prescan_shift(ctx);
    Expect_Char(ctx, ')');
    return signed_text(std::move(inner));
  }
  if (Is_Name_Start(ex.Parse_Char)) return signed_text(prescan_name(ctx));
  const auto value = Parse_Value(ctx, ex.Sign_Char);
  record(ctx, value ? value->kind : kNotConstant);
  return value ? signed_text(integer_text(*value)) : std::nullopt;
}

AsmText prescan_term(CompileContext& ctx) {
  AsmText text = prescan_factor(ctx);
  while (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
    // Read in a statement of its own: the order in which call arguments are evaluated is not
    // fixed, and the operator must be consumed before the right side.
    const uint32_t code = Read_Term_Operator(ctx);
    text = combine(text, asm_operator(code), prescan_factor(ctx));
    // The index starts at 1 and rises by one per operator, inside groups as well: (A + B) * C ends
    // at 3.
    ++ctx.expr.Expr_Operand_Index;
  }
  return text;
}

AsmText prescan_sum(CompileContext& ctx) {
  AsmText text = prescan_term(ctx);
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    const uint32_t code = Read_Sum_Operator(ctx);
    text = combine(text, asm_operator(code), prescan_term(ctx));
    ++ctx.expr.Expr_Operand_Index;
  }
  return text;
}

AsmText prescan_shift(CompileContext& ctx) {
  AsmText text = prescan_sum(ctx);
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    const auto code = Read_Shift_Operator(ctx);
    // A "<" or ">" that is not read as a shift ends the expression here.
    if (!code) break;
    text = combine(text, asm_operator(*code), prescan_sum(ctx));
    ++ctx.expr.Expr_Operand_Index;
  }
  return text;
}

}  // namespace

// Clears the findings of the previous expression, reads this one and leaves the new findings in
// ctx.expr. Only Line_Pos goes back to the start; Parse_Char and Expr_Operand_Index keep the
// values the reading ended with.
int Count_Expression_Operands(CompileContext& ctx) {
  auto& ex = ctx.expr;
  auto& scan = ctx.scan;
  ex.Expr_Has_Dword = ex.Expr_Has_Float = ex.Expr_Has_Float_Constant = false;
  ex.Expr_All_Int_Const = ex.Expr_All_Const_Float = false;
  ex.Prescan_Nested_Call = false;
  const uint32_t start = scan.Line_Pos;
  ex.Prescan_Operand_Kinds.clear();
  ex.Prescan_Labels.clear();
  ex.Expr_Operand_Index = 1;

  const bool was_active = ex.Prescan_Active;
  ex.Prescan_Active = true;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  const AsmText text = prescan_shift(ctx);
  ex.Prescan_Active = was_active;

  // Line_Pos is one past the character in Parse_Char, so this is the position of the character
  // that ended the expression; the copy loop below stops before it.
  ex.Expr_End_Pos = scan.Line_Pos - 1;
  ex.Expr_End_Next = scan.Line_Pos;
  scan.Line_Pos = start;
  ex.Prescan_Asm_Text = ex.Prescan_Nested_Call || !text ? "" : *text;
  ex.Prescan_Written.clear();
  for (uint32_t i = start; i < ex.Expr_End_Pos; ++i) ex.Prescan_Written += Raw_Char_At(ctx, i);
  while (!ex.Prescan_Written.empty() && ex.Prescan_Written.back() == ' ')
    ex.Prescan_Written.pop_back();
  const size_t first = ex.Prescan_Written.find_first_not_of(' ');
  ex.Prescan_Written.erase(0, first == std::string::npos ? ex.Prescan_Written.size() : first);

  const size_t n = ex.Expr_Operand_Index;
  size_t integers = 0, floats = 0;
  for (Kind k : ex.Prescan_Operand_Kinds) {
    if (k == kind::CONSTANT) ++integers;
    if (k == kind::FLOAT_CONSTANT) ++floats;
  }
  ex.Expr_Has_Float_Constant = floats > 0;
  // Every operand must be a constant, and one floating constant makes the whole FLOAT: 2 * 1.5 has
  // n = 2, one integer and one float. With 2 + X only one of two is a constant, so neither flag is
  // set. A function call rules out both.
  if (!ex.Prescan_Nested_Call) {
    if (integers + floats == n && floats > 0)
      ex.Expr_All_Const_Float = true;
    else if (integers == n)
      ex.Expr_All_Int_Const = true;
  }
  // A lone function call has n = 1 but is returned as 2, so that it is not taken for a plain
  // operand.
  if (ex.Prescan_Nested_Call && n < 2) return 2;
  return int(n);
}

// Counts one argument in the middle of an outer prescan. The outer index and kinds are put back
// afterwards, but the scan position stays behind the argument, where the caller goes on reading.
int Count_Sub_Expression(CompileContext& ctx) {
  auto& ex = ctx.expr;
  const Prescan_Level level(ctx);
  if (!level.entered()) return 1;
  const uint32_t index = ex.Expr_Operand_Index;
  const size_t kinds = ex.Prescan_Operand_Kinds.size();
  const bool nested = ex.Prescan_Nested_Call;
  ex.Prescan_Nested_Call = false;
  ex.Expr_Operand_Index = 1;

  const bool was_active = ex.Prescan_Active;
  ex.Prescan_Active = true;
  // Parse_Char already holds the argument's first character; one step back lets Expr_Next_Char
  // read it again.
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  prescan_shift(ctx);
  ex.Prescan_Active = was_active;

  uint32_t n = ex.Expr_Operand_Index;
  const bool inner = ex.Prescan_Nested_Call;
  ex.Expr_Operand_Index = index;
  // Drops the kinds the argument added, since the outer expression sees the call as one operand.
  ex.Prescan_Operand_Kinds.resize(kinds);
  ex.Prescan_Nested_Call = nested || inner;
  if (inner && n < 2) ++n;
  return int(n);
}

}  // namespace kestra
