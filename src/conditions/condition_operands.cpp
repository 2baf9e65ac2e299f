// One side of a relation. A variable or constant is compared where it
// stands; whatever has to be computed first (a macro's result, a value
// command, an expression, an array element, a signed variable) goes into a
// compiler temporary "KVL@VAR" + depth, whose name becomes the operand. An
// expression is computed at the kind of its widest operand.
#include <array>
#include <string_view>

#include "conditions/condition_parser.h"
#include "emit/byte_parts.h"
#include "emit/reset_flags.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "expression/expression_services.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/keyword_table.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

struct Command_Kind {
  std::string_view word;
  Kind kind;
};

// The value commands a condition compiles into a temporary, and its kind.
constexpr std::array<Command_Kind, 34> kConditionCommands = {{
    {"INKEY", Kind::BYTE},    {"RSIN", Kind::BYTE},      {"HRSIN", Kind::BYTE},
    {"PEEK", Kind::BYTE},     {"SHIN", Kind::BYTE},      {"SHIFTIN", Kind::BYTE},
    {"OREAD", Kind::BYTE},    {"RANDOM", Kind::WORD},    {"COS", Kind::BYTE},
    {"SIN", Kind::BYTE},      {"ABS", Kind::WORD},       {"VAL", Kind::DWORD},
    {"DCD", Kind::WORD},      {"NCD", Kind::BYTE},       {"SQR", Kind::BYTE},
    {"DIV32", Kind::WORD},    {"CREAD", Kind::WORD},     {"DIG", Kind::BYTE},
    {"EREAD", Kind::BYTE},    {"READ", Kind::BYTE},      {"LREAD", Kind::WORD},
    {"LOOKUP", Kind::BYTE},   {"LOOKUPL", Kind::WORD},   {"LCDREAD", Kind::BYTE},
    {"LOOKDOWN", Kind::BYTE}, {"LOOKDOWNL", Kind::WORD}, {"BUSIN", Kind::BYTE},
    {"HBUSIN", Kind::BYTE},   {"ADIN", Kind::WORD},      {"PIXEL", Kind::BYTE},
    {"PULSIN", Kind::WORD},   {"POT", Kind::BYTE},       {"GETBIT", Kind::BYTE},
    {"COUNTER", Kind::WORD},
}};

std::optional<Tag> tag_of(Kind k) {
  switch (k) {
    case kind::BYTE: return Tag::BT;
    case kind::WORD: return Tag::WD;
    case kind::DWORD: return Tag::DW;
    case kind::FLOAT: return Tag::FL;
    case kind::BIT: return Tag::BI;
    case kind::CONSTANT:
    case kind::FLOAT_CONSTANT: return Tag::NM;
    default: return std::nullopt;
  }
}

// A value the operand reader has put into a temporary of its kind.
Cond_Operand in_temporary(const std::string& name, Kind k) {
  return Cond_Operand{name, tag_of(k), Operand{k, name}, false};
}

// Refused operands keep their text for messages but carry no tag.
Cond_Operand refused(const std::string& name) { return Cond_Operand{name, std::nullopt, {}, false}; }

Cond_Operand refuse(CompileContext& ctx, const std::string& text) {
  if (text.empty() || text == "THEN") Report_Error(ctx, Error_Code::Value_Missing, "");
  else Report_Error(ctx, Error_Code::Unsupported_Type, text);
  return refused(text);
}

// After a left operand in a temporary the right one gets the next; after a
// right one the depth returns.
void depth_rule(CompileContext& ctx) {
  auto& c = ctx.cond;
  if (c.Cond_Operand_Index == 1) ++ctx.sym.Temp_Variable_Depth;
  else if (c.Cond_Operands[1].Name.rfind("KVL@VAR", 0) == 0) --ctx.sym.Temp_Variable_Depth;
}

// The operand goes to its entry; the look-ahead is reloaded after it and the
// next token read.
void record(CompileContext& ctx, Cond_Operand operand) {
  auto& c = ctx.cond;
  const uint32_t index = c.Cond_Operand_Index < 2 ? 1 : 2;
  c.Cond_Operands[index] = std::move(operand);
  c.Cond_Operand_Index = index + 1;
  Condition_Next_Char(ctx);
  Next_Token(ctx);
}

Cond_Operand macro_operand(CompileContext& ctx) {
  Read_Word(ctx);
  const std::string macro = ctx.scan.Current_Word;
  const Kind r = ctx.sym.Current_Macro_Return_Type;
  const Kind k = r == kind::WORD || r == kind::DWORD || r == kind::FLOAT ? r : Kind::BYTE;
  const std::string t = New_Temp_Variable(ctx, k);
  Macro_Result_Into(ctx, macro, Operand{k, t});
  depth_rule(ctx);
  return in_temporary(t, k);
}

// A keyword of the statement or function classes: a value command into its
// temporary; any other keyword cannot be compared.
Cond_Operand keyword_operand(CompileContext& ctx, KeywordClass cls) {
  const std::string word = ctx.cond.Cond_Token;
  if (cls != KeywordClass::Statement && cls != KeywordClass::Function) return refuse(ctx, word);
  for (const auto& command : kConditionCommands) {
    if (command.word != word) continue;
    const std::string t = New_Temp_Variable(ctx, command.kind);
    if (!Value_Command_Into(ctx, word, Operand{command.kind, t})) return refuse(ctx, word);
    depth_rule(ctx);
    return in_temporary(t, command.kind);
  }
  return refuse(ctx, word);
}

