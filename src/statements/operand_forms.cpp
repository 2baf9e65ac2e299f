// The operand forms of statements: values into registers, pins, STR
// lists, and a statement compiled from its row.
#include "statements/operand_forms.h"

#include <cmath>
#include <optional>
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
#include "state/expression_state.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "target/core_target.h"
#include "target/pin_direction.h"
#include "target/ram_layout.h"
#include "target/serial_timing.h"

namespace kestra {

namespace {

// A port bit handed to the library's pin routines: they must reach its
// port's direction register.
bool check_direction_reached(CompileContext& ctx, const std::string& port) {
  // The port is judged by the address its name looks up to. A false result has already been
  // reported with the port's name, so a caller that stops on it needs no message of its own.
  if (Pin_Direction_Reached(ctx.dev, Variable_Address(ctx, port))) return true;
  Report_Error(ctx, Message::Pin_Tris_Not_Reached, {port});
  return false;
}

}  // namespace

// Works out which of the two pin ports the number can pick and checks just those. 12 has bit 3
// set, so only the high port is checked; 5 checks only the low one. A variable leaves `number`
// empty, which turns both checks on, and a failure on the low port ends the test before the high
// one, so one message is reported.
bool Pin_Number_Reached(CompileContext& ctx, const Operand& o) {
  std::optional<uint32_t> number;
  switch (o.kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    // The cast wraps a negative number to 32 bits so that its bit 3 can be tested too: -1 becomes
    // 4294967295, where bit 3 is set, and counts as a high-port pin.
    case Kind::COMPLEMENTED_CONSTANT: number = uint32_t(std::stoll(o.name)); break;
    case Kind::FLOAT_CONSTANT: number = Float_To_Int32_Bits(Float_Constant_Value(ctx, o.name)); break;
    default: break;
  }
  // Bit 3 picks the high pin port, as c@pin reads the number.
  const bool low = !number || (*number & 8) == 0, high = !number || (*number & 8) != 0;
  return (!low || check_direction_reached(ctx, ctx.dev.Pin_Port_Low)) &&
         (!high || check_direction_reached(ctx, ctx.dev.Pin_Port_High));
}

bool Named_Ports_Reached(CompileContext& ctx, std::initializer_list<std::string> ports) {
  for (const std::string& port : ports) {
    // The lookup works on a copy, so the message below names the port just as the caller passed
    // it.
    std::string name = port;
    const auto found = Find_Variable(ctx, false, name);
    // A name that finds no variable is passed over, not refused: this test covers reach alone, and
    // a false result means a port that exists but is missed.
    if (!found || Named_Pin_Direction_Reached(ctx.dev, found->address)) continue;
    Report_Error(ctx, Message::Pin_Tris_Not_Reached, {port});
    return false;
  }
  return true;
}

namespace {

// The descriptor of a port bit: the port's address, its high byte on the
// 16-bit core, the bit mask.
void load_pin_descriptor(CompileContext& ctx, const Operand& pin, const std::string& reg) {
  check_direction_reached(ctx, pin.name);
  // Bits 8 to 15 lie in the byte after the named one. Bit 10 of a variable therefore gives the
  // address "name + 1" and, through bit % 8 = 2, the mask 4.
  const bool upper = pin.bit >= 8;
  const std::string address = upper ? pin.name + " + 1" : pin.name;
  Emit_Movlw(ctx, address);
  Emit_Movwf(ctx, reg);
  // The suffixes don't mean low and high here: the register ending in L takes the high address
  // byte, and the one ending in H takes the mask, on either kind of core.
  if (Core_Target(ctx).pointer_reaches_all_ram) {
    Emit_Movlw(ctx, "high (" + address + ")");
    Emit_Movwf(ctx, reg + "L");
  }
  Emit_Movlw(ctx, std::to_string(1u << (pin.bit % 8)));
  Emit_Movwf(ctx, reg + "H");
}

// A pin's byte into reg (its address's high byte into regL on the 16-bit
// core) and its mask into regH.
void load_pin_address(CompileContext& ctx, const std::string& address, const std::string& name,
                      int bit, const std::string& reg) {
  // The check and the high address byte use the plain variable name, while `address` may be a text
  // such as "name + 1" that is left to the assembler to work out.
  check_direction_reached(ctx, name);
  Emit_Movlw(ctx, address);
  Emit_Movwf(ctx, reg);
  if (Core_Target(ctx).pointer_reaches_all_ram) {
    Emit_Movlw(ctx, std::to_string(Variable_Address(ctx, name) >> 8));
    Emit_Movwf(ctx, reg + "L");
  }
  Emit_Bit_Mask(ctx, bit);
  Emit_Movwf(ctx, reg + "H");
}

}  // namespace

// ---- a value ---------------------------------------------------------------------

Value_Operand Read_Value_Operand(CompileContext& ctx, Bracket bracket) {
  Value_Operand a;
  // An expression is only counted here, not read, so the caller must still compile it from the
  // scan position. A single operand is consumed, and for an array the scan then stands at its
  // index.
  if (Count_Expression_Operands(ctx) > 1 ||
      (bracket == Bracket::Expression && Peek_Nonblank_Char(ctx) == '(')) {
    a.form = Value_Operand::Form::Expression;
    a.has_dword = ctx.expr.Expr_Has_Dword;
    return a;
  }
  std::string word;
  const auto o = Read_Statement_Operand(ctx, word);
  // The form is still Missing at this point, which is how the caller learns that the read failed;
  // the error has been reported by then.
  if (!o) return a;
  a.word = word;
  a.form = Value_Operand::Form::Single;
  a.operand = *o;
  return a;
}

std::optional<Operand> Read_Statement_Operand(CompileContext& ctx, std::string& word) {
  Read_Operand_Word(ctx);
  word = ctx.scan.Current_Word;
  if (word.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return std::nullopt;
  }
  // The error count is compared because a lookup may report an error and still hand back an
  // operand; such an operand must not reach the caller.
  const uint32_t errors = ctx.diag.Errors_Raised;
  auto o = Lookup_Operand(ctx, true, word);
  if (ctx.diag.Errors_Raised != errors) return std::nullopt;
  return o;
}

std::optional<Operand> Register_At(CompileContext& ctx, uint32_t address) {
  // The bound is inclusive: the highest data address itself is accepted.
  if (address > Highest_Data_Address(ctx.dev)) {
    Report_Error(ctx, Message::Address_Out_Of_Range);
    return std::nullopt;
  }
  // The operand's name is the address as decimal text, so address 32 becomes a BYTE named "32" and
  // is used from then on like any named byte.
  return Operand{Kind::BYTE, std::to_string(address)};
}

std::optional<Operand> Receive_Target(CompileContext& ctx, const Operand& o) {
  // Only a plain constant is taken as an address. A negated or complemented one passes through
  // unchanged, and refusing it is up to the caller.
  if (o.kind != Kind::CONSTANT) return o;
  return Register_At(ctx, Decimal_Text_Value(o.name));
}

// A trial read: position and current word are saved first and put back at the single exit, so a
// loader can read the same text again afterwards. Keep it at one exit, since an early return would
// leave the scan past the argument.
std::optional<double> Constant_Argument_Value(CompileContext& ctx) {
  auto& s = ctx.scan;
  const uint32_t start = s.Line_Pos;
  const std::string word = s.Current_Word;
  std::optional<double> value;
  // Read as the loaders read it: an expression, or an operand in brackets,
  // through the folders that compile it; one operand by its lookup.
  const bool bracket = Peek_Nonblank_Char(ctx) == '(';
  // The count has to run before the expression flags are read below, because it is what fills them
  // for the argument at the scan.
  if (Count_Expression_Operands(ctx) > 1 || bracket) {
    const auto& ex = ctx.expr;
    if (ex.Expr_All_Int_Const) value = double(Evaluate_Constant_Value(ctx));
    else if (ex.Expr_All_Const_Float)
      value = std::trunc(double(Evaluate_Float_Constant_Expression(ctx)));
  } else {
    Read_Operand_Word(ctx);
    const auto o = Lookup_Operand(ctx, false, s.Current_Word);
    // A constant's text carries its sign.
    if (o && o->is_constant()) value = double(std::stoll(o->name));
    else if (o && o->kind == Kind::FLOAT_CONSTANT) value = std::trunc(Float_Text_Value(o->name));
  }
  s.Line_Pos = start;
  s.Current_Word = word;
  return value;
}

// The limits are symmetric although a register pair has only 16 bits: -1 loads as 65535 and -65535
// as 1, while 65536 and -65536 are refused. The value is a double so that integers and truncated
// floats share one test.
bool Constant_Fits(CompileContext& ctx, double value) {
  if (value <= 65535 && value >= -65535) return true;
  // A value function's argument stands in an assignment, whose word is
  // the variable's name: it names no statement.
  std::string word = ctx.Statement_Word;
  const bool assignment = word.empty() || Find_Variable(ctx, false, word).has_value();
  Report_Error(ctx, Message::Value_Too_Large_65535_Maximum,
               {assignment ? std::string("this statement") : ctx.Statement_Word});
  return false;
}

namespace {

// The 32 bits an argument known when compiling loads.
std::optional<uint32_t> constant_operand(CompileContext& ctx) {
  const auto v = Constant_Argument_Value(ctx);
  if (!v) return std::nullopt;
  return Float_To_Int32_Bits(*v);
}

}  // namespace

// A value known only at run time passes, so true doesn't promise that the argument is a constant.
bool Constant_Argument_Fits(CompileContext& ctx) {
  const auto v = Constant_Argument_Value(ctx);
  return !v || Constant_Fits(ctx, *v);
}

// The range check runs first, while the scan is still at the start of the argument and before any
// code is emitted for it. The argument is then read a second time to load it.
bool Load_Value(CompileContext& ctx, const Operand& dest) {
  auto& s = ctx.scan;
  if (!Constant_Argument_Fits(ctx)) return false;
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Compile_Expression(ctx, dest);
    return true;
  }
  Read_Operand_Word(ctx);
  const std::string text = s.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  // True here means that the caller may go on parsing, not that the register was loaded: no code
  // has been emitted for this operand.
  if (!o) return true;
  const bool word = dest.kind == Kind::WORD, w = dest.kind == Kind::WREG;
  switch (o->kind) {
    case Kind::BYTE_ARRAY:
    case Kind::WORD_ARRAY:
      s.Current_Word = text;  // the element reader refuses a missing "["
      if (o->kind == Kind::BYTE_ARRAY) Read_Byte_Array_Element(ctx, dest);
      else Read_Word_Array_Element(ctx, dest);
      return true;
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: {
      // A WORD register takes the whole constant. For a byte or W the text is first cut to its low
      // eight bits, so 300 loads 44 and -1 loads 255.
      if (word) return Load_Const_To_Word(ctx, o->name, dest.name), true;
      const std::string low = std::to_string(uint32_t(std::stoll(o->name)) & 255);
      if (w) Load_Const_To_W(ctx, low);
      else Load_Const_To_Byte(ctx, low, dest.name);
      return true;
    }
    case Kind::FLOAT_CONSTANT:
      // The fraction is dropped while compiling, so no float code is needed at run time: 2.9 loads
      // 2.
      if (word) Load_Truncated_Const_To_Word(ctx, o->name, dest.name);
      else if (w) Load_Truncated_Const_To_W(ctx, o->name);
      else Load_Truncated_Const_To_Byte(ctx, o->name, dest.name);
      return true;
    case Kind::WORD:
    case Kind::DWORD:
      // Into a byte: the low byte, as of a BYTE.
      Typed_Move(ctx, word ? *o : Operand{Kind::BYTE, o->name}, dest);
      return true;
    // The operand keeps its own kind, which leaves the widening or conversion to the destination's
    // width to the typed move.
    case Kind::BYTE:
    case Kind::FLOAT:
    case Kind::BIT: Typed_Move(ctx, *o, dest); return true;
    default:  // a label or a name without a value
      Report_Error(ctx, Error_Code::Unsupported_Type, text);
      return false;
  }
}

