// Integer_subtraction: the members of "-" for integer operands, left minus
// right, in-line code only. The rows below are the members with code of
// their own; the others use a DWORD's low WORD, widen a BIT, fold two
// constants or take the W form and a store (operator_unit.h). After Subwf,
// Sublw and the borrow chains the carry is 1 when there was no borrow. K is
// a constant operand's text, k its value, lo and hi its low byte and
// (k & 65535) >> 8.
#include "operators/operator_steps.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

// ---- 1. the difference in W (a WORD or DWORD operand gives its low byte) ----------------

// W1: byte minus byte.
M& sub_registers(M& m) { return m.Movfw(m.R).Subwf_W(m.L); }

// W2, W3: BYTE or WORD minus a constant; a BIT destination never takes Decf.
M& sub_BTNM(M& m) {
  if (m.lo == 1 && m.key.result != Tag::BI) return m.Decf_W(m.L);
  return m.Movlw(m.lo).Subwf_W(m.L);
}
M& sub_WDNM(M& m) {
  if (m.k == 1 && m.key.result != Tag::BI) return m.Decf_W(m.L);
  return m.Movlw(m.K).Subwf_W(m.L);
}

// W4: byte minus BIT; W5, W6: constant minus BYTE or WORD; W7: constant
// minus BIT.
M& sub_with_bit(M& m) { return m.with_bit(m.L, m.R); }
M& sub_NMBT(M& m) { return m.constant_minus(m.R, M::dec(m.lo), m.lo); }
M& sub_NMWD(M& m) { return m.constant_minus(m.R, m.K, m.lo); }
M& sub_NMBI(M& m) {
  return m.Movlw(m.K).Btfsc(m.R).add_to_literal_w(255, int64_t(int32_t(m.k)) - 1);
}

// W8: BIT minus byte. A BIT destination takes bit 0 only, which the sum
// R + bit has too.
M& sub_BIT_reg(M& m) {
  if (m.key.result == Tag::BI) return m.Movfw(m.R).Btfsc(m.L).Addlw(1);
  return m.Comf_W(m.R).Addlw(1).Btfsc(m.L).Addlw(1);
}
M& sub_BIT_reg_12(M& m) { return m.minuend_in_pp4(m.L).Movfw(m.R).Subwf_W("PP4"); }

// W9: BIT minus constant.
M& warn_above_one(M& m) {
  if (m.key.result == Tag::BT && m.k > 1) m.warning(Warning_Kind::Text, "Possible incorrect SUBTRACTION");
  return m;
}
M& sub_BINM(M& m) { return warn_above_one(m).Movlw((256 - m.k) & 255).Btfsc(m.L).Addlw(1); }
M& sub_BINM_12(M& m) {
  return warn_above_one(m).minuend_in_pp4(m.L).load_w(m.K).Subwf_W("PP4");
}

// W10: BIT minus BIT.
M& sub_BIBI(M& m) { return m.Clrw().Btfsc(m.L).Movlw(1).Btfsc(m.R).Addlw(255); }
M& sub_BIBI_12(M& m) {
  return m.minuend_in_pp4(m.L).Clrw().Btfsc(m.R).Movlw(1).Subwf_W("PP4");
}

// ---- 2. in place and BIT forms of the byte-wide members ----------------------------------

// BTBTBT and BTWDBT.
M& sub_into_byte(M& m) {
  if (!m.dest_at(m.L)) return sub_registers(m).store_byte(m.D);
  return m.Movfw(m.R).Subwf_F(m.D);
}

// In place Decf for a low byte of 1: its zero flag tells DJZ and DJNZ.
M& sub_BTNMBT(M& m) {
  if (!m.dest_at(m.L)) return sub_BTNM(m).store_byte(m.D);
  return m.lo == 1 ? m.Decf_F(m.D) : m.Movlw(m.lo).Subwf_F(m.D);
}

M& sub_BIBIBI_12(M& m) { return sub_BIBI_12(m).store_bit(m.D); }

// ---- 3. WORD destinations: the high byte takes the borrow --------------------------------

// D := W, DH := 0 minus the borrow.
M& store_borrow_high(M& m) { return m.Movwf(m.D).Clrf(m.D.byte(1)).pass_carry_to(m.D.byte(1)); }

