// The unary family: "~" and "-" of one operand into one destination. The
// source is taken as an unsigned value widened with zeros, complemented or
// negated, and cut or extended to the destination's width. Each member
// below mirrors its row of the family's table; the table at the end maps
// the keys to them. Core differences stay in the few steps that have them:
// the 12-bit core has no Addlw and goes through the scratch byte PP4.
#include "target/core_target.h"
#include "expression/unary_operators.h"

#include <array>
#include <cstdint>

#include "emit/bank_select.h"
#include "emit/byte_parts.h"
#include "emit/calls_jumps_labels.h"
#include "emit/instructions.h"
#include "front_end/operand_lookup.h"
#include "emit/typed_moves.h"
#include "expression/operator_dispatch.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

using Ctx = CompileContext;
using Member = void (*)(Ctx&, const Operand& src, const Operand& dst);

// The 14- and 16-bit cores add and subtract literals in W (Addlw, Sublw).
bool literal_arithmetic(const Ctx& ctx) { return Core_Target(ctx).has(Op::Addlw); }

// Part 0 is the low byte, which the members below also reach by the plain name; for a FLOAT it is
// the exponent.
std::string operand_part(const Operand& o, int i) { return Byte_Part_Name(o.name, i); }

// The member works in place when source and destination are one variable.
bool same_address(Ctx& ctx, const Operand& a, const Operand& b) {
  if (a.name == b.name) return true;
  const uint32_t x = Variable_Address(ctx, a.name);
  // Address 0 counts as unknown, so two names without an address are not taken for the same
  // variable.
  return x != 0 && x == Variable_Address(ctx, b.name);
}

uint32_t constant_value(const Operand& o) { return Decimal_Text_Value(o.name); }

// ---- steps ------------------------------------------------------------------

// The 12-bit core's scratch byte for work on W alone.
const std::string& scratch(Ctx& ctx) {
  static const std::string kPP4 = "PP4";
  Declare_System_Variable(ctx, kPP4);
  return kPP4;
}

// W := W + 1, the carry set when it wraps. The 12-bit core has no Addlw.
void increment_w(Ctx& ctx) {
  if (literal_arithmetic(ctx)) return Emit_Addlw(ctx, "1");
  // W goes through PP4 because Incf works on a register. Incf leaves the carry alone on this core;
  // negate_to_wr, which calls this, needs only W.
  Emit_Movwf(ctx, scratch(ctx));
  Emit_Incf_W(ctx, scratch(ctx));
}

// Bytes `from` to 3 of a DWORD := 255.
void ones_above(Ctx& ctx, const Operand& dst, int from) {
  // Setf writes 255 without touching W. The other way overwrites W, so a value still needed must
  // be stored before the call.
  if (Core_Target(ctx).has(Op::Setf)) {
    for (int i = from; i < 4; ++i) Emit_Setf(ctx, operand_part(dst, i));
    return;
  }
  Emit_Movlw(ctx, "255");
  for (int i = from; i < 4; ++i) Emit_Movwf(ctx, operand_part(dst, i));
}

void word_high_ones(Ctx& ctx, const Operand& dst) {
  Emit_Movlw(ctx, "255");
  Emit_Movwf(ctx, operand_part(dst, 1));
}

// A skip on a STATUS flag and the instruction it guards on `reg`: the
// register's bank is selected before the skip, never between the two.
void skip_then(Ctx& ctx, bool skip_if_set, int flag, const std::string& reg,
               void (*guarded)(Ctx&, const std::string&)) {
  Select_Ram_Bank(ctx, reg);
  // skip_if_set names the state of the flag in which the guarded instruction is passed over; in
  // the other state it runs.
  if (skip_if_set) Emit_Btfss_Nobank(ctx, "STATUS", flag);
  else Emit_Btfsc_Nobank(ctx, "STATUS", flag);
  guarded(ctx, reg);
}

// Incf of each byte from `from` up while the byte before became 0.
void increment_ripple(Ctx& ctx, const Operand& dst, int from, int width) {
  // Flag 2 of STATUS is Z, and it must come from the increment of byte from - 1. For FF FF 00 00,
  // low byte first, bytes 0 and 1 wrap to 0, byte 2 becomes 1 and clears Z, and byte 3 is skipped.
  // A skipped Incf leaves Z clear, so the bytes after it are skipped too.
  for (int i = from; i < width; ++i) skip_then(ctx, false, 2, operand_part(dst, i), Emit_Incf_F);
}

