// DIM, SYMBOL, "name VAR ..." and "name CON ...", and the declarers that
// give variables, arrays, aliases and named constants their records.
//
// Declarations run in passes 2 and 3 (the table is rebuilt for each); in
// pass 4 the statements pass over their text, so that a statement after
// them on the line is compiled. A declarer describes each record as an
// operand and hands it to Add_Variable.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "state/branch_state.h"
#include "state/context.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/keyword_table.h"
#include "state/symbol_tables.h"
#include "state/diagnostics.h"
#include "emit/bank_select.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "expression/expression.h"
#include "statements/core/declarations.h"
#include "statements/core/statements.h"
#include "statements/device/device_statements.h"
#include "target/core_target.h"
#include "target/ram_layout.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

const char* const kPartSuffix[] = {"", "H", "HH", "HHH"};

// An array's element count is kept in 16 bits.
constexpr uint32_t kMaxArrayElements = 65535;

uint32_t errors_raised(const Ctx& ctx) { return ctx.diag.Errors_Raised; }

bool four_bytes(Kind type) { return type == kind::DWORD || type == kind::FLOAT; }
bool numeric_constant(Kind type) {
  return type == kind::CONSTANT || type == kind::FLOAT_CONSTANT;
}

// What text names, of kind NONE when it names nothing.
Operand looked_up(Ctx& ctx, bool report, const std::string& text) {
  return Lookup_Operand(ctx, report, text).value_or(Operand{Kind::NONE, {}});
}

// Adds one record; false when Add_Variable refused it (RAM full, table full).
bool add_record(Ctx& ctx, bool allocate, const std::string& name, int vk, bool listed, Kind type,
                int bit, const std::string& base) {
  const uint32_t count = ctx.sym.Var_Count();
  Add_Variable(ctx, allocate, name, vk, listed, Operand{type, base, bit});
  return ctx.sym.Var_Count() != count;
}

// A record without RAM at a given address (aliases, constants).
bool add_named(Ctx& ctx, const std::string& name, int vk, bool listed, Kind type, int bit,
               const std::string& base, uint32_t address) {
  ctx.sym.Record_Address = address;
  return add_record(ctx, false, name, vk, listed, type, bit, base);
}

bool add_alias(Ctx& ctx, const std::string& name, bool listed, Kind type, int bit,
               const std::string& base, uint32_t address) {
  return add_named(ctx, name, var_kind::ALIAS, listed, type, bit, base, address);
}

// The records of a scalar: the head, then "H" (BYTE), "HH" (WORD), "HHH"
// (BYTE) as the type needs them.
struct Part {
  const char* suffix;
  Kind type;
};
std::vector<Part> parts_of(Kind type) {
  std::vector<Part> parts{{"", type}};
  if (type == kind::WORD || four_bytes(type)) parts.push_back({"H", kind::BYTE});
  if (four_bytes(type)) {
    parts.push_back({"HH", kind::WORD});
    parts.push_back({"HHH", kind::BYTE});
  }
  return parts;
}

// A declaration of `records` records (the name, then name + "H", "HH",
// "HHH") is refused when a part's name is already in the table, as a
// later name that repeats a part is: the assembler would see it twice. For
// a SYSTEM declaration (`system`), a SYSTEM name of the part's type is
// that part, the same byte, not a clash.
bool part_name_taken(Ctx& ctx, const std::string& name, size_t records, bool system = false) {
  const auto parts = parts_of(kind::DWORD);  // every suffix, with its part's type
  for (size_t i = 1; i < records && i < parts.size(); ++i) {
    const std::string part = name + parts[i].suffix;
    if (system && Is_System_Variable(ctx, part, parts[i].type)) continue;
    if (Check_Duplicate_Variable(ctx, part)) return true;
  }
  return false;
}

// Value of the constant expression at Line_Pos, with Line_Pos left on the
// character that ended it; nothing when the expression was refused.
std::optional<uint32_t> constant_expression(Ctx& ctx) {
  const uint32_t before = errors_raised(ctx);
  Count_Expression_Operands(ctx);
  const uint32_t end = ctx.expr.Expr_End_Next == 0 ? 0 : ctx.expr.Expr_End_Next - 1;
  const uint32_t value = Evaluate_Constant_Expression(ctx);
  if (errors_raised(ctx) != before) return std::nullopt;
  ctx.scan.Line_Pos = std::min(end, ctx.scan.Line_Length);
  return value;
}

// The address after AT: a literal of more than 32 bits is refused, since
// cut to 32 bits it could name any address.
std::optional<uint32_t> at_address(Ctx& ctx, const std::string& name) {
  const uint32_t from = ctx.scan.Line_Pos;
  auto address = constant_expression(ctx);
  if (!address) return address;
  const std::string wide = Wide_Literal_Between(ctx, from, ctx.scan.Line_Pos);
  if (wide.empty()) return address;
  Report_Error(ctx, Message::Variable_Address_Does_Not_Fit_32, {name, wide});
  return std::nullopt;
}

// The variable an AT expression names, when it names one whose bytes the
// RAM arrangement places (a program or system variable, or one AT another
// name or an address): its declaration's records [from, to) of the table,
// the record named and the name as written.
struct NamedStorage {
  std::string written;
  size_t from = 0, to = 0, named = 0;
};

// A record whose bytes a variable AT its name can share.
bool names_storage(const Var_Record& r) {
  return var_kind::Is_Arranged(r.Var_Kind) || var_kind::Is_At(r.Var_Kind);
}

// The first word of the text [from, to) of the line that names such a
// variable (through an alias too).
std::optional<NamedStorage> named_storage(Ctx& ctx, uint32_t from, uint32_t to) {
  const auto& table = ctx.sym.Var_Records;
  auto word_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '#';
  };
  auto find = [&](const std::string& name) -> std::optional<size_t> {
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].Var_Name == name) return i;
    return std::nullopt;
  };
  for (uint32_t p = from; p < to;) {
    if (!word_char(Char_At(ctx, p))) {
      ++p;
      continue;
    }
    const char before = p > 0 ? Char_At(ctx, p - 1) : ' ';
    const uint32_t start = p;
    while (p < to && word_char(Char_At(ctx, p))) ++p;
    std::string word;
    for (uint32_t k = start; k < p; ++k) word += Char_At(ctx, k);
    // Numbers: decimal, $hex, %binary.
    if ((word[0] >= '0' && word[0] <= '9') || before == '$' || before == '%') continue;
    const std::string written = word;
    Safe_Asm_Name(ctx, word);
    auto i = find(word);
    if (i && table[*i].Var_Kind == var_kind::ALIAS) i = find(table[*i].Var_Target);
    if (!i || !names_storage(table[*i])) continue;
    NamedStorage d;
    std::tie(d.from, d.to) = Declaration_Records(table, *i);
    d.named = *i;
    d.written = written;
    return d;
  }
  return std::nullopt;
}

