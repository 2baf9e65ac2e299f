// LOOKUP, LOOKUPL, LOOKDOWN and LOOKDOWNL: a list written in the statement,
// picked at an index (LOOKUP) or searched for a value (LOOKDOWN). Each
// compiles into its code, a jump over the table, the table in line and the
// end label. The short forms list bytes; the long forms ("L") list 16-bit
// constants, labels and variables, each entry resolved at run time by the
// library's l@kl. Statement and value-function forms share everything but
// the destination.
#include <cstdint>
#include <string>
#include <vector>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/tables/table_steps.h"
#include "emit/line_writer.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

enum class Action : uint8_t { PickAt, SearchFor };

// One statement word: how it reads its list and what it does with it.
struct TableWord {
  const char* word;
  Action action;
  bool wide;  // 16-bit items (constants, labels, variables) through l@kl
  const char* end_prefix;
};

constexpr TableWord kLookup{"LOOKUP", Action::PickAt, false, "Le@lb"};
constexpr TableWord kLookupl{"LOOKUPL", Action::PickAt, true, "Le@lb"};
constexpr TableWord kLookdown{"LOOKDOWN", Action::SearchFor, false, "Ld@lb"};
constexpr TableWord kLookdownl{"LOOKDOWNL", Action::SearchFor, true, "Le@lb"};

// Words of one entry on the cores that reach their tables by a computed jump.
int entry_words(const TableWord& w) { return w.wide ? 3 : 1; }

// An item: the assembler's text of its value and, in a wide list, what
// l@kl makes of the two bytes (0 the value, 1 a BYTE's address, 2 a WORD's,
// 128 + bit a BIT's).
struct Item {
  std::string text;
  int code = 0;
};

// The relations of LOOKDOWNL: the mask t@st takes (1 greater, 2 equal,
// 4 less, of the item against the search value).
struct Relation {
  const char* text;
  int mask;
};
constexpr Relation kRelations[] = {{"!=", 5}, {"<>", 5}, {">=", 3}, {"=>", 3}, {"<=", 6},
                                   {"=<", 6}, {">", 1},  {"=", 2},  {"<", 4}};

struct Table {
  explicit Table(const TableWord& w) : word(w) {}
  const TableWord& word;
  Operand key;
  std::vector<Item> items;
  int relation = 2;
  Operand dest;          // W, BYTE, WORD, DWORD or BIT; an element's value in PP7
  bool element = false;  // the statement's destination is an array element
  Operand array;
  uint32_t element_pos = 0;  // the element's "[" on the line
  std::string miss;          // index out of range, nothing matched
  std::string done;          // after the store
};

const Operand kListW{Kind::WREG, ""};

int count_of(const Table& t) { return int(t.items.size()); }

// ---- the list -----------------------------------------------------------------

bool read_string(Ctx& ctx, Table& t) {
  Step_Over(ctx);
  for (;;) {
    if (At_Line_End(ctx)) {
      Report_Error(ctx, Error_Code::End_Quote_Missing, t.word.word);
      return false;
    }
    const auto c = static_cast<unsigned char>(Raw_Char_At(ctx, ctx.scan.Line_Pos));
    Step_Over(ctx);
    if (c == '"' || c == 28) return true;
    t.items.push_back({std::to_string(c), 0});
  }
}

bool read_byte_item(Ctx& ctx, Table& t) {
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const uint32_t errors = ctx.diag.Errors_Raised;
  const auto o = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors) return false;
  const std::string w = t.word.word;
  if (!o || o->kind != kind::CONSTANT) {
    Report_Error(ctx, Message::Only_Constant_Values_In_Table, {w});
    return false;
  }
  const uint32_t value = Decimal_Text_Value(o->name);
  if (value > 255) {
    Report_Error(ctx, Message::Constant_Too_Large_Use_L, {w, w});
    return false;
  }
  t.items.push_back({std::to_string(value), 0});
  return true;
}