// ---- a pin -----------------------------------------------------------------------

bool Is_Whole_Port(const Operand& o) {
  if (o.kind != kind::BYTE) return false;
  if (o.name == "GPIO") return true;
  // The length is tested first, which makes reading the fifth character valid and keeps out longer
  // names that merely start like a port.
  return o.name.size() == 5 && o.name.starts_with("PORT") && o.name[4] >= 'A' && o.name[4] <= 'G';
}

void Emit_Bit_Mask(CompileContext& ctx, int bit) {
  // Only the low three bits of the bit number count, so bit 11 of a word gives 1 << 3 = 8, the
  // mask within its upper byte.
  Emit_Movlw(ctx, std::to_string(1 << (bit & 7)));
}

// The address is stored before the mask is made because both pass through W. The mask must come
// last, as the caller finds it there on return.
void Load_Fsr_Address(CompileContext& ctx, const std::string& name, int bit) {
  check_direction_reached(ctx, name);
  std::string n = name;
  const auto found = Find_Variable(ctx, false, n);
  Emit_Movlw(ctx, bit >= 8 ? "low (" + name + " + 1)" : std::to_string(found ? found->address : 0));
  Emit_Movwf(ctx, "FSR");
  Emit_Bit_Mask(ctx, bit);
}

void Load_Gen_Address(CompileContext& ctx, const std::string& name, int bit) {
  load_pin_address(ctx, bit >= 8 ? name + " + 1" : name, name, bit, "GEN");
}

