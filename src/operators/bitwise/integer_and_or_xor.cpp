// Integer_and, Integer_or and Integer_xor: "&", "|" and "^" of integer
// operands, written in line. The three units share their rows: a member
// writes the unit's Andwf, Iorwf or Xorwf (op_wf, op_lw) and branches where
// AND differs. They are commutative, so the rows list one order of every
// operand pair; a DWORD into a narrower destination is its low WORD. A
// DWORD destination keeps the whole result: the upper bytes of a DWORD
// operand, and of a constant under "|" and "^".
#include "emit/bank_select.h"
#include "front_end/operand_lookup.h"
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/device.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

bool is_and(const M& m) { return m.unit.properties().byte_op == ByteOp::And; }

// The BYTE or WORD operand, and the BIT operand, whichever side they are on.
const Operand& reg_of(const M& m) {
  return m.key.left == Tag::BT || m.key.left == Tag::WD ? m.L : m.R;
}
const Operand& bit_of(const M& m) { return m.key.left == Tag::BI ? m.L : m.R; }

// ---- two registers ------------------------------------------------------------------

// The BYTE (when there is one) into W, the other combined with it.
M& registers_w(M& m) { return m.Movfw(m.L).op_wf(m.R, false); }

M& registers_into_byte(M& m) {
  if (m.dest_at(m.L)) return m.Movfw(m.R).op_wf(m.L, true);
  if (m.key.right == Tag::BT && m.dest_at(m.R)) return m.Movfw(m.L).op_wf(m.R, true);
  return registers_w(m).store_byte(m.D);
}

// A BYTE and a WORD: AND clears the high byte, OR and XOR keep the WORD's.
M& byte_word_into_word(M& m) {
  m.Movfw(m.L);
  if (is_and(m)) {
    if (m.dest_at(m.R)) return m.Andwf_F(m.D).Clrf(m.D.byte(1));
    return m.op_wf(m.R, false).store_word(m.D);
  }
  if (m.dest_at(m.R)) return m.op_wf(m.D, true);
  return m.op_wf(m.R, false).store_byte(m.D).copy(m.R.byte(1), m.D.byte(1));
}

M& words_into_word(M& m) {
  const Operand* other = m.dest_at(m.L) ? &m.R : m.dest_at(m.R) ? &m.L : nullptr;
  if (other)
    return m.Movfw(*other).op_wf(m.D, true).Movfw(other->byte(1)).op_wf(m.D.byte(1), true);
  m.Movfw(m.L).op_wf(m.R, false).store_byte(m.D);
  return m.Movfw(m.L.byte(1)).op_wf(m.R.byte(1), false).store_byte(m.D.byte(1));
}

// ---- a register and a constant --------------------------------------------------------

M& constant_w(M& m) { return m.Movlw(m.lo).op_wf(reg_of(m), false); }

M& constant_into_byte(M& m) {
  if (m.dest_at(m.L)) return m.Movlw(m.lo).op_wf(m.L, true);
  return constant_w(m).store_byte(m.D);
}

// Bit 0 of x op k: AND tests it, OR and XOR with an even k copy it.
M& constant_bit_into_bit(M& m) {
  const Operand& x = reg_of(m);
  if (is_and(m)) return m.Movlw(m.k & 1).Andwf_W(x).zero_into_bit();
  if (m.k % 2 == 0) return m.byte_to_bit(x, m.D);
  if (m.unit.properties().byte_op == ByteOp::Or && m.key.left == Tag::NM) return m.Bsf(m.D);
  return m.Movfw(x).op_lw(m.lo).store_bit(m.D);
}

// A BYTE and k into a WORD: the high byte is 0 op hi.
M& byte_constant_into_word(M& m) {
  m.Movlw(m.lo).op_wf(m.L, false);
  if (is_and(m)) return m.store_word(m.D);
  return m.store_byte(m.D).load_register(m.hi, m.D.byte(1));
}

M& word_constant_into_word(M& m) {
  const Operand& x = m.R;
  const std::string DH = m.D.byte(1);
  if (m.dest_at(x)) return m.Movlw(m.lo).op_wf(m.D, true).Movlw(m.hi).op_wf(DH, true);
  m.Movlw(m.lo).op_wf(x, false).store_byte(m.D);
  return m.Movlw(m.hi).op_wf(x.byte(1), false).store_byte(DH);
}

// ---- a register and a BIT -------------------------------------------------------------

M& bit_w(M& m) {
  const Operand &x = reg_of(m), &b = bit_of(m);
  if (is_and(m)) return m.Movfw(x).Andlw(1).Btfss(b).Clrw();
  return m.Movfw(x).Btfsc(b).op_lw(1);
}

