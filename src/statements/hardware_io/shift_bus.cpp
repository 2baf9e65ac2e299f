// SHIN (SHIFTIN) and SHOUT (SHIFTOUT), and SHIN as a value: the data pin,
// the clock pin, the mode into GPR, then per item the value in PP0 (PP0H
// above 8 bits) and one call of the shift routine with the bit count.
#include <algorithm>
#include <optional>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/hardware_io/bus_items.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "statements/text_io/input_items.h"
#include "statements/text_io/item_list.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

// Compiles shift-register input and output into calls of a library routine, both as statements and
// as a function yielding one value. Every form declares the registers, then loads the pins and the
// mode once; after that each item adds its own call. Input emits the call first and stores PP0
// afterwards, while output loads PP0 first and calls afterwards. The bit count is written behind
// the item but is needed for the call, so item_extent looks ahead for it and puts the scan back
// before the operand is read.
struct ModeWord {
  const char* word;
  uint8_t code;
};

// A word without a suffix means the same as its _L form, and the _H form adds 4: MSBPRE and
// MSBPRE_L give 0, MSBPRE_H gives 4.
constexpr ModeWord kShinModes[] = {
    {"MSBPRE", 0},    {"MSBPRE_L", 0},  {"LSBPRE", 1},    {"LSBPRE_L", 1},
    {"MSBPOST", 2},   {"MSBPOST_L", 2}, {"LSBPOST", 3},   {"LSBPOST_L", 3},
    {"MSBPRE_H", 4},  {"LSBPRE_H", 5},  {"MSBPOST_H", 6}, {"LSBPOST_H", 7},
};
// Bit order is numbered the other way round from kShinModes: LSBFIRST is 0 here while LSBPRE is 1
// there, so the tables cannot be merged.
constexpr ModeWord kShoutModes[] = {
    {"LSBFIRST", 0}, {"LSBFIRST_L", 0}, {"MSBFIRST", 1},
    {"MSBFIRST_L", 1}, {"LSBFIRST_H", 4}, {"MSBFIRST_H", 5},
};

// routine8 is called without a count; routine takes the count in W (see shift_call).
struct Direction {
  bool in;
  const char* routine8;  // 8 bits
  const char* routine;   // W bits
};
constexpr Direction kIn{true, "Sh@in8", "Sh@in"};
constexpr Direction kOut{false, "Sh@ot8", "Sh@ot"};

void declare_shift_variables(Ctx& ctx, bool in) {
  const CoreTarget& core = Core_Target(ctx);
  if (core.pointer_reaches_all_ram) {
    Declare_System_Variable(ctx, "GENL");
    Declare_System_Variable(ctx, "GEN2L");
  }
  Declare_Register_List(ctx, core.routine_registers.shift);
  for (const char* n : {"GPR", "GEN", "GENH", "PP0", "PP0H", "PP1", "PP1H", "PP2", "PP3"})
    Declare_System_Variable(ctx, n);
  if (in) Declare_System_Variable(ctx, "PP3H");
}

// Pins and mode, each followed by its comma. False after an error.
bool pins_and_mode(Ctx& ctx, const Direction& d) {
  if (!Load_Serial_Pin(ctx, false) || !Expect_Comma(ctx)) return false;
  if (!Load_Serial_Pin(ctx, true) || !Expect_Comma(ctx)) return false;
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  // Optional because 0 is a real mode and cannot stand for "not found".
  std::optional<uint32_t> code;
  if (d.in) {
    for (const auto& m : kShinModes)
      if (word == m.word) code = m.code;
  } else {
    for (const auto& m : kShoutModes)
      if (word == m.word) code = m.code;
  }
  if (!code) {
    // A word that is no mode of this direction must name a constant, whose value serves as the
    // code: 4 for SHIN acts like MSBPRE_H.
    const auto o = Lookup_Operand(ctx, true, word);
    if (!o || o->kind != Kind::CONSTANT) {
      Report_Error(ctx, Message::Must_Be_Constant_For_The_Mode);
      return false;
    }
    code = uint32_t(std::stoll(o->name));
  }
  // Only the low byte reaches GPR, so a constant of 260 selects mode 4.
  Load_Const_To_Byte(ctx, std::to_string(*code & 255), "GPR");
  return Expect_Comma(ctx);
}

