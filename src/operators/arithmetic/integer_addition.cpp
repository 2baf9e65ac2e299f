// Integer_addition: the members of "+" for integer operands. A commutative
// unit: the rows below are the members with code of their own; the others
// swap their operands, use a DWORD's low WORD, widen a BIT or fold two
// constants (operator_unit.h). Every member writes in-line code and no key
// is refused. K is a constant operand's text, k its value, lo and hi its
// low byte and (k & 65535) >> 8.
#include "operators/operator_steps.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

// ---- 1. to 5. a byte-wide sum in W ---------------------------------------------------

M& add_registers(M& m) { return m.Movfw(m.L).Addwf_W(m.R); }

// Incf x,W for a constant that adds 1, else Movlw c / Addwf x,W.
M& plus_constant(M& m, const Operand& x, const std::string& c, bool one) {
  return one ? m.Incf_W(x) : m.Movlw(c).Addwf_W(x);
}
M& add_BTNM(M& m) { return plus_constant(m, m.L, m.K, m.lo == 1); }
M& add_NMWD(M& m) { return plus_constant(m, m.R, M::dec(m.lo), m.lo == 1); }
M& add_NMDWWR(M& m) { return plus_constant(m, m.R, m.K, m.k == 1); }  // the whole of k
M& add_BTBI(M& m) { return m.with_bit(m.L, m.R); }
M& add_BIWD(M& m) { return m.with_bit(m.R, m.L); }

M& add_NMBI(M& m) {
  return m.Movlw(m.K).Btfsc(m.R).add_to_literal_w(1, int64_t(int32_t(m.k)) + 1);
}
M& add_NMBIBT(M& m) {
  return m.Movlw(m.K).Btfsc(m.R).add_to_literal_w(1, m.lo + 1).store_byte(m.D);
}

// Two BITs: 0, 1 or 2. The 12-bit core adds them in "PP4".
M& add_BIBI(M& m) { return m.bit_into_w(m.L).Btfsc(m.R).Addlw(1); }
M& add_BIBI_12(M& m) {
  return m.declare("PP4").bit_into_w(m.L).Movwf("PP4").bit_into_w(m.R).Addwf_W("PP4");
}

// In place on L, or (two BYTEs) on R.
M& add_into_byte(M& m) {
  if (m.dest_at(m.L)) return m.Movfw(m.R).Addwf_F(m.L);
  if (m.key.right == Tag::BT && m.dest_at(m.R)) return m.Movfw(m.L).Addwf_F(m.R);
  return add_registers(m).store_byte(m.D);
}

// In place Incf for a low byte of 1: its zero flag tells IJZ and IJNZ.
M& add_BTNMBT(M& m) {
  if (!m.dest_at(m.L)) return add_BTNM(m).store_byte(m.D);
  return m.lo == 1 ? m.Incf_F(m.D) : m.Movlw(m.K).Addwf_F(m.L);
}

M& add_NMWDBT(M& m) {
  m.line("; STANDARD VALUE " + m.K).line("; SIGNED VALUE " + M::dec(m.lo));
  return add_NMWD(m).store_byte(m.D);
}

// Bit 0 of reg + k: reg's bit 0, inverted when k is odd.
M& constant_into_bit(M& m, const Operand& reg) {
  if (m.k % 2 == 0) return m.byte_to_bit(reg, m.D);
  return m.Rrf_W(reg).select_bank(m.D).Skpnc().Bcf_Nobank(m.D).Skpc().Bsf_Nobank(m.D);
}
M& add_BTNMBI(M& m) { return constant_into_bit(m, m.L); }
M& add_NMWDBI(M& m) { return constant_into_bit(m, m.R); }

// ---- 6. WORD destinations (k taken to 16 bits) -----------------------------------------

M& add_BTBTWD(M& m) {
  return add_registers(m).store_byte(m.D).Clrf(m.D.byte(1)).Rlf_F(m.D.byte(1));
}

M& add_BTNMWD(M& m) { return m.Movlw(m.lo).Addwf_W(m.L).store_low_carry_high(m.hi); }

M& add_BTBIWD(M& m) {
  const std::string DH = m.D.byte(1);
  return m.Movfw(m.L).Clrc().Btfsc(m.R).Addlw(1).store_byte(m.D).Clrf(DH).Rlf_F(DH);
}
M& add_BTBIWD_12(M& m) { return m.with_bit(m.L, m.R).store_word(m.D).Rlf_F(m.D.byte(1)); }

