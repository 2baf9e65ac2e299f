// Assignment: destination "=" value, where the value is a value function, a
// macro call, an expression of two or more operands, or a single operand
// with an optional "-" or "~". The destination's kind, the operand's kind and
// the sign pick one typed move, constant load, address load or unary
// generator; array elements go through the element reads and stores.
#include <algorithm>
#include <cstdint>
#include <string>

#include "state/context.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "state/keyword_table.h"
#include "emit/calls_jumps_labels.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// The variables an assignment moves between: BYTE, WORD, DWORD, BIT, FLOAT.
bool is_variable(const Operand& o) {
  return o.kind == kind::BYTE || o.kind == kind::WORD || o.kind == kind::DWORD ||
         o.kind == kind::BIT || o.kind == kind::FLOAT;
}

bool is_array(Kind kind) { return kind == kind::BYTE_ARRAY || kind == kind::WORD_ARRAY; }

// "-" (Negate) or "~" (Not) of src into dest.
void unary(Ctx& ctx, char sign, const Operand& src, const Operand& dest) {
  Unary_Operation(ctx, sign == '-' ? UnaryOp::Negate : UnaryOp::Not, src, dest);
}

// A sign applied to the destination in place, after a function or macro
// wrote it.
void sign_in_place(Ctx& ctx, char sign, const Operand& t) {
  if (sign == ' ' || !is_variable(t)) return;
  if (t.kind == kind::FLOAT && sign == '~') return Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
  unary(ctx, sign, t, t);
}

// An integer constant too wide for its destination still loads, with a
// warning; a negative one loads its two's complement.
void overflow_warning(Ctx& ctx, const std::string& text, Kind dest) {
  if (text.find_first_not_of("0123456789") != std::string::npos) return;
  Warn_Constant_Overflow(ctx, int64_t(Decimal_Text_Value(text)), dest);
}

void load_label(Ctx& ctx, const std::string& label, const Operand& t) {
  switch (t.kind) {
    case kind::BYTE: return Load_Low_Address_Byte(ctx, label, t.name);
    case kind::WORD: return Load_Address_Word(ctx, label, t.name);
    case kind::DWORD: return Load_Address_Dword(ctx, label, t.name);
    case kind::BIT: return Load_Low_Address_Bit(ctx, label, t.name, t.bit);
    default: return;
  }
}

// The text of the 32-bit complement of an integer constant, signed.
std::string complement_text(const std::string& text) {
  uint32_t v = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') v = v * 10u + uint32_t(c - '0');
  return std::to_string(int32_t(~v));
}

// Reads an array element named by Current_Word (scan on its "[") into the
// destination.
void read_element(Ctx& ctx, Kind array_kind, const Operand& dest) {
  if (array_kind == kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, dest);
  else Read_Word_Array_Element(ctx, dest);
}

// PP0 as a scratch of the kind, declared with its byte parts.
Operand declare_pp0(Ctx& ctx, Kind k) {
  const Operand pp0{k, "PP0"};
  for (int i = 0; i < std::max(pp0.width(), 1); ++i) Declare_System_Variable(ctx, pp0.byte(i));
  return pp0;
}

// A single operand into a FLOAT destination.
void single_into_float(Ctx& ctx, char sign, const Operand& o, const Operand& t) {
  switch (o.kind) {
    case kind::CONSTANT:
      if (sign == '-') return Load_Const_To_Float(ctx, "-" + o.name, t.name);
      if (sign == '~') return Load_Const_To_Float(ctx, complement_text(o.name), t.name);
      return Load_Const_To_Float(ctx, o.name, t.name);
    case kind::FLOAT_CONSTANT:
      if (sign == '~') return Report_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
      return Load_Const_To_Float(ctx, (sign == '-' ? "-" : "") + o.name, t.name);
    case kind::LABEL: {
      const Operand pp0 = declare_pp0(ctx, kind::WORD);
      Load_Address_Word(ctx, o.name, pp0.name);
      return Typed_Move(ctx, pp0, t);
    }
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: {
      const Operand pp0 = declare_pp0(ctx, o.kind == kind::BYTE_ARRAY ? kind::BYTE : kind::WORD);
      read_element(ctx, o.kind, pp0);
      return Typed_Move(ctx, pp0, t);
    }
    case kind::FLOAT:
      if (sign == '~') return Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
      if (sign == '-') return unary(ctx, '-', o, t);
      return Move_Float_To_Float(ctx, o.name, t.name);
    default:
      break;
  }
  if (!is_variable(o)) return;
  if (sign == ' ') return Typed_Move(ctx, o, t);
  // The signed integer goes through PP0, at its own width (a BIT as a byte).
  const Operand pp0 = declare_pp0(ctx, o.kind == kind::BIT ? kind::BYTE : o.kind);
  unary(ctx, sign, o, pp0);
  Typed_Move(ctx, pp0, t);
}

