// The input items and their loop: each item consumes received bytes through
// the statement's receive call, the number items through a parser routine
// that fetches its characters from ch@rcv, the source RPFH selects.
#include "statements/text_io/input_items.h"

#include <string>

#include "emit/calls_jumps_labels.h"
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
#include "statements/core/statements.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Flag = uint8_t LibraryRequestFlags::*;
using F = LibraryRequestFlags;

bool branches(const CompileContext& ctx) { return Core_Target(ctx).branches(); }

// The byte received stays in PP1 (the library leaves no result in W).
bool byte_in_pp1(const CompileContext& ctx) { return !Core_Target(ctx).results_in_w; }

// Back to `label` while the zero flag is clear.
void jump_back_unless_zero(CompileContext& ctx, const std::string& label) {
  // Both forms test the zero flag, bit 2 of STATUS, so the comparison must be the last thing
  // emitted that changes it.
  if (branches(ctx)) Emit_Bnz(ctx, label);
  else Emit_Jump_If_Bit(ctx, false, "STATUS", 2, label);
}

// A destination that cannot take a value (a constant is no register),
// named as written.
bool refuse_destination(CompileContext& ctx, const std::string& text) {
  // The false result lets an item return this call directly, which also ends the item list.
  Report_Error(ctx, Error_Code::Unsupported_Type, text);
  return false;
}

}  // namespace

void Store_Into_Element(CompileContext& ctx, const Operand& array, const Operand& value) {
  Operand v = value;
  // An index that has to be worked out into W needs code of its own, which may overwrite W and the
  // working registers. The value, PP2 for a number item, is then first moved to a temporary of its
  // own kind.
  const bool keep = Peek_Array_Index(ctx).kind == Kind::INDEX_IN_W;
  if (keep) {
    v = {value.kind, Push_Temp_Variable(ctx, value.kind)};
    Typed_Move(ctx, value, v);
  }
  // The index is parsed after the value is put away, so its code runs between the copy and the
  // store.
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, array);
  // Parsing the index moves the scanner's current word on, so the array's name is set again for
  // the element write.
  ctx.scan.Current_Word = array.name;
  if (array.kind == Kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, v);
  else Write_Word_Array_Element(ctx, v);
  // Popped only after the write, so that neither the index nor the write can be given the same
  // temporary.
  if (keep) Pop_Temp_Variable(ctx);
}

namespace {

// ---- STR ---------------------------------------------------------------------------

bool str_item(CompileContext& ctx, const InputStatement& s) {
  if (Core_Target(ctx).lacks(LibraryPart::StrItems)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, "STR modifier");
    return false;
  }
  const auto list = Read_Str_List(ctx);
  if (!list) return false;
  const auto& [array, name, count, given] = *list;
  // The loop would run 256 times for 0; a larger count writes past the array.
  if (count == 0) {
    Report_Error(ctx, Message::Str_Length_Zero);
    return false;
  }
  // For an array operand the bit field carries the number of elements: a count of 12 for an array
  // of 10 is refused, 10 is accepted.
  if (count > uint32_t(array.bit)) {
    Report_Error(ctx, Message::Str_Length_Larger_Elements, {std::to_string(count), std::to_string(array.bit), name});
    return false;
  }
  Str_Receive_Loop(ctx, array.name, s.call, count);
  return true;
}

// ---- SKIP --------------------------------------------------------------------------

bool skip_item(CompileContext& ctx, const InputStatement& s) {
  Declare_System_Variable(ctx, "GEN4H");
  Read_Word(ctx);
  // The count is a run-time byte, so at most 255 bytes are skipped; Skip_Bytes_Loop expects it in
  // GEN4H.
  if (!Load_Value(ctx, Operand{Kind::BYTE, "GEN4H"})) return false;
  Skip_Bytes_Loop(ctx, s.call);
  return true;
}

// ---- WAIT --------------------------------------------------------------------------

// The byte received is compared with `value`: zero flag set when equal.
void compare_with_constant(CompileContext& ctx, const InputStatement& s, uint32_t value) {
  // Only one byte is received, so the value is cut to its low byte: 300 is compared as 44 and -1
  // as 255.
  const std::string v = std::to_string(value & 255);
  Emit_Receive_Call(ctx, s.call);
  // The difference is taken either way round, PP1 - v or v - W, as only the zero flag matters. The
  // byte itself is lost from W in the second form.
  if (byte_in_pp1(ctx)) {
    Emit_Movlw(ctx, v);
    Emit_Subwf_W(ctx, "PP1");
  } else {
    Emit_Sublw(ctx, v);
  }
}