M& add_NMBIWD(M& m) {
  return m.Clrw().Btfsc(m.R).Movlw(1).Addlw(m.lo).store_low_carry_high(m.hi);
}
// Without Addlw: the carry out of lo + bit is known but for the bit, and
// only lo = 255 has one.
M& add_NMBIWD_12(M& m) {
  m.Movlw(m.lo).Btfsc(m.R).Movlw((m.lo + 1) & 255).store_byte(m.D).Movlw(m.hi);
  if (m.lo == 255) m.Btfsc(m.R).Movlw((m.hi + 1) & 255);
  return m.Movwf(m.D.byte(1));
}

M& add_BTWDWD(M& m) {
  const std::string DH = m.D.byte(1);
  if (m.dest_at(m.R)) return m.Movfw(m.L).Addwf_F(m.D).pass_carry_to(DH);
  return add_registers(m).store_byte(m.D).load_plus_carry(m.R.byte(1)).store_byte(DH);
}

M& add_BIWDWD(M& m) {
  const std::string RH = m.R.byte(1), DH = m.D.byte(1);
  m.Clrw().Btfsc(m.L).Movlw(1);
  if (m.dest_at(m.R)) return m.Addwf_F(m.D).select_bank(DH).Skpnc().line("\t Incf " + DH + ",F");
  return m.Addwf_W(m.R).store_byte(m.D).Movfw(RH).carry_into_w(RH).store_byte(DH);
}

M& add_NMWDWD(M& m) {
  const std::string RH = m.R.byte(1), DH = m.D.byte(1);
  const uint32_t k16 = m.k & 65535;
  if (m.dest_at(m.R)) {
    if (k16 == 256) return m.Incf_F(DH);
    if (m.lo == 0) return m.Movlw(m.hi).Addwf_F(DH);
    if (k16 == 1) return m.Incf_F(m.D).carry_after_incf(DH);
    return m.Movlw(m.lo).Addwf_F(m.D).add_carry_to(DH, m.hi);
  }
  if (m.lo == 0) return m.Movfw(m.R).Movwf(m.D).Movlw(m.hi).Addwf_W(RH).Movwf(DH);
  m.Movlw(m.lo).Addwf_W(m.R).store_byte(m.D);
  if (m.hi > 0) m.Movlw(m.hi).Skpnc().add_to_literal_w(1, m.hi + 1).Addwf_W(RH);
  else m.Movfw(RH).carry_into_w(RH);
  return m.store_byte(DH);
}

// In place: the other operand added, its high byte with the carry.
M& add_word_onto(M& m, const Operand& other) {
  const std::string OH = other.byte(1);
  return m.Movfw(other).Addwf_F(m.D).Movfw(OH).carry_into_w(OH).Addwf_F(m.D.byte(1));
}

M& add_WDWDWD(M& m) {
  if (m.dest_at(m.L)) return add_word_onto(m, m.R);
  if (m.dest_at(m.R)) return add_word_onto(m, m.L);
  const std::string LH = m.L.byte(1);
  add_registers(m).store_byte(m.D).Movfw(LH).carry_into_w(LH);
  return m.Addwf_W(m.R.byte(1)).store_byte(m.D.byte(1));
}
// The 16-bit core adds the high bytes with Addwfc, but in place on L.
M& add_WDWDWD_18(M& m) {
  const std::string DH = m.D.byte(1);
  if (m.dest_at(m.L)) return add_word_onto(m, m.R);
  if (m.dest_at(m.R)) return m.Movfw(m.L).Addwf_F(m.D).Movfw(m.L.byte(1)).Addwfc_F(DH);
  m.Movfw(m.R).Addwf_W(m.L).Movwf(m.D);
  return m.Movfw(m.R.byte(1)).Addwfc_W(m.L.byte(1)).Movwf(DH);
}

// ---- 7. DWORD destinations -------------------------------------------------------------

// DHH := the carry out of the high byte, DHHH := 0.
M& carry_to_upper_word(M& m) {
  return m.Clrf(m.D.byte(2)).Rlf_F(m.D.byte(2)).Clrf(m.D.byte(3));
}

// D := c + src byte by byte from byte 1 on (c the constant's bytes).
M& add_constant_bytes(M& m, const Operand& src, const JumpLabels& l) {
  for (int i = 1; i < 4; ++i)
    m.load_byte(m.k_byte(i), m.D.byte(i)).carry_link(src.byte(i), m.D.byte(i), l, i);
  return m;
}