bool read_wide_item(Ctx& ctx, Table& t) {
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return false;
  const std::string w = t.word.word;
  switch (o->kind) {
    case kind::CONSTANT: {
      const uint32_t value = Decimal_Text_Value(o->name);
      if (value > 65535) {
        Report_Error(ctx, Message::Value_Out_Of_Range_For, {w});
        return false;
      }
      t.items.push_back({std::to_string(value), 0});
      return true;
    }
    case kind::LABEL: t.items.push_back({o->name, 0}); return true;
    case kind::BYTE: t.items.push_back({o->name, 1}); return true;
    case kind::DWORD:
      Report_Warning(ctx, Warning_Kind::Text,
                     "Only 8 or 16-bit variables supported in " + w +
                         ". The extra bytes will be ignored");
      [[fallthrough]];
    case kind::WORD: t.items.push_back({o->name, 2}); return true;
    case kind::BIT: t.items.push_back({o->name, 128 + o->bit}); return true;
    default:
      Report_Error(ctx, Error_Code::Unsupported_Type, word);
      return false;
  }
}

bool read_items(Ctx& ctx, Table& t) {
  ctx.scan.List_Item_Count = 0;
  for (;;) {
    const bool ok = Peek_Nonblank_Char(ctx) == '"'
                        ? read_string(ctx, t)
                        : (t.word.wide ? read_wide_item(ctx, t) : read_byte_item(ctx, t));
    if (!ok) return false;
    const char next = Peek_Nonblank_Char(ctx);
    if (!Next_Bracket_Item(ctx)) return false;
    if (next == ']' || At_Line_End(ctx)) break;
  }
  if (!Check_Close_Bracket(ctx, Peek_Nonblank_Char(ctx))) return false;
  Step_Over(ctx);
  // Strings bring several values each: the list's bound counts values.
  if (t.items.size() > kMaxListItems) {
    Report_Error(ctx, Error_Code::Too_Many_Values, std::to_string(kMaxListItems));
    return false;
  }
  if (t.items.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  return true;
}

// LOOKDOWNL's relation between the comma and "[": "=" when none is written.
bool read_relation(Ctx& ctx, Table& t) {
  const char c = Peek_Nonblank_Char(ctx);
  if (c == '[') return true;
  const char d = Char_At(ctx, ctx.scan.Line_Pos + 1);
  for (const Relation& r : kRelations) {
    const std::string text = r.text;
    if (text[0] != c || (text.size() == 2 && text[1] != d)) continue;
    Step_Over(ctx, uint32_t(text.size()));
    t.relation = r.mask;
    return true;
  }
  Report_Error(ctx, Message::Unknown_Operator);
  return false;
}

// ---- the destination ------------------------------------------------------------

bool take_destination(Ctx& ctx, Table& t, const Operand& d, const std::string& word) {
  switch (d.kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::BIT: t.dest = d; return true;
    case kind::WREG: t.dest = kListW; return true;
    default:
      Report_Error(ctx, Error_Code::Unsupported_Type, word);
      return false;
  }
}

// Statement form: ", variable" after the list. An element's index is read
// again where the value is written, after the table.
bool read_destination(Ctx& ctx, Table& t) {
  if (!Expect_Comma(ctx)) return false;
  std::string word;
  const auto d = Read_Statement_Operand(ctx, word);
  if (!d) return false;
  if (d->kind == kind::BYTE_ARRAY || d->kind == kind::WORD_ARRAY) {
    t.element = true;
    t.array = *d;
    t.element_pos = ctx.scan.Line_Pos;
    Parse_Array_Index(ctx, 0, *d);
    const bool bytes = d->kind == kind::BYTE_ARRAY;
    Declare_System_Variable(ctx, "PP7");
    if (!bytes) Declare_System_Variable(ctx, "PP7H");
    t.dest = {bytes ? Kind::BYTE : Kind::WORD, "PP7"};
  } else if (!take_destination(ctx, t, *d, word)) {
    return false;
  }
  return !Check_Statement_End(ctx);
}

// Function form: the caller's destination; a BYTE element it writes from W.
bool caller_destination(Ctx& ctx, Table& t, const Operand& dest) {
  if (dest.kind == kind::BYTE_ARRAY) {
    t.dest = kListW;
    return true;
  }
  return take_destination(ctx, t, dest, dest.name);
}

void write_element(Ctx& ctx, const Table& t) {
  const uint32_t after = ctx.scan.Line_Pos;
  ctx.scan.Line_Pos = t.element_pos;
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, t.array);
  ctx.scan.Current_Word = t.array.name;
  if (t.array.kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, {Kind::BYTE, "PP7"});
  else Write_Word_Array_Element(ctx, {Kind::WORD, "PP7"});
  ctx.scan.Line_Pos = after;
}

