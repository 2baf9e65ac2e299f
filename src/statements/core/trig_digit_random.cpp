// SIN, COS, DIG, PEEK, VARPTR, RANDOM and SEED. SIN and COS take an angle
// byte (256 to the turn) and give a signed byte, DIG one decimal digit of a
// value; PEEK reads the RAM byte an operand names, VARPTR gives a
// variable's address; RANDOM steps the 16-bit generator whose state SEED
// loads.
#include <cstdint>
#include <string>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "emit/typed_moves.h"
#include "expression/expression.h"
#include "expression/unary_operators.h"
#include "expression/value_functions.h"
#include "state/context.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/operand_forms.h"
#include "statements/core/statements.h"
#include "statements/core/value_function_steps.h"
#include "target/core_target.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Form = Value_Operand::Form;

// W as a move destination. The SIN, COS and DIG routines take their last argument there, so it is
// loaded immediately before the call.
const Operand kW{Kind::WREG, ""};

// Every sign but '-' maps to Not, so a caller must deal with ' ' (no sign) before asking for an
// operation.
UnaryOp op_of(char sign) { return sign == '-' ? UnaryOp::Negate : UnaryOp::Not; }

// ---- SIN and COS ------------------------------------------------------------------

struct Trig {
  // Used in the message that refuses a floating-point constant.
  const char* word;
  // A pointer to member, so one shared function can request either library routine through
  // ctx.requests.
  uint8_t LibraryRequestFlags::*flag;
  const char* routine;
  Message float_destination;  // the refusal of a FLOAT destination
};

constexpr Trig kSin{"SIN", &LibraryRequestFlags::Need_SIN, "Sin",
                    Message::Sin_Into_Float};
constexpr Trig kCos{"COS", &LibraryRequestFlags::Need_COS, "cos",
                    Message::Cos_Into_Float};

// The angle into W, negated or complemented at the operand's width.
void angle_into_w(Ctx& ctx, const Trig& t, char sign, const Value_Operand& a) {
  // PP0 holds the angle where the sign can only be applied once the value has been computed or
  // read. For an angle of 10, '-' leaves 246 in W and '~' leaves 245; with 256 steps to the turn,
  // 246 is the same angle as -10.
  const Operand pp0{Kind::BYTE, "PP0"};
  if (a.form == Form::Expression) {
    if (sign == ' ') return Compile_Expression(ctx, Operand{Kind::WREG, "NONE"});
    Compile_Expression(ctx, pp0);
    return Unary_Operation(ctx, op_of(sign), pp0, kW);
  }
  const Operand& o = a.operand;
  switch (o.kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::DWORD:
    case kind::BIT:
    case kind::CONSTANT:
      if (sign == ' ') return Typed_Move(ctx, o, kW);
      return Unary_Operation(ctx, op_of(sign), o, kW);
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY:
      // Without a sign the element goes straight to W. With one it stops in PP0, which then serves
      // as the operand of the unary operation.
      if (sign == ' ') return Read_Element(ctx, o, kW);
      Read_Element(ctx, o, pp0);
      return Unary_Operation(ctx, op_of(sign), pp0, kW);
    case kind::FLOAT:
      // The integer part, then its sign: the cut toward zero is symmetric.
      Move_Float_To_W(ctx, o.name);
      // For 2.7 the integer part is 2, and negating it gives 254, which is -2 as a byte: the same
      // as cutting -2.7 toward zero.
      if (sign != ' ') Unary_Operation(ctx, op_of(sign), kW, kW);
      return;
    case kind::FLOAT_CONSTANT:
      return Report_Error(ctx, Message::Floating_Point_Values_Not_Supported, {t.word});
    default:
      return;
  }
}

// A WORD or DWORD takes the signed byte sign-extended: each upper byte,
// cleared by the store, steps down to 255 when bit 7 is set.
void sign_extend(Ctx& ctx, const Operand& dest, int bytes) {
  // The bank is selected once ahead of the loop, because the bit test below is the form that
  // selects none. The low byte must already be stored, as its bit 7 decides every upper byte. A
  // result of 156 (-100) in a WORD turns the upper byte from 0 to 255, giving 65436, which is -100
  // in 16 bits.
  Select_Ram_Bank(ctx, dest.name);
  for (int i = 1; i < bytes; ++i) {
    Emit_Btfsc_Nobank(ctx, dest.name, 7);
    Emit_Decf_F(ctx, Byte_Part_Name(dest.name, i));
  }
}