std::string char_literal(char c) {
  // An apostrophe would end the assembler's character literal, so it is written with a backslash.
  return c == '\'' ? std::string("'\\''") : std::string("'") + c + "'";
}

bool wait_item(CompileContext& ctx, const InputStatement& s) {
  auto& scan = ctx.scan;
  // Any byte that does not match starts the whole sequence again.
  Place_New_Label(ctx);
  // The name is copied because a label made while the item is compiled would replace
  // New_Label_Name, and every jump back must reach this one.
  const std::string loop = ctx.dispatch.New_Label_Name;
  Read_Word(ctx);
  if (Peek_Nonblank_Char(ctx) != '(') {
    Report_Error_Code(ctx, Error_Code::Open_Paren_Missing);
    return false;
  }
  Step_Over(ctx);
  if (Peek_Nonblank_Char(ctx) == '"') {
    Step_Over(ctx);
    // Each character gets its own receive, comparison and jump back. WAIT("OK") thus goes on only
    // after an O followed directly by a K. An empty string emits no receive and is met at once.
    for (;; ++scan.Line_Pos) {
      if (scan.Line_Pos >= scan.Line_Length) {
        Report_Error(ctx, Error_Code::End_Quote_Missing, "WAIT");
        return false;
      }
      // The character is taken raw from the line, as the comparison must use it just as the
      // program writes it.
      const char c = Raw_Char_At(ctx, scan.Line_Pos);
      if (c == '"') break;
      Emit_Receive_Call(ctx, s.call);
      if (byte_in_pp1(ctx)) {
        Emit_Movlw(ctx, char_literal(c));
        Emit_Subwf_W(ctx, "PP1");
      } else {
        Emit_Sublw(ctx, char_literal(c));
      }
      jump_back_unless_zero(ctx, loop);
    }
    Step_Over(ctx);
  } else {
    std::string text;
    const auto o = Read_Statement_Operand(ctx, text);
    if (!o) return false;
    switch (o->kind) {
      case Kind::CONSTANT:
      case Kind::NEGATED_CONSTANT:
      case Kind::COMPLEMENTED_CONSTANT:
        compare_with_constant(ctx, s, uint32_t(std::stoll(o->name)));
        break;
      case Kind::FLOAT_CONSTANT:
        // The cast goes through a signed integer because converting a negative floating value
        // straight to unsigned is undefined; -1.0 becomes -1 and is then compared as 255.
        compare_with_constant(ctx, s, uint32_t(int64_t(Parse_Float_Constant(ctx, o->name))));
        break;
      case Kind::BYTE_ARRAY:
      case Kind::WORD_ARRAY:
        Report_Error(ctx, Message::Arrays_Not_Supported_Wait_Modifier);
        return false;
      case Kind::BYTE:
      case Kind::WORD:
      case Kind::DWORD:
        // A WORD or DWORD is compared by its low byte alone, so 256 matches a received 0.
        Emit_Receive_Call(ctx, s.call);
        if (byte_in_pp1(ctx)) {
          Move_Byte_To_W(ctx, o->name);
          Emit_Subwf_W(ctx, "PP1");
        } else {
          Emit_Subwf(ctx, o->name, false);
        }
        break;
      case Kind::BIT:
        // The byte must equal the bit's value, 0 or 1.
        Emit_Receive_Call(ctx, s.call);
        if (byte_in_pp1(ctx)) {
          Move_Bit_To_W(ctx, o->name, o->bit);
          Emit_Subwf_W(ctx, "PP1");
        } else {
          // With the bit clear, Btfsc skips the Sublw and W keeps the received byte; with it set,
          // W becomes 1 - byte. Iorlw 0 then sets the zero flag from W on both paths, as the
          // skipped one has set none: a set bit and a received 1 give 0, a match.
          Emit_Btfsc(ctx, o->name, o->bit);  // in the bit's own bank
          Emit_Sublw(ctx, "1");
          Emit_Iorlw(ctx, "0");
        }
        break;
      default: return refuse_destination(ctx, text);  // a FLOAT's bytes are no character
    }
    jump_back_unless_zero(ctx, loop);
  }
  if (Peek_Nonblank_Char(ctx) != ')') {
    Report_Error_Code(ctx, Error_Code::Close_Paren_Missing);
    return false;
  }
  Step_Over(ctx);
  return true;
}

// ---- a plain variable ----------------------------------------------------------------

