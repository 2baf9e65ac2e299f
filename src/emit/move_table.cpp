// The move family as data: each (source kind, destination kind) pair has a
// shape, and each shape is written once. The named moves are the cells.
#include <algorithm>
#include <array>
#include <optional>

#include "state/context.h"
#include "state/operand.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "emit/move_steps.h"
#include "emit/reset_flags.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;

enum class Shape : uint8_t {
  Not_A_Move,      // a constant destination
  Nothing,         // W onto W
  Store_W,         // W into the destination
  Load_Const,      // an integer constant into the destination
  Load_Truncated,  // a floating constant into an integer destination
  Load_Float,      // a floating constant into a FLOAT
  Low_Byte_To_W,   // "Movfw" of the source's own byte
  Bit_To_W,
  Bit_Via_W,       // the bit into W (0 or 1), then stored as from W
  Integer_Copy,    // clear the destination's extra bytes, copy the rest, high first
  Low_Byte_To_Bit, // bit 0 of the source's own byte
  Bit_To_Bit,
  To_Float,        // through A and the library's integer-to-float routine
  From_Float,      // through "INT@3232", then A's integer as a DWORD
};

// Rows: source; columns: destination; both in the order
// W, Const, Float_Const, Bit, Byte, Word, Dword, Float.
constexpr int kKinds = 8;
constexpr std::array<const char*, kKinds> kSlotNames = {"W",    "Const", "Float_Const", "Bit",
                                                        "Byte", "Word",  "Dword",       "Float"};

// The row or column of an operand kind; array elements move as their
// element type. Empty for labels, temporaries and indices held in W.
std::optional<int> slot(Kind k) {
  switch (k) {
    case kind::WREG: return 0;
    case kind::CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT: return 1;
    case kind::FLOAT_CONSTANT: return 2;
    case kind::BIT: return 3;
    case kind::BYTE:
    case kind::BYTE_ARRAY: return 4;
    case kind::WORD:
    case kind::WORD_ARRAY: return 5;
    case kind::DWORD: return 6;
    case kind::FLOAT: return 7;
    default: return std::nullopt;
  }
}

using S = Shape;
constexpr S X = S::Not_A_Move;
constexpr std::array<std::array<Shape, kKinds>, kKinds> kMoveTable = {{
    /* W */ {S::Nothing, X, X, S::Store_W, S::Store_W, S::Store_W, S::Store_W, S::Store_W},
    /* Const */
    {S::Load_Const, X, X, S::Load_Const, S::Load_Const, S::Load_Const, S::Load_Const,
     S::Load_Const},
    /* Float_Const */
    {S::Load_Truncated, X, X, S::Load_Truncated, S::Load_Truncated, S::Load_Truncated,
     S::Load_Truncated, S::Load_Float},
    /* Bit */
    {S::Bit_To_W, X, X, S::Bit_To_Bit, S::Bit_Via_W, S::Bit_Via_W, S::Bit_Via_W, S::To_Float},
    /* Byte */
    {S::Low_Byte_To_W, X, X, S::Low_Byte_To_Bit, S::Integer_Copy, S::Integer_Copy,
     S::Integer_Copy, S::To_Float},
    /* Word */
    {S::Low_Byte_To_W, X, X, S::Low_Byte_To_Bit, S::Integer_Copy, S::Integer_Copy,
     S::Integer_Copy, S::To_Float},
    /* Dword */
    {S::Low_Byte_To_W, X, X, S::Low_Byte_To_Bit, S::Integer_Copy, S::Integer_Copy,
     S::Integer_Copy, S::To_Float},
    /* Float */
    {S::From_Float, X, X, S::From_Float, S::From_Float, S::From_Float, S::From_Float,
     S::Integer_Copy},
}};

// Bytes the move touches: W and constants count as one.
int byte_count(const Operand& o) { return std::max(o.width(), 1); }