// DH := high minus the borrow, a literal.
M& store_high_less_borrow(M& m, int64_t high) {
  return m.Movlw(high).Skpc().add_to_literal_w(255, high - 1).Movwf(m.D.byte(1));
}

// W := high plus the borrow, to be subtracted.
M& high_plus_borrow(M& m, int64_t high) {
  return m.Movlw(high).Skpc().add_to_literal_w(1, high + 1);
}

// W := the bit L minus W, with the borrow in C. Comf / Addlw 1 / Addlw 1
// would leave the carry of the last add alone when R's low byte is 0.
M& bit_minus_w(M& m) { return m.Btfss(m.L).Sublw(0).Btfsc(m.L).Sublw(1); }

M& sub_BTBTWD(M& m) { return store_borrow_high(sub_registers(m)); }

// k to 16 bits, added negated.
M& sub_BTNMWD(M& m) {
  const uint32_t v = m.k & 65535;
  const std::string n = M::dec(v);
  m.Movlw(M::negated("low (-N)", n, v, 0, 0)).Addwf_W(m.L).Movwf(m.D);
  m.Movlw(M::negated("low ((-N) >> 8)", n, v, 8, 0)).Skpnc();
  return m.add_to_literal_w(1, M::negated("low ((-N) >> 8) + 1", n, v, 8, 1)).Movwf(m.D.byte(1));
}

// The carry is set first: with the bit 0 nothing else sets it.
M& sub_BTBIWD(M& m) { return store_borrow_high(m.Setc().with_bit(m.L, m.R)); }
M& sub_BTBIWD_12(M& m) { return m.with_bit(m.L, m.R).store_word(m.D).pass_carry_to(m.D.byte(1)); }

M& sub_BTWDWD(M& m) {
  return sub_registers(m).Movwf(m.D).Comf_W(m.R.byte(1)).store_w_plus_carry(m.D.byte(1));
}

M& sub_NMBTWD(M& m) { return store_high_less_borrow(sub_NMBT(m).Movwf(m.D), m.hi); }

M& sub_NMBIWD(M& m) {
  const int32_t v = int32_t(m.k);
  m.Setc().Movlw(v & 255).Btfsc(m.R).Addlw(255).store_word(m.D);
  return store_high_less_borrow(m, v >> 8);
}
M& sub_NMBIWD_12(M& m) {
  m.minuend_in_pp4(m.L).Clrw().Btfsc(m.R).Movlw(1).Subwf_W("PP4").Movwf(m.D);
  return store_high_less_borrow(m, int32_t(m.k) >> 8);
}

M& sub_NMWDWD(M& m) {
  sub_NMBT(m).Movwf(m.D).constant_minus_borrow(m.R.byte(1), m.hi);
  return m.Movwf(m.D.byte(1));
}

M& sub_BIBTWD(M& m) { return store_borrow_high(bit_minus_w(m.Movfw(m.R))); }
M& sub_BIBTWD_12(M& m) { return sub_BIT_reg_12(m).store_word(m.D).pass_carry_to(m.D.byte(1)); }

M& sub_BINMWD(M& m) {
  m.Clrw().Btfsc(m.L).Movlw(1).Addlw(m.neg("low(-N)", 0)).Movwf(m.D);
  return m.Movlw(m.neg("low(-(N) >> 8)", 8)).Skpnc().Addlw(1).Movwf(m.D.byte(1));
}
// The high byte is 0 - hi - borrow: (0 - hi) or one less.
M& sub_BINMWD_12(M& m) {
  const uint32_t high = (0u - ((m.k >> 8) & 255)) & 255;
  sub_BINM_12(m).Movwf(m.D).Movlw(high).Btfss_C();
  return m.Movlw((high + 255) & 255).Movwf(m.D.byte(1));
}

M& sub_BIBIWD(M& m) { return store_borrow_high(sub_BIBI(m.Setc())); }
M& sub_BIBIWD_12(M& m) { return store_borrow_high(sub_BIBI_12(m)); }

