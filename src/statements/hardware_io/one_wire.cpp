// OREAD and OWRITE, and OREAD as a value: the pin, the mode into GPR, an
// optional label that turns both resets into presence tests, then one call
// of Ow@in or ow@out per byte, between the resets the mode asks for.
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
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using F = LibraryRequestFlags;

// What differs between the two statements and the value.
struct OneWireForm {
  bool read;
  // True for the value form, where the comma after the mode is optional and no comma follows the
  // label, because no bracketed list comes next.
  bool function;
  Message mode_expression;
  const char* word;
  Message unknown_label;
  const char* reset_before;
  const char* reset_after;
};

constexpr OneWireForm kOreadStatement{true, false, Message::Expressions_Not_Supported_For_Oread_Mode,
                                      "OREAD", Message::Invalid_Label_Name, "Ow@rst2", "Ow@rst1"};
constexpr OneWireForm kOreadValue{true, true, Message::Expressions_Not_Supported_For_Oread_Mode,
                                  "OREAD", Message::Label_Not_Found_Bare, "Ow@rst2", "Ow@rst1"};
constexpr OneWireForm kOwrite{false, false, Message::Expressions_Not_Supported_For_Owrite_Mode,
                              "OWRITE", Message::Label_Not_Found_Bare, "Ow@rst2", "ow@rst1"};

// The mode, and the label whose presence test both resets then make.
struct Head {
  // Masked to a byte by read_head. Below 8, bit 0 asks for a reset before the transfer and bit 1
  // for one after it; a label overrides both.
  uint32_t mode = 0;
  std::optional<std::string> label;
};

// Parses the pin, mode and optional label, emitting the pin and mode setup on the way. An empty
// result makes the callers stop before any reset or transfer is emitted.
std::optional<Head> read_head(Ctx& ctx, const OneWireForm& f) {
  // GENL, on the cores whose pointer takes it, right after GEN.
  Declare_System_Variable(ctx, "GEN");
  if (Core_Target(ctx).pointer_reaches_all_ram) Declare_System_Variable(ctx, "GENL");
  for (const char* n : {"GENH", "PP0", "PP0H", "PP1", "PP1H", "GPR"})
    Declare_System_Variable(ctx, n);
  Emit_Line_Marker(ctx);
  std::optional<uint32_t> pin_byte;
  if (!Load_Serial_Pin(ctx, false, &pin_byte) || !Expect_Comma(ctx)) return std::nullopt;
  Note_One_Wire_Pin(ctx.requests, pin_byte);
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, f.mode_expression);
    return std::nullopt;
  }
  Read_Operand_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  const auto o = Lookup_Operand(ctx, false, word);
  // Only a plain CONSTANT passes, since reset() tests the mode's bits while compiling; a variable,
  // or a constant of the negated or complemented kind, is refused.
  if (!o || o->kind != Kind::CONSTANT) {
    Report_Error(ctx, Message::Must_Be_Constant_For_Mode, {f.word});
    return std::nullopt;
  }
  Head h;
  // Only the low byte counts: 257 becomes 1 and still asks for the first reset, 256 becomes 0 and
  // asks for none.
  h.mode = uint32_t(std::stoll(o->name)) & 255;
  // W keeps the mode too: ow@rst2 takes it from W.
  Emit_Movlw(ctx, std::to_string(h.mode));
  Emit_Movwf(ctx, "GPR");
  if (f.function) {
    if (Peek_Nonblank_Char(ctx) != ',') return h;
    Step_Over(ctx);
  } else if (!Expect_Comma(ctx)) {
    return std::nullopt;
  }
  Peek_Word(ctx);
  const std::string label = ctx.scan.Current_Word;
  // No word here means no label. A statement has already taken the comma that stands before its
  // bracket, so it needs no other; with a label, a second comma must follow.
  if (label.empty()) return h;
  Read_Operand_Word(ctx);
  if (!Is_Program_Label(ctx, label)) {
    Report_Error(ctx, f.unknown_label);
    return std::nullopt;
  }
  h.label = label;
  if (!f.function && !Expect_Comma(ctx)) return std::nullopt;
  return h;
}