// A variable AT another variable's name owns no RAM: its records from
// `first` on share the bytes of the named declaration from the byte the
// AT address names (`address`, reckoned from where the named record lies
// while the program is read), wherever the RAM arrangement finally puts
// them. False (and an error) when a byte lies outside that declaration.
bool follow_named_storage(Ctx& ctx, const std::string& name, size_t first,
                          const NamedStorage& named, uint32_t address) {
  auto& table = ctx.sym.Var_Records;
  uint32_t bytes = 0;
  for (size_t k = named.from; k < named.to; ++k) bytes += var_kind::Owns_A_Byte(table[k].Var_Kind);
  const int64_t offset = int64_t(Declaration_Byte(table, named.from, named.named)) +
                         int64_t(address) - int64_t(table[named.named].Var_Address);
  const std::string head = table[named.from].Var_Name;
  bool inside = true;
  for (size_t i = first; i < table.size(); ++i) {
    Var_Record& r = table[i];
    const int64_t byte = offset + Declaration_Byte(table, first, i);
    inside = inside && byte >= 0 && byte < int64_t(bytes);
    r.Var_Follows = head;
    // Outside: no byte of the declaration (the arrangement leaves it be).
    r.Var_Offset = byte >= 0 && byte < int64_t(bytes) ? uint32_t(byte) : UINT32_MAX;
  }
  table[first].Var_Line = ctx.Current_Line_Number + 1;
  table[first].Var_File = ctx.Current_File_Name;
  if (inside) return true;
  Report_Error(ctx, Message::Variable_At_Variable_Outside, {name, named.written, named.written});
  return false;
}

// A declared name that the assembler already knows or cannot read; true
// (and an error) when refused.
bool refused_name(Ctx& ctx, const std::string& name) {
  if (Is_Reserved_Word(name) || Assembler_Owns_Name(ctx, name, true)) {
    Report_Error(ctx, Error_Code::Protected_Keyword, name);
    return true;
  }
  if (Is_Number_Start(name[0])) {
    Report_Error(ctx, Message::Variable_Names_Cannot_Start_Numeric_Value);
    return true;
  }
  if (const char c = Character_Assembler_Refuses(name)) {
    Report_Error(ctx, Message::Variable_Names_Cannot_Contain_Character, {std::string(1, c)});
    return true;
  }
  return false;
}

// Bytes of storage behind a variable's name (an array's head names one
// element).
int byte_width(Kind type) {
  if (four_bytes(type)) return 4;
  return type == kind::WORD || type == kind::WORD_ARRAY ? 2 : 1;
}

std::string type_name(Kind type) {
  switch (type) {
    case kind::BYTE: return "BYTE";
    case kind::WORD: return "WORD";
    case kind::BYTE_ARRAY: return "BYTE ARRAY";
    case kind::WORD_ARRAY: return "WORD ARRAY";
    default: return "DWORD";
  }
}

// A variable placed AT an address must lie, every byte of it, in the
// device's data memory.
bool fits_at(Ctx& ctx, const std::string& name, uint32_t address, uint32_t bytes) {
  const uint32_t highest = Highest_Data_Address(ctx.dev);
  if (address <= highest && bytes - 1 <= highest - address) return true;
  Report_Error(ctx, Message::Variable_Address_Does_Not_Fit_Ram, {name, std::to_string(address), std::to_string(highest)});
  return false;
}

// The bytes of a variable placed AT an address, each checked: RAM (or a
// register) behind it, clear of the interrupt's context-save bytes; and on
// a core that keeps a value's bytes in one bank, a WORD, DWORD or FLOAT
// whose bytes all lie in the first byte's bank (reached with its bank bits,
// as the moves and the library's pointer steps take them; a bank's last RAM
// byte and its window onto common RAM make one value) and are all RAM or
// all registers.
std::string at_bytes_refusal(Ctx& ctx, const std::string& name, uint32_t address,
                             const std::vector<uint32_t>& bytes, bool one_value) {
  const auto& dev = ctx.dev;
  const CoreTarget& core = Core_Target(ctx);
  const std::string at = std::to_string(address);
  const int32_t wsave = dev.Context_Save_End;
  const uint32_t in_bank = core.bank_size - 1;
  const DataByte first = Data_Byte_At(dev, bytes[0]);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint32_t b = bytes[i];
    const DataByte behind = Data_Byte_At(dev, b);
    if (behind.what == DataBehind::Nothing) {
      return Message_Text(Message::Variable_Address_No_Ram, {name, at, std::to_string(b)});
    }
    if (one_value && core.multi_byte_in_one_bank && i > 0) {
      if (b / core.bank_size != bytes[0] / core.bank_size || behind.what != first.what) {
        return Message_Text(Message::Variable_Address_Splits_Bank, {name, at});
      }
    }
    if (dev.Context_Save_Start == 0 || behind.what != DataBehind::Ram) continue;
    const bool saved = int32_t(behind.byte) >= dev.Context_Save_Start && int32_t(behind.byte) <= wsave;
    // W is saved on WSAVE's place in whatever bank is selected.
    const bool w_anywhere = core.context_save == ContextSave::RamInAnyBank &&
                            (b & in_bank) == (uint32_t(wsave) & in_bank);
    if (saved || w_anywhere) return Message_Text(Message::Variable_Address_Context_Save, {name, at});
  }
  return {};
}

// Reports the refusal, if any; true when there is one.
bool refused_with(Ctx& ctx, const std::string& refusal) {
  if (refusal.empty()) return false;
  Report_Error(ctx, Error_Code::Text, refusal);
  return true;
}

bool at_bytes_usable(Ctx& ctx, const std::string& name, uint32_t address,
                     const std::vector<uint32_t>& bytes, bool one_value) {
  return !refused_with(ctx, at_bytes_refusal(ctx, name, address, bytes, one_value));
}

// A single floating literal is a floating constant expression too.
bool single_float_literal(Ctx& ctx, int operands) {
  if (operands != 1) return false;
  const std::string saved_word = ctx.scan.Current_Word;
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  ctx.scan.Current_Word = saved_word;
  return looked_up(ctx, false, word).kind == kind::FLOAT_CONSTANT;
}

// Named constant from the integer constant expression at Line_Pos.
// Its text carries the value's sign: 3000000000 stays positive, 0 - 40 is
// -40.
void integer_constant(Ctx& ctx, const std::string& name) {
  const uint32_t before = errors_raised(ctx);
  Count_Expression_Operands(ctx);
  const uint32_t end = ctx.expr.Expr_End_Next == 0 ? 0 : ctx.expr.Expr_End_Next - 1;
  const int64_t value = Evaluate_Constant_Value(ctx);
  if (errors_raised(ctx) != before) return;
  ctx.scan.Line_Pos = std::min(end, ctx.scan.Line_Length);
  Declare_Constant(ctx, name, {Kind::CONSTANT, std::to_string(value)});
}