bool variable_item(CompileContext& ctx, const InputStatement& s) {
  // The receive call can be emitted before the variable is read, since it is the same for every
  // kind. The byte then waits in W or PP1, and only the store below depends on the destination.
  Emit_Receive_Call(ctx, s.call);
  std::string text;
  auto o = Read_Statement_Operand(ctx, text);
  if (o) o = Receive_Target(ctx, *o);
  if (!o) return false;
  const std::string& name = o->name;
  // Where the byte arrives in PP1, DWORD and FLOAT destinations have no case and are refused.
  if (byte_in_pp1(ctx)) {
    switch (o->kind) {
      case Kind::BYTE: Move_Byte_To_Byte(ctx, "PP1", name); return true;
      case Kind::WORD: Move_Byte_To_Word(ctx, "PP1", name); return true;
      case Kind::BIT: Move_Byte_To_Bit(ctx, "PP1", name, o->bit); return true;
      case Kind::BYTE_ARRAY:
      case Kind::WORD_ARRAY: {
        // The byte leaves PP1 before the index is compiled, whose code may use that register.
        const Operand byte{Kind::BYTE, Push_Temp_Variable(ctx, Kind::BYTE)};
        Move_Byte_To_Byte(ctx, "PP1", byte.name);
        Store_Into_Element(ctx, *o, byte);
        Pop_Temp_Variable(ctx);
        return true;
      }
      default: return refuse_destination(ctx, text);
    }
  }
  switch (o->kind) {
    case Kind::BYTE: Store_W_To_Byte(ctx, name); return true;
    case Kind::WORD: Store_W_To_Word(ctx, name); return true;
    case Kind::DWORD: Store_W_To_Dword(ctx, name); return true;
    case Kind::BIT: Store_W_To_Bit(ctx, name, o->bit); return true;
    case Kind::FLOAT: Store_W_To_Float(ctx, name); return true;
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY: {
      // The byte waits in a temporary while the index is read.
      const Operand byte{Kind::BYTE, Push_Temp_Variable(ctx, Kind::BYTE)};
      Store_W_To_Byte(ctx, byte.name);
      Store_Into_Element(ctx, *o, byte);
      Pop_Temp_Variable(ctx);
      return true;
    }
    default: return refuse_destination(ctx, text);
  }
}

// ---- HEX, DEC and BIN ----------------------------------------------------------------

struct NumberInput {
  const char* word;
  // For BIN this equals word_limit, so a digit count alone can ask for the 32-bit parser with HEX
  // and DEC only.
  uint32_t max_count;   // digits the item may ask for
  // The digits that fill 16 bits: FFFF is 4 in hexadecimal, 65535 is 5 in decimal, and binary
  // needs 16.
  uint32_t word_limit;  // digits the 16-bit parser takes
  // The 16-bit parser's name; number_item adds "32" to it for the wide one.
  const char* routine;
  Flag word_flag, dword_flag;
};

constexpr NumberInput kNumberInputs[] = {
    {"HEX", 8, 4, "in@hex", &F::Need_in_hex, &F::Need_in_hex32},
    {"DEC", 10, 5, "in@dec", &F::Need_in_dec, &F::Need_in_dec32},
    {"BIN", 16, 16, "in@bin", &F::Need_in_bin, &F::Need_in_bin32},
};

const NumberInput* number_input(const std::string& word) {
  for (const auto& n : kNumberInputs)
    if (word == n.word) return &n;
  // Null tells the item loop that the word is no number modifier, so a variable whose name begins
  // with H, D or B still gets its turn.
  return nullptr;
}

// The parser's value (W, PP2 ..) into the destination.
bool store_number(CompileContext& ctx, const Operand& o, const std::string& text) {
  // The whole value stands in PP2 and up, with its low byte in W as well. Simple destinations
  // start from W; array elements take it from PP2, because the index may be worked out in W before
  // the write.
  const Operand pp2{Kind::BYTE, "PP2"};
  switch (o.kind) {
    case Kind::BYTE: Store_W_To_Byte(ctx, o.name); return true;
    case Kind::BIT: Store_W_To_Bit(ctx, o.name, o.bit); return true;
    case Kind::WORD: Store_Wide_W_To_Word(ctx, "PP2", o.name); return true;
    case Kind::DWORD: Store_Wide_W_To_Dword(ctx, "PP2", o.name); return true;
    case Kind::FLOAT:
      Report_Warning(ctx, Warning_Kind::Text,
                     "Value received into " + text + " will be rounded to the nearest whole number");
      // All four bytes from PP2 on are read, which holds because number_item picks the 32-bit
      // parser for every FLOAT.
      Move_Dword_To_Float(ctx, "PP2", o.name);
      return true;
    case Kind::BYTE_ARRAY: Store_Into_Element(ctx, o, pp2); return true;
    case Kind::WORD_ARRAY: Store_Into_Element(ctx, o, {Kind::WORD, "PP2"}); return true;
    default: return refuse_destination(ctx, text);
  }
}