void Load_Gen2_Address(CompileContext& ctx, const std::string& name, int bit) {
  // The second pin's registers differ by core, so their name is taken from the target and declared
  // here before the address and mask are written to them.
  const std::string reg = Core_Target(ctx).second_pin;
  Declare_System_Variable(ctx, reg);
  Declare_System_Variable(ctx, reg + "H");
  load_pin_address(ctx, bit >= 8 ? name + "+ 1" : name, name, bit, reg);
}

// A data or flow pin: a port bit at compile time, any other operand a pin
// number that p@gen or p@gen2 turns into the descriptor at run time.
bool Load_Serial_Pin(CompileContext& ctx, bool flow, std::optional<uint32_t>* pin_byte) {
  Peek_Nonblank_Char(ctx);
  if (Count_Expression_Operands(ctx) > 1) {
    Report_Error_Code(ctx, Error_Code::Pin_Expression);
    return false;
  }
  Read_Operand_Word(ctx);
  const std::string text = ctx.scan.Current_Word;
  if (text.empty()) {
    Report_Error_Code(ctx, Error_Code::Value_Missing);
    return false;
  }
  // Tested before the lookup, so that a name followed by an index gets the array message whatever
  // it stands for. The kind test after the lookup catches an array written without an index.
  if (Current_Char(ctx) == '[') {
    Report_Error_Code(ctx, Error_Code::Pin_Array);
    return false;
  }
  const auto o = Lookup_Operand(ctx, true, text);
  if (!o) return true;
  if (o->kind == Kind::BYTE_ARRAY || o->kind == Kind::WORD_ARRAY) {
    Report_Error_Code(ctx, Error_Code::Pin_Array);
    return false;
  }
  if (o->kind == Kind::BIT) {
    load_pin_descriptor(ctx, *o, flow ? Core_Target(ctx).second_pin : "GEN");
    // The address reported is that of the byte which really holds the bit: bit 9 of a variable at
    // 40 gives 41.
    if (pin_byte) *pin_byte = Variable_Address(ctx, o->name) + (o->bit >= 8 ? 1 : 0);
    return true;
  }
  // Clears any address left from an earlier call, so the caller can't mistake a run-time pin
  // number for a known port byte.
  if (pin_byte) *pin_byte = std::nullopt;
  switch (o->kind) {
    case Kind::CONSTANT:
    case Kind::NEGATED_CONSTANT:
    case Kind::COMPLEMENTED_CONSTANT: Load_Const_To_W(ctx, o->name); break;
    case Kind::FLOAT_CONSTANT: Load_Truncated_Const_To_W(ctx, o->name); break;
    case Kind::BYTE:
    case Kind::WORD:
    case Kind::DWORD:
    case Kind::FLOAT: Typed_Move(ctx, *o, Operand{Kind::WREG, "WREG"}); break;
    default:  // a label holds no pin number
      Report_Error(ctx, Error_Code::Unsupported_Type, text);
      return false;
  }
  // W already holds the number, but the routine is neither requested nor called until the ports it
  // may pick have passed.
  if (!Pin_Number_Reached(ctx, *o)) return false;
  (flow ? ctx.requests.Need_p_gen2 : ctx.requests.Need_p_gen) = 1;
  Emit_Call(ctx, flow ? "p@gen2" : "p@gen");
  return true;
}