// Named constant from the expression at Line_Pos: floating when all its
// operands are constants and one of them is floating, else integer.
void constant_from_expression(Ctx& ctx, const std::string& name) {
  const int operands = Count_Expression_Operands(ctx);
  const uint32_t end = ctx.expr.Expr_End_Next == 0 ? 0 : ctx.expr.Expr_End_Next - 1;
  if (!ctx.expr.Expr_All_Const_Float && !single_float_literal(ctx, operands))
    return integer_constant(ctx, name);
  const uint32_t before = errors_raised(ctx);
  const float v = Evaluate_Float_Constant_Expression(ctx);
  if (errors_raised(ctx) != before) return;
  ctx.scan.Line_Pos = std::min(end, ctx.scan.Line_Length);
  Declare_Constant(ctx, name, {Kind::FLOAT_CONSTANT, Float_Short_Text(v)});
}

// Signed 32-bit value of a decimal text; the digits up to the first other
// character count.
int32_t decimal_value(const std::string& text) {
  return int32_t(uint32_t(std::strtoll(text.c_str(), nullptr, 10)));
}

void declare_scalar(Ctx& ctx, std::string name, Kind type) {
  auto& sym = ctx.sym;
  auto& scan = ctx.scan;
  Safe_Asm_Name(ctx, name);
  const uint32_t saved_next = sym.Next_Ram_Address;
  const std::string saved_word = scan.Current_Word;
  Peek_Word(ctx);
  const std::string modifier = scan.Current_Word;

  if (modifier == "SYSTEM") {
    std::string probe = name;
    const auto earlier = Find_Variable(ctx, false, probe);
    if (earlier && earlier->kind != type) {
      Report_Error(ctx, Message::Variable_Declared_Earlier_Different_Type, {name});
      return;
    }
    // Declared again, its parts are its own; a new one's may be taken, but
    // not by a SYSTEM name of the part's type: that is the same byte.
    if (!earlier && part_name_taken(ctx, name, parts_of(type).size(), true)) return;
    Read_Word(ctx);
    Declare_Typed_System_Variable(ctx, type, name);
    scan.Current_Word = saved_word;
    return;
  }

  const auto parts = parts_of(type);
  if (Check_Duplicate_Variable(ctx, name) || part_name_taken(ctx, name, parts.size())) return;
  if (modifier == "AT") {
    // The parts follow the AT address without gap skipping, and later
    // variables are placed as if this one did not exist.
    Read_Word(ctx);
    const uint32_t from = ctx.scan.Line_Pos;
    auto address = at_address(ctx, name);
    if (!address) return;
    // AT a name: its bytes are checked once the arrangement has placed them.
    const auto named = named_storage(ctx, from, ctx.scan.Line_Pos);
    if (!named) {
      if (!fits_at(ctx, name, *address, uint32_t(parts.size()))) return;
      std::vector<uint32_t> bytes;
      for (uint32_t i = 0; i < parts.size(); ++i) bytes.push_back(*address + i);
      if (!at_bytes_usable(ctx, name, *address, bytes, true)) return;
    }
    sym.Next_Ram_Address = *address;
    const size_t first = sym.Var_Records.size();
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) sym.Next_Ram_Address++;
      sym.Record_Address = sym.Next_Ram_Address;
      if (!add_record(ctx, !named, name + parts[i].suffix, var_kind::AT_ADDRESS, i == 0,
                      parts[i].type, 0, name + parts[i].suffix))
        break;
    }
    if (named) follow_named_storage(ctx, name, first, *named, *address);
    sym.Next_Ram_Address = saved_next;
  } else {
    int vk = var_kind::USER;
    if (modifier == "NO_LIST") {
      Read_Word(ctx);
      vk = var_kind::NO_LIST;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      Skip_Reserved_Ram(ctx);
      if (!add_record(ctx, true, name + parts[i].suffix, vk, i == 0, parts[i].type, 0,
                      name + parts[i].suffix))
        break;
      sym.Next_Ram_Address++;
    }
  }
  scan.Current_Word = saved_word;
}

// The modifiers an array accepts: AT address [NON_BANKED]. False when the
// array is refused. An array AT an address has the RAM of each of its
// bytes worked out here.
struct ArrayPlacement {
  bool at = false;
  std::vector<uint32_t> bytes;
  std::optional<NamedStorage> named;  // AT a variable's name
  uint32_t address = 0;               // the AT address
};

// A variable index reaches an array through FSR when its bytes lie in one
// bank, else through the library's find@address, which steps over the gaps
// between banks; either way it must reach the bytes the element records
// (and so a constant index) name. Arrays AT an address are checked here:
// consecutive bytes that run out of their bank, or bytes where the library
// cannot follow, are refused.
std::string index_refusal(Ctx& ctx, const std::string& name, uint32_t address,
                          const std::vector<uint32_t>& at, bool non_banked) {
  const auto& dev = ctx.dev;
  if (Core_Target(ctx).pointer_reaches_all_ram || at.empty()) return {};
  const uint32_t start = at.front(), end = start + uint32_t(at.size()) - 1;
  // Into the bank's window onto common RAM only when the bytes lie there
  // (NON_BANKED ones step over it).
  const bool one_bank = Ram_Range_In_One_Bank(dev, start, end) ||
                        (at.back() == end && Ram_Run_In_Bank_Window(dev, start, end));
  // An index is one byte: the library reaches the first 256 bytes.
  for (uint32_t j = 0; j < at.size() && j < 256; ++j) {
    const uint32_t reached = one_bank ? start + j : Library_Array_Byte_Address(dev, start, j);
    if (reached == at[j]) continue;
    return Message_Text(Message::Array_Address_Cannot_Reached_Variable_Index,
                        {name, std::to_string(address), (non_banked ? "" : ", or declare it NON_BANKED")});
  }
  return {};
}

bool reachable_by_index(Ctx& ctx, const std::string& name, uint32_t address,
                        const std::vector<uint32_t>& at, bool non_banked) {
  return !refused_with(ctx, index_refusal(ctx, name, address, at, non_banked));
}


bool array_placement(Ctx& ctx, const std::string& name, uint32_t bytes, ArrayPlacement& place) {
  Peek_Word(ctx);
  const std::string modifier = ctx.scan.Current_Word;
  if (modifier == "SYSTEM") {
    Report_Error(ctx, Message::Arrays_Not_Allowed_System_Variables);
    return false;
  }
  if (modifier == "NO_LIST") {
    Report_Error(ctx, Message::Cannot_Hide_Array);
    return false;
  }
  if (modifier != "AT") return true;
  Read_Word(ctx);
  const uint32_t from = ctx.scan.Line_Pos;
  auto address = at_address(ctx, name);
  if (!address) return false;
  place.named = named_storage(ctx, from, ctx.scan.Line_Pos);
  place.address = *address;
  if (!place.named && !fits_at(ctx, name, *address, bytes)) return false;
  place.at = true;
  Peek_Word(ctx);
  const bool non_banked = ctx.scan.Current_Word == "NON_BANKED";
  if (non_banked) Read_Word(ctx);
  place.bytes = Array_Bytes(ctx.dev, *address, bytes, non_banked);
  // AT a name: its bytes are checked once the arrangement has placed them.
  if (place.named) return true;
  // Stepping over the gaps can carry the bytes past the end of RAM.
  if (!fits_at(ctx, name, *address, place.bytes.back() - *address + 1)) return false;
  return at_bytes_usable(ctx, name, *address, place.bytes, false) &&
         reachable_by_index(ctx, name, *address, place.bytes, non_banked);
}

