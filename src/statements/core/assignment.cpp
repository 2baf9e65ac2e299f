// Assignment: destination "=" value, where the value is a value function, a
// macro call, an expression of two or more operands, or a single operand
// with an optional "-" or "~". The destination's kind, the operand's kind and
// the sign pick one typed move, constant load, address load or unary
// generator; array elements go through the element reads and stores.
#include <cstdint>
#include <string>

#include "state/context.h"
#include "emit/operand_lookup.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "statements/device/device_statements.h"
#include "state/keyword_table.h"
#include "emit/calls_jumps_labels.h"
#include "emit/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// What a variable operand or destination is, by the names of the unary
// generators (BT, WD, DW, BI, FL).
enum class Kind_Tag : uint8_t { BT, WD, DW, BI, FL, None };

Kind_Tag tag_of(int kind) {
  switch (kind) {
    case kind::BYTE: return Kind_Tag::BT;
    case kind::WORD: return Kind_Tag::WD;
    case kind::DWORD: return Kind_Tag::DW;
    case kind::BIT: return Kind_Tag::BI;
    case kind::FLOAT: return Kind_Tag::FL;
    default: return Kind_Tag::None;
  }
}

Move_Kind move_kind(Kind_Tag t) {
  switch (t) {
    case Kind_Tag::BT: return Move_Kind::Byte;
    case Kind_Tag::WD: return Move_Kind::Word;
    case Kind_Tag::DW: return Move_Kind::Dword;
    case Kind_Tag::BI: return Move_Kind::Bit;
    default: return Move_Kind::Float;
  }
}

// The destination as Lookup_Operand left it.
struct Target {
  int kind = 0;
  std::string name;
  int bit = 0;
  Kind_Tag tag() const { return tag_of(kind); }
};

bool is_array(int kind) { return kind == kind::BYTE_ARRAY || kind == kind::WORD_ARRAY; }

// "-" (Negate) or "~" (Not) of a BT, WD, DW, BI or NM source into a BT, WD,
// DW or BI destination. NM sources are constant texts.
void unary(Ctx& ctx, char sign, bool constant, Kind_Tag st, const std::string& s, int sb, Kind_Tag dt,
           const std::string& d, int db) {
  const bool neg = sign == '-';
#define KESTRA_UNARY(S, D, ...) \
  return neg ? Negate_##S##_To_##D(ctx, __VA_ARGS__) : Not_##S##_To_##D(ctx, __VA_ARGS__)
#define KESTRA_UNARY_ROW(S, ...)                                 \
  switch (dt) {                                                  \
    case Kind_Tag::BT: KESTRA_UNARY(S, BT, __VA_ARGS__, d);           \
    case Kind_Tag::WD: KESTRA_UNARY(S, WD, __VA_ARGS__, d);           \
    case Kind_Tag::DW: KESTRA_UNARY(S, DW, __VA_ARGS__, d);           \
    case Kind_Tag::BI: KESTRA_UNARY(S, BI, __VA_ARGS__, d, db);       \
    default: return;                                             \
  }
  if (constant) KESTRA_UNARY_ROW(NM, s)
  switch (st) {
    case Kind_Tag::BT: KESTRA_UNARY_ROW(BT, s)
    case Kind_Tag::WD: KESTRA_UNARY_ROW(WD, s)
    case Kind_Tag::DW: KESTRA_UNARY_ROW(DW, s)
    case Kind_Tag::BI: KESTRA_UNARY_ROW(BI, s, sb)
    default: return;
  }
#undef KESTRA_UNARY_ROW
#undef KESTRA_UNARY
}

// A sign applied to the destination in place, after a function or macro
// wrote it.
void sign_in_place(Ctx& ctx, char sign, const Target& t) {
  if (sign == ' ') return;
  if (t.tag() == Kind_Tag::FL) {
    if (sign == '~') return Report_Error(ctx, 21, "FLOAT");
    return Negate_FL_To_FL(ctx, t.name, t.name);
  }
  unary(ctx, sign, false, t.tag(), t.name, t.bit, t.tag(), t.name, t.bit);
}

