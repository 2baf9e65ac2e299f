// The operand forms of statements, read at the scan position: a value (an
// expression or one operand) into a register at a width, a pin, a STR
// name\count list. A statement is a row (its word, its forms, the routine
// it calls with its register contract) plus a short function for what is
// its own.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "state/operand.h"
#include "state/routine_call.h"

namespace kestra {

struct CompileContext;

// ---- a value ---------------------------------------------------------------------

// The opening every value shares: an expression, else one operand read and
// looked up.
struct Value_Operand {
  enum class Form : uint8_t {
    Missing,     // error 15, or a name the lookup refused: the statement stops
    Expression,  // two or more operands, not yet read; has_dword from the count
    Single,      // one operand, read and looked up; an array's "[" is next
  };
  Form form = Form::Missing;
  Operand operand;
  std::string word;  // the single operand as written
  bool has_dword = false;
};
// With Bracket::Expression a value that starts with "(" is an expression
// too.
enum class Bracket : uint8_t { Operand, Expression };
Value_Operand Read_Value_Operand(CompileContext& ctx, Bracket bracket = Bracket::Operand);

// Reads the operand word at the scan position (left in `word`, as written)
// and looks it up, reporting unknown names. Empty when the word is missing
// (error 15) or the lookup refused it.
std::optional<Operand> Read_Statement_Operand(CompileContext& ctx, std::string& word);

// A received byte's target: a constant names the register at that address
// (a BYTE operand named by the address); other operands stand as they are.
// Empty, after "Address out of range", past the device's data memory.
std::optional<Operand> Receive_Target(CompileContext& ctx, const Operand& o);
// The register at `address`, or empty after "Address out of range".
std::optional<Operand> Register_At(CompileContext& ctx, uint32_t address);

// A constant argument, or an expression the constant evaluator folds, must
// fit the 16 bits of a routine's register pair: past 65535 or below -65535
// it is refused ("Value too large for ..."), naming the statement; a
// negative one loads its two's complement. True when the value is not
// known or fits. The scan stays put.
bool Constant_Argument_Fits(CompileContext& ctx);
// The same rule for a value already known: false after the refusal.
bool Constant_Fits(CompileContext& ctx, double value);
// The value of the argument at the scan when it is known when compiling,
// read as the loaders read it: one operand by its lookup (a constant, a
// floating constant cut toward zero), an expression or a bracket by the
// folders; an integer with the sign of its value. The scan stays put.
std::optional<double> Constant_Argument_Value(CompileContext& ctx);

// A value into a WORD or BYTE register or W (a constant past 16 bits refused): an expression compiled, one
// operand loaded by its kind (of a wider one the low byte into a byte), an
// array element read (an array name without an index is refused). False
// (reported) when the operand is missing or has no value (a label).
bool Load_Value(CompileContext& ctx, const Operand& reg);

// ---- a pin -----------------------------------------------------------------------

// Whether the library's routines that name these ports (the declared pins
// of RSOUT, RSIN, the LCDs, the software I2C bus, the keypad, the MSSP's)
// reach their direction registers; the first port they miss is reported
// as the pin routines' is.
bool Named_Ports_Reached(CompileContext& ctx, std::initializer_list<std::string> ports);
// A pin number handed to the pin routines (c@pin and the routines on it):
// they must reach the direction register of the pin port it picks, the
// low one for 0-7, the high one for 8-15; of both where the number is
// known only at run time (any operand but a constant). False after the
// refusal.
bool Pin_Number_Reached(CompileContext& ctx, const Operand& number);
// A BYTE operand that names a whole port: GPIO, PORTA to PORTG.
bool Is_Whole_Port(const Operand& o);
// Movlw of the mask of bit (bit AND 7).
void Emit_Bit_Mask(CompileContext& ctx, int bit);
// FSR := the byte's RAM address, W := the mask.
void Load_Fsr_Address(CompileContext& ctx, const std::string& name, int bit);
// The first pin of a library routine: GEN := the byte's address (GENL its
// high byte on the 16-bit core), GENH := the mask.
void Load_Gen_Address(CompileContext& ctx, const std::string& name, int bit);
// The second pin: GEN2, GEN2L, GEN2H; PP2 and PP2H on the 12-bit core.
void Load_Gen2_Address(CompileContext& ctx, const std::string& name, int bit);

// A data pin (GEN, GENH; GENL on the 16-bit core) or a flow pin (GEN2 ...):
// a port bit loaded as its descriptor, any other single operand a pin
// number in W that p@gen or p@gen2 turns into one at run time. An
// expression, an array or a missing operand is refused (false).
// `pin_byte`, when given, gets the address of a port bit's byte, nullopt
// for a pin number.
bool Load_Serial_Pin(CompileContext& ctx, bool flow, std::optional<uint32_t>* pin_byte = nullptr);

// SEROUT's and SERIN's header: the data pin, after a backslash the flow
// pin, a comma, the mode into PP5 and a comma; a mode known when
// compiling (a constant or a folded expression) must be a rate the
// routine makes. Whether a flow pin was given; empty after a reported
// error.
std::optional<bool> Load_Serial_Pins_And_Mode(CompileContext& ctx, std::string_view statement);

// ---- a STR list ------------------------------------------------------------------

// STR name[\count]: the BYTE array, its name as written and the count, by
// default the array's size.
struct Str_List {
  Operand array;
  std::string name;
  uint32_t count = 0;
  bool count_given = false;
};
// The word STR at the scan. Empty after a reported error.
std::optional<Str_List> Read_Str_List(CompileContext& ctx);

// ---- a statement as a row --------------------------------------------------------

enum class Operand_Form : uint8_t {
  None,
  Value,     // into the call's next register (left, then right) at its width
  Pin,       // the data pin: GEN and GENH (Load_Serial_Pin)
  Flow_Pin,  // the second pin: GEN2 and GEN2H
};

// What a statement's own part left to the row.
enum class Own_Part : uint8_t {
  Forms,   // read the row's forms into their registers
  Loaded,  // the registers are loaded: the call
  Done,    // compiled or refused: nothing more
};

struct Statement_Row {
  std::string_view word;  // "SNOOZE"
  std::array<Operand_Form, 4> forms{};  // read in order, a comma between two
  Routine_Call call;
  // What is the statement's own, run first.
  Own_Part (*own)(CompileContext& ctx) = nullptr;
};

// The line marker, the statement's own part, each form into its register,
// the routine requested and called, the end of the statement.
void Compile_Statement_Row(CompileContext& ctx, const Statement_Row& row);

}  // namespace kestra