void store_w(Ctx& ctx, const Operand& to) {
  switch (to.kind) {
    case kind::BIT: return Store_W_To_Bit(ctx, to.name, to.bit);
    case kind::BYTE:
    case kind::BYTE_ARRAY: return Store_W_To_Byte(ctx, to.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Store_W_To_Word(ctx, to.name);
    case kind::DWORD: return Store_W_To_Dword(ctx, to.name);
    case kind::FLOAT: return Store_W_To_Float(ctx, to.name);
    default: return;
  }
}

void load_const(Ctx& ctx, Text value, const Operand& to) {
  switch (to.kind) {
    case kind::WREG: return Load_Const_To_W(ctx, value);
    case kind::BIT: return Load_Const_To_Bit(ctx, value, to.name, to.bit);
    case kind::BYTE:
    case kind::BYTE_ARRAY: return Load_Const_To_Byte(ctx, value, to.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Load_Const_To_Word(ctx, value, to.name);
    case kind::DWORD: return Load_Const_To_Dword(ctx, value, to.name);
    case kind::FLOAT: return Load_Const_To_Float(ctx, value, to.name);
    default: return;
  }
}

void load_truncated(Ctx& ctx, Text value, const Operand& to) {
  switch (to.kind) {
    case kind::WREG: return Load_Truncated_Const_To_W(ctx, value);
    case kind::BIT: return Load_Truncated_Const_To_Bit(ctx, value, to.name, to.bit);
    case kind::BYTE:
    case kind::BYTE_ARRAY: return Load_Truncated_Const_To_Byte(ctx, value, to.name);
    case kind::WORD:
    case kind::WORD_ARRAY: return Load_Truncated_Const_To_Word(ctx, value, to.name);
    case kind::DWORD: return Load_Truncated_Const_To_Dword(ctx, value, to.name);
    default: return;
  }
}

// Narrowing keeps the low bytes, widening clears the new upper bytes; same
// sized multi-byte variables at one address need nothing.
void integer_copy(Ctx& ctx, const Operand& from, const Operand& to) {
  const int from_bytes = byte_count(from), to_bytes = byte_count(to);
  if (from_bytes == to_bytes && to_bytes > 1 &&
      Variable_Address(ctx, from.name) == Variable_Address(ctx, to.name))
    return;
  const int copied = std::min(from_bytes, to_bytes);
  for (int n = to_bytes - 1; n >= copied; --n) Emit_Clrf(ctx, Byte_Part_Name(to.name, n));
  for (int n = copied - 1; n >= 0; --n)
    Move_Byte_To_Byte(ctx, Byte_Part_Name(from.name, n), Byte_Part_Name(to.name, n));
}

void to_float(Ctx& ctx, const Operand& from, Text to) {
  switch (from.kind) {
    case kind::BIT: Convert_Bit_To_Aarg(ctx, from.name, from.bit); break;
    case kind::BYTE:
    case kind::BYTE_ARRAY: Convert_Byte_To_Aarg(ctx, from.name); break;
    case kind::WORD:
    case kind::WORD_ARRAY: Convert_Word_To_Aarg(ctx, from.name); break;
    case kind::DWORD: Convert_Dword_To_Aarg(ctx, from.name); break;
    default: return;
  }
  Store_Aarg_To_Float(ctx, to);
}

}  // namespace

std::string Move_Operand_Text(const Operand& o) {
  const auto s = slot(o.kind);
  if (!s) return "";
  std::string t = kSlotNames[size_t(*s)];
  if (o.kind != kind::WREG) t += " " + o.name;
  if (o.kind == kind::BIT) t += "." + std::to_string(o.bit);
  return t;
}

void Typed_Move(Ctx& ctx, const Operand& source, const Operand& to) {
  const Operand from = Read_Reset_Flags(ctx, source);
  const auto row = slot(from.kind), column = slot(to.kind);
  if (!row || !column) return;
  switch (kMoveTable[size_t(*row)][size_t(*column)]) {
    case S::Not_A_Move:
    case S::Nothing: return;
    case S::Store_W: return store_w(ctx, to);
    case S::Load_Const: return load_const(ctx, from.name, to);
    case S::Load_Truncated: return load_truncated(ctx, from.name, to);
    case S::Load_Float: return Load_Const_To_Float(ctx, from.name, to.name);
    case S::Low_Byte_To_W: return Emit_Movfw(ctx, from.name);
    case S::Bit_To_W: return Move_Bit_To_W(ctx, from.name, from.bit);
    case S::Bit_Via_W:
      Move_Bit_To_W(ctx, from.name, from.bit);
      return store_w(ctx, to);
    case S::Integer_Copy: return integer_copy(ctx, from, to);
    case S::Low_Byte_To_Bit: return Move_Byte_To_Bit(ctx, from.name, to.name, to.bit);
    case S::Bit_To_Bit: return Move_Bit_To_Bit(ctx, from.name, from.bit, to.name, to.bit);
    case S::To_Float: return to_float(ctx, from, to.name);
    case S::From_Float:
      Convert_Float_To_Aarg_Integer(ctx, from.name);
      return Typed_Move(ctx, {Kind::DWORD, kAargInteger}, to);
  }
}

// ---- the named cells -------------------------------------------------------------

namespace {
Operand w() { return {Kind::WREG, {}}; }
Operand bit(Text name, int b) { return {Kind::BIT, name, b}; }
Operand byte(Text name) { return {Kind::BYTE, name}; }
Operand word(Text name) { return {Kind::WORD, name}; }
Operand dword(Text name) { return {Kind::DWORD, name}; }
Operand flt(Text name) { return {Kind::FLOAT, name}; }
}  // namespace

void Move_Bit_To_Byte(Ctx& c, Text f, int fb, Text t) { Typed_Move(c, bit(f, fb), byte(t)); }
void Move_Bit_To_Word(Ctx& c, Text f, int fb, Text t) { Typed_Move(c, bit(f, fb), word(t)); }
void Move_Bit_To_Dword(Ctx& c, Text f, int fb, Text t) { Typed_Move(c, bit(f, fb), dword(t)); }
void Move_Bit_To_Float(Ctx& c, Text f, int fb, Text t) { Typed_Move(c, bit(f, fb), flt(t)); }

void Move_Byte_To_W(Ctx& c, Text f) { Typed_Move(c, byte(f), w()); }
void Move_Byte_To_Word(Ctx& c, Text f, Text t) { Typed_Move(c, byte(f), word(t)); }
void Move_Byte_To_Dword(Ctx& c, Text f, Text t) { Typed_Move(c, byte(f), dword(t)); }
void Move_Byte_To_Float(Ctx& c, Text f, Text t) { Typed_Move(c, byte(f), flt(t)); }

void Move_Word_To_W(Ctx& c, Text f) { Typed_Move(c, word(f), w()); }
void Move_Word_To_Byte(Ctx& c, Text f, Text t) { Typed_Move(c, word(f), byte(t)); }
void Move_Word_To_Bit(Ctx& c, Text f, Text t, int tb) { Typed_Move(c, word(f), bit(t, tb)); }
void Move_Word_To_Word(Ctx& c, Text f, Text t) { Typed_Move(c, word(f), word(t)); }
void Move_Word_To_Dword(Ctx& c, Text f, Text t) { Typed_Move(c, word(f), dword(t)); }
void Move_Word_To_Float(Ctx& c, Text f, Text t) { Typed_Move(c, word(f), flt(t)); }

void Move_Dword_To_W(Ctx& c, Text f) { Typed_Move(c, dword(f), w()); }
void Move_Dword_To_Byte(Ctx& c, Text f, Text t) { Typed_Move(c, dword(f), byte(t)); }
void Move_Dword_To_Bit(Ctx& c, Text f, Text t, int tb) { Typed_Move(c, dword(f), bit(t, tb)); }
void Move_Dword_To_Word(Ctx& c, Text f, Text t) { Typed_Move(c, dword(f), word(t)); }
void Move_Dword_To_Dword(Ctx& c, Text f, Text t) { Typed_Move(c, dword(f), dword(t)); }
void Move_Dword_To_Float(Ctx& c, Text f, Text t) { Typed_Move(c, dword(f), flt(t)); }

void Move_Float_To_W(Ctx& c, Text f) { Typed_Move(c, flt(f), w()); }
void Move_Float_To_Byte(Ctx& c, Text f, Text t) { Typed_Move(c, flt(f), byte(t)); }
void Move_Float_To_Bit(Ctx& c, Text f, Text t, int tb) { Typed_Move(c, flt(f), bit(t, tb)); }
void Move_Float_To_Word(Ctx& c, Text f, Text t) { Typed_Move(c, flt(f), word(t)); }
void Move_Float_To_Dword(Ctx& c, Text f, Text t) { Typed_Move(c, flt(f), dword(t)); }
void Move_Float_To_Float(Ctx& c, Text f, Text t) { Typed_Move(c, flt(f), flt(t)); }

}  // namespace kestra