// A single operand into a BYTE, WORD, DWORD or BIT destination.
void single_into_integer(Ctx& ctx, char sign, const Operand& o, const Operand& t) {
  switch (o.kind) {
    case kind::CONSTANT:
      overflow_warning(ctx, o.name, t.kind);
      if (sign == ' ') return Typed_Move(ctx, o, t);
      return unary(ctx, sign, o, t);
    case kind::FLOAT_CONSTANT: {
      if (sign == '~') return Report_Error(ctx, Message::Cannot_Complement_Float_Type_Variable);
      // The sign is the constant's own, so that it is cut toward zero.
      Operand value = o;
      if (sign == '-') value.name = o.name[0] == '-' ? o.name.substr(1) : "-" + o.name;
      return Typed_Move(ctx, value, t);
    }
    case kind::LABEL: return load_label(ctx, o.name, t);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return read_element(ctx, o.kind, t);
    case kind::FLOAT:
      if (sign == '~') return Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
      if (sign == '-') {
        if (t.kind == kind::BYTE || t.kind == kind::BIT) return unary(ctx, '-', o, t);
        // The whole width: the truncation is symmetric, so negating the
        // truncated value gives the truncated negation.
        const Operand whole{t.kind, t.name};
        Typed_Move(ctx, o, whole);
        return unary(ctx, '-', whole, whole);
      }
      return Typed_Move(ctx, o, t);
    default:
      break;
  }
  if (!is_variable(o)) return;  // W, signed constants: nothing
  if (sign == ' ') return Typed_Move(ctx, o, t);
  unary(ctx, sign, o, t);
}

// ---- array element destinations ------------------------------------------------

// The destination element: its array, the index Parse_Array_Index read, and
// whether that index, computed into W, was saved in a BYTE temporary.
struct StoredElement {
  Operand array;
  Operand index;
  bool index_saved = false;
};

Kind element_kind(const StoredElement& e) {
  return e.array.kind == kind::BYTE_ARRAY ? kind::BYTE : kind::WORD;
}

// An index in W is kept in a BYTE temporary before code of the value runs.
void save_index(Ctx& ctx, StoredElement& e) {
  if (e.index.kind != kind::INDEX_IN_W || e.index_saved) return;
  e.index = {Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
  Store_W_To_Byte(ctx, e.index.name);
  e.index_saved = true;
}

void release_index(Ctx& ctx, StoredElement& e) {
  if (!e.index_saved) return;
  Pop_Temp_Variable(ctx);
  e.index_saved = false;
}

// The element store: array name in Current_Word, the index in the operand
// state.
void store_element(Ctx& ctx, const StoredElement& e, const Operand& value) {
  if (e.index.kind == kind::FLOAT) return Report_Error(ctx, Error_Code::Unsupported_Type, "FLOAT");
  ctx.scan.Current_Word = e.array.name;
  ctx.operand.Array_Index = e.index;
  if (e.array.kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, value);
  else Write_Word_Array_Element(ctx, value);
}

// A value computed by `compile` (into a temporary of the element's kind),
// then stored.
template <class Compile>
void through_temporary(Ctx& ctx, StoredElement& e, char sign, Compile compile) {
  save_index(ctx, e);
  const Kind k = element_kind(e);
  const Operand temp{k, Push_Temp_Variable(ctx, k)};
  compile(temp);
  Pop_Temp_Variable(ctx);
  if (sign != ' ') unary(ctx, sign, temp, temp);
  store_element(ctx, e, temp);
  release_index(ctx, e);
}

void single_into_element(Ctx& ctx, char sign, const Operand& o, StoredElement& e) {
  const Kind ek = element_kind(e);
  if (is_array(o.kind)) {
    // Element to element: WORD only between two WORD arrays.
    save_index(ctx, e);
    const Kind k = (ek == kind::WORD && o.kind == kind::WORD_ARRAY) ? kind::WORD : kind::BYTE;
    const Operand temp{k, Push_Temp_Variable(ctx, k)};
    read_element(ctx, o.kind, temp);
    store_element(ctx, e, temp);
    Pop_Temp_Variable(ctx);
    return release_index(ctx, e);
  }
  if (o.kind == kind::FLOAT_CONSTANT)
    return Report_Error(ctx, Message::Invalid_Value_For_Array, {ek == kind::BYTE ? "BYTE" : "WORD"});
  if (o.kind == kind::FLOAT) return;  // no conversion into an element
  if (o.kind == kind::LABEL) {
    return through_temporary(ctx, e, sign, [&](const Operand& temp) {
      if (temp.kind == kind::BYTE) Load_Low_Address_Byte(ctx, o.name, temp.name);
      else Load_Address_Word(ctx, o.name, temp.name);
    });
  }
  if (o.kind != kind::CONSTANT && !is_variable(o)) return;
  if (sign == ' ') {
    // A DWORD is stored as the element's width.
    Operand value = o;
    if (o.kind == kind::DWORD) value.kind = ek;
    return store_element(ctx, e, value);
  }
  save_index(ctx, e);
  const Operand temp{ek, Push_Temp_Variable(ctx, ek)};
  unary(ctx, sign, o, temp);
  // A BIT keeps its own family and bit, read from the temporary.
  if (o.kind == kind::BIT) store_element(ctx, e, {Kind::BIT, temp.name, o.bit});
  else store_element(ctx, e, temp);
  Pop_Temp_Variable(ctx);
  release_index(ctx, e);
}

}  // namespace