// In place on x, on the 12- and 14-bit cores, when the bit's byte lies in
// D's bank: the skip then stands right before the instruction it skips.
bool bit_in_place(M& m) {
  const Operand &x = reg_of(m), &b = bit_of(m);
  const CoreTarget& core = m.target();
  if (core.bank_select == BankSelect::Movlb || !m.dest_at(x)) return false;
  return Is_Unbanked_Register(m.ctx, b.name) ||
         core.bank_of(Variable_Address(m.ctx, b.name)) ==
             core.bank_of(Variable_Address(m.ctx, m.D.name));
}

M& bit_onto_dest(M& m) {
  if (is_and(m)) return m.Clrw().Btfsc(bit_of(m)).Movlw(1).Andwf_F(m.D);
  return m.Movlw(1).Btfsc(bit_of(m)).op_wf(m.D, true);
}

M& bit_into_byte(M& m) {
  if (bit_in_place(m)) return bit_onto_dest(m);
  return bit_w(m).store_byte(m.D);
}

M& byte_bit_into_bit(M& m) {
  if (is_and(m)) return bit_w(m).zero_into_bit();
  return bit_w(m).store_bit(m.D);
}

M& word_bit_into_bit(M& m) {
  if (is_and(m)) return bit_w(m).zero_into_bit();
  return m.Movfw(m.R).Andlw(1).Btfsc(m.L).op_lw(1).zero_into_bit();
}

M& word_bit_into_word(M& m) {
  const Operand &x = m.R, &b = m.L;
  if (is_and(m)) {
    m.Clrw().Btfsc(b).Movlw(1);
    if (m.dest_at(x)) return m.Andwf_F(m.D).Clrf(m.D.byte(1));
    return m.Andwf_W(x).store_word(m.D);
  }
  if (bit_in_place(m)) return bit_onto_dest(m);
  return bit_w(m).store_byte(m.D).copy(x.byte(1), m.D.byte(1));
}

// ---- a BIT and a constant --------------------------------------------------------------

M& bit_constant_w(M& m) {
  if (is_and(m)) return m.Movlw(m.k & 1).Btfss(m.R).Clrw();
  return m.Movlw(m.lo).Btfsc(m.R).op_lw(1);
}

M& bit_constant_into_bit(M& m) {
  const bool odd = m.k % 2 == 1;
  switch (m.unit.properties().byte_op) {
    case ByteOp::And: return odd ? m.bit_to_bit(m.R, m.D) : m.Bcf(m.D);
    case ByteOp::Or: return odd ? m.Bsf(m.D) : m.bit_to_bit(m.R, m.D);
    default:
      if (!odd) return m.bit_to_bit(m.R, m.D);
      return m.Clrw().Btfsc(m.R).Movlw(1).Xorlw(1).zero_into_bit();
  }
}

M& bit_constant_into_word(M& m) {
  if (is_and(m)) return bit_constant_w(m).store_word(m.D);
  return bit_constant_w(m).store_byte(m.D).load_register(m.hi, m.D.byte(1));
}

// ---- two BITs -------------------------------------------------------------------------

M& bits_w(M& m) {
  if (is_and(m)) return m.Movlw(1).Btfss(m.L).Clrw().Btfss(m.R).Clrw();
  return m.bit_into_w(m.L).Btfsc(m.R).op_lw(1);
}

// AND counts the clear bits in W: the destination is set only when none is.
M& bits_into_bit(M& m) {
  if (!m.has(Op::Addlw)) return bits_w(m).store_bit(m.D);
  if (is_and(m)) return m.Clrw().Btfss(m.L).Addlw(1).Btfss(m.R).Addlw(1).zero_into_bit_inverted();
  return bits_w(m).zero_into_bit();
}

// ---- DWORD destinations ----------------------------------------------------------------

// The W form of the operands (a DWORD read as its low WORD), then the
// store that clears the upper bytes.
M& w_then_dword(M& m) {
  const auto word = [](Tag t) { return t == Tag::DW ? Tag::WD : t; };
  return m.call({word(m.key.left), word(m.key.right), Tag::WR}, m.L, m.R, m.D).store_dword(m.D);
}

// The WORD member of the operands, then the upper bytes: 0, or the
// constant's under OR and XOR (0 op c is c).
M& word_then_upper(M& m) {
  const auto word = [](Tag t) { return t == Tag::DW ? Tag::WD : t; };
  m.call({word(m.key.left), word(m.key.right), Tag::WD}, m.L, m.R, m.D);
  const bool keep = !is_and(m) && (m.key.left == Tag::NM || m.key.right == Tag::NM);
  return m.load_byte(keep ? m.k_byte(2) : 0, m.D.byte(2))
      .load_byte(keep ? m.k_byte(3) : 0, m.D.byte(3));
}

// With a DWORD operand x: AND clears the upper bytes, OR and XOR copy x's.
M& word_then_upper_of(M& m, const Operand& x) {
  if (is_and(m)) return word_then_upper(m);
  const auto word = [](Tag t) { return t == Tag::DW ? Tag::WD : t; };
  m.call({word(m.key.left), word(m.key.right), Tag::WD}, m.L, m.R, m.D);
  if (m.dest_at(x)) return m;
  return m.copy(x.byte(2), m.D.byte(2)).copy(x.byte(3), m.D.byte(3));
}