// Array heads count a RAM byte that they do not own.
void give_back_ram(Ctx& ctx, uint32_t bytes) {
  auto& used = ctx.ram.User_Ram_Used;
  used = used > bytes ? used - bytes : 0;
}

// "variable.part" or "variable.bit" after a known variable: true when the
// word after the "." made a part or bit alias.
bool part_or_bit_alias(Ctx& ctx, const std::string& name, const std::string& variable) {
  if (Peek_Nonblank_Char(ctx) != '.') return false;
  Step_Over(ctx);
  Read_Word(ctx);
  const std::string part = ctx.scan.Current_Word;
  if (part.empty()) return false;
  if (Is_Name_Start(part[0])) Declare_Part_Alias(ctx, name, variable, part);
  else if (Is_Number_Start(part[0])) Declare_Bit_Alias(ctx, name, variable, part);
  else return false;
  return true;
}

// DIM item's type word: neither a type nor a modifier. A known variable
// with a part or bit, a constant expression, or an alias.
void dim_value(Ctx& ctx, const std::string& name, std::string word, uint32_t remembered,
               char first) {
  auto& scan = ctx.scan;
  Safe_Asm_Name(ctx, word);
  std::string probe = word;
  if (!word.empty() && Find_Variable(ctx, false, probe)) {
    if (part_or_bit_alias(ctx, name, word)) return;
    const uint32_t before = errors_raised(ctx);
    const Operand o = looked_up(ctx, true, word);
    if (errors_raised(ctx) != before) return;
    if (o.kind == kind::CONSTANT) {
      scan.Line_Pos = remembered;
      return constant_from_expression(ctx, name);
    }
    return Declare_Alias(ctx, name, word);
  }
  if ((!word.empty() && Is_Number_Start(word[0])) || first == '(' || first == '-' ||
      first == '~') {
    scan.Line_Pos = remembered;
    return constant_from_expression(ctx, name);
  }
  if (!word.empty() && Find_Label(ctx, false, word) == 1) return Declare_Alias(ctx, name, word);
  Report_Error(ctx, Message::Variable_Type_Declaration_Missing_Incorrect);
}

// One DIM item; false when it was refused (the list ends there).
bool dim_item(Ctx& ctx) {
  auto& scan = ctx.scan;
  const uint32_t before = errors_raised(ctx);
  Read_Word(ctx);
  std::string name = scan.Current_Word;
  if (name.empty()) {
    Report_Error(ctx, Message::Missing_Variable_Name);
    return false;
  }
  Safe_Asm_Name(ctx, name);
  if (refused_name(ctx, name)) return false;

  bool is_array = false;
  uint32_t count = 0;
  if (Peek_Nonblank_Char(ctx) == '[') {
    Step_Over(ctx);
    Peek_Word(ctx);
    const Operand o = looked_up(ctx, true, scan.Current_Word);
    if (errors_raised(ctx) != before) return false;
    if (o.kind != kind::CONSTANT) {
      Report_Error_Code(ctx, Error_Code::Value_Missing);
      return false;
    }
    auto value = constant_expression(ctx);
    if (!value) return false;
    count = *value;
    if (count == 0) {
      Report_Error(ctx, Message::Too_Few_Elements_Array_Declaration_Minimum, {name});
      return false;
    }
    if (Peek_Nonblank_Char(ctx) != ']') {
      Report_Error_Code(ctx, Error_Code::Close_Square_Missing);
      return false;
    }
    Step_Over(ctx);
    is_array = true;
  }

  // Without a type the count has no limit but its record's 16 bits; the
  // typed arrays test their own limits on the whole value.
  auto declare_bytes = [&] {
    if (!is_array) return Declare_Byte_Variable(ctx, name);
    if (count > kMaxArrayElements)
      return Report_Error(ctx, Message::Too_Many_Elements_Array_Declaration_Maximum, {name, std::to_string(kMaxArrayElements)});
    Declare_Byte_Array(ctx, name, uint16_t(count));
  };
  if (Peek_Nonblank_Char(ctx) == '=') {
    // Declared all the same, so that later lines do not fail on the name.
    Report_Error(ctx, Message::Dim_Statement_Requires_Directive);
    declare_bytes();
    return false;
  }
  Peek_Word(ctx);
  if (scan.Current_Word != "AS") {
    declare_bytes();
    return errors_raised(ctx) == before;
  }
  Read_Word(ctx);
  const uint32_t remembered = scan.Line_Pos;
  const char first = Peek_Nonblank_Char(ctx);
  Read_Word(ctx);
  const std::string type = scan.Current_Word;
  const bool wide = Core_Target(ctx).dword_and_float;

  if (type == "FLOAT") {
    if (is_array) Report_Error(ctx, Message::Float_Arrays_Not_Implemented);
    else if (!wide) Report_Error(ctx, Error_Code::Not_On_12_Bit, "FLOAT variables");
    else Declare_Float_Variable(ctx, name);
  } else if (type == "DWORD") {
    if (is_array)
      Report_Error(ctx, Message::Dword_Arrays_Not_Implemented_Yet_Hopefully);
    else if (!wide) Report_Error(ctx, Error_Code::Not_On_12_Bit, "DWORD variables");
    else Declare_Dword_Variable(ctx, name);
  } else if (type == "WORD") {
    if (!is_array) Declare_Word_Variable(ctx, name);
    else if (count > 128)
      Report_Error(ctx, Message::Too_Many_Elements_Word_Array_Declaration, {name});
    else Declare_Word_Array(ctx, name, uint16_t(count));
  } else if (type == "BYTE") {
    if (!is_array) Declare_Byte_Variable(ctx, name);
    else if (count > 256)
      Report_Error(ctx, Message::Too_Many_Elements_Byte_Array_Declaration, {name});
    else Declare_Byte_Array(ctx, name, uint16_t(count));
  } else if (type == "BIT" || type == "BOOLEAN") {
    if (is_array) Report_Error(ctx, Message::Bit_Arrays_Not_Supported_Version_Compiler);
    else Declare_Bit_Variable(ctx, name);
  } else {
    dim_value(ctx, name, type, remembered, first);
  }
  return errors_raised(ctx) == before;
}