// An integer constant too wide for its destination still loads, with a
// warning.
void overflow_warning(Ctx& ctx, const std::string& text, Kind_Tag dest) {
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return;
    v = v * 10 + uint64_t(c - '0');
    if (v > 0xFFFFFFFFull) break;
  }
  if (dest == Kind_Tag::BT && v > 255) Report_Warning(ctx, 1, "Value will overflow a BYTE size variable");
  if (dest == Kind_Tag::WD && v > 65535)
    Report_Warning(ctx, 1, "Value will overflow a WORD size variable");
}

// The operand just looked up, as the current-operand state describes it.
Operand current_operand(const Ctx& ctx) {
  return {Kind(ctx.operand.Operand_Kind), ctx.operand.Operand_Name, ctx.operand.Operand_Bit};
}

void load_const(Ctx& ctx, const std::string& text, const Target& t) {
  switch (t.tag()) {
    case Kind_Tag::BT: return Load_Const_To_Byte(ctx, text, t.name);
    case Kind_Tag::WD: return Load_Const_To_Word(ctx, text, t.name);
    case Kind_Tag::DW: return Load_Const_To_Dword(ctx, text, t.name);
    case Kind_Tag::BI: return Load_Const_To_Bit(ctx, text, t.name, t.bit);
    case Kind_Tag::FL: return Load_Const_To_Float(ctx, text, t.name);
    default: return;
  }
}

void load_truncated(Ctx& ctx, const std::string& text, const Target& t) {
  switch (t.tag()) {
    case Kind_Tag::BT: return Load_Truncated_Const_To_Byte(ctx, text, t.name);
    case Kind_Tag::WD: return Load_Truncated_Const_To_Word(ctx, text, t.name);
    case Kind_Tag::DW: return Load_Truncated_Const_To_Dword(ctx, text, t.name);
    case Kind_Tag::BI: return Load_Truncated_Const_To_Bit(ctx, text, t.name, t.bit);
    default: return;
  }
}