// ---- the generators ------------------------------------------------------------

std::string next_label(Ctx& ctx, const std::string& prefix) {
  return prefix + std::to_string(ctx.counters.Emitter_Label_Counter++);
}

TableReach reach(const Ctx& ctx) { return Core_Target(ctx).table_reach; }

bool constant_out_of_range(const Table& t) {
  return t.key.kind == kind::CONSTANT && t.key.value >= uint32_t(count_of(t));
}

// TBLPTR = the table's address plus `offset` bytes.
void point_table(Ctx& ctx, const std::string& table, uint32_t offset) {
  const std::string at = "(" + std::to_string(offset) + " + " + table + ")";
  Emit_Movlw(ctx, "low (" + at + " >> 16)");
  Emit_Movwf(ctx, "TBLPTRU");
  Emit_Movlw(ctx, "low (" + at + " >> 8)");
  Emit_Movwf(ctx, "TBLPTRH");
  Emit_Movlw(ctx, "low " + at);
  Emit_Movwf(ctx, "TBLPTRL");
}

// TBLPTR = table + index × entry bytes (2 or 4), the index checked in W.
void point_table_at_key(Ctx& ctx, const Table& t, const std::string& table, int entry_bytes) {
  if (t.key.kind == kind::CONSTANT) return point_table(ctx, table, t.key.value * entry_bytes);
  Key_High_Byte_Test(ctx, t.key, t.miss);
  Typed_Move(ctx, t.key, kListW);
  Emit_Movwf(ctx, "TBLPTRL");
  Range_Check_W(ctx, count_of(t), t.miss);
  Emit_Clrf(ctx, "TBLPTRH");
  Emit_Clrf(ctx, "TBLPTRU");
  Emit_Clrc(ctx);
  for (int b = entry_bytes; b > 1; b /= 2) {
    Emit_Rlf_F(ctx, "TBLPTRL");
    Emit_Rlf_F(ctx, "TBLPTRH");
  }
  Emit_Movlw(ctx, "low " + table);
  Emit_Addwf_F(ctx, "TBLPTRL");
  Emit_Movlw(ctx, "low (" + table + " >> 8)");
  Emit_Addwfc_F(ctx, "TBLPTRH");
  Emit_Movlw(ctx, "low (" + table + " >> 16)");
  Emit_Addwfc_F(ctx, "TBLPTRU");
}

// The key's byte into `reg` times `scale` (1 or 3), checked against the
// count; a constant in range is loaded without a check.
void key_offset_into(Ctx& ctx, const Table& t, const std::string& reg, int scale) {
  if (t.key.kind == kind::CONSTANT) {
    Load_Const_To_Byte(ctx, std::to_string(t.key.value * scale), reg);
    return;
  }
  Key_High_Byte_Test(ctx, t.key, t.miss);
  Typed_Move(ctx, t.key, Operand{Kind::BYTE, reg});
  Range_Check_Register(ctx, reg, count_of(t), t.miss);
  if (scale == 3) {
    Emit_Clrc(ctx);
    Emit_Rlf_W(ctx, reg);
    Emit_Addwf_F(ctx, reg);
  }
}

