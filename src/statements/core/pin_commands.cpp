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
#include "emit/operand_lookup.h"
#include "emit/scanner.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/pin_operand.h"
#include "statements/core/statement_operand.h"
#include "statements/core/statements.h"

namespace kestra {

namespace {

using Ctx = CompileContext;

bool core12(const Ctx& ctx) { return ctx.dev.Device_Core == 12; }
bool core18(const Ctx& ctx) { return ctx.dev.Device_Core == 18; }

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
  if (core12(ctx)) return Set_Pin_Direction_Shadow(ctx, bit_text(input), port, bit);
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
  if (core12(ctx)) return Set_Port_Direction_Shadow(ctx, direction, port);
  Load_Const_To_Byte(ctx, direction, Port_Tris_Name(ctx, port));
}

void call_with_pin_number(Ctx& ctx, const PinCommand& c) {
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
  Report_Error(ctx, Error_Code::Text, "Pin number " + std::to_string(n) + " out of range. 0 to 15 allowed");
  return false;
}

void compile_pin_command(Ctx& ctx, const PinCommand& c) {
  Emit_Line_Marker(ctx);
  if (Count_Expression_Operands(ctx) > 1 || Peek_Nonblank_Char(ctx) == '(') {
    if (!c.drives) return Report_Error_Code(ctx, Error_Code::Pin_Expression);
    Compile_Expression(ctx, Operand{Kind::WREG, "WREG"});
    call_with_pin_number(ctx, c);
    return void(Check_Statement_End(ctx));
  }
  std::string word;
  const auto found = Read_Statement_Operand(ctx, word);
  if (!found) return;
  const Operand& o = *found;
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
  if (core12(ctx)) return Set_Pin_Direction_Shadow(ctx, "0", port, bit);
  Select_Ram_Bank(ctx, tris);
  Emit_Bcf_Nobank(ctx, tris, bit);
}

}  // namespace

bool Is_Whole_Port(const Operand& o) {
  if (o.kind != kind::BYTE) return false;
  if (o.name == "GPIO") return true;
  return o.name.size() == 5 && o.name.starts_with("PORT") && o.name[4] >= 'A' && o.name[4] <= 'G';
}

void Emit_Bit_Mask(CompileContext& ctx, int bit) {
  Emit_Movlw(ctx, std::to_string(1 << (bit & 7)));
}

void Load_Fsr_Address(CompileContext& ctx, const std::string& name, int bit) {
  std::string n = name;
  const auto found = Find_Variable(ctx, false, n);
  Emit_Movlw(ctx, bit >= 8 ? "low (" + name + " + 1)" : std::to_string(found ? found->address : 0));
  Emit_Movwf(ctx, "FSR");
  Emit_Bit_Mask(ctx, bit);
}

void Load_Gen_Address(CompileContext& ctx, const std::string& name, int bit) {
  Emit_Movlw(ctx, bit >= 8 ? name + " + 1" : name);
  Emit_Movwf(ctx, "GEN");
  if (core18(ctx)) {
    Emit_Movlw(ctx, std::to_string(Variable_Address(ctx, name) >> 8));
    Emit_Movwf(ctx, "GENL");
  }
  Emit_Bit_Mask(ctx, bit);
  Emit_Movwf(ctx, "GENH");
}

void Load_Gen2_Address(CompileContext& ctx, const std::string& name, int bit) {
  Emit_Movlw(ctx, bit >= 8 ? name + "+ 1" : name);
  if (core12(ctx)) {
    Declare_System_Variable(ctx, "PP2");
    Declare_System_Variable(ctx, "PP2H");
    Emit_Movwf(ctx, "PP2");
    Emit_Bit_Mask(ctx, bit);
    Emit_Movwf(ctx, "PP2H");
    return;
  }
  Emit_Movwf(ctx, "GEN2");
  if (core18(ctx)) {
    Emit_Movlw(ctx, std::to_string(Variable_Address(ctx, name) >> 8));
    Emit_Movwf(ctx, "GEN2L");
  }
  Emit_Bit_Mask(ctx, bit);
  Emit_Movwf(ctx, "GEN2H");
}

void Toggle_Bit_Inline(CompileContext& ctx, const std::string& name, int bit) {
  if (core18(ctx)) return Emit_Btg(ctx, byte_of(name, bit), bit & 7);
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
      if (Is_Whole_Port(o)) return Report_Error(ctx, Error_Code::Text, "TOGGLE needs a PIN, not a whole PORT");
      [[fallthrough]];
    case kind::WORD:
      ctx.requests.Need_TOGGLE = 1;
      Move_Byte_To_W(ctx, o.name);
      Emit_Call(ctx, "t@gl");
      break;
    case kind::BIT:
      Toggle_Bit_Inline(ctx, o.name, o.bit);
      make_output(ctx, o.name, core12(ctx) ? "" : Port_Tris_Name(ctx, o.name), o.bit);
      break;
    case kind::CONSTANT: {
      const uint32_t n = Decimal_Text_Value(o.name);
      if (!valid_pin_number(ctx, n)) return;
      const PortBit p = pin_number(ctx, n);
      Toggle_Bit_Inline(ctx, p.port, p.bit);
      make_output(ctx, p.port, p.tris, p.bit);
      break;
    }
    case kind::DWORD: return Report_Error(ctx, Error_Code::Text, "TOGGLE does not support DWORD type variables");
    case kind::FLOAT_CONSTANT:
      return Report_Error(ctx, Error_Code::Text, "TOGGLE does not support floating point constants");
    case kind::FLOAT: return Report_Error(ctx, Error_Code::Text, "TOGGLE does not support FLOAT type variables");
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return Report_Error(ctx, Error_Code::Array_Not_Supported, "TOGGLE");
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  Check_Statement_End(ctx);
}

}  // namespace kestra
