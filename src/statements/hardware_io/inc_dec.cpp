// INC and DEC: the variable counted by one in place through the "+" and "-"
// members with the constant 1; an array element through a temporary, its
// index read once for the load and the store.
#include <string>

#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/operator_dispatch.h"
#include "expression/value_functions.h"
#include "front_end/scanner.h"
#include "operators/operation_keys.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/array_elements.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

struct Counting {
  OperatorUnit integer, floating;
  Message on_constant;
};
constexpr Counting kInc{OperatorUnit::Integer_addition, OperatorUnit::Float_addition,
                        Message::Cannot_Increment_Numeric_Constant};
constexpr Counting kDec{OperatorUnit::Integer_subtraction, OperatorUnit::Float_subtraction,
                        Message::Cannot_Decrement_Numeric_Constant};

// V = V +/- 1 by the member of V's kind.
void count_in_place(Ctx& ctx, const Counting& c, const Operand& v) {
  Operation_Key key;
  OperatorUnit unit = c.integer;
  switch (v.kind) {
    case kind::BYTE: key = keys::BTNMBT; break;
    case kind::WORD: key = keys::WDNMWD; break;
    case kind::DWORD: key = keys::DWNMDW; break;
    case kind::BIT: key = keys::BINMBI; break;
    default: key = keys::FLNMFL, unit = c.floating; break;
  }
  const Operand var = Operand_For(key.left, v.name, v.bit);
  Run_Registered_Member(ctx, unit, {key, var, Operand_For(Tag::NM, "1"), var});
}

// An element: its index read once (an expression compiled into a BYTE
// temporary), the element into a temporary, counted, stored back.
void count_element(Ctx& ctx, const Counting& c, const Operand& array) {
  const bool words = array.kind == kind::WORD_ARRAY;
  const int32_t depth = ctx.sym.Temp_Variable_Depth;
  Operand index = Peek_Array_Index(ctx);
  if (index.kind == kind::INDEX_IN_W) {
    Parse_Array_Index(ctx, 2, array);
    index = {Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
    Store_W_To_Byte(ctx, index.name);
  } else {
    index = Parse_Array_Index(ctx, 0, array);
  }
  const Operand t{words ? Kind::WORD : Kind::BYTE,
                  Push_Temp_Variable(ctx, words ? kind::WORD : kind::BYTE)};
  Read_Element_At(ctx, array, index, t);
  count_in_place(ctx, c, t);
  ctx.operand.Array_Index = index;
  ctx.scan.Current_Word = array.name;
  if (words) Write_Word_Array_Element(ctx, t);
  else Write_Byte_Array_Element(ctx, t);
  while (ctx.sym.Temp_Variable_Depth > depth) Pop_Temp_Variable(ctx);
}

void count_statement(Ctx& ctx, const Counting& c) {
  Emit_Line_Marker(ctx);
  std::string word;
  const auto v = Read_Statement_Operand(ctx, word);
  if (!v) return;
  switch (v->kind) {
    case kind::CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT:
    case kind::FLOAT_CONSTANT: return Report_Error(ctx, c.on_constant);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: count_element(ctx, c, *v); break;
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::BIT:
    case kind::FLOAT: count_in_place(ctx, c, *v); break;
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

}  // namespace

void Inc_Statement(CompileContext& ctx) { count_statement(ctx, kInc); }
void Dec_Statement(CompileContext& ctx) { count_statement(ctx, kDec); }

}  // namespace kestra
