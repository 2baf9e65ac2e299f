// The device's own memories: EREAD and EWRITE on the data EEPROM, CREAD,
// CWRITE and CERASE on program memory. Each puts the address into the
// hardware address registers and calls a library routine per byte (or
// 14-bit program word).
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emit/calls_jumps_labels.h"
#include "target/core_target.h"
#include "emit/instructions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/tables/data_items.h"
#include "statements/tables/table_reads.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

bool has_register(Ctx& ctx, const char* name) {
  std::string n = name;
  return Find_Variable(ctx, false, n).has_value();
}

bool program_bytes(const Ctx& ctx) { return Core_Target(ctx).byte_addressed; }

void step_word(Ctx& ctx, const std::string& word) {
  Emit_Incf_F(ctx, word);
  Emit_Skpnz(ctx);
  Emit_Incf_F(ctx, Byte_Part(word, 1));
}

// ---- the EEPROM address ----------------------------------------------------

// An EEPROM address operand: read, or an expression not yet read.
struct Address {
  bool expression = false;
  Operand operand;
  ReachAddress reach;  // what a program-memory address reaches from
  std::optional<uint32_t> constant;  // its value when known now
};

uint32_t constant_value(const Operand& o) {
  if (o.kind == Kind::FLOAT_CONSTANT) return Float_To_Int32_Bits(Float_Text_Value(o.name));
  return uint32_t(std::stoll(o.name));
}

// The value of the constant expression at Line_Pos, which is left where it
// was for the expression's code.
uint32_t folded_value(Ctx& ctx, bool floating) {
  const uint32_t pos = ctx.scan.Line_Pos;
  const std::string word = ctx.scan.Current_Word;
  const uint32_t v = floating ? Float_To_Int32_Bits(Evaluate_Float_Constant_Expression(ctx))
                              : Evaluate_Constant_Expression(ctx);
  ctx.scan.Line_Pos = pos;
  ctx.scan.Current_Word = word;
  return v;
}

std::optional<Address> read_address(Ctx& ctx) {
  if (Count_Expression_Operands(ctx) > 1) {
    Address a{true, {}, Expression_Reach(ctx), std::nullopt};
    if (ctx.expr.Expr_All_Int_Const || ctx.expr.Expr_All_Const_Float)
      a.constant = folded_value(ctx, ctx.expr.Expr_All_Const_Float);
    return a;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return std::nullopt;
  if (o->kind == Kind::FLOAT_CONSTANT) Float_Constant_Value(ctx, o->name);
  Address a{false, *o, Operand_Reach(*o), std::nullopt};
  if (o->is_constant() || o->kind == Kind::FLOAT_CONSTANT) a.constant = constant_value(*o);
  return a;
}

// A constant EEPROM address whose bytes run past the device's EEPROM is
// refused: the address register would wrap onto other bytes, or the write
// reach no cell at all. An address in a variable is the run time's matter.
bool eeprom_reached(Ctx& ctx, const char* word, const Address& a, uint32_t bytes) {
  if (!a.constant || bytes == 0) return true;
  const uint64_t last = uint64_t(*a.constant) + bytes - 1;
  if (last < uint64_t(uint32_t(ctx.dev.Eeprom_Size))) return true;
  Report_Error(ctx, Message::Eeprom_Address_Past_End,
               {word, std::to_string(last), std::to_string(ctx.dev.Eeprom_Size)});
  return false;
}

// The last of the addresses reached from it checked.
void check_reach(Ctx& ctx, const char* word, const Address& a, int addresses) {
  Check_Address_Reach(ctx, word, a.reach, addresses);
}

// The 16-bit core with EEADRH takes a wide address as the word EEADR.
bool wide_address(Ctx& ctx, const Address& a) {
  if (!program_bytes(ctx) || !has_register(ctx, "EEADRH")) return false;
  if (a.expression) return true;
  switch (a.operand.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT:
    case Kind::FLOAT_CONSTANT: return constant_value(a.operand) >= 255;
    case Kind::WORD_ARRAY:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT: return true;
    default: return false;
  }
}

// The low byte of the address into W.
void address_to_w(Ctx& ctx, const Address& a) {
  if (a.expression) return Compile_Expression(ctx, Operand{Kind::WREG, "NONE"});
  const Operand& o = a.operand;
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT:
    case Kind::FLOAT_CONSTANT:
      return Load_Const_To_W(ctx, std::to_string(constant_value(o) & 255));
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY:
      ctx.scan.Current_Word = o.name;
      if (o.kind == Kind::BYTE_ARRAY) return Read_Byte_Array_Element(ctx, {Kind::WREG, "WREG"});
      return Read_Word_Array_Element(ctx, {Kind::WREG, "WREG"});
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD: return Move_Byte_To_W(ctx, o.name);
    case Kind::FLOAT: return Move_Float_To_W(ctx, o.name);
    case Kind::BIT: return Move_Bit_To_W(ctx, o.name, o.bit);
    default: return;
  }
}