M& sub_BIWDWD(M& m) {
  bit_minus_w(m.Movfw(m.R)).Movwf(m.D).Comf_W(m.R.byte(1));
  return m.Skpc().Addlw(255).Addlw(1).Movwf(m.D.byte(1));
}
M& sub_BIWDWD_12(M& m) {
  const std::string DH = m.D.byte(1);
  return sub_BIT_reg_12(m).Movwf(m.D).Comf_W(m.R.byte(1)).Movwf(DH).Btfsc_C().Incf_F(DH);
}

M& sub_WDBTWD_in_place(M& m) { return m.Movfw(m.R).Subwf_F(m.D).pass_carry_to(m.D.byte(1)); }
M& sub_WDBTWD(M& m) {
  if (m.dest_at(m.L)) return sub_WDBTWD_in_place(m);
  return sub_registers(m).Movwf(m.D).high_byte_less_borrow(m.L.byte(1), m.D.byte(1));
}
// The 12-bit core writes the high byte first.
M& sub_WDBTWD_12(M& m) {
  if (m.dest_at(m.L)) return sub_WDBTWD_in_place(m);
  m.Movfw(m.L.byte(1)).Movwf(m.D.byte(1));
  return sub_registers(m).Movwf(m.D).pass_carry_to(m.D.byte(1));
}

M& sub_WDNMWD(M& m) {
  const int64_t high = int32_t(m.k) >> 8;  // not taken to 8 bits
  if (m.dest_at(m.L))
    return high_plus_borrow(m.Movlw(m.lo).Subwf_F(m.D), high).Subwf_F(m.D.byte(1));
  m.Movlw(m.lo).Subwf_W(m.L).Movwf(m.D);
  return high_plus_borrow(m, high).Subwf_W(m.L.byte(1)).Movwf(m.D.byte(1));
}

// The bit is subtracted (Subwf of 0 leaves no borrow), not added as 255.
M& sub_WDBIWD(M& m) {
  m.Clrw().Btfsc(m.R).Movlw(1);
  if (m.dest_at(m.L)) return m.Subwf_F(m.D).pass_carry_to(m.D.byte(1));
  return m.Subwf_W(m.L).Movwf(m.D).high_byte_less_borrow(m.L.byte(1), m.D.byte(1));
}

M& sub_WDWDWD(M& m) {
  const std::string RH = m.R.byte(1), DH = m.D.byte(1);
  if (m.dest_at(m.L)) return m.Movfw(m.R).Subwf_F(m.D).Movfw(RH).carry_into_w(RH).Subwf_F(DH);
  sub_registers(m).Movwf(m.D).Movfw(RH).carry_into_w(RH);
  return m.Subwf_W(m.L.byte(1)).Movwf(DH);
}

// ---- 5. DWORD destinations ---------------------------------------------------------------
// Every difference keeps its 32 bits: a WORD-wide difference takes the
// borrow out of its high byte into the two upper bytes.

// Bytes 2 and 3: 0 minus the borrow.
M& extend_by_borrow(M& m) {
  for (int i = 2; i < 4; ++i) m.Clrf(m.D.byte(i)).borrow_only(m.D.byte(i));
  return m;
}

// "low ((-K) >> 8i)": byte i of the negated constant, for the assembler.
std::string negated_byte(const M& m, int i) {
  return m.neg("low ((-N) >> " + M::dec(8 * i) + ")", 8 * i);
}

// D's bytes from 1 up: the negated constant's byte plus src's, with the carry.
M& add_negated_bytes(M& m, const Operand& src, const JumpLabels& l) {
  for (int i = 1; i < 4; ++i)
    m.Movlw(negated_byte(m, i)).Movwf(m.D.byte(i)).carry_link(src.byte(i), m.D.byte(i), l, i);
  return m;
}

// PP2 minus D into PP3, PP3H, PP4, PP4H, then into D: D's bytes are the
// right operand until the end.
M& pp2_minus_destination(M& m, const Operand& pp2, const JumpLabels& l) {
  const std::string t[] = {"PP3", "PP3H", "PP4", "PP4H"};
  for (const std::string& name : t) m.declare(name);
  m.Movfw(m.D).Subwf_W(pp2).Movwf(t[0]);
  for (int i = 1; i < 4; ++i) m.copy(pp2.byte(i), t[i]).borrow_link(m.D.byte(i), t[i], l, i);
  for (int i = 0; i < 4; ++i) m.copy(t[i], m.D.byte(i));
  return m;
}