M& add_BTBTDW(M& m) {
  return add_registers(m).Movwf(m.D).Clrf(m.D.byte(1)).Rlf_F(m.D.byte(1)).sign_fill(m.D);
}

// k above 255 (a negative text included) runs one carry chain through the
// constant's bytes, so the sum keeps its 32 bits.
M& add_BTNMDW(M& m) {
  if (m.k <= 255)
    return m.clear_bytes(m.D, 1).Movlw(m.K).Addwf_W(m.L).Movwf(m.D).Rlf_F(m.D.byte(1));
  m.Movlw(m.lo).Addwf_W(m.L).Movwf(m.D);
  for (int i = 1; i < 4; ++i) m.load_byte(m.k_byte(i), m.D.byte(i)).carry_in(m.D.byte(i));
  return m;
}

// The sums of WORDs keep their 17 bits.
M& add_BTWDDW(M& m) {
  add_registers(m).Movwf(m.D).copy(m.R.byte(1), m.D.byte(1)).carry_in(m.D.byte(1));
  return carry_to_upper_word(m);
}

M& add_WDWDDW(M& m) {
  const std::string RH = m.R.byte(1), DH = m.D.byte(1);
  m.Movfw(m.R).Addwf_W(m.L).Movwf(m.D).copy(m.L.byte(1), DH).Movfw(RH).carry_add(RH, DH);
  return carry_to_upper_word(m);
}

M& add_BTDWDW(M& m) {
  const JumpLabels l = m.draw(3);
  add_registers(m).Movwf(m.D);
  for (int i = 1; i < 4; ++i)
    m.copy(m.R.byte(i), m.D.byte(i)).carry_byte_into(m.D.byte(i), l[i - 1]);
  return m;
}

// Through PP2, so that D may share its RAM with R. Every constant keeps all
// 32 bits of the sum.
M& add_NMWDDW(M& m) {
  const Operand P = m.work_place(true);
  if (m.k <= 255) {
    m.Movlw(m.lo).Addwf_W(m.R).Movwf(P).copy(m.R.byte(1), P.byte(1)).carry_in(P.byte(1));
    return m.Clrf(P.byte(2)).Rlf_F(P.byte(2)).Clrf(P.byte(3)).dword_to_dword(P, m.D);
  }
  const JumpLabels l = m.draw(6);
  m.copy(m.R.byte(1), P.byte(1)).Movfw(m.R).Movwf(P).clear_bytes(P, 2);
  m.add_literal_to(P, M::dec(m.lo)).Movwf(m.D);
  return add_constant_bytes(m, P, l);
}

M& add_NMDWDW(M& m) {
  const Operand &R = m.R, &D = m.D;
  if (m.dest_at(R)) {
    if (m.k <= 255) {
      m.Movlw(m.lo).Addwf_F(D);
      for (int i = 1; i < 4; ++i) m.carry_in_clrw(D.byte(i));
      return m;
    }
    const JumpLabels l = m.draw(3);
    m.Movlw(m.lo).Addwf_F(D);
    for (int i = 1; i < 4; ++i)
      m.add_byte_with_carry(D.byte(i), M::dec(m.k_byte(i)), m.k_byte(i), l[i - 1],
                            m.same_bank(D.byte(i - 1), D.byte(i)));
    return m;
  }
  if (m.k <= 255) {
    m.Movlw(m.K).Addwf_W(R).Movwf(D).copy(R.byte(1), D.byte(1)).carry_in_clrw(D.byte(1));
    m.Movfw(R.byte(2)).Movwf(D.byte(2)).carry_in_clrw(D.byte(2));
    return m.copy(R.byte(3), D.byte(3)).carry_in_clrw(D.byte(3));
  }
  const JumpLabels l = m.draw(6);
  m.Movlw(m.lo).Addwf_W(R).Movwf(D);
  return add_constant_bytes(m, R, l);
}

// L the WORD, R the DWORD.
M& add_WDDWDW(M& m) {
  const Operand &L = m.L, &R = m.R, &D = m.D;
  m.Movfw(L).Addwf_W(R).Movwf(D).copy(R.byte(1), D.byte(1));
  m.Movfw(L.byte(1)).carry_add(L.byte(1), D.byte(1));
  for (int i = 2; i < 4; ++i) m.copy(R.byte(i), D.byte(i)).carry_in(D.byte(i));
  return m;
}