// The address as a word (EEADR, TBLPTRL); a floating constant truncated.
void address_to_word(Ctx& ctx, const Address& a, const std::string& word = "EEADR") {
  if (a.expression) return Compile_Expression(ctx, Operand{Kind::WORD, word});
  if (a.operand.kind == Kind::FLOAT_CONSTANT)
    return Load_Const_To_Word(ctx, std::to_string(constant_value(a.operand)), word);
  Load_Table_Address(ctx, a.operand, word);
}

void eread(Ctx& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Eeprom_Size == 0) return Report_Error(ctx, Message::No_Eeprom_Memory_Device);
  // A core without the EEPROM routines (the 12-bit parts with data memory).
  if (!Core_Target(ctx).statement_routines)
    return Report_Error(ctx, Error_Code::Not_On_12_Bit, "EREAD");
  ctx.requests.Need_EREAD = 1;
  const auto a = read_address(ctx);
  if (!a) return;
  if (!a->expression && a->operand.kind == Kind::LABEL)
    return Report_Error(ctx, Message::Label_Names_Not_Eread_Address);
  if (!eeprom_reached(ctx, "EREAD", *a, uint32_t(std::max(dest.width(), 1)))) return;
  const bool wide = wide_address(ctx, *a);
  if (wide) address_to_word(ctx, *a);
  else address_to_w(ctx, *a);
  Read_Bytes_Into(ctx, dest, [&](int i) {
    if (i == 0) return Emit_Call(ctx, wide ? "Ee_rd@w" : "Ee_rd");
    if (wide) {
      step_word(ctx, "EEADR");
      return Emit_Call(ctx, "Ee_rd@w");
    }
    Emit_Incf_W(ctx, "EEADR");
    Emit_Call(ctx, "EE_RD");
  });
}

// ---- the items of EWRITE and CWRITE -----------------------------------------

// The bytes of one item, each loaded into W by a step, lowest first; on the
// 14-bit program memory the high byte of each word by hi (empty: zero).
struct ItemBytes {
  std::vector<std::function<void()>> bytes;
  bool ok = true;
  bool wide_constant = false;  // an integer constant of 65536 or more
  uint32_t constant = 0;
};

