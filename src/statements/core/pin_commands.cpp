// HIGH, LOW, INPUT, OUTPUT and TOGGLE, and the pin operand forms that the
// I/O statements share. A pin known while compiling becomes bit
// instructions on its port and direction register (the port bit first, so
// that an output starts at its new level); a pin number held in a variable
// goes to a library routine in W.
#include <optional>
#include <string>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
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

using Ctx = CompileContext;

// Directions kept in RAM shadows, written to the port by Tris.
bool direction_shadows(const Ctx& ctx) { return Core_Target(ctx).direction_shadows; }

// The byte that holds bit 8-15 of a pin operand is the one after the name.
std::string byte_of(const std::string& name, int bit) { return bit >= 8 ? name + "H" : name; }

// ---- the four pin statements ------------------------------------------------------

struct PinCommand {
  const char* word;
  bool drives;      // HIGH and LOW write the port, then make the pin an output
  bool level;       // the port level (HIGH, LOW) or the direction (INPUT 1, OUTPUT 0)
  const char* routine;  // a pin number in W
  uint8_t LibraryRequestFlags::*flag;
};

constexpr PinCommand kHigh{"HIGH", true, true, "high@n", &LibraryRequestFlags::Need_high_n};
constexpr PinCommand kLow{"LOW", true, false, "low@n", &LibraryRequestFlags::Need_low_n};
constexpr PinCommand kInput{"INPUT", false, true, "input", &LibraryRequestFlags::Need_input};
constexpr PinCommand kOutput{"OUTPUT", false, false, "output", &LibraryRequestFlags::Need_output};

const char* bit_text(bool one) { return one ? "1" : "0"; }

// Direction of one pin: 1 input, 0 output. The 12-bit core cannot read its
// direction registers and keeps RAM shadows of them.
void set_direction(Ctx& ctx, const std::string& port, int bit, bool input) {
  if (direction_shadows(ctx)) return Set_Pin_Direction_Shadow(ctx, bit_text(input), port, bit);
  Load_Const_To_Bit(ctx, bit_text(input), Port_Tris_Name(ctx, port), bit);
}

void one_pin(Ctx& ctx, const PinCommand& c, const std::string& port, int bit) {
  if (c.drives) Load_Const_To_Bit(ctx, bit_text(c.level), port, bit);
  set_direction(ctx, port, bit, !c.drives && c.level);
}

void whole_port(Ctx& ctx, const PinCommand& c, const std::string& port) {
  const char* all = c.level ? "255" : "0";
  if (c.drives) Load_Const_To_Byte(ctx, all, port);
  const char* direction = !c.drives && c.level ? "255" : "0";
  if (direction_shadows(ctx)) return Set_Port_Direction_Shadow(ctx, direction, port);
  Load_Const_To_Byte(ctx, direction, Port_Tris_Name(ctx, port));
}

void call_with_pin_number(Ctx& ctx, const PinCommand& c) {
  if (!Pin_Number_Reached(ctx, Operand{Kind::WREG, "WREG"})) return;
  // c@pin keeps the pin number in PP4.
  Declare_System_Variable(ctx, "PP4");
  ctx.requests.Need_c_pin = 1;
  ctx.requests.*c.flag = 1;
  Emit_Call(ctx, c.routine);
}

// Pin numbers 0-7 are bits of the low pin port, 8-15 of the high one.
struct PortBit {
  std::string port, tris;
  int bit;
};
PortBit pin_number(const Ctx& ctx, uint32_t n) {
  if (n >= 8) return {ctx.dev.Pin_Port_High, ctx.dev.Pin_Tris_High, int(n - 8)};
  return {ctx.dev.Pin_Port_Low, ctx.dev.Pin_Tris_Low, int(n)};
}

// A constant pin number above 15 names no pin.
bool valid_pin_number(Ctx& ctx, uint32_t n) {
  if (n <= 15) return true;
  Report_Error(ctx, Message::Pin_Number_Out_Range_0_15, {std::to_string(n)});
  return false;
}