// L the DWORD, R the WORD; in place it leaves the carry out of byte 3 (NEXT).
M& add_DWWDDW(M& m) {
  if (!m.dest_at(m.L)) return m.call(WDDWDW, m.R, m.L, m.D);
  const JumpLabels l = m.draw(2);
  m.Movfw(m.R).Addwf_F(m.D).carry_link(m.R.byte(1), m.D.byte(1), l, 1);
  return m.carry_in(m.D.byte(2)).carry_in(m.D.byte(3));
}

M& add_DWDWDW(M& m) {
  const Operand &L = m.L, &R = m.R, &D = m.D;
  const JumpLabels l = m.draw(6);
  if (m.dest_at(L) || m.dest_at(R)) {
    const Operand& other = m.dest_at(L) ? R : L;
    m.Movfw(other).Addwf_F(D);
    for (int i = 1; i < 4; ++i) m.carry_link(other.byte(i), D.byte(i), l, i);
    return m;
  }
  m.Movfw(R).Addwf_W(L).Movwf(D).copy(L.byte(1), D.byte(1)).carry_link(R.byte(1), D.byte(1), l, 1);
  m.Movfw(L.byte(2)).Movwf(D.byte(2)).carry_link(R.byte(2), D.byte(2), l, 2);
  return m.copy(L.byte(3), D.byte(3)).carry_link(R.byte(3), D.byte(3), l, 3);
}

uint32_t sum(uint32_t l, uint32_t r) { return l + r; }

constexpr Row kAdditionRows[] = {
    // The W forms (1 to 5); BYTE, BIT and WORD destinations store them.
    In_W(BTBTWR, add_registers), In_W(BTWDWR, add_registers), In_W(WDWDWR, add_registers),
    In_W(BTDWWR, add_registers), In_W(WDDWWR, add_registers), In_W(DWDWWR, add_registers),
    In_W(WDDWBI), In_W(BTNMWR, add_BTNM), In_W(NMWDWR, add_NMWD), In_W(BTBIWR, add_BTBI),
    In_W(BIWDWR, add_BIWD), In_W(NMBIWR, add_NMBI), In_W(BIBIWR, add_BIBI, add_BIBI_12),
    Own(NMDWWR, add_NMDWWR),
    // In place; a constant or a BIT into a BYTE or a BIT.
    Own(BTBTBT, add_into_byte), Own(BTWDBT, add_into_byte), Own(BTNMBT, add_BTNMBT),
    Own(BTBIBT, bit_step_or_w_form), Own(NMBIBT, add_NMBIBT), Own(NMWDBT, add_NMWDBT),
    Own(BTNMBI, add_BTNMBI), Own(NMWDBI, add_NMWDBI), Own(NMBIBI, parity_into_bit),
    Own(BIBIBI, bits_xor_into_bit),
    // 6. WORD destinations.
    Own(BTBTWD, add_BTBTWD), Own(BTNMWD, add_BTNMWD), Own(BTBIWD, add_BTBIWD, add_BTBIWD_12),
    Own(BTWDWD, add_BTWDWD), Own(NMBIWD, add_NMBIWD, add_NMBIWD_12), Own(NMWDWD, add_NMWDWD),
    Own(BIWDWD, add_BIWDWD), Own(WDWDWD, add_WDWDWD, nullptr, add_WDWDWD_18),
    // 7. DWORD destinations.
    Own(BTBTDW, add_BTBTDW), Own(BTNMDW, add_BTNMDW), Own(BTWDDW, add_BTWDDW),
    Own(BTDWDW, add_BTDWDW), Own(NMWDDW, add_NMWDDW), Own(NMDWDW, add_NMDWDW),
    Own(WDWDDW, add_WDWDDW), Own(WDDWDW, add_WDDWDW), Own(DWWDDW, add_DWWDDW),
    Own(DWDWDW, add_DWDWDW),
    // A DWORD beside a BYTE into a BYTE is that BYTE (in place on it too);
    // DWORD + WORD into W swaps where the other destinations only narrow.
    Calls(BTDWBT, BTBTBT), Calls(DWWDWR, WDDWWR, Order::Swapped),
};

}  // namespace

const Unit& Integer_addition() {
  static const Unit unit({.id = OperatorUnit::Integer_addition, .byte_op = ByteOp::Add,
                          .commutative = true, .fold = sum, .rows = kAdditionRows});
  return unit;
}

}  // namespace kestra