ItemBytes item_bytes(Ctx& ctx, bool& is_string, std::vector<uint8_t>& string_bytes) {
  ItemBytes out;
  is_string = false;
  const char c = Peek_Nonblank_Char(ctx);
  if (c == '"') {
    is_string = true;
    out.ok = Gather_String(ctx, string_bytes, "EWRITE", true);
    for (uint8_t b : string_bytes)
      out.bytes.push_back([&ctx, b] { Load_Const_To_W(ctx, std::to_string(b)); });
    return out;
  }
  if (Count_Expression_Operands(ctx) > 1) {
    const bool dword = ctx.expr.Expr_Has_Dword;
    const Operand pp7{dword ? Kind::DWORD : Kind::WORD, "PP7"};
    Declare_System_Variable(ctx, "PP7");
    Declare_System_Variable(ctx, "PP7H");
    if (dword) {
      Declare_System_Variable(ctx, "PP7HH");
      Declare_System_Variable(ctx, "PP7HHH");
    }
    Compile_Expression(ctx, pp7);
    for (int i = 0; i < pp7.width(); ++i)
      out.bytes.push_back([&ctx, pp7, i] { Move_Byte_To_W(ctx, pp7.byte(i)); });
    return out;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) {
    out.ok = false;
    return out;
  }
  const Operand v = *o;
  switch (v.kind) {
    case Kind::FLOAT_CONSTANT:
      for (uint8_t b : Float_Bytes(Float_Constant_Value(ctx, v.name)))
        out.bytes.push_back([&ctx, b] { Load_Const_To_W(ctx, std::to_string(b)); });
      break;
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: {
      const uint32_t c = constant_value(v);
      const int n = c < 256 ? 1 : c < 65536 ? 2 : 4;
      out.wide_constant = n == 4;
      out.constant = c;
      for (int i = 0; i < n; ++i) {
        const uint32_t b = (c >> (8 * i)) & 255;
        out.bytes.push_back([&ctx, b] { Load_Const_To_W(ctx, std::to_string(b)); });
      }
      break;
    }
    case Kind::LABEL:
      out.bytes.push_back([&ctx, v] { Emit_Movlw(ctx, "high " + v.name); });
      out.bytes.push_back([&ctx, v] { Emit_Movlw(ctx, "low " + v.name); });
      break;
    case Kind::BIT: out.bytes.push_back([&ctx, v] { Move_Bit_To_W(ctx, v.name, v.bit); }); break;
    case Kind::BYTE_ARRAY:
      ctx.scan.Current_Word = v.name;
      Read_Byte_Array_Element(ctx, {Kind::WREG, "WREG"});
      out.bytes.push_back([] {});
      break;
    case Kind::WORD_ARRAY: {
      const std::string t = Push_Temp_Variable(ctx, kind::WORD);
      ctx.scan.Current_Word = v.name;
      Read_Word_Array_Element(ctx, {Kind::WORD, t});
      Pop_Temp_Variable(ctx);
      for (int i = 0; i < 2; ++i)
        out.bytes.push_back([&ctx, t, i] { Move_Byte_To_W(ctx, Byte_Part(t, i)); });
      break;
    }
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT:
      for (int i = 0; i < v.width(); ++i)
        out.bytes.push_back([&ctx, v, i] { Move_Byte_To_W(ctx, v.byte(i)); });
      break;
    default: out.ok = false; break;
  }
  return out;
}

// "," then "[", the items through `item` until "]", then the statement end.
template <typename Item>
void bracket_items(Ctx& ctx, Item item) {
  if (!Expect_Comma(ctx) || !Expect_Open_Bracket(ctx)) return;
  ctx.scan.List_Item_Count = 0;
  while (true) {
    if (!item()) return;
    const char c = Peek_Nonblank_Char(ctx);
    if (c == ']' || At_Line_End(ctx)) break;
    if (!Next_Bracket_Item(ctx)) return;
  }
  const char c = Peek_Nonblank_Char(ctx);
  if (!Check_Close_Bracket(ctx, c)) return;
  Step_Over(ctx);
  Check_Statement_End(ctx);
}

}  // namespace

void Eread_Function(CompileContext& ctx, const Operand& dest) { eread(ctx, dest); }

void Ewrite_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Eeprom_Size == 0) return Report_Error(ctx, Message::No_Eeprom_Memory_Device);
  ctx.requests.Need_EWRITE = 1;
  const auto a = read_address(ctx);
  if (!a) return;
  if (!a->expression && a->operand.kind == Kind::LABEL)
    return Report_Error(ctx, Message::Label_Names_Not_Ewrite_Address);
  const bool wide = wide_address(ctx, *a);
  if (wide) {
    address_to_word(ctx, *a);
  } else {
    address_to_w(ctx, *a);
    Emit_Movwf(ctx, "EEADR");
  }
  const auto step = [&] {
    if (wide) return step_word(ctx, "EEADR");
    Emit_Incf_F(ctx, "EEADR");
  };
  uint32_t written = 0;
  bracket_items(ctx, [&] {
    bool is_string = false;
    std::vector<uint8_t> chars;
    const ItemBytes item = item_bytes(ctx, is_string, chars);
    if (!item.ok) return false;
    written += uint32_t(item.bytes.size());
    for (size_t i = 0; i < item.bytes.size(); ++i) {
      item.bytes[i]();
      const bool last = i + 1 == item.bytes.size() && !is_string;
      Emit_Call(ctx, wide ? (last ? "Ee_wr@w" : "EE_WR@w") : (last ? "Ee_wr" : "EE_WR"));
      if (!last) step();
    }
    if (!is_string && Peek_Nonblank_Char(ctx) == ',') step();
    return true;
  });
  eeprom_reached(ctx, "EWRITE", *a, written);
}