void Assignment_Statement(CompileContext& ctx) {
  auto& scan = ctx.scan;
  const std::string word = ctx.Statement_Word;
  if (Is_Reserved_Word(word)) return Report_Error(ctx, Error_Code::Protected_Keyword, word);
  Peek_Word(ctx);
  if (scan.Current_Word == "VAR" || scan.Current_Word == "CON")
    return Var_Con_Declaration(ctx, word, scan.Current_Word);

  Emit_Line_Marker(ctx);
  const uint32_t errors = ctx.diag.Errors_Raised;
  auto refused = [&] { return ctx.diag.Errors_Raised != errors; };
  const auto target = Lookup_Operand(ctx, true, word);
  if (refused() || !target) return;
  const Operand& t = *target;
  if (t.kind == kind::LABEL) return Report_Error(ctx, Message::Assignment_Variable_Cannot_Label);
  StoredElement element;
  const bool into_element = is_array(t.kind);
  if (into_element) {
    element.array = t;
    element.index = Parse_Array_Index(ctx, 2, t);
    if (refused()) return;
  }
  if (t.kind == kind::CONSTANT)
    return Report_Error(ctx, Message::Cannot_Assign_Variable_Numeric_Constant);

  if (Peek_Nonblank_Char(ctx) != '=') return Report_Error(ctx, Message::Assignment_Operator_Missing);
  Step_Over(ctx);
  char sign = ' ';
  if (const char c = Peek_Nonblank_Char(ctx); c == '-' || c == '~') {
    sign = c;
    Step_Over(ctx);
  }
  Peek_Word(ctx);
  const std::string value_word = scan.Current_Word;
  if (Is_Reserved_Word(value_word)) return Report_Error(ctx, Error_Code::Protected_Keyword, value_word);

  const bool keyword = Keyword_Token(ctx, value_word) != Token::None;
  const bool macro = !keyword && Find_Macro(ctx, false, value_word);
  if (keyword || macro) {
    auto call = [&](const Operand& dest) {
      if (keyword) return Value_Function_Dispatch(ctx, value_word, dest);
      Read_Word(ctx);
      Macro_Call(ctx, MacroForm::Function, value_word, dest.kind, dest.name, dest.bit);
      return true;
    };
    if (!into_element) {
      if (call(t)) sign_in_place(ctx, sign, t);
    } else {
      through_temporary(ctx, element, sign, [&](const Operand& temp) { call(temp); });
    }
    Check_Statement_End(ctx);
    return;
  }

  if (Count_Expression_Operands(ctx) > 1) {
    // The sign belongs to the expression.
    if (sign != ' ') scan.Line_Pos--;
    if (!into_element) {
      Compile_Expression(ctx, t);
    } else {
      through_temporary(ctx, element, ' ',
                        [&](const Operand& temp) { Compile_Expression(ctx, temp); });
    }
    Check_Statement_End(ctx);
    return;
  }

  Read_Operand_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error_Code(ctx, Error_Code::Value_Missing);
  const std::string operand_word = scan.Current_Word;
  const auto source = Lookup_Operand(ctx, true, operand_word);
  if (refused() || !source) return;
  const Operand& o = *source;
  // An element source is read by its array's name, from its "[".
  if (is_array(o.kind)) scan.Current_Word = o.name;

  if (into_element) single_into_element(ctx, sign, o, element);
  else if (t.kind == kind::FLOAT) single_into_float(ctx, sign, o, t);
  else if (is_variable(t)) single_into_integer(ctx, sign, o, t);
  // Nothing but a comment or the next statement may follow the value.
  Check_Statement_End(ctx);
}

}  // namespace kestra