// A BYTE with a constant or a WORD, a BIT with a constant.
M& constant_into_dword(M& m) {
  if (is_and(m)) return w_then_dword(m);
  return word_then_upper(m);
}

M& with_dword_into_dword(M& m) {
  if (is_and(m) && m.key.left == Tag::BT) return w_then_dword(m);
  return word_then_upper_of(m, m.R);
}

// AND keeps the bytes that the constant can reach; OR and XOR combine all
// four.
M& constant_dword_into_dword(M& m) {
  if (is_and(m) && m.k <= 255) return m.Movlw(m.k).Andwf_W(m.R).store_dword(m.D);
  if (is_and(m) && m.k <= 65535) return m.call(NMWDWD, m.L, m.R, m.D).Clrf(m.D.byte(2)).Clrf(m.D.byte(3));
  for (int i = 0; i < 4; ++i) m.Movlw(m.k_byte(i)).op_wf(m.R.byte(i), false).Movwf(m.D.byte(i));
  return m;
}

M& dwords_into_dword(M& m) {
  const Operand* other = m.dest_at(m.L) ? &m.R : m.dest_at(m.R) ? &m.L : nullptr;
  for (int i = 0; i < 4; ++i) {
    if (other) m.Movfw(other->byte(i)).op_wf(m.D.byte(i), true);
    else m.Movfw(m.R.byte(i)).op_wf(m.L.byte(i), false).Movwf(m.D.byte(i));
  }
  return m;
}

// The keys of one order of the operands (BT NM BI WD DW); the mirrored
// keys swap, a DWORD into a narrower destination is its low WORD, two
// constants fold, and the other BYTE, BIT and WORD destinations take the
// W form and their store.
constexpr Row kAndOrXorRows[] = {
    In_W(BTBTWR, registers_w), Own(BTBTBT, registers_into_byte),
    In_W(BTWDWR, registers_w), Own(BTWDBT, registers_into_byte), Own(BTWDWD, byte_word_into_word),
    In_W(WDWDWR, registers_w), Own(WDWDWD, words_into_word),
    In_W(BTNMWR, constant_w), Own(BTNMBT, constant_into_byte), Own(BTNMBI, constant_bit_into_bit),
    Own(BTNMWD, byte_constant_into_word),
    In_W(NMWDWR, constant_w), Own(NMWDBI, constant_bit_into_bit), Own(NMWDWD, word_constant_into_word),
    In_W(BTBIWR, bit_w), Own(BTBIBT, bit_into_byte), Own(BTBIBI, byte_bit_into_bit),
    In_W(BIWDWR, bit_w), Own(BIWDBI, word_bit_into_bit), Own(BIWDWD, word_bit_into_word),
    In_W(NMBIWR, bit_constant_w), Own(NMBIBI, bit_constant_into_bit),
    Own(NMBIWD, bit_constant_into_word),
    In_W(BIBIWR, bits_w), Own(BIBIBI, bits_into_bit),
    // DWORD destinations.
    Own(BTBTDW, w_then_dword), Own(BTNMDW, constant_into_dword), Own(BTBIDW, w_then_dword),
    Own(BTWDDW, constant_into_dword), Own(BTDWDW, with_dword_into_dword),
    Own(NMBIDW, constant_into_dword), Own(NMWDDW, word_then_upper),
    Own(NMDWDW, constant_dword_into_dword), Own(BIBIDW, w_then_dword),
    Own(BIWDDW, word_then_upper), Own(BIDWDW, with_dword_into_dword),
    Own(WDWDDW, word_then_upper), Own(WDDWDW, with_dword_into_dword),
    Own(DWDWDW, dwords_into_dword),
};

uint32_t bit_and(uint32_t l, uint32_t r) { return l & r; }
uint32_t bit_or(uint32_t l, uint32_t r) { return l | r; }
uint32_t bit_xor(uint32_t l, uint32_t r) { return l ^ r; }

}  // namespace

const Unit& Integer_and() {
  static const Unit unit({.id = OperatorUnit::Integer_and, .byte_op = ByteOp::And,
                          .commutative = true, .widens_bits = false, .fold = bit_and,
                          .rows = kAndOrXorRows});
  return unit;
}

const Unit& Integer_or() {
  static const Unit unit({.id = OperatorUnit::Integer_or, .byte_op = ByteOp::Or,
                          .commutative = true, .widens_bits = false, .fold = bit_or,
                          .rows = kAndOrXorRows});
  return unit;
}

const Unit& Integer_xor() {
  static const Unit unit({.id = OperatorUnit::Integer_xor, .byte_op = ByteOp::Xor,
                          .commutative = true, .widens_bits = false, .fold = bit_xor,
                          .rows = kAndOrXorRows});
  return unit;
}

}  // namespace kestra
