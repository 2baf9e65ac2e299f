// The items the bus statements share.
#include "statements/hardware_io/bus_items.h"

#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "emit/typed_moves.h"
#include "expression/value_functions.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/statements.h"
#include "statements/operand_forms.h"
#include "statements/text_io/input_items.h"
#include "target/core_target.h"

namespace kestra {

std::optional<Bus_Str> Read_Bus_Str(CompileContext& ctx) {
  const auto list = Read_Str_List(ctx);
  if (!list) return std::nullopt;
  // A count of 0 would run the byte loop 256 times; a larger one past the
  // array.
  if (list->count == 0) {
    Report_Error(ctx, Message::Str_Length_Zero);
    return std::nullopt;
  }
  // For an array operand, bit holds the number of elements: with 10 elements a count of 10 passes
  // and 12 is refused.
  if (list->count > uint32_t(list->array.bit)) {
    Report_Error(ctx, Message::Str_Length_Larger_Elements,
                 {std::to_string(list->count), std::to_string(list->array.bit), list->name});
    return std::nullopt;
  }
  return Bus_Str{list->array.name, list->count};
}

// Looks ahead only, but the word peek overwrites Current_Word. The whole alphabetic word must
// match, so a name such as STRING is not taken for STR.
bool Bus_Str_Ahead(CompileContext& ctx) {
  if (Peek_Nonblank_Char(ctx) != 'S') return false;
  Peek_Alpha_Word(ctx);
  return ctx.scan.Current_Word == "STR";
}

std::optional<Bus_Str> Read_Bus_Str_Item(CompileContext& ctx) {
  if (Core_Target(ctx).lacks(LibraryPart::StrItems)) {
    Report_Error(ctx, Error_Code::Not_On_12_Bit, "STR modifier");
    return std::nullopt;
  }
  return Read_Bus_Str(ctx);
}

ReceiveCall Bus_Receive_Call(const std::string& routine, uint8_t LibraryRequestFlags::*flag) {
  ReceiveCall call;
  call.routine = routine;
  call.flag = flag;
  return call;
}

// Calls send once, at compile time, to emit the code for one byte; the emitted loop then runs it
// count times. That code must leave the index temporary alone. The test stands at the bottom, so
// the body runs at least once. With a count of 3 it sends elements 0, 1 and 2, and the index
// reaching 3 ends the loop.
void Str_Send_Loop(CompileContext& ctx, const std::string& array, uint32_t count,
                   const std::function<void()>& send) {
  const std::string index = Push_Temp_Variable(ctx, Kind::BYTE);
  Emit_Clrf(ctx, index);
  Place_New_Label(ctx);
  // Copied because New_Label_Name is shared state, which labels placed by send could replace
  // before the jump back is written.
  const std::string loop = ctx.dispatch.New_Label_Name;
  Get_Byte_Array_Index_Byte(ctx, array, index);
  send();
  Emit_Incf_F(ctx, index);
  // A count of 256 becomes 0, which the 8-bit index reaches by wrapping after element 255, so all
  // 256 bytes go out.
  const std::string n = std::to_string(count & 255);
  // Sublw computes n - index and Subwf index - n. Only the zero flag, STATUS bit 2, is tested, so
  // either order serves.
  if (Core_Target(ctx).has(Op::Sublw)) {
    Emit_Movfw(ctx, index);
    Emit_Sublw(ctx, n);
  } else {
    Emit_Movlw(ctx, n);
    Emit_Subwf_W(ctx, index);
  }
  Emit_Jump_If_Bit(ctx, false, "STATUS", 2, loop);
  // Released only after the loop, so that a temporary pushed by send cannot share the index's
  // place.
  Pop_Temp_Variable(ctx);
}

// Where the core returns results in W, reg is not read at all.
void Store_Received_Byte(CompileContext& ctx, const std::string& name, const std::string& reg) {
  if (Core_Target(ctx).results_in_w) Store_W_To_Byte(ctx, name);
  else Move_Byte_To_Byte(ctx, reg, name);
}

// Returns false only after reporting an error; text serves that message alone.
bool Store_Received_Item(CompileContext& ctx, const Operand& o, const std::string& text,
                         const std::string& reg) {
  const std::string& name = o.name;
  switch (o.kind) {
    case Kind::BYTE_ARRAY:
    // Elements are written from reg on every core, before the split on results_in_w.
    case Kind::WORD_ARRAY: Store_Into_Element(ctx, o, Operand{Kind::BYTE, reg}); return true;
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT:
    case Kind::BIT: break;
    default:
      // A constant names no register to receive into; a label has no value.
      Report_Error(ctx, Error_Code::Unsupported_Type,
                   o.kind == Kind::FLOAT_CONSTANT ? "Floating Point contant" : text);
      return false;
  }
  if (!Core_Target(ctx).results_in_w) {
    Typed_Move(ctx, Operand{Kind::BYTE, reg}, o);
    return true;
  }
  switch (o.kind) {
    case Kind::BYTE: Store_W_To_Byte(ctx, name); break;
    case Kind::WORD: Store_W_To_Word(ctx, name); break;
    case Kind::DWORD: Store_W_To_Dword(ctx, name); break;
    case Kind::FLOAT: Store_W_To_Float(ctx, name); break;
    // Only BIT gets here, as the first switch has dealt with the other kinds.
    default: Store_W_To_Bit(ctx, name, o.bit); break;
  }
  return true;
}

void Store_Received_Value(CompileContext& ctx, const Operand& dest, const std::string& reg) {
  if (!Core_Target(ctx).results_in_w) {
    // A WREG destination needs a move only on this path; with results in W the byte is already
    // there.
    if (dest.kind == Kind::WREG) Move_Byte_To_W(ctx, reg);
    else if (dest.kind != Kind::FLOAT) Typed_Move(ctx, Operand{Kind::BYTE, reg}, dest);
    return;
  }
  switch (dest.kind) {
    case Kind::BYTE: return Store_W_To_Byte(ctx, dest.name);
    case Kind::WORD: return Store_W_To_Word(ctx, dest.name);
    case Kind::DWORD: return Store_W_To_Dword(ctx, dest.name);
    case Kind::FLOAT: return Store_W_To_Float(ctx, dest.name);
    case Kind::BIT: return Store_W_To_Bit(ctx, dest.name, dest.bit);
    default: return;  // W holds it
  }
}

// True means an error was reported and the caller should stop; false leaves the item to be read as
// usual.
bool Refuse_Text_Modifier(CompileContext& ctx, char c, const std::string& statement) {
  if (c == '@' || c == '#') {
    Report_Error(ctx, Message::Ascii_Modifier_Not_Supported_With, {statement});
    return true;
  }
  static const char* const kWords[] = {"SDEC", "SBIN", "SHEX", "IBIN", "ISBIN", "IHEX", "ISHEX",
                                       "IDEC", "ISDEC", "HEX",  "BIN",  "DEC",  "REP"};
  Peek_Alpha_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  for (const char* w : kWords)
    if (word == w) {
      // DEC3 and the like: the word with digits after it.
      const char after = Char_At(ctx, ctx.scan.Line_Pos + uint32_t(word.size()));
      // The word peek stops at digits and Line_Pos still stands on the word, so for DEC3 this
      // looks at the 3 and refuses the modifier. A character that can start a name makes it part
      // of a longer name, which is let through.
      if (Is_Name_Start(after)) return false;
      Report_Error(ctx, Message::Modifier_Not_Supported_With, {word, statement});
      return true;
    }
  return false;
}

bool Is_Program_Label(CompileContext& ctx, const std::string& word) {
  return !word.empty() && Find_Label(ctx, false, word) == 1;
}

}  // namespace kestra