bool number_item(CompileContext& ctx, const InputStatement& s, const NumberInput& n,
                 bool& source_loaded) {
  if (Core_Target(ctx).lacks(LibraryPart::NumberInput)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, std::string(n.word) + " modifier");
    return false;
  }
  Declare_System_Variables(ctx, {"GPR", "GEN4H", "PP1", "PP2", "PP2H"});
  if (n.word != std::string("BIN")) Declare_System_Variable(ctx, "PP1H");
  if (n.word == std::string("DEC")) Declare_System_Variables(ctx, {"PP0", "PP0H"});
  // HEX reads one count digit, DEC and BIN two; 0 is no limit.
  const auto count = Read_Digit_Count(ctx, 3, n.word == std::string("HEX") ? 1 : 2);
  if (count && *count > n.max_count) {
    Report_Error(ctx, Message::Invalid_Modifier, {n.word});
    return false;
  }
  // The parser finds its digit limit in GEN4H, so it is loaded for every item, even when no count
  // is written, or the last item's limit would still stand.
  Load_Const_To_Byte(ctx, std::to_string(count.value_or(0)), "GEN4H");
  Read_Word(ctx);
  // RPFH keeps its value from one number item to the next, so the source is loaded only before the
  // first one in the statement. The caller owns this mark and shares it between items.
  if (!source_loaded) {
    Declare_System_Variable(ctx, "RPFH");
    Load_Const_To_Byte(ctx, std::to_string(s.call.source_code), "RPFH");
    source_loaded = true;
  }

  ctx.requests.Need_ch_rcv = 1;
  // The parser reaches the statement's receive routine through ch@rcv. No call to it is emitted
  // here, so its request has to be made explicitly.
  if (s.call.flag) ctx.requests.*s.call.flag = 1;
  std::string text;
  // Unlike in variable_item, the destination is read before the call, because its kind helps to
  // choose the parser. An array's index is still left for store_number.
  auto o = Read_Statement_Operand(ctx, text);
  if (o) o = Receive_Target(ctx, *o);
  if (!o) return false;
  // Refused before the parser is requested and called, as there would be nowhere to put its value.
  if (o->is_constant() || o->kind == Kind::FLOAT_CONSTANT || o->kind == Kind::LABEL)
    return refuse_destination(ctx, text);
  // HEX5 into a WORD is wide because 5 is above 4, and so is any number read into a DWORD or
  // FLOAT. DEC without a count into a BYTE counts as 0 digits here and stays with the 16-bit
  // parser.
  const bool wide =
      count.value_or(0) > n.word_limit || o->kind == Kind::DWORD || o->kind == Kind::FLOAT;
  if (wide) {
    Declare_System_Variables(ctx, {"PP2HH", "PP2HHH"});
    if (n.word == std::string("DEC")) Declare_System_Variables(ctx, {"PP0HH", "PP0HHH"});
  }
  ctx.requests.*(wide ? n.dword_flag : n.word_flag) = 1;
  Emit_Call(ctx, std::string(n.routine) + (wide ? "32" : ""));
  // The outcome is tested before the destination is written, in the same order as
  // Emit_Receive_Call does it.
  Emit_Timeout_Test(ctx, s.call.timeout);
  Emit_Parity_Test(ctx, s.call.parity);
  return store_number(ctx, *o, text);
}

}  // namespace

void Emit_Receive_Call(CompileContext& ctx, const ReceiveCall& call) {
  // The flag is a member pointer and may be null for a routine that needs no request of its own.
  if (call.flag) ctx.requests.*call.flag = 1;
  Emit_Call(ctx, call.routine);
  // Callers use the received byte right after these tests, so the tests must leave W and PP1 as
  // the routine returned them.
  Emit_Timeout_Test(ctx, call.timeout);
  Emit_Parity_Test(ctx, call.parity);
}

