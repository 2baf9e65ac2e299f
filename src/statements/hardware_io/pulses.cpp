// The pin timing commands: PULSIN, RCIN, POT and COUNT (statements whose
// last operand receives the result, and value functions), PULSOUT, PWM,
// HPWM and SERVO. Each loads its values into the routine's registers, then
// the pin, and calls the routine: the port-bit form for a port bit, the
// pin-number form (decoding the number at run time) for anything else.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "emit/calls_jumps_labels.h"
#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/value_functions.h"
#include "front_end/number_literals.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/messages.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/value_function_steps.h"
#include "statements/hardware_io/hardware_io.h"
#include "statements/operand_forms.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Flags = LibraryRequestFlags;

void declare_registers(Ctx& ctx, std::string_view names) { Declare_Register_List(ctx, names); }

bool is_constant(Kind k) {
  return k == kind::CONSTANT || k == kind::NEGATED_CONSTANT || k == kind::COMPLEMENTED_CONSTANT;
}

std::string low_byte_text(const Operand& o) {
  return std::to_string(uint32_t(std::stoll(o.name)) & 255);
}

// A number (the pin number, HPWM's channel) into W: the low byte of a
// variable or constant, a truncated floating value, a BIT's 0 or 1. False,
// reported, for a kind that holds no number (a label).
bool number_to_w(Ctx& ctx, const Operand& o, const std::string& word) {
  if (is_constant(o.kind)) return Load_Const_To_W(ctx, low_byte_text(o)), true;
  switch (o.kind) {
    case kind::FLOAT_CONSTANT: Load_Truncated_Const_To_W(ctx, o.name); return true;
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD: Move_Byte_To_W(ctx, o.name); return true;
    case kind::FLOAT: Move_Float_To_W(ctx, o.name); return true;
    case kind::BIT: Move_Bit_To_W(ctx, o.name, o.bit); return true;
    default: Report_Error(ctx, Error_Code::Unsupported_Type, word); return false;
  }
}

// ---- the pin ---------------------------------------------------------------------

struct Pin {
  Operand o;
  std::string word;
  bool port_bit() const { return o.kind == kind::BIT; }
};

// A port bit or a pin number; an expression, an array element or a name
// that holds no number is refused.
std::optional<Pin> read_pin(Ctx& ctx) {
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error_Code(ctx, Error_Code::Pin_Expression);
    return std::nullopt;
  }
  Pin pin;
  const auto o = Read_Statement_Operand(ctx, pin.word);
  if (!o) return std::nullopt;
  pin.o = *o;
  switch (o->kind) {
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: Report_Error_Code(ctx, Error_Code::Pin_Array); return std::nullopt;
    case kind::BIT:
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::FLOAT:
    case kind::CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT:
    case kind::FLOAT_CONSTANT: return pin;
    default: Report_Error(ctx, Error_Code::Unsupported_Type, pin.word); return std::nullopt;
  }
}

// A pin number into W, where the pin routines reach the ports it may pick.
bool pin_number_to_w(Ctx& ctx, const Pin& pin) {
  return Pin_Number_Reached(ctx, pin.o) && number_to_w(ctx, pin.o, pin.word);
}

// The pin just before the call: the port bit as the core's routines take it,
// or the number in W.
bool load_pin(Ctx& ctx, const Pin& pin) {
  if (!pin.port_bit()) return pin_number_to_w(ctx, pin);
  if (Core_Target(ctx).timing_pin_descriptor) Load_Gen_Address(ctx, pin.o.name, pin.o.bit);
  else Load_Fsr_Address(ctx, pin.o.name, pin.o.bit);
  return true;
}

// The pin an output, then driven to a level.
void drive_pin(Ctx& ctx, const Operand& pin, const char* level) {
  if (Core_Target(ctx).direction_shadows) Set_Pin_Direction_Shadow(ctx, "0", pin.name, pin.bit);
  else Load_Const_To_Bit(ctx, "0", Port_Tris_Name(ctx, pin.name), pin.bit);
  Load_Const_To_Bit(ctx, level, pin.name, pin.bit);
}

// ---- the commands as rows --------------------------------------------------------

enum class Arg : uint8_t { None, State, Byte, Word };
struct Arg_Form {
  Arg arg = Arg::None;
  const char* reg = "";
};

// Where the result comes back: a WORD in PP0 (PULSIN, RCIN), a byte in
// PP0H and W (POT), a WORD in PP1 with its low byte in W (COUNT).
enum class Result : uint8_t { None, Pp0_Word, Pp0h_Byte, Pp1_Word };