// A reset with its presence test, or the reset the mode's bit asks for.
void reset(Ctx& ctx, const Head& h, int mode_bit, const std::string& routine) {
  // mode_bit picks the request flag as well as the bit tested: 0 is the reset before the bytes, 1
  // the one after them.
  uint8_t F::*flag = mode_bit == 0 ? &F::Need_OWRESET2 : &F::Need_OWRESET1;
  // With a label the mode is not consulted, so even mode 0 gets both resets. The jump tests STATUS
  // bit 0 straight after the call, before other code can change it.
  if (h.label) {
    ctx.requests.Ow_Presence_Check = 1;
    ctx.requests.*flag = 1;
    Emit_Call(ctx, routine);
    Emit_Jump_If_Bit(ctx, false, "STATUS", 0, *h.label);
    return;
  }
  // Mode 1 resets before, 2 after, 3 both. Mode 9 has bit 0 set but is not below 8, so it gets
  // neither.
  if (h.mode < 8 && (h.mode >> mode_bit & 1)) {
    ctx.requests.*flag = 1;
    Emit_Call(ctx, routine);
  }
}

void read_call(Ctx& ctx) {
  ctx.requests.Need_OREAD = 1;
  Emit_Call(ctx, "Ow@in");
}

// Handles one list item: a STR array, SKIP with a count, or a single destination. False reports
// failure to the list runner.
bool oread_item(Ctx& ctx, char c) {
  if (c == 'S' && Bus_Str_Ahead(ctx)) {
    const auto str = Read_Bus_Str_Item(ctx);
    if (!str) return false;
    Str_Receive_Loop(ctx, str->array, Bus_Receive_Call("Ow@in", &F::Need_OREAD), str->count);
    return true;
  }
  if (ctx.scan.Current_Word == "SKIP") {
    Declare_System_Variable(ctx, "GEN4H");
    Read_Word(ctx);
    if (!Load_Value(ctx, Operand{Kind::BYTE, "GEN4H"})) return false;
    Skip_Bytes_Loop(ctx, Bus_Receive_Call("Ow@in", &F::Need_OREAD));
    return true;
  }
  // The receive call is emitted before the destination is parsed, so code emitted for the
  // destination runs once the byte has arrived.
  read_call(ctx);
  std::string text;
  auto o = Read_Statement_Operand(ctx, text);
  if (o) o = Receive_Target(ctx, *o);
  return o && Store_Received_Item(ctx, *o, text, "PP1");
}

bool owrite_item(Ctx& ctx, char c) {
  if (c == 'S') {
    Peek_Alpha_Word(ctx);
    // Another word starting with S falls through, as it may be an ordinary value.
    if (ctx.scan.Current_Word == "STR") {
      const auto str = Read_Bus_Str(ctx);
      if (!str) return false;
      ctx.requests.Need_OWRITE = 1;
      Str_Send_Loop(ctx, str->array, str->count, [&] { Emit_Call(ctx, "ow@out"); });
      return true;
    }
  }
  if (Refuse_Text_Modifier(ctx, c, "OWRITE")) return false;
  // The value goes into W just before the call, and one call is made, so such an item sends one
  // byte.
  if (!Load_Value(ctx, Operand{Kind::WREG, "NONE"})) return false;
  ctx.requests.Need_OWRITE = 1;
  Emit_Call(ctx, "ow@out");
  return true;
}

void one_wire_statement(Ctx& ctx, const OneWireForm& f) {
  const auto h = read_head(ctx, f);
  if (!h) return;
  reset(ctx, *h, 0, h->label && !f.read ? "ow@rst2" : f.reset_before);
  if (!Expect_Open_Bracket(ctx)) return;
  // The list runner's outcome is not used here; comparing the error count before and after shows
  // whether an item failed, and the closing reset is then left out.
  const uint32_t errors = ctx.diag.Errors_Raised;
  if (f.read) Run_Item_List(ctx, true, [&](char c) { return oread_item(ctx, c); });
  else Run_Item_List(ctx, true, [&](char c) { return owrite_item(ctx, c); });
  if (ctx.diag.Errors_Raised != errors) return;
  reset(ctx, *h, 1, f.reset_after);
}

}  // namespace

void Oread_Statement(CompileContext& ctx) { one_wire_statement(ctx, kOreadStatement); }

void Owrite_Statement(CompileContext& ctx) { one_wire_statement(ctx, kOwrite); }

// The value form reads exactly one byte, with no bracketed list, and stores it in the caller's
// destination between the two resets.
void Oread_Function(CompileContext& ctx, const Operand& dest) {
  const auto h = read_head(ctx, kOreadValue);
  if (!h) return;
  reset(ctx, *h, 0, kOreadValue.reset_before);
  read_call(ctx);
  Store_Received_Value(ctx, dest, "PP1");
  reset(ctx, *h, 1, kOreadValue.reset_after);
}

}  // namespace kestra