// The bit count: an integer constant, kept as its low byte.
std::optional<uint32_t> read_count(Ctx& ctx, bool warn = true) {
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  const auto o = word.empty() ? std::nullopt : Lookup_Operand(ctx, false, word);
  if (!o || o->kind != Kind::CONSTANT) {
    Report_Error(ctx, Message::Must_Be_Constant_Amount_Of_Shifts);
    return std::nullopt;
  }
  const uint32_t count = uint32_t(std::stoll(o->name)) & 255;
  // A count above 16 only warns; it is still returned and compiled.
  if (warn && count > 16)
    Report_Warning(ctx, Warning_Kind::Text, Message_Text(Message::Maximum_Amount_Of_Shifts));
  return count;
}

// The shift call of an item of `count` bits.
void shift_call(Ctx& ctx, const Direction& d, uint32_t count) {
  (d.in ? ctx.requests.Need_SHIN : ctx.requests.Need_SHOUT) = 1;
  if (count == 8) return Emit_Call(ctx, d.routine8);
  // W is loaded directly before the call so that no other emitted code can overwrite the count.
  Load_Const_To_W(ctx, std::to_string(count));
  Emit_Call(ctx, d.routine);
}

// An item's "\count" after the item, which starts at the scan: its count
// (8 without one) and where the scan goes on after the item. Empty after
// an error.
struct ItemExtent {
  uint32_t count = 8;
  uint32_t end = 0;  // the first character after the item and its count
  bool given = false;
};
std::optional<ItemExtent> item_extent(Ctx& ctx) {
  auto& scan = ctx.scan;
  const uint32_t start = scan.Line_Pos;
  // Commas and backslashes inside brackets belong to the operand. For buf[n]\12 the [ raises depth
  // to 1, the ] returns it to 0, and the backslash then ends the operand with a count of 12.
  int depth = 0;
  uint32_t at = start;
  for (;; ++at) {
    const char c = Char_At(ctx, at);
    if (c == '"') {
      // Quoted text is skipped whole, so a comma or bracket in it does not count; the outer ++at
      // then passes the closing quote.
      for (++at; Char_At(ctx, at) && Char_At(ctx, at) != '"'; ++at) {
      }
      continue;
    }
    if (c == '(' || c == '[') ++depth;
    // A ] at depth 0 is not consumed here: it closes the whole list and ends the item in the test
    // below.
    if ((c == ')' || c == ']') && depth > 0) {
      --depth;
      continue;
    }
    if (depth == 0 && (c == ',' || c == ']' || c == '\\' || Is_Statement_End_Char(c))) break;
  }
  ItemExtent e;
  e.end = at;
  if (Char_At(ctx, at) == '\\') {
    // read_count works from the scan position, so the scan moves there and its new position
    // becomes the item's end.
    scan.Line_Pos = at + 1;
    const auto count = read_count(ctx);
    if (!count) return std::nullopt;
    e.count = *count;
    e.given = true;
    e.end = scan.Line_Pos;
  }
  // Back to the item's start, since the caller still has to read the operand itself.
  scan.Line_Pos = start;
  return e;
}

// A count of 8 gives the byte PP0, a count of 9 the word PP0 with PP0H as its high byte.
Operand pp0(uint32_t count) { return Operand{count > 8 ? Kind::WORD : Kind::BYTE, "PP0"}; }