void bit_value(Ctx& ctx, bool set, const Operand& dst) {
  if (set) Emit_Bsf(ctx, dst.name, dst.bit);
  else Emit_Bcf(ctx, dst.name, dst.bit);
}

// ---- complement ("~") ----------------------------------------------------------

void not_wr(Ctx& ctx, const Operand&, const Operand&) {
  if (literal_arithmetic(ctx)) return Emit_Xorlw(ctx, "255");
  Emit_Movwf(ctx, scratch(ctx));
  Emit_Comf_W(ctx, scratch(ctx));
}

// One member serves BYTE, WORD and DWORD sources: the low byte of a complement depends on the low
// byte alone.
void not_to_wr(Ctx& ctx, const Operand& s, const Operand&) { Emit_Comf_W(ctx, s.name); }

void not_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  // Only a one-byte source is complemented in place. A wider one goes through W, and only its low
  // byte is read.
  if (s.width() == 1 && same_address(ctx, s, d)) return Emit_Comf_F(ctx, d.name);
  Emit_Comf_W(ctx, s.name);
  Store_W_To_Byte(ctx, d.name);
}

void not_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  Emit_Comf_W(ctx, s.name);
  Store_W_To_Bit(ctx, d.name, d.bit);
}

// The source counts as a word with a zero high byte, whose complement is 255: 5 gives 250 low and
// 255 high, which is 65530.
void not_bt_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  Emit_Comf_W(ctx, s.name);
  Store_W_To_Byte(ctx, d.name);
  word_high_ones(ctx, d);
}

void not_bt_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  Emit_Comf_W(ctx, s.name);
  Emit_Movwf(ctx, d.name);
  ones_above(ctx, d, 1);
}

// The low `bytes` bytes, each read before it is written.
void not_bytes(Ctx& ctx, const Operand& s, const Operand& d, int bytes) {
  // In place one Comf per byte is enough, and W stays untouched.
  if (same_address(ctx, s, d)) {
    for (int i = 0; i < bytes; ++i) Emit_Comf_F(ctx, operand_part(d, i));
    return;
  }
  for (int i = 0; i < bytes; ++i) {
    Emit_Comf_W(ctx, operand_part(s, i));
    Emit_Movwf(ctx, operand_part(d, i));
  }
}

// The destination sets the number of bytes, so a DWORD source is cut to its low word.
void not_to_wd(Ctx& ctx, const Operand& s, const Operand& d) { not_bytes(ctx, s, d, 2); }

void not_wd_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  not_bytes(ctx, s, d, 2);
  ones_above(ctx, d, 2);
}

void not_dw_to_dw(Ctx& ctx, const Operand& s, const Operand& d) { not_bytes(ctx, s, d, 4); }

// W := 254 for a set bit, 255 for a clear one.
void not_bi_to_wr(Ctx& ctx, const Operand& s, const Operand&) {
  // The value for a clear bit is loaded first, leaving a single instruction for the skip to guard.
  // As the bit counts as 0 or 1, its complement is 255 or 254.
  Emit_Movlw(ctx, "255");
  Emit_Btfsc(ctx, s.name, s.bit);
  Emit_Movlw(ctx, "254");
}

void not_bi_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  not_bi_to_wr(ctx, s, d);
  Store_W_To_Byte(ctx, d.name);
}

void not_bi_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  not_bi_to_bt(ctx, s, d);
  word_high_ones(ctx, d);
}

void not_bi_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  not_bi_to_bt(ctx, s, d);
  ones_above(ctx, d, 1);
}

// W := 1 for a clear bit (Z clear), 0 for a set one (Z still set from Clrw).
void not_bi_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  Emit_Clrw(ctx);
  // A set bit skips the next instruction, so Z stays as Clrw left it. Only a clear bit gets W = 1,
  // which clears Z.
  Emit_Btfss(ctx, s.name, s.bit);
  if (!literal_arithmetic(ctx)) Emit_Xorlw(ctx, "1");
  else Emit_Addlw(ctx, "1");
  Select_Ram_Bank(ctx, d.name);
  // Just one of Bcf and Bsf runs, so the target bit does not pass through the wrong value on the
  // way. Both tests read the same Z, which Bcf leaves as it is, and the bank is selected before
  // the first skip.
  Emit_Btfsc_Nobank(ctx, "STATUS", 2);
  Emit_Bcf_Nobank(ctx, d.name, d.bit);
  Emit_Btfss_Nobank(ctx, "STATUS", 2);
  Emit_Bsf_Nobank(ctx, d.name, d.bit);
}