void load_label(Ctx& ctx, const std::string& label, const Target& t) {
  switch (t.tag()) {
    case Kind_Tag::BT: return Load_Low_Address_Byte(ctx, label, t.name);
    case Kind_Tag::WD: return Load_Address_Word(ctx, label, t.name);
    case Kind_Tag::DW: return Load_Address_Dword(ctx, label, t.name);
    case Kind_Tag::BI: return Load_Low_Address_Bit(ctx, label, t.name, t.bit);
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
void read_element(Ctx& ctx, int array_kind, int dest_kind, const std::string& dest, int bit) {
  if (array_kind == kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, dest_kind, dest, bit);
  else Read_Word_Array_Element(ctx, dest_kind, dest, bit);
}

// A single operand into a FLOAT destination.
void single_into_float(Ctx& ctx, char sign, const Operand& o, const Target& t) {
  const Kind_Tag st = tag_of(o.kind);
  auto through_pp0 = [&](Move_Kind k) {
    Typed_Move(ctx, {k, "PP0"}, {Move_Kind::Float, t.name});
  };
  auto declare_pp0 = [&](int width) {
    static const char* const kParts[] = {"PP0", "PP0H", "PP0HH", "PP0HHH"};
    for (int i = 0; i < width; ++i) Declare_System_Variable(ctx, kParts[i]);
  };
  switch (o.kind) {
    case kind::CONSTANT:
      if (sign == '-') return Load_Const_To_Float(ctx, "-" + o.name, t.name);
      if (sign == '~') return Load_Const_To_Float(ctx, complement_text(o.name), t.name);
      return Load_Const_To_Float(ctx, o.name, t.name);
    case kind::FLOAT_CONSTANT:
      if (sign == '~') return Report_Error(ctx, 1, "Cannot complement a FLOAT type variable");
      return Load_Const_To_Float(ctx, (sign == '-' ? "-" : "") + o.name, t.name);
    case kind::LABEL:
      declare_pp0(2);
      Load_Address_Word(ctx, o.name, "PP0");
      return through_pp0(Move_Kind::Word);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: {
      const bool bytes = o.kind == kind::BYTE_ARRAY;
      declare_pp0(bytes ? 1 : 2);
      read_element(ctx, o.kind, bytes ? kind::BYTE : kind::WORD, "PP0", 0);
      return through_pp0(bytes ? Move_Kind::Byte : Move_Kind::Word);
    }
    case kind::FLOAT:
      if (sign == '~') return Report_Error(ctx, 21, "FLOAT");
      if (sign == '-') return Negate_FL_To_FL(ctx, o.name, t.name);
      return Move_Float_To_Float(ctx, o.name, t.name);
    default:
      break;
  }
  if (st == Kind_Tag::None) return;
  if (sign == ' ') return Typed_Move(ctx, {move_kind(st), o.name, o.bit}, {Move_Kind::Float, t.name});
  // The signed integer goes through PP0, at its own width (a BIT as a byte).
  const Kind_Tag scratch = st == Kind_Tag::BI ? Kind_Tag::BT : st;
  declare_pp0(scratch == Kind_Tag::BT ? 1 : scratch == Kind_Tag::WD ? 2 : 4);
  unary(ctx, sign, false, st, o.name, o.bit, scratch, "PP0", 0);
  through_pp0(move_kind(scratch));
}

// A single operand into a BYTE, WORD, DWORD or BIT destination.
void single_into_integer(Ctx& ctx, char sign, const Operand& o, const Target& t) {
  const Kind_Tag dt = t.tag();
  switch (o.kind) {
    case kind::CONSTANT:
      overflow_warning(ctx, o.name, dt);
      if (sign == ' ') return load_const(ctx, o.name, t);
      return unary(ctx, sign, true, Kind_Tag::None, o.name, 0, dt, t.name, t.bit);
    case kind::FLOAT_CONSTANT: return load_truncated(ctx, o.name, t);
    case kind::LABEL: return load_label(ctx, o.name, t);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return read_element(ctx, o.kind, t.kind, t.name, t.bit);
    case kind::FLOAT:
      if (sign == '~') return Report_Error(ctx, 21, "FLOAT");
      if (sign == '-') {
        if (dt == Kind_Tag::BT) return Negate_FL_To_BT(ctx, o.name, t.name);
        if (dt == Kind_Tag::BI) return Negate_FL_To_BI(ctx, o.name, t.name, t.bit);
        // The whole width: the truncation is symmetric, so negating the
        // truncated value gives the truncated negation.
        Typed_Move(ctx, {Move_Kind::Float, o.name}, {move_kind(dt), t.name});
        return unary(ctx, '-', false, dt, t.name, 0, dt, t.name, 0);
      }
      return Typed_Move(ctx, {Move_Kind::Float, o.name}, {move_kind(dt), t.name, t.bit});
    default:
      break;
  }
  const Kind_Tag st = tag_of(o.kind);
  if (st == Kind_Tag::None) return;  // W, signed constants: nothing
  if (sign == ' ')
    return Typed_Move(ctx, {move_kind(st), o.name, o.bit}, {move_kind(dt), t.name, t.bit});
  unary(ctx, sign, false, st, o.name, o.bit, dt, t.name, t.bit);
}

// ---- array element destinations ------------------------------------------------

// The destination element: its array, the index Parse_Array_Index left, and
// a BYTE temporary holding an index that was computed into W.
struct Element {
  int array_kind = 0;
  std::string array;
  std::string index_name;
  uint8_t index_kind = 0, index_bit = 0;
  std::string saved_index;  // the temporary, when the index was saved
};

int element_kind(const Element& e) { return e.array_kind == kind::BYTE_ARRAY ? kind::BYTE : kind::WORD; }

// An index in W is kept in a BYTE temporary before code of the value runs.
void save_index(Ctx& ctx, Element& e) {
  if (e.index_kind != kind::INDEX_IN_W || !e.saved_index.empty()) return;
  e.saved_index = Push_Temp_Variable(ctx, kind::BYTE);
  Store_W_To_Byte(ctx, e.saved_index);
  e.index_name = e.saved_index;
  e.index_kind = kind::BYTE;
}

void release_index(Ctx& ctx, Element& e) {
  if (e.saved_index.empty()) return;
  Pop_Temp_Variable(ctx);
  e.saved_index.clear();
}

// The element store: array name in Current_Word, the index in the operand
// state, the value as kind, text and bit.
void store_element(Ctx& ctx, const Element& e, int value_kind, const std::string& value,
                   int value_bit) {
  if (e.index_kind == kind::FLOAT) return Report_Error(ctx, 21, "FLOAT");
  ctx.scan.Current_Word = e.array;
  ctx.operand.Array_Index_Name = e.index_name;
  ctx.operand.Array_Index_Kind = e.index_kind;
  ctx.operand.Array_Index_Bit = e.index_bit;
  if (e.array_kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, value_kind, value, value_bit);
  else Write_Word_Array_Element(ctx, value_kind, value, value_bit);
}

// A value computed by `compile` (into a temporary of the element's kind),
// then stored.
template <class Compile>
void through_temporary(Ctx& ctx, Element& e, char sign, Compile compile) {
  save_index(ctx, e);
  const int k = element_kind(e);
  const std::string temp = Push_Temp_Variable(ctx, k);
  compile(k, temp);
  Pop_Temp_Variable(ctx);
  if (sign != ' ') {
    const Kind_Tag t = k == kind::BYTE ? Kind_Tag::BT : Kind_Tag::WD;
    unary(ctx, sign, false, t, temp, 0, t, temp, 0);
  }
  store_element(ctx, e, k, temp, 0);
  release_index(ctx, e);
}

void single_into_element(Ctx& ctx, char sign, const Operand& o, Element& e) {
  const int ek = element_kind(e);
  if (is_array(o.kind)) {
    // Element to element: WORD only between two WORD arrays.
    save_index(ctx, e);
    const int k = (ek == kind::WORD && o.kind == kind::WORD_ARRAY) ? kind::WORD : kind::BYTE;
    const std::string temp = Push_Temp_Variable(ctx, k);
    read_element(ctx, o.kind, k, temp, 0);
    store_element(ctx, e, k, temp, 0);
    Pop_Temp_Variable(ctx);
    return release_index(ctx, e);
  }
  if (o.kind == kind::FLOAT_CONSTANT)
    return Report_Error(ctx, 1, ek == kind::BYTE ? "INVALID value for a BYTE ARRAY variable"
                                                 : "INVALID value for a WORD ARRAY variable");
  if (o.kind == kind::FLOAT) return;  // no conversion into an element
  if (o.kind == kind::LABEL) {
    return through_temporary(ctx, e, sign, [&](int k, const std::string& temp) {
      if (k == kind::BYTE) Load_Low_Address_Byte(ctx, o.name, temp);
      else Load_Address_Word(ctx, o.name, temp);
    });
  }
  const bool constant = o.kind == kind::CONSTANT;
  const Kind_Tag st = constant ? Kind_Tag::None : tag_of(o.kind);
  if (!constant && st == Kind_Tag::None) return;
  if (sign == ' ') {
    // A DWORD is stored as the element's width.
    int value_kind = o.kind == kind::DWORD ? ek : o.kind;
    return store_element(ctx, e, value_kind, o.name, o.bit);
  }
  save_index(ctx, e);
  const Kind_Tag et = ek == kind::BYTE ? Kind_Tag::BT : Kind_Tag::WD;
  const std::string temp = Push_Temp_Variable(ctx, ek);
  unary(ctx, sign, constant, st, o.name, o.bit, et, temp, 0);
  // A BIT keeps its own family and bit, read from the temporary.
  if (o.kind == kind::BIT) store_element(ctx, e, kind::BIT, temp, o.bit);
  else store_element(ctx, e, ek, temp, 0);
  Pop_Temp_Variable(ctx);
  release_index(ctx, e);
}

}  // namespace

void Assignment_Statement(CompileContext& ctx) {
  auto& scan = ctx.scan;
  const std::string word = ctx.Statement_Word;
  if (Is_Reserved_Word(word)) return Report_Error(ctx, 14, word);
  Peek_Word(ctx);
  if (scan.Current_Word == "VAR" || scan.Current_Word == "CON")
    return Var_Con_Declaration(ctx, word, scan.Current_Word);

  Emit_Line_Marker(ctx);
  const uint32_t errors = ctx.diag.Errors_Raised;
  auto refused = [&] { return ctx.diag.Errors_Raised != errors; };
  Lookup_Operand(ctx, true, word);
  if (refused()) return;
  Target t{ctx.operand.Operand_Kind, ctx.operand.Operand_Name, ctx.operand.Operand_Bit};
  if (t.kind == kind::LABEL) return Report_Error(ctx, 1, "Assignment variable cannot be a LABEL");
  Element element;
  const bool into_element = is_array(t.kind);
  if (into_element) {
    element.array_kind = t.kind;
    element.array = t.name;
    Parse_Array_Index(ctx, 2);
    if (refused()) return;
    element.index_name = ctx.operand.Array_Index_Name;
    element.index_kind = ctx.operand.Array_Index_Kind;
    element.index_bit = ctx.operand.Array_Index_Bit;
  }
  if (t.kind == kind::CONSTANT)
    return Report_Error(ctx, 1, "Cannot assign a Variable to a Numeric constant");

  if (Peek_Nonblank_Char(ctx) != '=') return Report_Error(ctx, 1, "Assignment operator '=' missing");
  Step_Over(ctx);
  char sign = ' ';
  if (const char c = Peek_Nonblank_Char(ctx); c == '-' || c == '~') {
    sign = c;
    Step_Over(ctx);
  }
  Peek_Word(ctx);
  const std::string value_word = scan.Current_Word;
  if (Is_Reserved_Word(value_word)) return Report_Error(ctx, 14, value_word);

  const bool keyword = Keyword_Token(ctx, value_word) != Token::None;
  const bool macro = !keyword && Find_Macro(ctx, false, value_word);
  if (keyword || macro) {
    auto call = [&](int k, const std::string& name, int bit) {
      if (keyword) return Value_Function_Dispatch(ctx, value_word, k, name, bit);
      Read_Word(ctx);
      Macro_Call(ctx, MacroForm::Function, value_word, k, name, bit);
      return true;
    };
    if (!into_element) {
      if (call(t.kind, t.name, t.bit)) sign_in_place(ctx, sign, t);
    } else {
      through_temporary(ctx, element, sign, [&](int k, const std::string& temp) {
        call(k, temp, 0);
      });
    }
    Peek_Nonblank_Char(ctx);
    return;
  }

  if (Count_Expression_Operands(ctx) > 1) {
    // The sign belongs to the expression.
    if (sign != ' ') scan.Line_Pos--;
    if (!into_element) {
      Compile_Expression(ctx, t.kind, t.name, t.bit);
    } else {
      through_temporary(ctx, element, ' ', [&](int k, const std::string& temp) {
        Compile_Expression(ctx, k, temp, 0);
      });
    }
    Peek_Nonblank_Char(ctx);
    return;
  }

  Read_Operand_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error_Code(ctx, 15);
  const std::string operand_word = scan.Current_Word;
  Lookup_Operand(ctx, true, operand_word);
  if (refused()) return;
  Operand o = current_operand(ctx);
  // An element source is read by its array's name, from its "[".
  if (is_array(o.kind)) scan.Current_Word = o.name;

  if (into_element) single_into_element(ctx, sign, o, element);
  else if (t.tag() == Kind_Tag::FL) single_into_float(ctx, sign, o, t);
  else if (t.tag() != Kind_Tag::None) single_into_integer(ctx, sign, o, t);
  Peek_Nonblank_Char(ctx);
}

}  // namespace kestra