void compile_pin_command(Ctx& ctx, const PinCommand& c) {
  Emit_Line_Marker(ctx);
  const Value_Operand v = Read_Value_Operand(ctx, Bracket::Expression);
  if (v.form == Value_Operand::Form::Missing) return;
  if (v.form == Value_Operand::Form::Expression) {
    if (!c.drives) return Report_Error_Code(ctx, Error_Code::Pin_Expression);
    Compile_Expression(ctx, Operand{Kind::WREG, "WREG"});
    call_with_pin_number(ctx, c);
    return void(Check_Statement_End(ctx));
  }
  const Operand& o = v.operand;
  const std::string& word = v.word;
  switch (o.kind) {
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return Report_Error_Code(ctx, Error_Code::Pin_Array);
    case kind::BIT: one_pin(ctx, c, o.name, o.bit); break;
    case kind::CONSTANT: {
      const uint32_t n = Decimal_Text_Value(o.name);
      if (!valid_pin_number(ctx, n)) return;
      const PortBit p = pin_number(ctx, n);
      one_pin(ctx, c, p.port, p.bit);
      break;
    }
    case kind::BYTE:
      if (Is_Whole_Port(o)) {
        whole_port(ctx, c, o.name);
        break;
      }
      Move_Byte_To_W(ctx, o.name);
      call_with_pin_number(ctx, c);
      break;
    case kind::WORD:
      Move_Word_To_W(ctx, o.name);
      call_with_pin_number(ctx, c);
      break;
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

// After TOGGLE the pin is an output; the direction register is named, not
// derived, for a pin number.
void make_output(Ctx& ctx, const std::string& port, const std::string& tris, int bit) {
  if (direction_shadows(ctx)) return Set_Pin_Direction_Shadow(ctx, "0", port, bit);
  Select_Ram_Bank(ctx, tris);
  Emit_Bcf_Nobank(ctx, tris, bit);
}

}  // namespace

void Toggle_Bit_Inline(CompileContext& ctx, const std::string& name, int bit) {
  if (Core_Target(ctx).has(Op::Btg)) return Emit_Btg(ctx, byte_of(name, bit), bit & 7);
  Emit_Bit_Mask(ctx, bit);
  Emit_Xorwf_F(ctx, byte_of(name, bit));
}

void High_Statement(CompileContext& ctx) { compile_pin_command(ctx, kHigh); }
void Low_Statement(CompileContext& ctx) { compile_pin_command(ctx, kLow); }
void Input_Statement(CompileContext& ctx) { compile_pin_command(ctx, kInput); }
void Output_Statement(CompileContext& ctx) { compile_pin_command(ctx, kOutput); }

void Toggle_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  Declare_System_Variable(ctx, "PP4");
  std::string word;
  const auto found = Read_Statement_Operand(ctx, word);
  if (!found) return;
  const Operand& o = *found;
  switch (o.kind) {
    case kind::BYTE:
      // Toggling every bit of a port is not a pin command.
      if (Is_Whole_Port(o)) return Report_Error(ctx, Message::Toggle_Needs_Pin_Not_Whole_Port);
      [[fallthrough]];
    case kind::WORD:
      if (!Pin_Number_Reached(ctx, o)) return;
      ctx.requests.Need_TOGGLE = 1;
      Move_Byte_To_W(ctx, o.name);
      Emit_Call(ctx, "t@gl");
      break;
    case kind::BIT:
      Toggle_Bit_Inline(ctx, o.name, o.bit);
      make_output(ctx, o.name, direction_shadows(ctx) ? "" : Port_Tris_Name(ctx, o.name), o.bit);
      break;
    case kind::CONSTANT: {
      const uint32_t n = Decimal_Text_Value(o.name);
      if (!valid_pin_number(ctx, n)) return;
      const PortBit p = pin_number(ctx, n);
      Toggle_Bit_Inline(ctx, p.port, p.bit);
      make_output(ctx, p.port, p.tris, p.bit);
      break;
    }
    case kind::DWORD: return Report_Error(ctx, Message::Toggle_Does_Not_Support_Dword_Type);
    case kind::FLOAT_CONSTANT:
      return Report_Error(ctx, Message::Toggle_Does_Not_Support_Floating_Point);
    case kind::FLOAT: return Report_Error(ctx, Message::Toggle_Does_Not_Support_Float_Type);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return Report_Error(ctx, Error_Code::Array_Not_Supported, "TOGGLE");
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

}  // namespace kestra