// "name CON value".
void con_declaration(Ctx& ctx, const std::string& name, uint32_t remembered, char first) {
  auto& scan = ctx.scan;
  Read_Operand_Word(ctx);
  const std::string value = scan.Current_Word;
  if (value.empty() && first != '(') return Report_Error(ctx, Message::Missing_Constant_Value);
  if (ctx.drv.Compile_Pass < 4 && Check_Duplicate_Variable(ctx, name)) return;
  if (refused_name(ctx, name)) return;

  if (!value.empty() && Find_Label(ctx, false, value) == 1) return Declare_Alias(ctx, name, value);
  if (Is_Number_Start(first) || first == '(') {
    scan.Line_Pos = remembered;
    return integer_constant(ctx, name);
  }
  if (!Is_Name_Start(first)) return Report_Error(ctx, Message::Constant_Declaration_Missing);

  const uint32_t before = errors_raised(ctx);
  const Operand o = looked_up(ctx, true, value);
  if (errors_raised(ctx) != before) return;
  switch (o.kind) {
    case kind::FLOAT:
    case kind::DWORD:
    case kind::BYTE:
    case kind::WORD:
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: {
      // A part suffix names a part alias; the alias of "W.LOWBYTE" as a
      // whole name would not be found.
      const size_t dot = value.find('.');
      if (dot != std::string::npos && dot + 1 < value.size() && Is_Name_Start(value[dot + 1]))
        return Declare_Part_Alias(ctx, name, value.substr(0, dot), value.substr(dot + 1));
      return Declare_Alias(ctx, name, value);
    }
    case kind::BIT:
      return Declare_Bit_Alias(ctx, name, o.name, std::to_string(o.bit));
    case kind::CONSTANT:
      scan.Line_Pos = remembered;
      return integer_constant(ctx, name);
    default:
      return Report_Error(ctx, Message::Unknown_Constant_Declaration);
  }
}

// "name VAR type" with an optional "[count]" and modifier, or "name VAR
// target" for an alias.
void var_declaration(Ctx& ctx, const std::string& name, uint32_t remembered, char first) {
  auto& scan = ctx.scan;
  Read_Operand_Word(ctx);
  const std::string value = scan.Current_Word;
  if (value.empty() && first != '(') return Report_Error(ctx, Message::Missing_Variable_Name);
  if (Check_Duplicate_Variable(ctx, name)) return;
  if (refused_name(ctx, name)) return;

  if (value == "BYTE" || value == "WORD") {
    const bool is_byte = value == "BYTE";
    if (Peek_Nonblank_Char(ctx) != '[') {
      if (is_byte) Declare_Byte_Variable(ctx, name);
      else Declare_Word_Variable(ctx, name);
      return;
    }
    Step_Over(ctx);
    auto count = constant_expression(ctx);
    if (!count) return;
    const uint32_t most = is_byte ? 256 : 128;
    if (*count > most)
      return Report_Error(ctx, Message::Too_Many_Elements_Of_Type, {value, name, std::to_string(most)});
    if (*count == 0)
      return Report_Error(ctx, Message::Too_Few_Elements_Of_Type, {value, name});
    if (Peek_Nonblank_Char(ctx) != ']') return Report_Error(ctx, Message::Close_Square_Bracket_Missing);
    Step_Over(ctx);
    if (is_byte) Declare_Byte_Array(ctx, name, uint16_t(*count));
    else Declare_Word_Array(ctx, name, uint16_t(*count));
    return;
  }
  if (value == "DWORD" || value == "FLOAT" || value == "BIT") {
    if (Peek_Nonblank_Char(ctx) == '[') {
      if (value == "DWORD")
        return Report_Error(ctx, Message::Dword_Arrays_Not_Implemented_Yet_Hopefully);
      if (value == "FLOAT") return Report_Error(ctx, Message::Float_Arrays_Not_Implemented_Yet);
      return Report_Error(ctx, Message::Bit_Arrays_Are_Not_Supported);
    }
    if (value == "DWORD") Declare_Dword_Variable(ctx, name);
    else if (value == "FLOAT") Declare_Float_Variable(ctx, name);
    else Declare_Bit_Variable(ctx, name);
    return;
  }
  if (Is_Number_Start(first) || first == '(') {
    scan.Line_Pos = remembered;
    return integer_constant(ctx, name);
  }
  if (!Is_Name_Start(first))
    return Report_Error(ctx, Message::Variable_Type_Declaration_Missing_Incorrect);

  const uint32_t before = errors_raised(ctx);
  const Operand o = looked_up(ctx, true, value);
  if (errors_raised(ctx) != before) return;
  switch (o.kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::FLOAT:
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY:
    case kind::LABEL: {
      // The variable's name alone, then its part word if one follows.
      scan.Line_Pos = remembered;
      Read_Word(ctx);
      const std::string variable = scan.Current_Word;
      const Operand v = looked_up(ctx, true, variable);
      if (errors_raised(ctx) != before) return;
      if (Current_Char(ctx) != '.') return Declare_Alias(ctx, name, variable);
      const Kind type = v.kind;
      if (type == kind::BYTE || type == kind::BYTE_ARRAY)
        return Report_Error(ctx, Message::Cannot_Extract_Lowbyte_Highbyte_From_Byte);
      Step_Over(ctx);
      Read_Word(ctx);
      return Declare_Part_Alias(ctx, name, variable, scan.Current_Word);
    }
    case kind::BIT:
      return Declare_Bit_Alias(ctx, name, o.name, std::to_string(o.bit));
    case kind::CONSTANT:
      scan.Line_Pos = remembered;
      return integer_constant(ctx, name);
    default:
      return Report_Error(ctx, Message::Variable_Type_Declaration_Missing_Incorrect);
  }
}

}  // namespace

void Reset_Declaration_State(Ctx& ctx) { ctx.decl = DeclarationState{}; }

void Declare_Float_Variable(Ctx& ctx, std::string name) {
  declare_scalar(ctx, std::move(name), kind::FLOAT);
}
void Declare_Dword_Variable(Ctx& ctx, std::string name) {
  declare_scalar(ctx, std::move(name), kind::DWORD);
}
void Declare_Word_Variable(Ctx& ctx, std::string name) {
  declare_scalar(ctx, std::move(name), kind::WORD);
}
void Declare_Byte_Variable(Ctx& ctx, std::string name) {
  declare_scalar(ctx, std::move(name), kind::BYTE);
}

