// The floating-point accumulators A and B of the run-time library: loading
// and storing them, and the integer conversions through the library's
// routines. A float in an accumulator runs the other way from a FLOAT
// variable: the variable's H byte (sign, high mantissa) goes to the HHH byte.
#include "state/context.h"
#include "state/symbol_tables.h"
#include "state/request_flags.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/move_steps.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

// FLOAT variable -> accumulator (exponent byte first).
void load_float(Ctx& ctx, Text var, Text exponent, Text acc) {
  Move_Byte_To_Byte(ctx, var, exponent);
  for (int n = 1; n <= 3; ++n) Move_Byte_To_Byte(ctx, Byte_Part_Name(var, n), Byte_Part_Name(acc, 4 - n));
}

// Low byte first into KVL_AARG, KVL_AARGH, ... : the routines read a plain
// little-endian integer.
void load_integer(Ctx& ctx, Text var, int bytes) {
  for (int n = 0; n < bytes; ++n) Move_Byte_To_Byte(ctx, Byte_Part_Name(var, n), Byte_Part_Name("KVL_AARG", n));
}

// Steps 1 and 2 of every integer-to-float conversion.
void begin_conversion(Ctx& ctx, uint8_t LibraryRequestFlags::*flag) {
  Declare_Float_Work_Vars(ctx);
  ctx.requests.*flag = 1;
}

// A to B: the BYTE conversion copies the mantissa first.
void copy_a_to_b(Ctx& ctx, bool mantissa_first) {
  if (mantissa_first) {
    for (int n = 1; n <= 3; ++n) Move_Byte_To_Byte(ctx, Byte_Part_Name("KVL_AARG", n), Byte_Part_Name("KVL_BARG", n));
    Move_Byte_To_Byte(ctx, "_AEXP", "_BEXP");
  } else {
    Move_Byte_To_Byte(ctx, "_AEXP", "_BEXP");
    for (int n = 3; n >= 1; --n) Move_Byte_To_Byte(ctx, Byte_Part_Name("KVL_AARG", n), Byte_Part_Name("KVL_BARG", n));
  }
}

void begin_b(Ctx& ctx) {
  Declare_Float_Work_Vars(ctx);
  Declare_System_Variable(ctx, "_BEXP");
}

}  // namespace

void Declare_Float_Aarg(Ctx& ctx) {
  Declare_System_Variables(ctx, {"KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH", "KVL_AARG"});
}

void Declare_Float_Barg(Ctx& ctx) {
  Declare_System_Variables(ctx, {"KVL_BARGHHH", "KVL_BARGHH", "KVL_BARGH", "KVL_BARG"});
}

void Declare_Float_Work_Vars(Ctx& ctx) {
  Declare_System_Variables(ctx, {"_SIGN", "_FP_FLAGS", "_FP_TEMP", "_AEXP"});
  Declare_Float_Aarg(ctx);
  Declare_Float_Barg(ctx);
}

void Load_Float_To_Aarg(Ctx& ctx, Text var) { load_float(ctx, var, "_AEXP", "KVL_AARG"); }
void Load_Float_To_Barg(Ctx& ctx, Text var) { load_float(ctx, var, "_BEXP", "KVL_BARG"); }

void Store_Aarg_To_Float(Ctx& ctx, Text var) {
  for (int n = 1; n <= 3; ++n) Move_Byte_To_Byte(ctx, Byte_Part_Name("KVL_AARG", n), Byte_Part_Name(var, 4 - n));
  Move_Byte_To_Byte(ctx, "_AEXP", var);
}

// ---- integers into A ---------------------------------------------------------------

void Convert_Bit_To_Aarg(Ctx& ctx, Text var, int bit) {
  begin_conversion(ctx, &LibraryRequestFlags::Need_BYTE_TO_FLOAT);
  Move_Bit_To_Byte(ctx, var, bit, "KVL_AARG");
  Emit_Call(ctx, "FLO@0832U");
}

void Convert_Byte_To_Aarg(Ctx& ctx, Text var) {
  begin_conversion(ctx, &LibraryRequestFlags::Need_BYTE_TO_FLOAT);
  load_integer(ctx, var, 1);
  Emit_Call(ctx, "FLO@0832U");
}

void Convert_Word_To_Aarg(Ctx& ctx, Text var) {
  begin_conversion(ctx, &LibraryRequestFlags::Need_WORD_TO_FLOAT);
  load_integer(ctx, var, 2);
  Emit_Call(ctx, "FLO@1632U");
}

void Convert_Dword_To_Aarg(Ctx& ctx, Text var, bool is_unsigned) {
  begin_conversion(ctx, &LibraryRequestFlags::Need_DWORD_TO_FLOAT);
  load_integer(ctx, var, 4);
  // Signed, all 32 bits set is -1, unless the bits hold an unsigned value.
  Emit_Call(ctx, is_unsigned ? "FLO@3232U" : "FLO@3232S");
}

void Store_W_To_Float(Ctx& ctx, Text var) {
  begin_conversion(ctx, &LibraryRequestFlags::Need_BYTE_TO_FLOAT);
  Store_W_To_Byte(ctx, "KVL_AARG");
  Emit_Call(ctx, "FLO@0832U");
  Store_Aarg_To_Float(ctx, var);
}

void Convert_Bit_To_Barg(Ctx& ctx, Text var, int bit) {
  begin_b(ctx);
  Convert_Bit_To_Aarg(ctx, var, bit);
  copy_a_to_b(ctx, false);
}

void Convert_Byte_To_Barg(Ctx& ctx, Text var) {
  begin_b(ctx);
  Convert_Byte_To_Aarg(ctx, var);
  copy_a_to_b(ctx, true);
}

void Convert_Word_To_Barg(Ctx& ctx, Text var) {
  begin_b(ctx);
  Convert_Word_To_Aarg(ctx, var);
  copy_a_to_b(ctx, false);
}

void Convert_Dword_To_Barg(Ctx& ctx, Text var, bool is_unsigned) {
  begin_b(ctx);
  Convert_Dword_To_Aarg(ctx, var, is_unsigned);
  copy_a_to_b(ctx, false);
}

// ---- A's integer out -------------------------------------------------------------

void Convert_Float_To_Aarg_Integer(Ctx& ctx, Text var) {
  Declare_System_Variables(ctx, {"_SIGN", "_FP_FLAGS", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH", "KVL_AARGH",
                    "KVL_AARG", "_AARGB4"});
  ctx.requests.Need_FLOAT_TO_DWORD = 1;
  Load_Float_To_Aarg(ctx, var);
  Emit_Call(ctx, "INT@3232");
}

void Store_Aarg_To_Dword(Ctx& ctx, Text var) {
  Typed_Move(ctx, {Kind::DWORD, kAargInteger}, {Kind::DWORD, var});
}
void Store_Aarg_To_Word(Ctx& ctx, Text var) {
  Typed_Move(ctx, {Kind::DWORD, kAargInteger}, {Kind::WORD, var});
}
void Store_Aarg_To_Byte(Ctx& ctx, Text var) {
  Typed_Move(ctx, {Kind::DWORD, kAargInteger}, {Kind::BYTE, var});
}
void Store_Aarg_To_Bit(Ctx& ctx, Text var, int bit) {
  Typed_Move(ctx, {Kind::DWORD, kAargInteger}, {Kind::BIT, var, bit});
}

}  // namespace kestra
