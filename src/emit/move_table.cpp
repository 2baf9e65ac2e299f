// The move family as data: each (source kind, destination kind) pair has a
// shape, and each shape is written once. The named moves are the cells.
#include <algorithm>
#include <array>

#include "state/context.h"
#include "state/operand.h"
#include "emit/byte_parts.h"
#include "emit/instructions.h"
#include "emit/move_steps.h"
#include "emit/operand_lookup.h"
#include "emit/typed_moves.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Text = const std::string&;
using K = Move_Kind;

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

constexpr int kKinds = 8;
constexpr int slot(K k) { return int(k); }

// Rows: source; columns: destination; both in Move_Kind order
// (W, Const, Float_Const, Bit, Byte, Word, Dword, Float).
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

int byte_count(K k) {
  switch (k) {
    case K::Word: return 2;
    case K::Dword:
    case K::Float: return 4;
    default: return 1;
  }
}

void store_w(Ctx& ctx, const Move_Operand& to) {
  switch (to.kind) {
    case K::Bit: return Store_W_To_Bit(ctx, to.name, to.bit);
    case K::Byte: return Store_W_To_Byte(ctx, to.name);
    case K::Word: return Store_W_To_Word(ctx, to.name);
    case K::Dword: return Store_W_To_Dword(ctx, to.name);
    case K::Float: return Store_W_To_Float(ctx, to.name);
    default: return;
  }
}

void load_const(Ctx& ctx, Text value, const Move_Operand& to) {
  switch (to.kind) {
    case K::W: return Load_Const_To_W(ctx, value);
    case K::Bit: return Load_Const_To_Bit(ctx, value, to.name, to.bit);
    case K::Byte: return Load_Const_To_Byte(ctx, value, to.name);
    case K::Word: return Load_Const_To_Word(ctx, value, to.name);
    case K::Dword: return Load_Const_To_Dword(ctx, value, to.name);
    case K::Float: return Load_Const_To_Float(ctx, value, to.name);
    default: return;
  }
}

void load_truncated(Ctx& ctx, Text value, const Move_Operand& to) {
  switch (to.kind) {
    case K::W: return Load_Truncated_Const_To_W(ctx, value);
    case K::Bit: return Load_Truncated_Const_To_Bit(ctx, value, to.name, to.bit);
    case K::Byte: return Load_Truncated_Const_To_Byte(ctx, value, to.name);
    case K::Word: return Load_Truncated_Const_To_Word(ctx, value, to.name);
    case K::Dword: return Load_Truncated_Const_To_Dword(ctx, value, to.name);
    default: return;
  }
}

// Narrowing keeps the low bytes, widening clears the new upper bytes; same
// sized multi-byte variables at one address need nothing.
void integer_copy(Ctx& ctx, const Move_Operand& from, const Move_Operand& to) {
  const int from_bytes = byte_count(from.kind), to_bytes = byte_count(to.kind);
  if (from_bytes == to_bytes && to_bytes > 1 &&
      Variable_Address(ctx, from.name) == Variable_Address(ctx, to.name))
    return;
  const int copied = std::min(from_bytes, to_bytes);
  for (int n = to_bytes - 1; n >= copied; --n) Emit_Clrf(ctx, Byte_Part_Name(to.name, n));
  for (int n = copied - 1; n >= 0; --n)
    Move_Byte_To_Byte(ctx, Byte_Part_Name(from.name, n), Byte_Part_Name(to.name, n));
}

void to_float(Ctx& ctx, const Move_Operand& from, Text to) {
  switch (from.kind) {
    case K::Bit: Convert_Bit_To_Aarg(ctx, from.name, from.bit); break;
    case K::Byte: Convert_Byte_To_Aarg(ctx, from.name); break;
    case K::Word: Convert_Word_To_Aarg(ctx, from.name); break;
    case K::Dword: Convert_Dword_To_Aarg(ctx, from.name); break;
    default: return;
  }
  Store_Aarg_To_Float(ctx, to);
}

}  // namespace

bool Move_Kind_Of(int operand_kind, Move_Kind* out) {
  switch (operand_kind) {
    case kind::WREG: *out = K::W; return true;
    case kind::CONSTANT:
    case kind::NEGATED_CONSTANT:
    case kind::COMPLEMENTED_CONSTANT: *out = K::Const; return true;
    case kind::FLOAT_CONSTANT: *out = K::Float_Const; return true;
    case kind::BIT: *out = K::Bit; return true;
    case kind::BYTE:
    case kind::BYTE_ARRAY: *out = K::Byte; return true;
    case kind::WORD:
    case kind::WORD_ARRAY: *out = K::Word; return true;
    case kind::DWORD: *out = K::Dword; return true;
    case kind::FLOAT: *out = K::Float; return true;
    default: return false;
  }
}

void Typed_Move(Ctx& ctx, const Move_Operand& from, const Move_Operand& to) {
  switch (kMoveTable[slot(from.kind)][slot(to.kind)]) {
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
      return Typed_Move(ctx, {K::Dword, kAargInteger}, to);
  }
}

// ---- the named cells -------------------------------------------------------------

namespace {
Move_Operand w() { return {K::W, {}}; }
Move_Operand bit(Text name, int b) { return {K::Bit, name, b}; }
Move_Operand byte(Text name) { return {K::Byte, name}; }
Move_Operand word(Text name) { return {K::Word, name}; }
Move_Operand dword(Text name) { return {K::Dword, name}; }
Move_Operand flt(Text name) { return {K::Float, name}; }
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