void Declare_Bit_Variable(Ctx& ctx, std::string name) {
  auto& d = ctx.decl;
  auto& sym = ctx.sym;
  Safe_Asm_Name(ctx, name);
  if (Check_Duplicate_Variable(ctx, name)) return;
  std::string holder = "B#VR" + std::to_string(d.Bit_Holder_Count);
  if (d.Bit_Holder_Fill == 0 || d.Bit_Holder_Fill >= 8) {
    d.Bit_Holder_Fill = 0;
    d.Bit_Holder_Count++;
    holder = "B#VR" + std::to_string(d.Bit_Holder_Count);
    Skip_Reserved_Ram(ctx);
    if (!add_record(ctx, true, holder, var_kind::USER, true, kind::BYTE, 0, holder)) return;
    d.Bit_Holder_Address = sym.Var_Records.back().Var_Address;
    sym.Next_Ram_Address++;
  }
  Safe_Asm_Name(ctx, holder);
  if (add_named(ctx, name, var_kind::ALIAS, true, kind::BIT, int(d.Bit_Holder_Fill), holder,
                d.Bit_Holder_Address))
    d.Bit_Holder_Fill++;
}

void Declare_Bit_Alias(Ctx& ctx, std::string alias, std::string variable,
                       const std::string& bit_text) {
  Safe_Asm_Name(ctx, alias);
  if (Check_Duplicate_Variable(ctx, alias)) return;
  const uint32_t bit = Parse_Number(ctx, bit_text);
  if (bit >= 32) return Report_Error(ctx, Message::Bit_Out_Range_0_31_Allowed);
  const std::string written = variable;
  const auto found = Find_Variable(ctx, true, variable);
  if (!found) return;
  const Kind type = found->kind;
  const std::string& base = found->name;
  const uint32_t address = found->address;
  if (type == kind::CONSTANT)
    return Report_Error(ctx, Message::Cannot_Assign_Bit_Constant_Declaration);
  if (type == kind::BIT) return Report_Error(ctx, Message::Cannot_Assign_Bit_Bit_Declaration);

  if (type == kind::BYTE) {
    if (bit > 7) return Report_Error(ctx, Message::Variable_8_Bits, {written});
    add_alias(ctx, alias, true, kind::BIT, int(bit), base, address);
  } else if (type == kind::WORD || four_bytes(type)) {
    if (type == kind::WORD && bit > 15)
      return Report_Error(ctx, Message::Variable_16_Bits, {written});
    const uint32_t part = bit / 8;
    add_alias(ctx, alias, false, kind::BIT, int(bit % 8), base + kPartSuffix[part],
              address + part);
  }
}

void Declare_Part_Alias(Ctx& ctx, std::string alias, std::string variable,
                        const std::string& part) {
  Safe_Asm_Name(ctx, alias);
  if (Check_Duplicate_Variable(ctx, alias)) return;
  const bool is_named_part =
      part == "WORD" || part == "DWORD" || part == "FLOAT" || part == "LOWBYTE" ||
      part == "BYTE0" || part == "HIGHBYTE" || part == "BYTE1" || part == "BYTE2" ||
      part == "BYTE3" || part == "LOWWORD" || part == "WORD0" || part == "HIGHWORD" ||
      part == "WORD1";
  const auto found = Find_Variable(ctx, true, variable);
  if (!found) return;
  const Kind type = found->kind;
  const int size = found->bit;
  const std::string& base = found->name;
  const uint32_t address = found->address;

  if (!is_named_part) {
    // A named constant whose value is the bit number.
    std::string word = part;
    const auto bit_constant = Find_Variable(ctx, true, word);
    if (!bit_constant) return;
    const Kind word_type = bit_constant->kind;
    const uint32_t bit = bit_constant->address;
    if (bit >= 32) return Report_Error(ctx, Message::Bit_Number_Out_Range_0_31);
    std::string byte = base + kPartSuffix[bit / 8];
    const auto holder = Find_Variable(ctx, true, byte);
    if (!holder) return;
    if (word_type == kind::BYTE || word_type == kind::WORD)
      return Report_Error(ctx, Message::Cannot_Assign_Variable_Bit_Type_Variable);
    if (word_type == kind::BIT)
      return Report_Error(ctx, Message::Cannot_Assign_Bit_Bit_Type_Variable);
    add_alias(ctx, alias, true, kind::BIT, int(bit % 8), holder->name, holder->address);
    return;
  }

  // BIT and constant refusals of the casts and extractions.
  auto refused = [&](const std::string& what) {
    if (type == kind::BIT) {
      Report_Error(ctx, Message::Cannot_From_Bit_Type_Variable, {what});
      return true;
    }
    if (numeric_constant(type)) {
      Report_Error(ctx, Message::Cannot_From_Numeric_Constant, {what});
      return true;
    }
    return false;
  };
  auto alias_of = [&](Kind new_type, int byte) {
    return add_alias(ctx, alias, true, new_type, size, base + kPartSuffix[byte],
                     address + uint32_t(byte));
  };

  if (part == "BYTE2" || part == "BYTE3") {
    if (!four_bytes(type))
      return Report_Error(ctx, Message::Only_Four_Bytes_Contain_Byte,
                          {part == "BYTE2" ? "3rd" : "4th"});
    alias_of(kind::BYTE, part == "BYTE2" ? 2 : 3);
  } else if (part == "WORD" || part == "DWORD" || part == "FLOAT") {
    if (refused("cast a " + part)) return;
    // The cast's bytes must all be the variable's own.
    if (byte_width(type) < (part == "WORD" ? 2 : 4))
      return Report_Error(ctx, Message::Cannot_Cast_From_Type_Variable, {part, type_name(type)});
    alias_of(part == "WORD" ? kind::WORD : part == "DWORD" ? kind::DWORD : kind::FLOAT, 0);
  } else if (part == "LOWBYTE" || part == "BYTE0") {
    if (refused("extract a LOWBYTE")) return;
    alias_of(kind::BYTE, 0);
  } else if (part == "HIGHBYTE" || part == "BYTE1") {
    if (type == kind::BYTE)
      return Report_Error(ctx, Message::Cannot_Extract_From_Type_Variable, {"HIGHBYTE", "BYTE"});
    if (refused("extract a HIGHBYTE")) return;
    alias_of(kind::BYTE, part == "HIGHBYTE" && four_bytes(type) ? 3 : 1);
  } else if (part == "LOWWORD" || part == "WORD0") {
    if (refused("extract a LOWWORD")) return;
    if (byte_width(type) < 2)
      return Report_Error(ctx, Message::Cannot_Extract_From_Type_Variable, {"LOWWORD", type_name(type)});
    if (part_name_taken(ctx, alias, 2)) return;
    if (alias_of(kind::WORD, 0))
      add_alias(ctx, alias + "H", false, kind::BYTE, size, base + "H", address + 1);
  } else {  // HIGHWORD, WORD1
    if (type == kind::WORD)
      return Report_Error(ctx, Message::Cannot_Extract_From_Type_Variable, {"HIGHWORD", "WORD"});
    if (type == kind::BYTE)
      return Report_Error(ctx, Message::Cannot_Extract_From_Type_Variable, {"HIGHWORD", "BYTE"});
    if (refused("extract a HIGHWORD")) return;
    if (part_name_taken(ctx, alias, 2)) return;
    if (alias_of(kind::WORD, 2))
      add_alias(ctx, alias + "H", false, kind::BYTE, size, base + "HHH", address + 3);
  }
}