// LOOKUP: the byte at the index.
void generate_lookup(Ctx& ctx, const Table& t) {
  const std::string table = next_label(ctx, "lk@lb");
  const std::string fetch = next_label(ctx, "l@lb");
  if (constant_out_of_range(t)) return Emit_Jump(ctx, t.miss);
  if (reach(ctx) == TableReach::TableRead) {
    point_table_at_key(ctx, t, table, 2);
    Emit_Tblrd(ctx, "*");
    Typed_Move(ctx, {Kind::BYTE, "TABLAT"}, t.dest);
    Emit_Jump(ctx, t.done);
    Emit_Asm_Line(ctx, table);
    return;
  }
  // The index, checked, in a register the fetch code reads again.
  std::string offset = t.key.name;
  auto load = Load_Offset_Register;
  if (t.key.kind == kind::CONSTANT) {
    load = Load_Offset_Constant;
  } else {
    Key_High_Byte_Test(ctx, t.key, t.miss);
    Declare_System_Variable(ctx, "PP1");
    offset = Range_Check_Key(ctx, t.key, count_of(t), "PP1", t.miss);
  }
  Call_Fetch(ctx, fetch);
  Typed_Move(ctx, kListW, t.dest);
  Emit_Jump(ctx, t.done);
  Emit_Computed_Fetch(ctx, fetch, table, count_of(t), load, offset);
}

// LOOKUPL: the entry at the index, resolved by l@kl into PP1H:PP0.
void generate_lookupl(Ctx& ctx, const Table& t) {
  const std::string table = next_label(ctx, "lk@lb");
  const std::string fetch = next_label(ctx, "l@lb");
  if (constant_out_of_range(t)) return Emit_Jump(ctx, t.miss);
  if (reach(ctx) == TableReach::TableRead) {
    point_table_at_key(ctx, t, table, 4);
    Emit_Tblrd(ctx, "*+");
    Emit_Movff(ctx, "TABLAT", "PP0");
    Emit_Tblrd(ctx, "*+");
    Emit_Movff(ctx, "TABLAT", "PP0H");
    Emit_Tblrd(ctx, "*");
    Emit_Movfw(ctx, "TABLAT");
    Emit_Call(ctx, "l@kl");
  } else {
    key_offset_into(ctx, t, "PP1", 3);
    Call_Fetch(ctx, fetch);
    Emit_Movwf(ctx, "PP0");
    Emit_Incf_F(ctx, "PP1");
    Call_Fetch(ctx, fetch);
    Emit_Movwf(ctx, "PP0H");
    Emit_Incf_F(ctx, "PP1");
    Call_Fetch(ctx, fetch);
    Emit_Call(ctx, "l@kl");
  }
  Typed_Move(ctx, {Kind::WORD, "PP0"}, t.dest);
  Emit_Jump(ctx, t.done);
  if (reach(ctx) == TableReach::TableRead) return Emit_Asm_Line(ctx, table);
  Emit_Computed_Fetch(ctx, fetch, table, 3 * count_of(t), Load_Offset_Register, "PP1");
}

// The position counter from 255, stepped to 0 first: the loop's head and
// its end when every item has been tried.
void search_loop_head(Ctx& ctx, const Table& t, const std::string& position,
                      const std::string& loop) {
  Load_Const_To_Byte(ctx, "255", position);
  Reset_Ram_Bank(ctx);
  Place_Label(ctx, loop);
  Emit_Incf_F(ctx, position);
  Range_Check_Register(ctx, position, count_of(t), t.miss);
}