// The routine leaves its result in PP0. The store has to come before the sign extension, which
// counts on upper bytes of 0: a decrement from any other value would not give 255. A BYTE
// destination needs no extension and keeps the two's complement byte.
void store_signed_byte(Ctx& ctx, const Trig& t, const Operand& dest) {
  if (dest.kind == kind::FLOAT) return Report_Error(ctx, t.float_destination);
  Store_Byte_Result(ctx, "PP0", dest);
  if (dest.kind == kind::WORD) sign_extend(ctx, dest, 2);
  // Bytes 1 to 3 are extended only on a core that has DWORD variables.
  if (dest.kind == kind::DWORD && Core_Target(ctx).dword_and_float) sign_extend(ctx, dest, 4);
}

// Shared body of SIN and COS; the Trig record supplies whatever differs. The sign is taken off
// before the operand is read, and anything other than '-' or '~' counts as no sign.
void trig_function(Ctx& ctx, const Trig& t, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Register_List(ctx, Core_Target(ctx).routine_registers.trig);
  const char c = Skip_Unary_Sign(ctx);
  const char sign = c == '-' || c == '~' ? c : ' ';
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  // The angle travels in W, so no code may be emitted between this step and the call. Setting the
  // request flag emits none.
  angle_into_w(ctx, t, sign, a);
  ctx.requests.*t.flag = 1;
  Emit_Call(ctx, t.routine);
  Peek_Nonblank_Char(ctx);
  store_signed_byte(ctx, t, dest);
}

// ---- DIG --------------------------------------------------------------------------

void declare_digit_32(Ctx& ctx) {
  // The registers the 32-bit digit routine needs beyond those Dig_Function declares for both
  // widths. They are declared before a DWORD is moved into PP0, whose upper half is among them.
  Declare_Registers(ctx, {"GEN3H", "PP0HH", "PP0HHH", "PP1HH", "PP1HHH", "PP2HH", "PP2HHH", "PPZ",
                          "PPZH", "PPZHH", "PPZHHH"});
}

// The value into PP0 at 16 or 32 bits; false when it was refused.
bool digit_value(Ctx& ctx, const Value_Operand& a, bool& wide) {
  // The caller passes wide as false and the 16-bit cases leave it so. The choice made here also
  // settles how digit_number_into_w saves PP0 and which routine is called.
  const Operand pp0_word{Kind::WORD, "PP0"}, pp0_dword{Kind::DWORD, "PP0"};
  if (a.form == Form::Expression) {
    wide = a.has_dword;
    if (wide) declare_digit_32(ctx);
    Compile_Expression(ctx, wide ? pp0_dword : pp0_word);
    return true;
  }
  const Operand& o = a.operand;
  switch (o.kind) {
    case kind::BYTE:
    case kind::WORD:
    case kind::BIT:
      Typed_Move(ctx, o, pp0_word);
      return true;
    case kind::DWORD:
      wide = true;
      declare_digit_32(ctx);
      Typed_Move(ctx, o, pp0_dword);
      return true;
    case kind::CONSTANT:
      // Above 65535 the 32-bit form keeps every digit.
      wide = Decimal_Text_Value(o.name) > 65535;
      if (wide) declare_digit_32(ctx);
      Typed_Move(ctx, o, wide ? pp0_dword : pp0_word);
      return true;
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY:
      Read_Element(ctx, o, pp0_word);
      return true;
    case kind::FLOAT_CONSTANT:
      Report_Error(ctx, Message::Floating_Point_Values_Not_Supported_Dig);
      return false;
    case kind::FLOAT:
      Report_Error(ctx, Message::Float_Variable_Types_Not_Supported_Dig);
      return false;
    default:
      return true;
  }
}