// The kind an expression is computed in, from the operands the prescan
// found: FLOAT beside a FLOAT or a floating constant, else DWORD beside a
// DWORD, else WORD.
Kind expression_kind(const ExpressionState& ex) {
  const auto has = [&ex](Kind k) { return Prescan_Found(ex, k); };
  if (has(kind::FLOAT) || has(kind::FLOAT_CONSTANT)) return kind::FLOAT;
  if (has(kind::DWORD)) return kind::DWORD;
  return kind::WORD;
}

// Constants with a floating one fold into one floating constant.
Cond_Operand folded_float(CompileContext& ctx) {
  Operand value{Kind::FLOAT_CONSTANT,
                Float_Constant_Text(double(Evaluate_Float_Constant_Expression(ctx)))};
  // The readers look one character ahead.
  if (ctx.scan.Line_Pos > 0) --ctx.scan.Line_Pos;
  return Cond_Operand{value.name, Tag::NM, value, false};
}

Cond_Operand expression_operand(CompileContext& ctx) {
  if (ctx.expr.Expr_All_Const_Float) return folded_float(ctx);
  const Kind k = expression_kind(ctx.expr);
  if (k == kind::FLOAT && Refuse_Float_Without_Support(ctx)) return refused("");
  const std::string t = New_Temp_Variable(ctx, k);
  Compile_Expression(ctx, Operand{k, t});
  depth_rule(ctx);
  return in_temporary(t, k);
}

// An integer constant with the sign written before it. A literal reads as
// unsigned, a named constant as declared (signed); '~' is -k - 1. A value
// below zero keeps its magnitude as text and is marked negative for the
// compare dispatcher.
Cond_Operand constant_operand(const std::string& word, const Operand& o, char sign) {
  const int64_t declared = int32_t(Decimal_Text_Value(o.name));
  int64_t v = Is_Name_Start(word[0]) ? declared : int64_t(uint32_t(declared));
  if (sign == '-') v = -v;
  if (sign == '~') v = -v - 1;
  const uint32_t magnitude = uint32_t(v < 0 ? -v : v);
  const bool negative = v < 0 && magnitude != 0;
  Operand value{Kind::CONSTANT, std::to_string(magnitude)};
  value.value = magnitude;
  return Cond_Operand{word, Tag::NM, value, negative};
}

Cond_Operand array_element(CompileContext& ctx, const std::string& array, Kind array_kind,
                           char sign) {
  const Kind k = array_kind == kind::BYTE_ARRAY ? Kind::BYTE : Kind::WORD;
  const std::string t = New_Temp_Variable(ctx, k);
  const Operand element{k, t};
  ctx.scan.Current_Word = array;
  Read_Array_Element_Into(ctx, array_kind, element);
  if (sign) Sign_Variable_Into(ctx, sign, element, element);
  depth_rule(ctx);
  return in_temporary(t, k);
}

Cond_Operand reads(CompileContext& ctx, Cond_Operand operand) {
  operand.Value = Read_Reset_Flags(ctx, operand.Value);
  return operand;
}

// A variable, a constant or an array element, with an optional '-' or '~'.
Cond_Operand plain_operand(CompileContext& ctx) {
  const char seen = Skip_Unary_Sign(ctx);
  const char sign = seen == '-' || seen == '~' ? seen : 0;
  Read_Operand_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const std::string written = sign ? std::string(1, sign) + word : word;
  if (word.empty()) return refuse(ctx, word);
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, word);
  if (!o) {
    if (ctx.diag.Errors_Raised == errors) return refuse(ctx, written);
    return refused(written);
  }
  switch (o->kind) {
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return array_element(ctx, word, o->kind, sign);
    case kind::CONSTANT: return constant_operand(word, *o, sign);
    case kind::FLOAT_CONSTANT: {
      if (sign == '~') return refuse(ctx, written);
      Operand value = *o;
      if (sign == '-')
        value.name = value.name[0] == '-' ? value.name.substr(1) : "-" + value.name;
      return Cond_Operand{word, Tag::NM, value, false};
    }
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::FLOAT: {
      if (!sign) return reads(ctx, Cond_Operand{word, tag_of(o->kind), *o, false});
      const std::string t = New_Temp_Variable(ctx, o->kind);
      Sign_Variable_Into(ctx, sign, *o, Operand{o->kind, t});
      depth_rule(ctx);
      return in_temporary(t, o->kind);
    }
    case kind::BIT:
      if (sign) return refuse(ctx, written);
      return reads(ctx, Cond_Operand{word, Tag::BI, *o, false});
    default: return refuse(ctx, written);
  }
}

}  // namespace

void Condition_Operand(CompileContext& ctx) {
  auto& c = ctx.cond;
  const std::string token = c.Cond_Token;
  if (Find_Macro(ctx, false, token)) return record(ctx, macro_operand(ctx));
  if (Keyword_Token(ctx, token) != Token::None)
    return record(ctx, keyword_operand(ctx, ctx.dispatch.Keyword_Class));
  if (c.Cond_Term_Count > 1 || token == "(") return record(ctx, expression_operand(ctx));
  record(ctx, plain_operand(ctx));
}

}  // namespace kestra