// LOOKDOWN: the position of the first byte equal to the search value.
void generate_lookdown(Ctx& ctx, const Table& t) {
  const std::string loop = next_label(ctx, "lk@lp");
  const std::string fetch = next_label(ctx, "lk@lb");
  const std::string table = next_label(ctx, "l@lb");
  Declare_System_Variable(ctx, "PP1");
  // A search value above 255 matches no byte.
  if (t.key.kind == kind::CONSTANT && t.key.value > 255) return Emit_Jump(ctx, t.miss);
  Key_High_Byte_Test(ctx, t.key, t.miss);
  const bool table_read = reach(ctx) == TableReach::TableRead;
  if (table_read) point_table(ctx, table, 0);
  search_loop_head(ctx, t, "PP1", loop);
  if (table_read) {
    Emit_Tblrd(ctx, "*+");
    Emit_Movfw(ctx, "TABLAT");
    Emit_Tblrd(ctx, "*+");
  } else {
    Call_Fetch(ctx, fetch);
  }
  if (t.key.kind != kind::CONSTANT) {
    Emit_Subwf_W(ctx, t.key.name);
  } else if (Core_Target(ctx).has(Op::Sublw)) {
    Emit_Sublw(ctx, t.key.name);
  } else {
    Declare_System_Variable(ctx, "PP4");
    Emit_Movwf(ctx, "PP4");
    Emit_Movlw(ctx, t.key.name);
    Emit_Subwf_W(ctx, "PP4");
  }
  Jump_On_Flag(ctx, false, kZero, loop);
  Typed_Move(ctx, {Kind::BYTE, "PP1"}, t.dest);
  Emit_Jump(ctx, t.done);
  if (table_read) return Emit_Asm_Line(ctx, table);
  Emit_Computed_Fetch(ctx, fetch, table, count_of(t), Load_Offset_Register, "PP1");
}

bool has_variable_items(const Table& t) {
  for (const Item& i : t.items)
    if (i.code != 0) return true;
  return false;
}

// LOOKDOWNL: the position of the first entry for which t@st finds the
// relation between the entry's value and the search value in PP1H:PP1.
void generate_lookdownl(Ctx& ctx, const Table& t) {
  const std::string loop = next_label(ctx, "lk@lp");
  const std::string fetch = next_label(ctx, "lk@lb");
  const std::string table = next_label(ctx, "l@lb");
  ctx.requests.Need_t_st = 1;
  ctx.requests.Need_LOOKUPL = 1;
  for (const char* r : {"PP1", "PP1H", "PP0", "PP0H", "PP2", "PP2H", "PP4"})
    Declare_System_Variable(ctx, r);
  if (!(t.key.kind == kind::WORD && t.key.name == "PP1"))
    Typed_Move(ctx, t.key, Operand{Kind::WORD, "PP1"});
  const bool status_page = reach(ctx) == TableReach::StatusPage;
  // The 12-bit l@kl works in PP1H:PP1 for a variable's entry: the search
  // value waits in PP3H:PP3 and goes back before each test.
  const bool keep_search = status_page && has_variable_items(t);
  if (keep_search) {
    Declare_System_Variable(ctx, "PP3");
    Declare_System_Variable(ctx, "PP3H");
    Move_Word_To_Word(ctx, "PP1", "PP3");
  }
  const bool table_read = reach(ctx) == TableReach::TableRead;
  if (table_read) {
    point_table(ctx, table, 0);
    search_loop_head(ctx, t, "PP2", loop);
    Emit_Tblrd(ctx, "*+");
    Emit_Movff(ctx, "TABLAT", "PP0");
    Emit_Tblrd(ctx, "*+");
    Emit_Movff(ctx, "TABLAT", "PP0H");
    Emit_Tblrd(ctx, "*+");
    Emit_Movfw(ctx, "TABLAT");
    Emit_Tblrd(ctx, "*+");
  } else {
    Load_Const_To_Byte(ctx, "255", "PP2");
    Reset_Ram_Bank(ctx);
    Place_Label(ctx, loop);
    Emit_Incf_F(ctx, "PP2");
    Emit_Movfw(ctx, "PP2");
    Emit_Movwf(ctx, "PP2H");
    Range_Check_Register(ctx, "PP2H", count_of(t), t.miss);
    Emit_Clrc(ctx);
    Emit_Rlf_W(ctx, "PP2H");
    Emit_Addwf_F(ctx, "PP2H");
    Call_Fetch(ctx, fetch);
    Emit_Movwf(ctx, "PP0");
    Emit_Incf_F(ctx, "PP2H");
    Call_Fetch(ctx, fetch);
    Emit_Movwf(ctx, "PP0H");
    Emit_Incf_F(ctx, "PP2H");
    Call_Fetch(ctx, fetch);
  }
  Emit_Call(ctx, "l@kl");
  if (keep_search) Move_Word_To_Word(ctx, "PP3", "PP1");
  Emit_Movlw(ctx, std::to_string(t.relation));
  Emit_Call(ctx, "t@st");
  Jump_On_Flag(ctx, true, kZero, loop);
  Typed_Move(ctx, {Kind::BYTE, "PP2"}, t.dest);
  Emit_Jump(ctx, t.done);
  if (table_read) return Emit_Asm_Line(ctx, table);
  Emit_Computed_Fetch(ctx, fetch, table, 3 * count_of(t), Load_Offset_Register, "PP2H");
}