struct Timing_Command {
  std::array<Arg_Form, 2> args;
  const char* routine;    // port-bit form
  const char* routine_n;  // pin-number form
  uint8_t Flags::*flag;
  uint8_t Flags::*flag_n;
  const char* registers;  // declared after the pin's
  Result result = Result::None;
  bool initial_state = false;  // PULSOUT's optional HIGH or LOW
  // COUNT with the pin as a descriptor loads it first, a number through
  // p@gen, and calls c@ntn, which runs into c@nt.
  bool descriptor_first = false;
};

// clang-format off
constexpr Timing_Command kPulsin{{{{Arg::State, "PP0"}}}, "p@in", "p@inn",
    &Flags::Need_p_in, &Flags::Need_PULSIN, "PP0 PP0H PP1", Result::Pp0_Word};
constexpr Timing_Command kRcin{{{{Arg::State, "PP0"}}}, "rc@in", "rc@inn",
    &Flags::Need_rc_in, &Flags::Need_RCIN, "PP0 PP0H PP1", Result::Pp0_Word};
constexpr Timing_Command kPot{{{{Arg::Byte, "PP2"}}}, "pot", "potn",
    &Flags::Need_pot_core, &Flags::Need_POT, "PP0 PP0H PP2", Result::Pp0h_Byte};
constexpr Timing_Command kCount{{{{Arg::Word, "PP1"}}}, "c@nt", "c@ntn",
    &Flags::Need_c_nt, &Flags::Need_COUNTER,
    "PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H", Result::Pp1_Word, false, true};
constexpr Timing_Command kPulsout{{{{Arg::Word, "PP0"}}}, "p@out", "p@outn",
    &Flags::Need_p_out, &Flags::Need_PULSOUT, "PP0 PP0H", Result::None, true};
constexpr Timing_Command kPwm{{{{Arg::Byte, "PP1"}, {Arg::Word, "PP0"}}}, "P@wm", "pwm@n",
    &Flags::Need_PWM, &Flags::Need_pwm_n, "PP0 PP0H PP1 PP1H PP2"};
// clang-format on

// HIGH 1, LOW 0, or a constant: 1 when its low byte is not 0.
std::optional<int> read_state(Ctx& ctx) {
  Peek_Nonblank_Char(ctx);
  Peek_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  if (word == "HIGH" || word == "LOW") {
    Read_Operand_Word(ctx);
    return word == "HIGH" ? 1 : 0;
  }
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error(ctx, Message::Expressions_Cannot_Used_State);
    return std::nullopt;
  }
  std::string text;
  const auto o = Read_Statement_Operand(ctx, text);
  if (!o) return std::nullopt;
  if (o->kind != kind::CONSTANT) {
    Report_Error(ctx, Message::Must_Be_Constant_For_State);
    return std::nullopt;
  }
  return low_byte_text(*o) != "0" ? 1 : 0;
}

bool load_arg(Ctx& ctx, const Arg_Form& a) {
  switch (a.arg) {
    case Arg::State: {
      const auto state = read_state(ctx);
      if (!state) return false;
      Load_Const_To_Byte(ctx, std::to_string(*state), a.reg);
      return true;
    }
    case Arg::Byte: return Load_Value(ctx, Operand{Kind::BYTE, a.reg});
    case Arg::Word: return Load_Value(ctx, Operand{Kind::WORD, a.reg});
    case Arg::None: return true;
  }
  return true;
}

// PULSOUT's ", HIGH" or ", LOW": the pin made an output at the other level,
// so that the pulse drives it to the one named.
bool initial_state(Ctx& ctx, const Pin& pin) {
  if (Peek_Nonblank_Char(ctx) != ',') return true;
  Step_Over(ctx);
  if (!pin.port_bit()) {
    Report_Error(ctx, Message::Optional_High_Low_Port_Bit_Only);
    return false;
  }
  Read_Word(ctx);
  const std::string word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error(ctx, Message::Initial_State_Condition_Missing);
    return false;
  }
  if (word != "HIGH" && word != "LOW") {
    Report_Error(ctx, Message::Invalid_Initial_State_High_Low);
    return false;
  }
  drive_pin(ctx, pin.o, word == "HIGH" ? "0" : "1");
  return true;
}

// The result into a destination: a variable of any kind, W, or an array
// element (the statement's own, written here; a caller's, written by the
// caller from W).
void store_result(Ctx& ctx, Result result, const Operand& dest) {
  const bool element = dest.kind == kind::BYTE_ARRAY || dest.kind == kind::WORD_ARRAY;
  switch (result) {
    case Result::Pp0_Word:
      if (element || dest.kind == kind::WREG) return Move_Byte_To_W(ctx, "PP0");
      if (dest.kind == kind::BIT) return Move_Byte_To_Bit(ctx, "PP0", dest.name, dest.bit);
      return Typed_Move(ctx, Operand{Kind::WORD, "PP0"}, dest);
    case Result::Pp0h_Byte:
      if (dest.kind == kind::BYTE_ARRAY) return Move_Byte_To_W(ctx, "PP0H");
      return Store_Byte_Result(ctx, "PP0H", dest);
    case Result::Pp1_Word:
      if (dest.kind == kind::BYTE_ARRAY) return Move_Byte_To_W(ctx, "PP1");
      return Store_Word_Result(ctx, "PP1", dest);
    case Result::None: return;
  }
}