void not_nm_to_wr(Ctx& ctx, const Operand& s, const Operand&) {
  Emit_Movlw(ctx, std::to_string(~constant_value(s) & 255));
}
void not_nm_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  Load_Const_To_Byte(ctx, std::to_string(~constant_value(s) & 255), d.name);
}
void not_nm_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  // The mask cuts the 32-bit complement to the destination: 5 gives 65530 here and 250 for a byte.
  // The DWORD member needs no mask.
  Load_Const_To_Word(ctx, std::to_string(~constant_value(s) & 0xFFFF), d.name);
}
void not_nm_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  Load_Const_To_Dword(ctx, std::to_string(~constant_value(s)), d.name);
}
void not_nm_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  // Only bit 0 counts, and the complement inverts it: an even constant sets the target bit, an odd
  // one clears it.
  bit_value(ctx, (constant_value(s) & 1) == 0, d);
}

// ---- negation ("-") -----------------------------------------------------------

void negate_wr(Ctx& ctx, const Operand&, const Operand&) {
  // Sublw takes W from the literal, so this is 0 - W in one step.
  if (literal_arithmetic(ctx)) return Emit_Sublw(ctx, "0");
  Emit_Movwf(ctx, scratch(ctx));
  // Without Sublw the negation is complement plus 1: 5 becomes 250 in PP4 and 251 in W.
  Emit_Comf_F(ctx, scratch(ctx));
  Emit_Incf_W(ctx, scratch(ctx));
}

// Only the low byte is read, whatever the source's width: the low byte of a negated value does not
// depend on the bytes above it.
void negate_to_wr(Ctx& ctx, const Operand& s, const Operand&) {
  Emit_Comf_W(ctx, s.name);
  increment_w(ctx);
}

void negate_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  if (s.width() == 1 && same_address(ctx, s, d)) {
    Emit_Comf_F(ctx, d.name);
    return Emit_Incf_F(ctx, d.name);
  }
  Emit_Comf_W(ctx, s.name);
  if (!literal_arithmetic(ctx)) {
    // Without Addlw the + 1 is done in the destination itself, which holds the bare complement
    // until then.
    Store_W_To_Byte(ctx, d.name);
    return Emit_Incf_F(ctx, d.name);
  }
  Emit_Addlw(ctx, "1");
  Store_W_To_Byte(ctx, d.name);
}

// Negation keeps bit 0.
void negate_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  Move_Byte_To_Bit(ctx, s.name, d.name, d.bit);
}

// The high byte is 255 unless the byte was 0.
void negate_bt_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  Emit_Comf_W(ctx, s.name);
  if (!literal_arithmetic(ctx)) {
    Store_W_To_Word(ctx, d.name);
    // The high byte's bank is selected ahead of Incfsz, because a select placed after it would be
    // the instruction that gets skipped.
    Select_Ram_Bank(ctx, operand_part(d, 1));
    // The high byte starts at 0. For 5 the low byte goes from 250 to 251, nothing is skipped, and
    // Decf turns the high byte into 255: -5. For 0 it wraps from 255 to 0, Decf is skipped and the
    // word stays 0.
    Emit_Incfsz_F(ctx, d.name);
    Emit_Decf_F(ctx, operand_part(d, 1));
    return;
  }
  Emit_Addlw(ctx, "1");
  Store_W_To_Word(ctx, d.name);
  // The carry is still that of Addlw and is set only when the source was 0 (255 + 1). The high
  // byte then stays 0; otherwise Decf makes it 255.
  skip_then(ctx, true, 0, operand_part(d, 1), Emit_Decf_F);
}