void Declare_Alias(Ctx& ctx, std::string alias, std::string target) {
  Safe_Asm_Name(ctx, alias);
  if (Check_Duplicate_Variable(ctx, alias)) return;
  if (Find_Label(ctx, false, target) == 1) {
    add_alias(ctx, alias, false, kind::LABEL, 0, target, 0);
    return;
  }
  const auto found = Find_Variable(ctx, true, target);
  if (!found) return;
  const Kind type = found->kind;
  const std::string& base = found->name;
  const uint32_t address = found->address;
  // The byte parts are typed as the target's own parts are.
  const auto parts = parts_of(type);
  if (part_name_taken(ctx, alias, parts.size())) return;
  if (!add_alias(ctx, alias, false, type, found->bit, base, address)) return;
  for (size_t i = 1; i < parts.size(); ++i)
    if (!add_alias(ctx, alias + parts[i].suffix, false, parts[i].type, 0,
                   base + parts[i].suffix, address + uint32_t(i)))
      return;
}

void Declare_Constant(Ctx& ctx, std::string name, const Operand& value) {
  auto& scan = ctx.scan;
  Safe_Asm_Name(ctx, name);
  const std::string& value_text = value.name;
  const bool is_float = value.kind == kind::FLOAT_CONSTANT;
  const std::string saved_word = scan.Current_Word;
  const int32_t whole_value = decimal_value(value_text);
  const uint32_t v = uint32_t(whole_value);
  if (Check_Duplicate_Variable(ctx, name) ||
      part_name_taken(ctx, name, is_float || v > 65535 ? 4 : v > 255 ? 2 : 1))
    return;
  // The scanner stands on the character that ended the value.
  int vk = var_kind::CONSTANT;
  Peek_Word(ctx);
  if (scan.Current_Word == "NO_LIST") {
    Read_Word(ctx);
    vk = var_kind::CONSTANT_NO_LIST;
  }

  if (is_float) {
    const int32_t whole = Parse_Float_Constant(ctx, value_text);
    const auto texts = ctx.num.Float_Const_Texts;
    if (!add_named(ctx, name, vk, false, kind::FLOAT_CONSTANT, 0, value_text, uint32_t(whole)))
      return;
    for (int i = 1; i <= 3; ++i)
      if (!add_named(ctx, name + kPartSuffix[i], vk, false, kind::CONSTANT, 0, texts[i],
                     uint32_t(decimal_value(texts[i]))))
        break;
  } else {
    // The text keeps the value's sign: 3000000000 stays positive.
    const std::string text = std::to_string(std::strtoll(value_text.c_str(), nullptr, 10));
    if (!add_named(ctx, name, vk, false, kind::CONSTANT, 0, text, v)) return;
    auto byte = [&](const char* suffix, uint32_t b) {
      return add_named(ctx, name + suffix, vk, false, kind::CONSTANT, 0, std::to_string(b), b);
    };
    if (v > 255 && !byte("H", (v >> 8) & 255)) return;
    if (v > 65535 && byte("HH", (v >> 16) & 255)) byte("HHH", v >> 24);
  }
  scan.Current_Word = saved_word;
}

void Declare_Byte_Array(Ctx& ctx, std::string name, uint16_t count) {
  auto& sym = ctx.sym;
  Safe_Asm_Name(ctx, name);
  if (Check_Duplicate_Variable(ctx, name)) return;
  const uint32_t saved_next = sym.Next_Ram_Address;
  const std::string saved_word = ctx.scan.Current_Word;
  ArrayPlacement place;
  if (!array_placement(ctx, name, count, place)) return;
  const size_t head = sym.Var_Records.size();

  // Each record at the byte AT placement worked out, else at the next free
  // one; element 0 shares the head's address.
  auto add = [&](const std::string& record, int vk, bool listed, Kind type, int size,
                 uint32_t byte) {
    if (place.at) sym.Next_Ram_Address = sym.Record_Address = place.bytes[byte];
    else Skip_Reserved_Ram(ctx);
    return add_record(ctx, !place.named, record, vk, listed, type, size, record);
  };
  if (add(name, place.at ? var_kind::BYTE_ARRAY_AT : var_kind::BYTE_ARRAY_HEAD, true,
          kind::BYTE_ARRAY, count, 0)) {
    // Given back before the elements count against the device's RAM.
    if (!place.named) give_back_ram(ctx, 1);
    for (uint32_t i = 0; i < count; ++i) {
      const std::string element = name + "#" + std::to_string(i);
      if (!add(element, place.at ? var_kind::BYTE_ARRAY_AT_ELEMENT : var_kind::BYTE_ARRAY_ELEMENT,
               false, kind::BYTE, 0, i))
        break;
      sym.Next_Ram_Address++;
    }
    Record_Array_Run(sym.Var_Records, head);
    if (place.named) follow_named_storage(ctx, name, head, *place.named, place.address);
  }
  if (place.at) sym.Next_Ram_Address = saved_next;
  ctx.scan.Current_Word = saved_word;
}

void Declare_Word_Array(Ctx& ctx, std::string name, uint16_t count) {
  auto& sym = ctx.sym;
  Safe_Asm_Name(ctx, name);
  // Its "H" record names element 0's high byte.
  if (Check_Duplicate_Variable(ctx, name) || part_name_taken(ctx, name, 2)) return;
  const uint32_t saved_next = sym.Next_Ram_Address;
  const std::string saved_word = ctx.scan.Current_Word;
  ArrayPlacement place;
  if (!array_placement(ctx, name, 2u * count, place)) return;
  const size_t head = sym.Var_Records.size();

  // Head, then its "H" record at the next address without advancing, then
  // each element's low and high byte from the head's address on (the RAM
  // arrangement lays them out again round the gaps). AT placement gives
  // each record its own byte (the "H" record element 0's high byte).
  const int element_kind =
      place.at ? var_kind::WORD_ARRAY_AT_ELEMENT : var_kind::WORD_ARRAY_ELEMENT;
  auto add = [&](const std::string& record, int vk, bool listed, Kind type, int size,
                 bool advance, uint32_t byte) {
    if (place.at) sym.Next_Ram_Address = sym.Record_Address = place.bytes[byte];
    else Skip_Reserved_Ram(ctx);
    if (!add_record(ctx, !place.named, record, vk, listed, type, size, record)) return false;
    if (advance) sym.Next_Ram_Address++;
    return true;
  };
  if (add(name, place.at ? var_kind::WORD_ARRAY_AT : var_kind::WORD_ARRAY_HEAD, true,
          kind::WORD_ARRAY, count, true, 0)) {
    const bool high =
        add(name + "H", place.at ? var_kind::WORD_ARRAY_AT_HIGH : var_kind::WORD_ARRAY_HIGH,
            false, kind::BYTE, 0, false, 1);
    // Given back before the elements count against the device's RAM.
    if (!place.named) give_back_ram(ctx, 2);
    // Element 0 on the head's byte.
    if (high && !place.at) sym.Next_Ram_Address = sym.Var_Records[head].Var_Address;
    for (uint32_t i = 0; high && i < count; ++i) {
      const std::string element = name + "#" + std::to_string(i);
      if (!add(element, element_kind, false, kind::WORD, 0, true, 2 * i) ||
          !add(element + "H", element_kind, false, kind::BYTE, 0, true, 2 * i + 1))
        break;
    }
    Record_Array_Run(sym.Var_Records, head);
    if (place.named) follow_named_storage(ctx, name, head, *place.named, place.address);
  }
  if (place.at) sym.Next_Ram_Address = saved_next;
  ctx.scan.Current_Word = saved_word;
}