// The statement's own destination: ", variable" or ", array[index]".
void store_into_statement_destination(Ctx& ctx, Result result) {
  if (!Expect_Comma(ctx)) return;
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  if (o->kind == kind::BYTE_ARRAY || o->kind == kind::WORD_ARRAY) {
    // The result's register, stored once through the element store.
    const char* reg = result == Result::Pp0h_Byte ? "PP0H" : result == Result::Pp1_Word ? "PP1" : "PP0";
    const Kind width = result == Result::Pp0h_Byte ? Kind::BYTE : Kind::WORD;
    ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, *o);
    ctx.scan.Current_Word = o->name;
    if (o->kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, {Kind::BYTE, reg});
    else Write_Word_Array_Element(ctx, {width, reg});
    Check_Statement_End(ctx);
    return;
  }
  switch (o->kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::BIT:
    case kind::FLOAT: break;
    default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
  }
  if (Check_Statement_End(ctx)) return;
  store_result(ctx, result, *o);
}

void timing_command(Ctx& ctx, const Timing_Command& c, bool as_function, const Operand& dest) {
  Emit_Line_Marker(ctx);
  const CoreTarget& core = Core_Target(ctx);
  declare_registers(ctx, core.timing_pin_registers);
  declare_registers(ctx, c.registers);
  const auto pin = read_pin(ctx);
  if (!pin) return;
  // c@pin keeps the pin number in PP4.
  if (!pin->port_bit()) Declare_System_Variable(ctx, "PP4");
  const bool first = c.descriptor_first && core.timing_pin_descriptor;
  if (first) {
    if (pin->port_bit()) {
      Load_Gen_Address(ctx, pin->o.name, pin->o.bit);
    } else {
      if (!pin_number_to_w(ctx, *pin)) return;
      ctx.requests.Need_p_gen = 1;
      Emit_Call(ctx, "p@gen");
    }
  }
  for (const Arg_Form& a : c.args) {
    if (a.arg == Arg::None) break;
    if (!Expect_Comma(ctx) || !load_arg(ctx, a)) return;
  }
  if (c.initial_state && !initial_state(ctx, *pin)) return;
  if (!first && !load_pin(ctx, *pin)) return;
  ctx.requests.*(pin->port_bit() ? c.flag : c.flag_n) = 1;
  Emit_Call(ctx, pin->port_bit() ? c.routine : c.routine_n);
  if (c.result == Result::None) {
    Check_Statement_End(ctx);
    return;
  }
  if (as_function) return store_result(ctx, c.result, dest);
  store_into_statement_destination(ctx, c.result);
}

// ---- HPWM ------------------------------------------------------------------------

bool variable_exists(Ctx& ctx, const char* name) {
  std::string n = name;
  return Find_Variable(ctx, false, n).has_value();
}

// A frequency known when compiling must lie within what Timer 2 reaches at
// the crystal: a period of 1 to 256 counts of Fosc / 4, after a prescaler
// of 1 to 16. h@pwm clamps one held in a variable.
bool frequency_in_reach(Ctx& ctx) {
  const auto hz = Constant_Argument_Value(ctx);
  if (!hz) return true;
  const uint32_t mhz = ctx.dev.Xtal_Mhz;
  const double rate = double(mhz) * 1e6 / 4;
  const double lowest = rate / 16 / 256;
  if (*hz >= lowest && *hz <= rate) return true;
  Report_Error(ctx, Message::Hpwm_Frequency_Out_Of_Reach,
               {std::to_string(int64_t(*hz)), std::to_string(mhz),
                std::to_string(int64_t(std::ceil(lowest))), std::to_string(int64_t(rate))});
  return false;
}

// A constant channel the routine drives: 1, and 2 where the device has
// CCP2; any other is refused (the routine would drive CCP2 or CCP1), as one
// the routine cannot drive where the device has that module.
bool channel_present(Ctx& ctx, const Operand& o) {
  int64_t n;
  if (is_constant(o.kind)) n = std::stoll(o.name) & 255;
  else if (o.kind == kind::FLOAT_CONSTANT) n = int64_t(std::stod(o.name)) & 255;
  else return true;
  const std::string module = "CCP" + std::to_string(n) + "CON";
  if (n == 1 || (n == 2 && variable_exists(ctx, module.c_str()))) return true;
  Report_Error(ctx, n > 2 && variable_exists(ctx, module.c_str()) ? Message::Hpwm_Channel_Not_Driven
                                                               : Message::No_Ccp_Channel,
               {std::to_string(n)});
  return false;
}

}  // namespace