// The byte as a word negated, then its sign in the two upper bytes.
void negate_bt_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  // The source is read before any byte of the destination is written, so it may be the
  // destination's own low byte.
  Emit_Movfw(ctx, s.name);
  Emit_Movwf(ctx, d.name);
  Emit_Clrf(ctx, operand_part(d, 1));
  Emit_Comf_F(ctx, d.name);
  Emit_Comf_F(ctx, operand_part(d, 1));
  Emit_Incf_F(ctx, d.name);
  increment_ripple(ctx, d, 1, 2);
  Emit_Movlw(ctx, "0");
  // Bit 7 of byte 1 is a true sign here, because a negated byte lies between -255 and 0 and fits a
  // signed word. 5 gives the word 65531 and upper bytes of 255; 0 gives 0 throughout.
  Emit_Btfsc(ctx, operand_part(d, 1), 7);
  Emit_Movlw(ctx, "255");
  Emit_Movwf(ctx, operand_part(d, 2));
  Emit_Movwf(ctx, operand_part(d, 3));
}

// Complement byte by byte, then + 1 rippling through the zero flag.
void negate_by_increment(Ctx& ctx, const Operand& s, const Operand& d, int bytes) {
  // All bytes are complemented before the first increment. Comf also changes Z, so one placed
  // between the increments would break the ripple.
  for (int i = 0; i < bytes; ++i) {
    Emit_Comf_W(ctx, operand_part(s, i));
    Emit_Movwf(ctx, operand_part(d, i));
  }
  Emit_Incf_F(ctx, d.name);
  increment_ripple(ctx, d, 1, bytes);
}

void negate_in_place(Ctx& ctx, const Operand& d, int bytes) {
  // The order among the bytes does not matter, but all must be done before the increment. 256
  // (bytes 0, 1) becomes 255, 254; the low byte then wraps to 0 and the high byte rises to 255,
  // which is -256.
  for (int i = bytes - 1; i >= 0; --i) Emit_Comf_F(ctx, operand_part(d, i));
  Emit_Incf_F(ctx, d.name);
  increment_ripple(ctx, d, 1, bytes);
}

// Complement plus 1 in W, the carry passed on through Addlw.
void negate_by_carry(Ctx& ctx, const Operand& s, const Operand& d, int bytes) {
  Emit_Comf_W(ctx, s.name);
  Emit_Addlw(ctx, "1");
  Emit_Movwf(ctx, d.name);
  for (int i = 1; i < bytes; ++i) {
    Emit_Comf_W(ctx, operand_part(s, i));
    // Comf and Movwf leave the carry alone, so it is still that of the last Addlw. With the carry
    // clear the addition is skipped, and it stays clear for the bytes above. For 256 the low byte
    // is 255 + 1 = 0 with carry, and the high byte 254 + 1 = 255.
    Emit_Btfsc_Nobank(ctx, "STATUS", 0);
    Emit_Addlw(ctx, "1");
    Emit_Movwf(ctx, operand_part(d, i));
  }
}

void negate_bytes(Ctx& ctx, const Operand& s, const Operand& d, int bytes) {
  // Tested first, as one variable needs no copy through W on any core. Otherwise the choice is
  // between adding in W, where Addlw exists, and incrementing the destination's bytes.
  if (same_address(ctx, s, d)) return negate_in_place(ctx, d, bytes);
  if (!literal_arithmetic(ctx)) return negate_by_increment(ctx, s, d, bytes);
  negate_by_carry(ctx, s, d, bytes);
}

void negate_to_wd(Ctx& ctx, const Operand& s, const Operand& d) { negate_bytes(ctx, s, d, 2); }
void negate_dw_to_dw(Ctx& ctx, const Operand& s, const Operand& d) { negate_bytes(ctx, s, d, 4); }

// The zero-extended word negated: the upper bytes are 255 unless it was 0.
void negate_wd_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  negate_by_increment(ctx, s, d, 2);
  Emit_Movfw(ctx, d.name);
  // W becomes 0 and Z set only when both bytes are 0. The skip then leaves that 0 in W as the
  // filler for the upper bytes; otherwise W is loaded with 255. The word's sign bit would not do
  // as a test: 40000 negated is 25536 in the low word, with bit 15 clear, yet the upper bytes must
  // be 255.
  Emit_Iorwf_W(ctx, operand_part(d, 1));
  Emit_Skpz(ctx);
  Emit_Movlw(ctx, "255");
  Emit_Movwf(ctx, operand_part(d, 2));
  Emit_Movwf(ctx, operand_part(d, 3));
}