// The result has three states: empty for a refusal, false for success without a flow pin and true
// with one. Test that it holds a value before using the flag.
std::optional<bool> Load_Serial_Pins_And_Mode(CompileContext& ctx, std::string_view statement) {
  if (!Check_Delay_Crystal(ctx, statement)) return std::nullopt;
  if (!Load_Serial_Pin(ctx, false)) return std::nullopt;
  bool flow = false;
  if (Peek_Nonblank_Char(ctx) == '\\') {
    Step_Over(ctx);
    if (!Load_Serial_Pin(ctx, true)) return std::nullopt;
    flow = true;
  }
  if (!Expect_Comma(ctx)) return std::nullopt;
  // The mode is evaluated without moving the scan, so its rate can be checked before Load_Value
  // reads the same text and emits code for it.
  const auto mode = constant_operand(ctx);
  if (mode && !Check_Serial_Mode(ctx, statement, *mode)) return std::nullopt;
  if (!Load_Value(ctx, Operand{Kind::WORD, "PP5"}) || !Expect_Comma(ctx)) return std::nullopt;
  // A mode time below the delays' reach (known only at run time, or a
  // constant near enough the fastest mode) is raised to it.
  const uint32_t floor = Mode_Floor(Core_Target(ctx), ctx.dev.Xtal_Mhz);
  // A floor of zero means that nothing needs raising. Otherwise a constant is compared by its low
  // 13 bits alone, so 16468 counts as 84, and a mode unknown at compile time gets the call in
  // every case. PP5 must be loaded before this point.
  if (floor && (!mode || (*mode & 8191) < floor)) Emit_Call(ctx, "srin@m");
  return flow;
}

