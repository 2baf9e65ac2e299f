// The expression parser: recursive descent over the current line, lowest
// precedence first (shift, sum, term, factor), every level left-associative.
// Each factor leaves one operand in Ops.Current; each binary operator, once
// its right operand is read, emits its one operation (parser_emission.cpp).
#include "state/context.h"
#include "front_end/number_literals.h"
#include "expression/expression.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "emit/byte_parts.h"
#include "state/diagnostics.h"
#include "emit/instructions.h"
#include "emit/reset_flags.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression_internal.h"
#include "expression/expression_services.h"

namespace kestra {

namespace {

void Parse_Sum(CompileContext& ctx);
void Parse_Term(CompileContext& ctx);
void Parse_Factor(CompileContext& ctx);

// The right operand of an operator whose text has been read, then the
// operation itself.
void binary_operation(CompileContext& ctx, uint32_t code, void (*right)(CompileContext&)) {
  right(ctx);
  Pop_Operand(ctx);
  ctx.expr.Ops.Binary_Operator = code;
  Emit_Operation(ctx);
}

void set_current(CompileContext& ctx, const std::string& name, Kind k, int bit = 0) {
  ctx.expr.Ops.Current = Checked_Operand(ctx, k, name, bit);
}

bool parsed_float_text(const std::string& text) { return text.find('.') != std::string::npos; }

// A "-" or "~" before an operand that is already in Ops.Current. Variables
// and temporaries are negated or complemented into a compiler temporary of
// their width; integer constants become SN or NN for the dispatcher to fold.
void apply_sign(CompileContext& ctx, char sign) {
  const Operand cur = ctx.expr.Ops.Current;
  const std::string& text = cur.name;
  switch (cur.kind) {
    case kind::BYTE:
    case kind::BYTE_ARRAY:
    case kind::WORD:
    case kind::WORD_ARRAY:
    case kind::DWORD:
    case kind::FLOAT: {
      const Kind k = cur.kind == kind::BYTE_ARRAY   ? kind::BYTE
                     : cur.kind == kind::WORD_ARRAY ? kind::WORD
                                                    : cur.kind;
      if (k == kind::FLOAT && sign == '~') {
        Report_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
        return;
      }
      // FLOAT temporaries are DWORD-sized.
      const std::string temp = Push_Temp_Variable(ctx, k == kind::FLOAT ? kind::DWORD : k);
      Sign_Variable_Into(ctx, sign, {k, text}, {k, temp});
      set_current(ctx, temp, k);
      return;
    }
    case kind::BIT:
      Report_Error(ctx, Message::Cannot_Add_Preceding_Sign_Bit_Type);
      return;
    case kind::CONSTANT:
      if (!parsed_float_text(text)) {
        set_current(ctx, text,
                    sign == '-' ? kind::NEGATED_CONSTANT : kind::COMPLEMENTED_CONSTANT);
      } else if (sign == '~') {
        Report_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
      } else {
        set_current(ctx, text[0] == '-' ? text.substr(1) : "-" + text, kind::CONSTANT);
      }
      return;
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT: {
      // -(-v) and ~(~v) are v; ~(-v) is v - 1 and -(~v) is v + 1, at any width.
      const uint32_t v = Decimal_Text_Value(text);
      const bool same = (cur.kind == kind::NEGATED_CONSTANT) == (sign == '-');
      const uint32_t value = same ? v : sign == '~' ? v - 1 : v + 1;
      set_current(ctx, std::to_string(int32_t(value)), kind::CONSTANT);
      return;
    }
    default:
      return;  // an operand that was refused when it was read
  }
}

// A function's value into a compiler temporary; its handler reads the
// arguments from Parse_Char on and may compile them as a nested expression.
void compile_builtin(CompileContext& ctx, const BuiltinFunction& fn) {
  auto& scan = ctx.scan;
  Save_Expression_Context(ctx);
  if (scan.Line_Pos > 0) --scan.Line_Pos;
  const Kind k = Builtin_Temp_Kind(ctx, fn);
  Operand temp{k, Push_Temp_Variable(ctx, k)};
  Call_Value_Function(ctx, fn, temp);
  Restore_Expression_Context(ctx);
  set_current(ctx, temp.name, k);
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
}

// A label's address into a WORD temporary.
void load_label_address(CompileContext& ctx, const std::string& label) {
  const std::string temp = Push_Temp_Variable(ctx, kind::WORD);
  Emit_Movlw(ctx, "high " + label);
  Emit_Movwf(ctx, temp + "H");
  Emit_Movlw(ctx, "low " + label);
  Emit_Movwf(ctx, temp);
  set_current(ctx, temp, kind::WORD);
}

// An element of the array just looked up into a compiler temporary; false
// when the name is no array.
bool Load_Array_Operand(CompileContext& ctx, Kind array_kind) {
  auto& scan = ctx.scan;
  Safe_Asm_Name(ctx, scan.Current_Word);
  if (array_kind != kind::BYTE_ARRAY && array_kind != kind::WORD_ARRAY) return false;
  if (scan.Line_Pos > 0) --scan.Line_Pos;  // back onto the "["
  Save_Expression_Context(ctx);
  // Under byte math a WORD element is read in its BYTE form (its low byte).
  const Kind k = array_kind == kind::BYTE_ARRAY || Byte_Math_Active(ctx) ? kind::BYTE : kind::WORD;
  const Operand temp{k, Push_Temp_Variable(ctx, k)};
  Read_Array_Element_Into(ctx, array_kind, temp);
  Restore_Expression_Context(ctx);
  set_current(ctx, temp.name, k);
  Expr_Next_Char(ctx);
  Skip_Blanks(ctx);
  return true;
}

void parse_name_operand(CompileContext& ctx, char sign) {
  if (!Parse_Name(ctx)) return set_current(ctx, "0", kind::CONSTANT);
  const std::string word = ctx.scan.Current_Word;

  if (const BuiltinFunction* fn = Find_Builtin_Function(word)) {
    compile_builtin(ctx, *fn);
  } else if (Find_Label(ctx, false, word) >= 0) {
    load_label_address(ctx, word);
  } else {
    const auto o = Lookup_Operand(ctx, true, word);
    if (o && (o->kind == kind::CONSTANT || o->kind == kind::FLOAT_CONSTANT)) {
      if (sign != ' ') Report_Error(ctx, Message::Cannot_Precede_Alias_Sign);
      return set_current(ctx, o->name, kind::CONSTANT);
    }
    // A name that is not found is an operand of no kind.
    if (!o) {
      Safe_Asm_Name(ctx, ctx.scan.Current_Word);
      set_current(ctx, "", kind::NONE);
    } else if (!Load_Array_Operand(ctx, o->kind)) {
      const Operand read = Read_Reset_Flags(ctx, *o);
      set_current(ctx, read.name, read.kind, read.bit);
    }
  }
  if (sign != ' ') apply_sign(ctx, sign);
}

void parse_value_operand(CompileContext& ctx, char sign) {
  const auto value = Parse_Value(ctx, sign);
  if (!value) return set_current(ctx, "0", kind::CONSTANT);
  const std::string& text = ctx.num.Number_Text;
  // A floating constant travels as NM with its text, the sign already in it.
  if (value->kind == kind::FLOAT_CONSTANT || sign == ' ')
    return set_current(ctx, text, kind::CONSTANT);
  set_current(ctx, text, sign == '-' ? kind::NEGATED_CONSTANT : kind::COMPLEMENTED_CONSTANT);
}

// A parenthesised expression with a sign before it. When its last operation
// wrote the target, the whole expression was that group: the target is
// negated or complemented in place.
void apply_group_sign(CompileContext& ctx, char sign, bool operated) {
  if (operated && ctx.expr.Result_In_Target) return Sign_Target_In_Place(ctx, sign);
  apply_sign(ctx, sign);
}

void Parse_Factor(CompileContext& ctx) {
  auto& ex = ctx.expr;
  // The sign is this factor's own: the factors inside a group reset Sign_Char.
  const char sign = Read_Leading_Sign(ctx);
  if (ex.Parse_Char == '(') {
    const Nesting_Level level(ctx, ex.Expression_Depth, kMaxExpressionNesting,
                              Error_Code::Expression_Nested_Too_Deep);
    if (!level.entered()) return;
    const uint32_t index = ex.Expr_Operand_Index;
    Expect_Char(ctx, '(');
    Parse_Shift(ctx);
    Expect_Char(ctx, ')');
    if (sign != ' ') apply_group_sign(ctx, sign, ex.Expr_Operand_Index != index);
    return;
  }
  if (Is_Name_Start(ex.Parse_Char)) return parse_name_operand(ctx, sign);
  parse_value_operand(ctx, sign);
}

void Parse_Term(CompileContext& ctx) {
  Parse_Factor(ctx);
  while (Is_Term_Operator_Start(ctx.expr.Parse_Char)) {
    Push_Operand_To_Temp(ctx);
    binary_operation(ctx, Read_Term_Operator(ctx), Parse_Factor);
  }
}

void Parse_Sum(CompileContext& ctx) {
  Parse_Term(ctx);
  while (Is_Sum_Operator_Start(ctx.expr.Parse_Char)) {
    Push_Operand_To_Temp(ctx);
    binary_operation(ctx, Read_Sum_Operator(ctx), Parse_Term);
  }
}

}  // namespace

void Parse_Shift(CompileContext& ctx) {
  Parse_Sum(ctx);
  while (ctx.expr.Parse_Char == '<' || ctx.expr.Parse_Char == '>') {
    if (Peek_Char(ctx) == ctx.expr.Parse_Char) {
      Push_Operand_To_Temp(ctx);
      binary_operation(ctx, *Read_Shift_Operator(ctx), Parse_Sum);
    } else {
      Read_Shift_Operator(ctx);  // a lone one ends the expression
    }
  }
}

}  // namespace kestra