std::string At_Name_Bytes_Refusal(Ctx& ctx, const std::string& name,
                                  const std::vector<uint32_t>& bytes, bool array) {
  if (bytes.empty()) return {};
  std::string refusal = at_bytes_refusal(ctx, name, bytes[0], bytes, !array);
  if (refusal.empty() && array) refusal = index_refusal(ctx, name, bytes[0], bytes, true);
  return refusal;
}

std::optional<Operand> Variable_Of_Byte_Name(Ctx& ctx, const std::string& name) {
  std::string probe = name;
  const auto named = Find_Variable(ctx, false, probe);
  if (!named) return std::nullopt;
  // A WORD array's "H" record names its element 0's high byte.
  for (const Var_Record& r : ctx.sym.Var_Records)
    if (r.Var_Name == probe &&
        (r.Var_Kind == var_kind::WORD_ARRAY_HIGH || r.Var_Kind == var_kind::WORD_ARRAY_AT_HIGH))
      return Operand{kind::WORD_ARRAY, probe.substr(0, probe.size() - 1)};
  // The longest suffix first: "XDHHH" is XD's, not XDHH's.
  const auto suffixes = parts_of(kind::DWORD);
  for (size_t i = suffixes.size() - 1; i > 0; --i) {
    const std::string_view suffix = suffixes[i].suffix;
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    std::string base = name.substr(0, name.size() - suffix.size());
    const auto v = Find_Variable(ctx, false, base);
    if (!v) continue;
    for (const Part& p : parts_of(v->kind))
      if (p.suffix == suffix && !suffix.empty()) return Operand{v->kind, base};
  }
  return std::nullopt;
}

void Var_Con_Declaration(Ctx& ctx, const std::string& statement_word, const std::string& word) {
  // Pass 4 keeps the table of pass 3: nothing to declare.
  if (ctx.drv.Compile_Pass == 4) return Pass_Over_Statement(ctx);
  std::string name = statement_word;
  Safe_Asm_Name(ctx, name);
  Read_Word(ctx);  // VAR or CON
  const uint32_t remembered = ctx.scan.Line_Pos;
  const char first = Peek_Nonblank_Char(ctx);
  const uint32_t before = errors_raised(ctx);
  if (word == "CON") con_declaration(ctx, name, remembered, first);
  else var_declaration(ctx, name, remembered, first);
  if (errors_raised(ctx) == before) Check_Statement_End(ctx);
}

void Dim_Statement(Ctx& ctx) {
  auto& scan = ctx.scan;
  if (ctx.line.Label_On_Line)
    return Report_Error(ctx, Message::Label_Not_Allowed_Along_Side_Dim);
  Peek_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error(ctx, Message::Missing_Variable_Name);
  if (Find_Keyword(scan.Current_Word).token != Token::None)
    return Report_Error(ctx, Error_Code::Protected_Keyword, scan.Current_Word);
  scan.List_Item_Count = 0;
  for (;;) {
    if (!dim_item(ctx)) return;
    if (Peek_Nonblank_Char(ctx) != ',') break;
    if (!Next_Statement_Item(ctx)) return;
  }
  Check_Statement_End(ctx);
}

namespace {

// SYMBOL name [=] value.
void symbol_declaration(Ctx& ctx) {
  auto& scan = ctx.scan;
  if (ctx.line.Label_On_Line)
    return Report_Error(ctx, Message::Labels_Not_Allowed_Symbol_Statement);
  Peek_Word(ctx);
  if (scan.Current_Word.empty()) return Report_Error(ctx, Message::Missing_Alias_Name);
  if (Find_Keyword(scan.Current_Word).token != Token::None)
    return Report_Error(ctx, Error_Code::Protected_Keyword, scan.Current_Word);
  Read_Word(ctx);
  std::string name = scan.Current_Word;
  Safe_Asm_Name(ctx, name);
  if (refused_name(ctx, name)) return;
  if (ctx.drv.Compile_Pass < 4) {
    std::string probe = name;
    if (Find_Variable(ctx, false, probe)) {
      // Where the assembler never reads it, the declaration is none.
      if (Never_Kept(ctx)) return Skip_Statement(ctx);
      return Report_Error(ctx, Message::Duplicate_Declaration, {name});
    }
  }

  if (Peek_Nonblank_Char(ctx) == '=') Step_Over(ctx);
  const uint32_t remembered = scan.Line_Pos;
  const char first = Peek_Nonblank_Char(ctx);
  Read_Word(ctx);
  std::string value = scan.Current_Word;
  if (value.empty() && first != '(' && first != '.')
    return Report_Error(ctx, Message::Missing_Alias_Name);
  Safe_Asm_Name(ctx, value);

  std::string probe = value;
  if (!value.empty() && Find_Variable(ctx, false, probe)) {
    if (part_or_bit_alias(ctx, name, value)) return;
    probe = value;
    const auto found = Find_Variable(ctx, true, probe);
    if (!found) return;
    if (found->kind == kind::CONSTANT) {
      scan.Line_Pos = remembered;
      return integer_constant(ctx, name);
    }
    return Declare_Alias(ctx, name, value);
  }
  if ((!value.empty() && Is_Number_Start(value[0])) || first == '.' || first == '(' ||
      first == '-') {
    scan.Line_Pos = remembered;
    return constant_from_expression(ctx, name);
  }
  if (Find_Label(ctx, false, value) == 1) return Declare_Alias(ctx, name, value);
  Lookup_Operand(ctx, true, value);
  Report_Error(ctx, Message::Symbol_Declaration_Missing_Incorrect);
}

}  // namespace

// SYMBOL checks what follows its value, as the other declarations do.
void Symbol_Statement(Ctx& ctx) {
  const uint32_t before = errors_raised(ctx);
  symbol_declaration(ctx);
  if (errors_raised(ctx) == before) Check_Statement_End(ctx);
}

}  // namespace kestra