// W := 255 for a set bit, 0 for a clear one.
void negate_bi_to_wr(Ctx& ctx, const Operand& s, const Operand&) {
  // A set bit counts as 1, and -1 is 255 in a byte. Clrw comes first so that the skip has only the
  // Movlw to guard.
  Emit_Clrw(ctx);
  Emit_Btfsc(ctx, s.name, s.bit);
  Emit_Movlw(ctx, "255");
}

void negate_bi_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  negate_bi_to_wr(ctx, s, d);
  Store_W_To_Byte(ctx, d.name);
}

void negate_bi_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  negate_bi_to_bt(ctx, s, d);
  // W still holds the 255 or 0 stored in the low byte. Both -1 and 0 have the same value in every
  // byte, so the wider members just store W again.
  Emit_Movwf(ctx, operand_part(d, 1));
}

void negate_bi_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  negate_bi_to_wd(ctx, s, d);
  Emit_Movwf(ctx, operand_part(d, 2));
  Emit_Movwf(ctx, operand_part(d, 3));
}

void negate_bi_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  // Negating 0 or 1 does not change bit 0, so a plain move of the bit is enough.
  Move_Bit_To_Bit(ctx, s.name, s.bit, d.name, d.bit);
}

// Unsigned arithmetic wraps without overflow: 5 gives 4294967291 and 0 gives 0.
uint32_t negated_value(const Operand& s) { return 0u - constant_value(s); }

void negate_nm_to_wr(Ctx& ctx, const Operand& s, const Operand&) {
  Emit_Movlw(ctx, std::to_string(negated_value(s) & 255));
}
void negate_nm_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  negate_nm_to_wr(ctx, s, d);
  Store_W_To_Byte(ctx, d.name);
}
void negate_nm_to_wd(Ctx& ctx, const Operand& s, const Operand& d) {
  // The text passed on is signed and not cut to 16 bits: 5 goes in as -5, where the complement
  // member passes a masked unsigned number.
  Load_Const_To_Word(ctx, std::to_string(int32_t(negated_value(s))), d.name);
}
void negate_nm_to_dw(Ctx& ctx, const Operand& s, const Operand& d) {
  Load_Const_To_Dword(ctx, std::to_string(int32_t(negated_value(s))), d.name);
}
void negate_nm_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  // A number and its negative are both odd or both even, so bit 0 is taken from the constant as it
  // stands.
  bit_value(ctx, (constant_value(s) & 1) != 0, d);
}

// ---- FLOAT negation ---------------------------------------------------------

// Bit 7 of `sign_byte` flips unless the exponent just moved through W was
// 0: zero stays zero, not -0.
void flip_sign_unless_zero(Ctx& ctx, const std::string& sign_byte) {
  // Z must still be that of the exponent here: Movlw does not change it, nor does the Movwf that
  // may come before. The bank is selected ahead of Skpz so that the skip covers the Xorwf alone.
  Emit_Movlw(ctx, "128");
  Select_Ram_Bank(ctx, sign_byte);
  Emit_Skpz(ctx);
  Emit_Xorwf_F(ctx, sign_byte);
}

void negate_fl_to_fl(Ctx& ctx, const Operand& s, const Operand& d) {
  // Parts 3 to 1 are moved first and the exponent last, because the sign flip depends on the Z
  // flag its Movfw leaves. In place there is nothing to copy, but the exponent is still loaded for
  // that flag.
  if (!same_address(ctx, s, d))
    for (int i = 3; i >= 1; --i) Move_Byte_To_Byte(ctx, operand_part(s, i), operand_part(d, i));
  Emit_Movfw(ctx, s.name);
  if (!same_address(ctx, s, d)) Emit_Movwf(ctx, d.name);
  flip_sign_unless_zero(ctx, operand_part(d, 1));
}

// The float in A with its sign flipped, cut to an integer by INT@3232.
void negated_float_in_aarg(Ctx& ctx, const Operand& s) {
  for (const char* name : {"_SIGN", "_FP_FLAGS", "_AEXP", "KVL_AARGHHH", "KVL_AARGHH",
                           "KVL_AARGH", "KVL_AARG", "_AARGB4"})
    Declare_System_Variable(ctx, name);
  ctx.requests.Need_FLOAT_TO_DWORD = 1;
  Load_Float_To_Aarg(ctx, s.name);
  Emit_Movlw(ctx, "128");
  // The sign is flipped in the copy in A, so the source variable keeps its value. This has to
  // happen before the call, which replaces the float by an integer.
  Emit_Xorwf_F(ctx, "KVL_AARGHHH");
  Emit_Call(ctx, "INT@3232");
}