bool shin_item(Ctx& ctx, char c) {
  if (c == 'S' && Bus_Str_Ahead(ctx)) {
    const auto str = Read_Bus_Str_Item(ctx);
    if (!str) return false;
    // The loop stores PP1; the shift routine leaves its byte in PP0 and W.
    ReceiveCall call = Bus_Receive_Call("Sh@in8", &LibraryRequestFlags::Need_SHIN);
    call.byte_only_in_w = true;
    Str_Receive_Loop(ctx, str->array, call, str->count);
    return true;
  }
  // Must come before the operand is read: the call carries the count and has to be emitted ahead
  // of the store.
  const auto extent = item_extent(ctx);
  if (!extent) return false;
  shift_call(ctx, kIn, extent->count);
  std::string text;
  auto o = Read_Statement_Operand(ctx, text);
  if (o) o = Receive_Target(ctx, *o);
  if (!o) return false;
  bool ok = true;
  // For arrays the element type, not the count, sets the width taken from PP0: 12 bits into a byte
  // array keep the low byte only.
  if (o->kind == Kind::BYTE_ARRAY || o->kind == Kind::WORD_ARRAY) {
    Store_Into_Element(ctx, *o, o->kind == Kind::WORD_ARRAY ? Operand{Kind::WORD, "PP0"}
                                                            : Operand{Kind::BYTE, "PP0"});
  } else if (o->kind == Kind::BYTE || o->kind == Kind::WORD || o->kind == Kind::DWORD ||
             o->kind == Kind::FLOAT || o->kind == Kind::BIT) {
    Typed_Move(ctx, pp0(extent->count), *o);
  } else {
    // A constant names no register to shift into.
    Report_Error(ctx, Error_Code::Unsupported_Type, text);
    ok = false;
  }
  // Moves past the count, which the operand does not include; max keeps the scan from going back
  // if it is already further on.
  if (ok) ctx.scan.Line_Pos = std::max(ctx.scan.Line_Pos, extent->end);
  return ok;
}

bool shout_item(Ctx& ctx, char c) {
  if (c == 'S' && Bus_Str_Ahead(ctx)) {
    const auto str = Read_Bus_Str_Item(ctx);
    if (!str) return false;
    // The loop hands over each character in W, while the shift routine takes its data in PP0.
    Str_Send_Loop(ctx, str->array, str->count, [&] {
      Store_W_To_Byte(ctx, "PP0");
      shift_call(ctx, kOut, 8);
    });
    return true;
  }
  if (Count_Expression_Operands(ctx) == 0) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const auto extent = item_extent(ctx);
  if (!extent) return false;
  // The value without its count: the count's backslash ends the operand.
  if (!Load_Value(ctx, pp0(extent->count))) return false;
  ctx.scan.Line_Pos = std::max(ctx.scan.Line_Pos, extent->end);
  shift_call(ctx, kOut, extent->count);
  return true;
}

void shift_statement(Ctx& ctx, const Direction& d) {
  declare_shift_variables(ctx, d.in);
  Emit_Line_Marker(ctx);
  if (!pins_and_mode(ctx, d) || !Expect_Open_Bracket(ctx)) return;
  Run_Item_List(ctx, true, [&](char c) { return d.in ? shin_item(ctx, c) : shout_item(ctx, c); });
}

}  // namespace

void Shin_Statement(CompileContext& ctx) { shift_statement(ctx, kIn); }

void Shout_Statement(CompileContext& ctx) { shift_statement(ctx, kOut); }

void Shin_Function(CompileContext& ctx, const Operand& dest) {
  declare_shift_variables(ctx, true);
  Emit_Line_Marker(ctx);
  if (!pins_and_mode(ctx, kIn)) return;
  const bool bracket = Peek_Nonblank_Char(ctx) == '[';
  if (bracket) Step_Over(ctx);
  const auto count = read_count(ctx);
  if (!count) return;
  if (bracket && Peek_Nonblank_Char(ctx) == ']') Step_Over(ctx);
  shift_call(ctx, kIn, *count);
  const bool wide = *count > 8;
  // Without results in W the value is fetched from PP0, at the width the count gives.
  if (!Core_Target(ctx).results_in_w) {
    if (dest.kind == Kind::WREG) Move_Byte_To_W(ctx, "PP0");
    else if (dest.kind != Kind::FLOAT) Typed_Move(ctx, pp0(*count), dest);
    return;
  }
  switch (dest.kind) {
    // W holds the low byte after the call, so a byte destination needs nothing else, even for a
    // count above 8.
    case Kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case Kind::WORD:
      if (wide) return Store_Wide_W_To_Word(ctx, "PP0", dest.name);
      return Store_W_To_Word(ctx, dest.name);
    case Kind::DWORD:
    case Kind::FLOAT:
      // W alone cannot carry more than 8 bits, so the move starts from the word in PP0 and PP0H.
      if (wide) return Typed_Move(ctx, Operand{Kind::WORD, "PP0"}, dest);
      return dest.kind == Kind::DWORD ? Store_W_To_Dword(ctx, dest.name)
                                      : Store_W_To_Float(ctx, dest.name);
    case Kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    default: return;  // W holds the low byte
  }
}

}  // namespace kestra