void Str_Receive_Loop(CompileContext& ctx, const std::string& array, const ReceiveCall& call,
                      uint32_t count) {
  const std::string acked = Next_Label_Name(ctx, "st@lab");
  Next_Label_Name(ctx, "st@lab");
  Declare_System_Variable(ctx, "PP4");
  // The index lives in a temporary for the whole loop, out of reach of the receive routine and the
  // element write.
  const std::string index = Push_Temp_Variable(ctx, Kind::BYTE);
  Emit_Clrf(ctx, index);
  Place_New_Label(ctx);
  // Copied at once, as the receive call and its tests may make labels of their own.
  const std::string loop = ctx.dispatch.New_Label_Name;
  // Carry goes into each receive set. The subtractions further down change it, so this stands
  // inside the loop, after the label.
  Emit_Setc(ctx);
  Emit_Receive_Call(ctx, call);
  // The element write takes its byte from PP1, so a routine that leaves it only in W has it stored
  // there first.
  if (call.byte_only_in_w) Store_W_To_Byte(ctx, "PP1");
  ctx.scan.Current_Word = array;
  // The index is handed over directly instead of being parsed from the line; the write below finds
  // it in Array_Index and the array's name in Current_Word.
  ctx.operand.Array_Index = Operand{Kind::BYTE, index};
  Write_Byte_Array_Element(ctx, Operand{Kind::BYTE, "PP1"});
  if (!call.ack.empty()) {
    // C set on the last element: no acknowledge after it.
    Emit_Movlw(ctx, std::to_string(count - 1));
    // Leaves index - (count - 1). For a count of 4, index 2 borrows and clears carry, so the byte
    // is acknowledged; index 3 gives 0 with carry set and the jump passes the acknowledge.
    Emit_Subwf_W(ctx, index);
    Emit_Jump_If_Bit(ctx, true, "STATUS", 0, acked);
    if (call.ack_flag) ctx.requests.*call.ack_flag = 1;
    Emit_Call(ctx, call.ack);
    Place_Label(ctx, acked);
  }
  // The increment comes before the test, so a count of 3 stores elements 0, 1 and 2 and ends when
  // the index has become 3.
  Emit_Incf_F(ctx, index);
  const std::string n = std::to_string(count);
  if (!Core_Target(ctx).has(Op::Sublw)) {
    // No Sublw on the 12-bit core.
    Emit_Movlw(ctx, n);
    Emit_Subwf_W(ctx, index);
  } else {
    Emit_Movfw(ctx, index);
    Emit_Sublw(ctx, n);
  }
  jump_back_unless_zero(ctx, loop);
  // Released only now, since the index is in use up to the last test of the loop.
  Pop_Temp_Variable(ctx);
}

void Skip_Bytes_Loop(CompileContext& ctx, const ReceiveCall& call) {
  const std::string loop = Next_Label_Name(ctx, "sk@lb");
  const std::string done = Next_Label_Name(ctx, "sk@lb");
  Declare_System_Variable(ctx, "GEN4H");
  Place_Label(ctx, loop);
  // The count is tested at the top, through the zero flag this move sets, so a count of 0 receives
  // nothing.
  Emit_Movfw(ctx, "GEN4H");
  // Setting carry leaves the zero flag alone, so it can stand between the move and the test that
  // depends on it.
  if (call.timeout.on) Emit_Setc(ctx);
  if (branches(ctx)) Emit_Bz(ctx, done);
  else Emit_Jump_If_Bit(ctx, true, "STATUS", 2, done);
  Emit_Receive_Call(ctx, call);
  // The count stays in GEN4H across the receive, so the receive routine must not use that
  // register.
  Emit_Decf_F(ctx, "GEN4H");
  if (branches(ctx)) Emit_Bra(ctx, loop);
  else Emit_Jump(ctx, loop);
  Place_Label(ctx, done);
}

void Input_Item_Loop(CompileContext& ctx, const InputStatement& s) {
  auto& scan = ctx.scan;
  // One mark for the whole statement, captured by reference, so that later number items see that
  // RPFH is already loaded.
  bool source_loaded = false;
  Run_Item_List(ctx, s.bracketed, [&](char c) {
    Peek_Alpha_Word(ctx);
    // Kept as a copy, since the peek for WAIT below replaces Current_Word. Only letters are in it,
    // so HEX4 is still found as HEX and its digits are left for the count.
    const std::string alpha = scan.Current_Word;
    if (c == 'S' && alpha == "STR") return str_item(ctx, s);
    if (c == 'S' && alpha == "SKIP") return skip_item(ctx, s);
    if (c == 'W') {
      Peek_Word(ctx);
      // WAIT must be the whole word, so a variable such as WAIT2 is not taken for the modifier.
      if (scan.Current_Word == "WAIT") return wait_item(ctx, s);
    }
    if (c == 'H' || c == 'D' || c == 'B')
      if (const auto* n = number_input(alpha)) return number_item(ctx, s, *n, source_loaded);
    // Everything so far was only peeked at, so the name is still ahead of the scanner and is read
    // here as a variable.
    return variable_item(ctx, s);
  });
}

}  // namespace kestra