void Cread_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  const bool bytes = program_bytes(ctx);
  if (!bytes && ctx.dev.Flash_Capable == 0)
    return Report_Error(ctx, Message::Device_Not_Compatible_With, {"CREAD"});
  ctx.requests.Need_CREAD = 1;
  const std::string address = bytes ? "TBLPTRL" : "EEADR";
  const Operand word{Kind::WORD, address};
  Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  const std::string fn = ctx.scan.Current_Word;
  if (fn.empty() || !Value_Function_Into_Register(ctx, fn, word)) {
    if (!Constant_Address_Reached(ctx, "CREAD")) return;
    const auto a = read_address(ctx);
    if (!a) return;
    address_to_word(ctx, *a, address);
    // A byte of the destination per address (14-bit: two, a word).
    const int width = std::max(dest.width(), 1);
    check_reach(ctx, "CREAD", *a, bytes ? width : (width + 1) / 2);
  }
  const std::string data_high = bytes ? "TABLAT" : "EEDATH";
  Emit_Call(ctx, "c@read");
  const auto high_into = [&](const std::string& var) { Move_Byte_To_Byte(ctx, data_high, var); };
  switch (dest.kind) {
    case Kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case Kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    case Kind::WORD:
    case Kind::WORD_ARRAY:
      Emit_Movwf(ctx, dest.name);
      return high_into(dest.byte(1));
    case Kind::DWORD:
    case Kind::FLOAT:
      Emit_Movwf(ctx, dest.name);
      high_into(dest.byte(1));
      step_word(ctx, address);
      Emit_Call(ctx, "c@read");
      Emit_Movwf(ctx, dest.byte(2));
      return high_into(dest.byte(3));
    default: return;  // W
  }
}

void Cwrite_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Flash_Capable == 0) return Report_Error(ctx, Message::Device_Not_Compatible_With, {"CWRITE"});
  ctx.requests.Need_CWRITE = 1;
  const bool bytes = program_bytes(ctx);
  if (!Constant_Address_Reached(ctx, "CWRITE")) return;
  const auto a = read_address(ctx);
  if (!a) return;
  address_to_word(ctx, *a, bytes ? "TBLPTRL" : "EEADR");
  int writes = 0;  // each a byte (14-bit: a word) on from the address
  const auto write = [&] {
    Emit_Call(ctx, "c@write");
    ++writes;
  };
  bracket_items(ctx, [&] {
    bool is_string = false;
    std::vector<uint8_t> chars;
    const ItemBytes item = item_bytes(ctx, is_string, chars);
    if (!item.ok) return false;
    if (bytes) {
      for (const auto& load : item.bytes) {
        load();
        write();
      }
      return true;
    }
    // 14-bit: a word of two bytes, or each byte alone with a zero high part.
    // A 32-bit constant is two words of at most 14 bits each.
    const size_t n = item.bytes.size();
    if (item.wide_constant && (item.constant >> 16 > 16383 || (item.constant & 0xFFFFu) > 16383)) {
      Report_Error(ctx, Message::Value_Cannot_Separated_Two_14_Bit);
      return false;
    }
    if (is_string || n == 1) {
      for (const auto& load : item.bytes) {
        Emit_Clrf(ctx, "EEDATH");
        load();
        write();
      }
      return true;
    }
    for (size_t i = 0; i + 1 < n; i += 2) {
      item.bytes[i + 1]();
      Emit_Movwf(ctx, "EEDATH");
      item.bytes[i]();
      write();
    }
    return true;
  });
  check_reach(ctx, "CWRITE", *a, writes);
}

void Cerase_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  if (ctx.dev.Flash_Capable == 0) return Report_Error(ctx, Message::Device_Not_Compatible_With, {"CWRITE"});
  ctx.requests.Need_CERASE = 1;
  if (!Constant_Address_Reached(ctx, "CERASE")) return;
  const auto a = read_address(ctx);
  if (!a) return;
  address_to_word(ctx, *a, "TBLPTRL");
  // The block erased lies with its address.
  check_reach(ctx, "CERASE", *a, 1);
  Emit_Call(ctx, "C@erase2");
  Check_Statement_End(ctx);
}

}  // namespace kestra