M& sub_BTBTDW(M& m) {
  const std::string DH = m.D.byte(1);
  return sub_registers(m).Movwf(m.D).Clrf(DH).Btfss_C().Decf_F(DH).sign_fill(m.D);
}

M& sub_BTNMDW(M& m) {
  if (m.k < 256) return m.call(BTNMWD, m.L, m.R, m.D).sign_fill(m.D);
  m.Movlw(m.neg("low (-N)", 0)).Addwf_W(m.L).Movwf(m.D);  // L plus the negated constant
  for (int i = 1; i < 4; ++i) m.Movlw(negated_byte(m, i)).Movwf(m.D.byte(i)).carry_in(m.D.byte(i));
  return m;
}

M& sub_BTWDDW(M& m) {
  const JumpLabels l = m.draw(2);
  sub_registers(m).Movwf(m.D).Clrf(m.D.byte(1)).borrow_link(m.R.byte(1), m.D.byte(1), l, 1);
  return extend_by_borrow(m);
}

// At R's address the difference is built in PP2: D's bytes are still R's
// when they are read.
M& sub_BTDWDW(M& m) {
  const JumpLabels l = m.draw(6);
  const Operand t = m.work_place(m.dest_at(m.R));
  m.Movfw(m.R).Subwf_W(m.L).Movwf(t);
  for (int i = 1; i < 4; ++i) m.Clrf(t.byte(i)).borrow_link(m.R.byte(i), t.byte(i), l, i);
  return m.finish(t);
}

M& sub_NMBTDW(M& m) {
  if (m.k < 256) return m.call(NMBTWD, m.L, m.R, m.D).sign_fill(m.D);
  const JumpLabels l = m.draw(3);
  const Operand p = m.work_place(true);
  m.load_dword(m.K, p).Movfw(m.R).Subwf_W(p).Movwf(m.D);
  for (int i = 1; i < 4; ++i) m.copy(p.byte(i), m.D.byte(i));
  m.Movlw(1);
  for (int i = 1; i < 4; ++i) m.jc(l[i - 1]).Subwf_F(m.D.byte(i)).place(l[i - 1]);
  return m;
}

// Every constant: the difference is built in PP2 (no Sublw on the 12-bit
// core) and keeps its 32 bits.
M& sub_NMWDDW(M& m) {
  const JumpLabels l = m.draw(2);
  const Operand p = m.work_place(true);
  m.constant_minus_into(m.lo, m.R, p).load_byte(m.k_byte(1), p.byte(1));
  m.borrow_link(m.R.byte(1), p.byte(1), l, 1);
  for (int i = 2; i < 4; ++i) m.load_byte(m.k_byte(i), p.byte(i)).borrow_only(p.byte(i));
  return m.dword_to_dword(p, m.D);
}

M& sub_NMDWDW(M& m) {
  const JumpLabels l = m.draw(6);
  const Operand p = m.work_place(true);
  if (m.dest_at(m.R)) return pp2_minus_destination(m.load_dword(m.K, p), p, l);
  m.load_dword(m.K, p).Movfw(m.R).Subwf_W(p).Movwf(m.D);
  for (int i = 1; i < 4; ++i)
    m.copy(p.byte(i), m.D.byte(i)).borrow_link(m.R.byte(i), m.D.byte(i), l, i);
  return m;
}

M& sub_WDBTDW(M& m) {
  sub_registers(m).Movwf(m.D).copy(m.L.byte(1), m.D.byte(1)).borrow_only(m.D.byte(1));
  return extend_by_borrow(m);
}

M& sub_WDNMDW(M& m) {
  const Operand &L = m.L, &D = m.D;
  if (m.k < 256) {  // Movlw 256 - k would add nothing for k = 0
    m.Movlw(m.k).Subwf_W(L).Movwf(D).copy(L.byte(1), D.byte(1)).borrow_only(D.byte(1));
    return extend_by_borrow(m);
  }
  const JumpLabels l = m.draw(6);
  const Operand p = m.work_place(true);
  m.copy(L.byte(1), p.byte(1)).Movfw(L).Movwf(p).clear_bytes(p, 2);
  m.add_literal_to(p, m.neg("low (-N)", 0)).Movwf(D);
  return add_negated_bytes(m, p, l);
}