// The digit number into W. An expression may call routines that use PP0,
// so the value waits in a temporary meanwhile.
void digit_number_into_w(Ctx& ctx, const Value_Operand& n, bool wide) {
  // Both temporaries are released in the end, so each push needs its pop. The number gets a
  // temporary of its own because moving the saved value back into PP0 may use W; W is therefore
  // loaded last.
  if (n.form == Form::Expression) {
    const Kind k = wide ? kind::DWORD : kind::WORD;
    const Operand pp0{k, "PP0"}, saved{k, Push_Temp_Variable(ctx, k)};
    Typed_Move(ctx, pp0, saved);
    const Operand number{Kind::BYTE, Push_Temp_Variable(ctx, kind::BYTE)};
    Compile_Expression(ctx, number);
    Typed_Move(ctx, saved, pp0);
    Move_Byte_To_W(ctx, number.name);
    Pop_Temp_Variable(ctx);
    Pop_Temp_Variable(ctx);
    return;
  }
  const Operand& o = n.operand;
  switch (o.kind) {
    case kind::BYTE_ARRAY:
    case kind::WORD_ARRAY: return Read_Element(ctx, o, kW);
    case kind::FLOAT_CONSTANT: return Load_Truncated_Const_To_W(ctx, o.name);
    default: return Typed_Move(ctx, o, kW);
  }
}

// ---- RANDOM and SEED --------------------------------------------------------------

// The generator's state: the first of the core's random registers.
std::string random_state(Ctx& ctx) {
  // The register list is separated by spaces and its first name is the state. The whole list is
  // declared, and a list of one name is returned entire, since substr accepts the npos that find
  // then gives.
  const std::string_view registers = Core_Target(ctx).routine_registers.random;
  Declare_Register_List(ctx, registers);
  return std::string(registers.substr(0, registers.find(' ')));
}

// RANDOM A[i]: the state's value into the element.
void random_into_element(Ctx& ctx, const Operand& array, const std::string& state) {
  // The element writers take the index from Array_Index and the array's name from Current_Word.
  // The name is set after the index has been parsed, because reading an index can replace the
  // current word.
  ctx.operand.Array_Index = Parse_Array_Index(ctx, 2, array);
  ctx.scan.Current_Word = array.name;
  if (array.kind == kind::BYTE_ARRAY) Write_Byte_Array_Element(ctx, {Kind::BYTE, state});
  else Write_Word_Array_Element(ctx, {Kind::WORD, state});
}

}  // namespace

void Sin_Function(CompileContext& ctx, const Operand& dest) { trig_function(ctx, kSin, dest); }
void Cos_Function(CompileContext& ctx, const Operand& dest) { trig_function(ctx, kCos, dest); }

// The value goes into PP0 first, then the digit number into W, following the order of the operands
// in the source. The result comes back in PP2. If either operand is missing or the value is
// refused, no call is emitted.
void Dig_Function(CompileContext& ctx, const Operand& dest) {
  Emit_Line_Marker(ctx);
  Declare_Registers(ctx, {"PP0", "PP0H", "PP1", "PP1H", "PP2", "PP2H", "PP3", "PP3H"});
  const Value_Operand value = Read_Value_Operand(ctx);
  if (value.form == Form::Missing) return;
  bool wide = false;
  if (!digit_value(ctx, value, wide)) return;
  if (!Expect_Comma(ctx)) return;
  const Value_Operand number = Read_Value_Operand(ctx);
  if (number.form == Form::Missing) return;
  digit_number_into_w(ctx, number, wide);
  // The request must match the routine called below, and both follow from wide.
  if (wide) ctx.requests.Need_DIG32 = 1;
  else ctx.requests.Need_DIG = 1;
  Emit_Call(ctx, wide ? "Dig@32" : "Dig");
  Peek_Nonblank_Char(ctx);
  Store_Byte_Result(ctx, "PP2", dest);
}