void Pulsin_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  timing_command(ctx, kPulsin, as_function, dest);
}
void Rcin_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  timing_command(ctx, kRcin, as_function, dest);
}
void Pot_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  timing_command(ctx, kPot, as_function, dest);
}
void Counter_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  timing_command(ctx, kCount, as_function, dest);
}
void Pulsout_Statement(CompileContext& ctx) { timing_command(ctx, kPulsout, false, {}); }
void Pwm_Statement(CompileContext& ctx) { timing_command(ctx, kPwm, false, {}); }

// HPWM channel, duty, frequency: the duty into GEN, the frequency into
// PP1, the channel into W. Any device with a CCP module has it.
void Hpwm_Statement(CompileContext& ctx) {
  if (!variable_exists(ctx, "CCP1CON")) return Report_Error(ctx, Message::No_Ccp_Module);
  Emit_Line_Marker(ctx);
  ctx.requests.Need_HPWM = 1;
  declare_registers(ctx, "GEN PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4H");
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1)
    return Report_Error(ctx, Message::Expressions_Not_Supported_Hpwm_Channel);
  std::string word;
  const auto channel = Read_Statement_Operand(ctx, word);
  if (!channel) return;
  if (!Expect_Comma(ctx) || !Load_Value(ctx, Operand{Kind::BYTE, "GEN"}) || !Expect_Comma(ctx) ||
      !Constant_Argument_Fits(ctx) || !frequency_in_reach(ctx) ||
      !Load_Value(ctx, Operand{Kind::WORD, "PP1"}))
    return;
  if (!channel_present(ctx, *channel)) return;
  if (!number_to_w(ctx, *channel, word)) return;
  Emit_Call(ctx, "H@pwm");
  Check_Statement_End(ctx);
}

// SERVO pin, width: the pin (a port bit) an output, high for width
// microseconds through dl@us (8 bits in W) or dlus@w (PP0H:W).
void Servo_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  declare_registers(ctx, "PP0 PP0H");
  ctx.requests.Need_DELAYUS = 1;
  std::string word;
  const auto pin = Read_Statement_Operand(ctx, word);
  if (!pin) return;
  if (pin->kind != kind::BIT) return Report_Error(ctx, Message::Must_Be_Port_Bit_For_Servo);
  if (!Expect_Comma(ctx) || !Constant_Argument_Fits(ctx)) return;
  drive_pin(ctx, *pin, "1");
  bool wide = true;
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, Operand{Kind::WORD, "PP0"});
    Move_Byte_To_W(ctx, "PP0");
  } else {
    const auto o = Read_Statement_Operand(ctx, word);
    if (!o) return;
    auto constant = [&](uint32_t v) {
      v &= 0xFFFF;
      wide = v > 255;
      if (wide) {
        Load_Const_To_W(ctx, std::to_string(v >> 8));
        Store_W_To_Byte(ctx, "PP0H");
      }
      Load_Const_To_W(ctx, std::to_string(v & 255));
    };
    switch (o->kind) {
      case kind::CONSTANT:
      case kind::NEGATED_CONSTANT:
      case kind::COMPLEMENTED_CONSTANT: constant(uint32_t(std::stoll(o->name))); break;
      case kind::FLOAT_CONSTANT:
        constant(Float_To_Int32_Bits(Float_Constant_Value(ctx, o->name)));
        break;
      case kind::BYTE:
      case kind::BIT:
        wide = false;
        number_to_w(ctx, *o, word);
        break;
      case kind::BYTE_ARRAY:
        wide = false;
        ctx.scan.Current_Word = o->name;
        Read_Byte_Array_Element(ctx, Operand{Kind::WREG, ""});
        break;
      case kind::WORD:
      case kind::DWORD:
        Move_Byte_To_Byte(ctx, o->name + "H", "PP0H");
        Move_Byte_To_W(ctx, o->name);
        break;
      case kind::WORD_ARRAY: {
        const std::string t = Push_Temp_Variable(ctx, kind::WORD);
        ctx.scan.Current_Word = o->name;
        Read_Word_Array_Element(ctx, Operand{Kind::WORD, t});
        Pop_Temp_Variable(ctx);
        Move_Byte_To_Byte(ctx, t + "H", "PP0H");
        Move_Byte_To_W(ctx, t);
        break;
      }
      case kind::FLOAT:
        Move_Float_To_Word(ctx, o->name, "PP0");
        Move_Byte_To_W(ctx, "PP0");
        break;
      default: return Report_Error(ctx, Error_Code::Unsupported_Type, word);
    }
  }
  Emit_Call(ctx, wide ? "dlus@w" : "dl@us");
  Load_Const_To_Bit(ctx, "0", pin->name, pin->bit);
  Check_Statement_End(ctx);
}

}  // namespace kestra