M& sub_WDWDDW(M& m) {
  const JumpLabels l = m.draw(2);
  sub_registers(m).Movwf(m.D).copy(m.L.byte(1), m.D.byte(1));
  m.borrow_link(m.R.byte(1), m.D.byte(1), l, 1);
  return extend_by_borrow(m);
}

// L the WORD, R the DWORD.
M& sub_WDDWDW(M& m) {
  const JumpLabels l = m.draw(6);
  if (m.dest_at(m.R)) {
    const Operand p = m.work_place(true);
    return pp2_minus_destination(m.word_to_dword(m.L, p), p, l);
  }
  sub_registers(m).Movwf(m.D).copy(m.L.byte(1), m.D.byte(1));
  m.borrow_link(m.R.byte(1), m.D.byte(1), l, 1);
  for (int i = 2; i < 4; ++i) m.Clrf(m.D.byte(i)).borrow_link(m.R.byte(i), m.D.byte(i), l, i);
  return m;
}

// In place it leaves the carry = no borrow out of byte 3 (NEXT counting down).
M& sub_DWBTDW(M& m) {
  const Operand &L = m.L, &D = m.D;
  if (!m.dest_at(L)) {
    sub_registers(m).Movwf(D);
    for (int i = 1; i < 4; ++i) m.copy(L.byte(i), D.byte(i));
    m.Movlw(1);
    for (int i = 1; i < 4; ++i)  // the bank before the skip
      m.select_bank(D.byte(i)).Btfss_C().line("\tSubwf " + D.byte(i) + ",F");
    return m;
  }
  const JumpLabels l = m.draw(6);
  const Operand p = m.work_place(true);
  m.Clrf(p.byte(3)).Clrf(p.byte(2)).Clrf(p.byte(1)).Movfw(m.R).Movwf(p).Subwf_F(D);
  for (int i = 1; i < 4; ++i) m.borrow_link(p.byte(i), D.byte(i), l, i);
  return m;
}

M& sub_DWNMDW(M& m) {
  const Operand &L = m.L, &D = m.D;
  if (m.dest_at(L)) {
    if (m.k < 256) {
      m.Movlw(m.k).Subwf_F(D);
      for (int i = 1; i < 4; ++i) m.borrow_only(D.byte(i));
      return m;
    }
    // D plus the negated constant; its carry is the no-borrow of D - k.
    const JumpLabels l = m.draw(3);
    m.Movlw(m.neg("low ((-N))", 0)).Addwf_F(D);
    for (int i = 1; i < 4; ++i)
      m.add_byte_with_carry(D.byte(i), negated_byte(m, i), ((0u - m.k) >> (8 * i)) & 255,
                            l[i - 1], false);
    return m;
  }
  if (m.k < 256) {
    m.Movlw(m.k).Subwf_W(L).Movwf(D);
    for (int i = 1; i < 4; ++i) m.copy(L.byte(i), D.byte(i)).borrow_only(D.byte(i));
    return m;
  }
  const JumpLabels l = m.draw(6);
  m.Movlw(m.neg("low ((-N))", 0)).Addwf_W(L).Movwf(D);
  return add_negated_bytes(m, L, l);
}

M& sub_DWWDDW(M& m) {
  const Operand &L = m.L, &R = m.R, &D = m.D;
  const JumpLabels l = m.draw(2);
  if (m.dest_at(L)) {
    m.Movfw(R).Subwf_F(D).borrow_link(R.byte(1), D.byte(1), l, 1);
    return m.borrow_only(D.byte(2)).borrow_only(D.byte(3));
  }
  sub_registers(m).Movwf(D).copy(L.byte(1), D.byte(1)).borrow_link(R.byte(1), D.byte(1), l, 1);
  for (int i = 2; i < 4; ++i) m.copy(L.byte(i), D.byte(i)).borrow_only(D.byte(i));
  return m;
}