void Peek_Function(CompileContext& ctx, const Operand& dest) {
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  // A register address is a whole number.
  if (o->kind == Kind::FLOAT_CONSTANT)
    return Report_Error(ctx, Message::Unsupported_Variable_Type, {word, "PEEK"});
  // The floating-point refusal above comes first because stoll would stop at the decimal point and
  // quietly yield a different address.
  if (o->is_constant() && !Constant_Fits(ctx, double(std::stoll(o->name)))) return;
  // A variable's storage, or a constant as a register address.
  const Operand byte{Kind::BYTE, o->name};
  // Giving the operand kind BYTE makes its name a location: PEEK 32 reads the RAM byte at address
  // 32 and does not yield the number 32. For a WORD variable the name stands for its low byte.
  Peek_Nonblank_Char(ctx);
  if (dest.kind == kind::BYTE_ARRAY) return Move_Byte_To_Byte(ctx, o->name, dest.name);
  if (dest.kind == kind::WORD_ARRAY) return Move_Byte_To_Word(ctx, o->name, dest.name);
  Typed_Move(ctx, byte, dest);
}

// The address is known while compiling, so the function emits just the load of a constant. A
// variable at address 32 gives the same code as the constant 32. Nothing is loaded until the
// closing parenthesis has been found.
void Varptr_Function(CompileContext& ctx, const Operand& dest) {
  if (Peek_Nonblank_Char(ctx) != '(') return Report_Error_Code(ctx, Error_Code::Open_Paren_Missing);
  Step_Over(ctx);
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  if (!o) return;
  if (Peek_Nonblank_Char(ctx) != ')') return Report_Error_Code(ctx, Error_Code::Close_Paren_Missing);
  Step_Over(ctx);
  Peek_Nonblank_Char(ctx);
  const std::string address = std::to_string(Variable_Address(ctx, o->name));
  switch (dest.kind) {
    case kind::BYTE_ARRAY: return Load_Const_To_Byte(ctx, address, dest.name);
    case kind::WORD_ARRAY: return Load_Const_To_Word(ctx, address, dest.name);
    case kind::FLOAT: return Load_Const_To_Float(ctx, address, dest.name);
    default: return Typed_Move(ctx, Operand{Kind::CONSTANT, address}, dest);
  }
}

// As a function it stores into the caller's dest; as a command it reads its own destination after
// the call has been emitted. Either way the generator steps first, and the stored value is its new
// state.
void Random_Command(CompileContext& ctx, bool as_function, Operand& dest) {
  Emit_Line_Marker(ctx);
  const std::string state = random_state(ctx);
  ctx.requests.Need_RANDOM = 1;
  Emit_Call(ctx, "rn@dm");
  Peek_Nonblank_Char(ctx);
  // Work is done on a copy, so changing the kind below leaves the caller's operand as it was.
  Operand into = dest;
  if (!as_function) {
    std::string word;
    const auto o = Read_Statement_Operand(ctx, word);
    if (!o) return;
    into = *o;
    if (into.kind == kind::BYTE_ARRAY || into.kind == kind::WORD_ARRAY)
      return random_into_element(ctx, into, state);
  } else if (into.kind == kind::BYTE_ARRAY || into.kind == kind::WORD_ARRAY) {
    into.kind = kind::BYTE;  // the low byte, into the caller's element
  }
  Store_Word_Result(ctx, state, into);
}

void Seed_Statement(CompileContext& ctx) {
  Emit_Line_Marker(ctx);
  // The state is treated as a WORD destination, so the seed is written directly into the register
  // that RANDOM steps next, without a library call.
  const Operand state{Kind::WORD, random_state(ctx)};
  if (!Constant_Argument_Fits(ctx)) return;
  const Value_Operand a = Read_Value_Operand(ctx);
  if (a.form == Form::Missing) return;
  if (a.form == Form::Expression) {
    Compile_Expression(ctx, state);
  } else {
    const Operand& o = a.operand;
    switch (o.kind) {
      case kind::FLOAT_CONSTANT:
        if (!Core_Target(ctx).dword_and_float) return Report_Error(ctx, Error_Code::Not_On_12_Bit, "FLOATS");
        // The fraction is dropped, so a seed of 12.9 loads 12.
        Load_Truncated_Const_To_Word(ctx, o.name, state.name);
        break;
      case kind::BYTE_ARRAY:
      case kind::WORD_ARRAY: Read_Element(ctx, o, state); break;
      case kind::CONSTANT:
      case kind::BYTE:
      case kind::WORD:
      case kind::DWORD:
      case kind::FLOAT:
      case kind::BIT: Typed_Move(ctx, o, state); break;
      default: break;
    }
  }
  Check_Statement_End(ctx);
}

}  // namespace kestra