void negate_fl_to_bt(Ctx& ctx, const Operand& s, const Operand& d) {
  negated_float_in_aarg(ctx, s);
  Store_Aarg_To_Byte(ctx, d.name);
}

void negate_fl_to_bi(Ctx& ctx, const Operand& s, const Operand& d) {
  negated_float_in_aarg(ctx, s);
  Store_Aarg_To_Bit(ctx, d.name, d.bit);
}

// ---- the table ----------------------------------------------------------------

struct Cell {
  // Operation, source tag and result tag are the key of a row. The search takes the first row that
  // matches, so a key should appear once. A new row is reached only if Unary_Key_Of accepts its
  // key as well.
  UnaryOp op;
  Tag source, result;
  Member member;
};

// clang-format off
constexpr Cell kMembers[] = {
    {UnaryOp::Not, Tag::WR, Tag::WR, not_wr},
    {UnaryOp::Not, Tag::BT, Tag::WR, not_to_wr},    {UnaryOp::Not, Tag::WD, Tag::WR, not_to_wr},
    {UnaryOp::Not, Tag::DW, Tag::WR, not_to_wr},    {UnaryOp::Not, Tag::BI, Tag::WR, not_bi_to_wr},
    {UnaryOp::Not, Tag::NM, Tag::WR, not_nm_to_wr},
    {UnaryOp::Not, Tag::BT, Tag::BT, not_to_bt},    {UnaryOp::Not, Tag::WD, Tag::BT, not_to_bt},
    {UnaryOp::Not, Tag::DW, Tag::BT, not_to_bt},    {UnaryOp::Not, Tag::BI, Tag::BT, not_bi_to_bt},
    {UnaryOp::Not, Tag::NM, Tag::BT, not_nm_to_bt},
    {UnaryOp::Not, Tag::BT, Tag::BI, not_to_bi},    {UnaryOp::Not, Tag::WD, Tag::BI, not_to_bi},
    {UnaryOp::Not, Tag::DW, Tag::BI, not_to_bi},    {UnaryOp::Not, Tag::BI, Tag::BI, not_bi_to_bi},
    {UnaryOp::Not, Tag::NM, Tag::BI, not_nm_to_bi},
    {UnaryOp::Not, Tag::BT, Tag::WD, not_bt_to_wd}, {UnaryOp::Not, Tag::WD, Tag::WD, not_to_wd},
    {UnaryOp::Not, Tag::DW, Tag::WD, not_to_wd},    {UnaryOp::Not, Tag::BI, Tag::WD, not_bi_to_wd},
    {UnaryOp::Not, Tag::NM, Tag::WD, not_nm_to_wd},
    {UnaryOp::Not, Tag::BT, Tag::DW, not_bt_to_dw}, {UnaryOp::Not, Tag::WD, Tag::DW, not_wd_to_dw},
    {UnaryOp::Not, Tag::DW, Tag::DW, not_dw_to_dw}, {UnaryOp::Not, Tag::BI, Tag::DW, not_bi_to_dw},
    {UnaryOp::Not, Tag::NM, Tag::DW, not_nm_to_dw},

    {UnaryOp::Negate, Tag::WR, Tag::WR, negate_wr},
    {UnaryOp::Negate, Tag::BT, Tag::WR, negate_to_wr},    {UnaryOp::Negate, Tag::WD, Tag::WR, negate_to_wr},
    {UnaryOp::Negate, Tag::DW, Tag::WR, negate_to_wr},    {UnaryOp::Negate, Tag::BI, Tag::WR, negate_bi_to_wr},
    {UnaryOp::Negate, Tag::NM, Tag::WR, negate_nm_to_wr},
    {UnaryOp::Negate, Tag::BT, Tag::BT, negate_to_bt},    {UnaryOp::Negate, Tag::WD, Tag::BT, negate_to_bt},
    {UnaryOp::Negate, Tag::DW, Tag::BT, negate_to_bt},    {UnaryOp::Negate, Tag::BI, Tag::BT, negate_bi_to_bt},
    {UnaryOp::Negate, Tag::NM, Tag::BT, negate_nm_to_bt},
    {UnaryOp::Negate, Tag::BT, Tag::BI, negate_to_bi},    {UnaryOp::Negate, Tag::WD, Tag::BI, negate_to_bi},
    {UnaryOp::Negate, Tag::DW, Tag::BI, negate_to_bi},    {UnaryOp::Negate, Tag::BI, Tag::BI, negate_bi_to_bi},
    {UnaryOp::Negate, Tag::NM, Tag::BI, negate_nm_to_bi},
    {UnaryOp::Negate, Tag::BT, Tag::WD, negate_bt_to_wd}, {UnaryOp::Negate, Tag::WD, Tag::WD, negate_to_wd},
    {UnaryOp::Negate, Tag::DW, Tag::WD, negate_to_wd},    {UnaryOp::Negate, Tag::BI, Tag::WD, negate_bi_to_wd},
    {UnaryOp::Negate, Tag::NM, Tag::WD, negate_nm_to_wd},
    {UnaryOp::Negate, Tag::BT, Tag::DW, negate_bt_to_dw}, {UnaryOp::Negate, Tag::WD, Tag::DW, negate_wd_to_dw},
    {UnaryOp::Negate, Tag::DW, Tag::DW, negate_dw_to_dw}, {UnaryOp::Negate, Tag::BI, Tag::DW, negate_bi_to_dw},
    {UnaryOp::Negate, Tag::NM, Tag::DW, negate_nm_to_dw},

    {UnaryOp::Negate, Tag::FL, Tag::BT, negate_fl_to_bt},
    {UnaryOp::Negate, Tag::FL, Tag::BI, negate_fl_to_bi},
    {UnaryOp::Negate, Tag::FL, Tag::FL, negate_fl_to_fl},
};
// clang-format on