// In place the top link is a full borrow link, so the carry is the
// no-borrow out of byte 3 for every right operand. At R's address the
// difference is built in PP2 (D naming R's bytes).
M& sub_DWDWDW(M& m) {
  const Operand &L = m.L, &R = m.R, &D = m.D;
  const JumpLabels l = m.draw(6);
  if (m.dest_at(L)) {
    m.Movfw(R).Subwf_F(D);
    for (int i = 1; i < 4; ++i) m.borrow_link(R.byte(i), D.byte(i), l, i);
    return m;
  }
  const bool at_right = m.dest_at(R);
  const Operand t = m.work_place(at_right);
  const Operand& right = at_right ? D : R;
  m.Movfw(right).Subwf_W(L).Movwf(t);
  for (int i = 1; i < 4; ++i)
    m.copy(L.byte(i), t.byte(i)).borrow_link(right.byte(i), t.byte(i), l, i);
  return m.finish(t);
}

uint32_t difference(uint32_t l, uint32_t r) { return l - r; }

constexpr Row kSubtractionRows[] = {
    // 1. The W parts W1 to W10; BYTE and BIT destinations store them.
    In_W(BTBTWR, sub_registers), In_W(BTWDWR, sub_registers), In_W(WDBTWR, sub_registers),
    In_W(WDWDWR, sub_registers), In_W(BTNMWR, sub_BTNM), In_W(WDNMWR, sub_WDNM),
    In_W(BTBIWR, sub_with_bit), In_W(WDBIWR, sub_with_bit), In_W(NMBTWR, sub_NMBT),
    In_W(NMWDWR, sub_NMWD), In_W(NMBIWR, sub_NMBI), In_W(BIBTWR, sub_BIT_reg, sub_BIT_reg_12),
    In_W(BIWDWR, sub_BIT_reg, sub_BIT_reg_12), In_W(BINMWR, sub_BINM, sub_BINM_12),
    In_W(BIBIWR, sub_BIBI, sub_BIBI_12),
    // 2. In place and BIT forms.
    Own(BTBTBT, sub_into_byte), Own(BTWDBT, sub_into_byte), Own(BTNMBT, sub_BTNMBT),
    Own(BTBIBT, bit_step_or_w_form), Own(NMBIBI, parity_into_bit), Own(BINMBI, parity_into_bit),
    Own(BIBIBI, bits_xor_into_bit, sub_BIBIBI_12),
    // 3. WORD destinations.
    Own(BTBTWD, sub_BTBTWD), Own(BTNMWD, sub_BTNMWD), Own(BTBIWD, sub_BTBIWD, sub_BTBIWD_12),
    Own(BTWDWD, sub_BTWDWD), Own(NMBTWD, sub_NMBTWD), Own(NMBIWD, sub_NMBIWD, sub_NMBIWD_12),
    Own(NMWDWD, sub_NMWDWD), Own(BIBTWD, sub_BIBTWD, sub_BIBTWD_12),
    Own(BINMWD, sub_BINMWD, sub_BINMWD_12), Own(BIBIWD, sub_BIBIWD, sub_BIBIWD_12),
    Own(BIWDWD, sub_BIWDWD, sub_BIWDWD_12), Own(WDBTWD, sub_WDBTWD, sub_WDBTWD_12),
    Own(WDNMWD, sub_WDNMWD), Own(WDBIWD, sub_WDBIWD), Own(WDWDWD, sub_WDWDWD),
    // 5. DWORD destinations.
    Own(BTBTDW, sub_BTBTDW), Own(BTNMDW, sub_BTNMDW), Own(BTWDDW, sub_BTWDDW),
    Own(BTDWDW, sub_BTDWDW), Own(NMBTDW, sub_NMBTDW), Own(NMWDDW, sub_NMWDDW),
    Own(NMDWDW, sub_NMDWDW), Own(WDBTDW, sub_WDBTDW), Own(WDNMDW, sub_WDNMDW),
    Own(WDWDDW, sub_WDWDDW), Own(WDDWDW, sub_WDDWDW), Own(DWBTDW, sub_DWBTDW),
    Own(DWNMDW, sub_DWNMDW), Own(DWWDDW, sub_DWWDDW), Own(DWDWDW, sub_DWDWDW),
};

}  // namespace

const Unit& Integer_subtraction() {
  static const Unit unit({.id = OperatorUnit::Integer_subtraction,
                          .byte_op = ByteOp::Subtract, .fold = difference, .rows = kSubtractionRows});
  return unit;
}

}  // namespace kestra