// ---- a STR list ------------------------------------------------------------------

std::optional<Str_List> Read_Str_List(CompileContext& ctx) {
  Str_List list;
  // The first read takes the word STR itself and the second takes the array's name.
  Read_Word(ctx);
  Read_Operand_Word(ctx);
  list.name = ctx.scan.Current_Word;
  if (list.name.empty()) {
    Report_Error_Code(ctx, Error_Code::Array_Name_Missing);
    return std::nullopt;
  }
  const auto o = Lookup_Operand(ctx, true, list.name);
  if (!o || o->kind != Kind::BYTE_ARRAY) {
    Report_Error_Code(ctx, Error_Code::Str_Needs_Byte_Array);
    return std::nullopt;
  }
  // For an array operand the `bit` field carries its size, which is the count unless one is
  // written after a backslash.
  list.count = uint32_t(o->bit);
  if (Peek_Nonblank_Char(ctx) == '\\') {
    Step_Over(ctx);
    Read_Word(ctx);
    if (ctx.scan.Current_Word.empty()) {
      Report_Error_Code(ctx, Error_Code::Value_Missing);
      return std::nullopt;
    }
    const auto n = Lookup_Operand(ctx, false, ctx.scan.Current_Word);
    // Only a plain constant will do as a length; a variable, a floating constant or a negated
    // number is refused.
    if (!n || n->kind != Kind::CONSTANT) {
      Report_Error_Code(ctx, Error_Code::Str_Length_Constant);
      return std::nullopt;
    }
    const int64_t count = std::stoll(n->name);
    if (!Constant_Fits(ctx, double(count))) return std::nullopt;
    list.count = uint32_t(count);
    // Lets the caller tell a written count from the default even when the two are equal.
    list.count_given = true;
  }
  // The operand is stored unchanged, so its `bit` still gives the declared size after a different
  // count was written.
  list.array = *o;
  return list;
}

// ---- a statement as a row --------------------------------------------------------

void Compile_Statement_Row(CompileContext& ctx, const Statement_Row& row) {
  Emit_Line_Marker(ctx);
  // A row without a function of its own goes straight to its forms. Loaded skips the forms but
  // still reaches the call, while Done leaves at once, without the end-of-statement check below.
  const Own_Part own = row.own ? row.own(ctx) : Own_Part::Forms;
  if (own == Own_Part::Done) return;
  const std::string_view registers[] = {row.call.left, row.call.right};
  size_t values = 0;
  for (size_t i = 0; own == Own_Part::Forms && i < row.forms.size(); ++i) {
    const Operand_Form form = row.forms[i];
    // Unused places in the array default to None, so the first one ends the row and a form placed
    // after it would not be read.
    if (form == Operand_Form::None) break;
    if (i > 0 && !Expect_Comma(ctx)) return;
    bool loaded = false;
    switch (form) {
      case Operand_Form::Value:
        // Only Value forms advance `values`, so in a row of pin, value, value the two values still
        // go to the left and then the right register. A third has no register to go to, which is
        // an error in the row and not in the user's program.
        if (values == std::size(registers))
          return Report_Error(ctx, Message::Internal_Compiler_Error, {"a row with three values"});
        loaded = Load_Value(ctx, Operand{row.call.width, std::string(registers[values++])});
        break;
      case Operand_Form::Pin:
      case Operand_Form::Flow_Pin: loaded = Load_Serial_Pin(ctx, form == Operand_Form::Flow_Pin); break;
      case Operand_Form::None: break;
    }
    // Stops before the routine is requested, so a refused operand leads to no call with
    // half-loaded registers.
    if (!loaded) return;
  }
  Request_Routine(ctx, row.call);
  Emit_Call(ctx, std::string(row.call.name));
  Check_Statement_End(ctx);
}

}  // namespace kestra