bool is_integer_source(Tag t) {
  // W is left out because it is accepted only with W as the result, a case Unary_Key_Of tests by
  // itself.
  return t == Tag::BT || t == Tag::WD || t == Tag::DW || t == Tag::BI || t == Tag::NM;
}
bool is_integer_result(Tag t) {
  // A constant can be a source but not a destination, so NM is missing here.
  return t == Tag::WR || t == Tag::BT || t == Tag::WD || t == Tag::DW || t == Tag::BI;
}

}  // namespace

// Decides which combinations exist, and has to agree with kMembers. For each operation these are
// the five integer sources into the five integer results, and W into W. Negate adds FLOAT into
// BYTE, BIT and FLOAT. A kind without a tag, or any other pair, gives no key.
std::optional<UnaryKey> Unary_Key_Of(UnaryOp op, const Operand& src, const Operand& dest) {
  const auto s = Tag_Of(src.kind), d = Tag_Of(dest.kind);
  if (!s || !d) return std::nullopt;
  const UnaryKey key{op, *s, *d};
  if (is_integer_source(*s) && is_integer_result(*d)) return key;
  if (*s == Tag::WR && *d == Tag::WR) return key;
  if (op == UnaryOp::Negate && *s == Tag::FL &&
      (*d == Tag::BT || *d == Tag::BI || *d == Tag::FL))
    return key;
  return std::nullopt;
}

std::string Unary_Member_Name(const UnaryKey& key) {
  std::string name = key.op == UnaryOp::Not ? "Not_" : "Negate_";
  name += Tag_Text(key.source);
  // W as a source has W as its only result, so the name needs no "_To_" part.
  if (key.source == Tag::WR) return name;
  return name + "_To_" + std::string(Tag_Text(key.result));
}

// Finds the member for the two kinds and lets it emit the code. The members do not check kinds
// themselves and rely on this choice.
void Unary_Operation(CompileContext& ctx, UnaryOp op, const Operand& src, const Operand& dest) {
  const auto key = Unary_Key_Of(op, src, dest);
  if (key)
    for (const Cell& c : kMembers)
      if (c.op == key->op && c.source == key->source && c.result == key->result)
        return c.member(ctx, src, dest);
  // Reached when there is no key or no row for it; nothing has been emitted by then.
  Report_Internal_Error(ctx, "no unary generator for " + Move_Operand_Text(src) + " into " +
                                 Move_Operand_Text(dest));
}

}  // namespace kestra