void write_table(Ctx& ctx, const Table& t) {
  const bool table_read = reach(ctx) == TableReach::TableRead;
  for (const Item& i : t.items) {
    if (!t.word.wide) {
      Emit_Retlw(ctx, i.text);
    } else if (table_read) {
      Emit_Asm_Line(ctx, "\tDB low " + i.text + ",high " + i.text);
      Emit_Asm_Line(ctx, "\tDB " + std::to_string(i.code) + ",0");
    } else {
      Emit_Retlw(ctx, "low " + i.text);
      Emit_Retlw(ctx, "high " + i.text);
      Emit_Retlw(ctx, std::to_string(i.code));
    }
  }
}

// ---- the front end -------------------------------------------------------------

void table_command(Ctx& ctx, const TableWord& w, bool as_function, const Operand& caller) {
  const bool search = w.action == Action::SearchFor;
  if (w.wide) {
    for (const char* r : {"PP0", "PP0H", "PP1", "PP1H"}) Declare_System_Variable(ctx, r);
    if (search) {
      Declare_System_Variable(ctx, "PP2");
      Declare_System_Variable(ctx, "PP2H");
    } else {
      Declare_System_Variable(ctx, "PP4");
      ctx.requests.Need_LOOKUPL = 1;
    }
  } else if (search) {
    Declare_System_Variable(ctx, "PP1");
  }
  if (Core_Target(ctx).table_reach == TableReach::StatusPage) Declare_System_Variable(ctx, "PP4");
  Emit_Line_Marker(ctx);
  Table t{w};
  t.done = next_label(ctx, w.end_prefix);
  t.miss = t.done;
  const KeyRules rules{w.word, search && w.wide ? KeyHome::Pp1Word : KeyHome::ByteTemporary,
                       search && !w.wide};
  const auto key = Read_Table_Key(ctx, rules);
  if (!key) return;
  t.key = *key;
  if (!Expect_Comma(ctx)) return;
  if (search && w.wide && !read_relation(ctx, t)) return;
  if (!Expect_Open_Bracket(ctx)) return;
  if (!read_items(ctx, t)) return;
  if (!Check_Table_Reach(ctx, count_of(t), entry_words(w))) return;
  if (as_function ? !caller_destination(ctx, t, caller) : !read_destination(ctx, t)) return;
  if (t.element) t.miss = Next_Label_Name(ctx, "Lx@lb");

  if (w.wide) (search ? generate_lookdownl : generate_lookupl)(ctx, t);
  else (search ? generate_lookdown : generate_lookup)(ctx, t);
  write_table(ctx, t);
  Place_Label(ctx, t.done);
  if (!t.element) return;
  write_element(ctx, t);
  Place_Label(ctx, t.miss);
}

}  // namespace

void Lookup_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  table_command(ctx, kLookup, as_function, dest);
}
void Lookupl_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  table_command(ctx, kLookupl, as_function, dest);
}
void Lookdown_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  table_command(ctx, kLookdown, as_function, dest);
}
void Lookdownl_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  table_command(ctx, kLookdownl, as_function, dest);
}

}  // namespace kestra
