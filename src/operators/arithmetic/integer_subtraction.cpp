// Integer_subtraction: the 125 members of "-" for integer operands, left
// minus right, in-line code only. After Subwf, Sublw and the borrow chains
// the carry is 1 when there was no borrow. L, R, D are the left operand,
// right operand and destination; K the constant as passed, k its value.
#include "state/context.h"
#include "state/diagnostics.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"

namespace kestra {

namespace {

using M = Member_Steps;
using S = const std::string&;

std::string H(S x) { return M::H(x); }
std::string HH(S x) { return M::HH(x); }
std::string HHH(S x) { return M::HHH(x); }

void call(M& m, const char* key, Member_Operands ops) { Integer_subtraction(m.ctx, key, ops); }

// ---- 1. the difference in W (a WORD or DWORD operand gives its low byte) -------

// W1: byte minus byte.
void w1_byte_minus_byte(M& m) {
  m.Movfw(m.R);
  m.Subwf_W(m.L);
}

// W2: BYTE minus constant (BTNMBI never takes the Decf form).
void w2_byte_minus_constant(M& m) {
  const uint32_t k8 = m.k & 255;
  if (k8 == 1 && m.key.result != Result_Tag::BI) return m.Decf_W(m.L);
  m.Movlw(k8);
  m.Subwf_W(m.L);
}

// W3: WORD minus constant (WDNMBI never takes the Decf form).
void w3_word_minus_constant(M& m) {
  if (m.k == 1 && m.key.result != Result_Tag::BI) return m.Decf_W(m.L);
  m.Movlw(m.K);
  m.Subwf_W(m.L);
}

// W4: byte minus BIT.
void w4_byte_minus_bit(M& m) {
  if (m.core12()) {
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Subwf_W(m.L);
    return;
  }
  m.Movfw(m.L);
  m.Btfsc(m.R, m.bR);
  m.Addlw(255);
}

// W5: constant minus BYTE; W6: constant minus WORD. The 12-bit core
// subtracts from the constant in "PP4".
void w5_constant_minus_byte(M& m) {
  const uint32_t k8 = m.k & 255;
  if (m.core12()) {
    m.declare("PP4");
    m.load_byte(k8, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    return;
  }
  m.Movfw(m.R);
  m.Sublw(k8);
}

void w6_constant_minus_word(M& m) {
  if (m.core12()) {
    m.declare("PP4");
    Load_Const_To_Byte(m.ctx, m.K, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    return;
  }
  m.Movfw(m.R);
  m.Sublw(m.k & 255);
}

// W7: constant minus BIT.
void w7_constant_minus_bit(M& m) {
  m.Movlw(m.K);
  m.Btfsc(m.R, m.bR);
  if (m.core12()) return m.Movlw(int64_t(int32_t(m.k)) - 1);
  m.Addlw(255);
}

// W8: BIT minus byte. A BIT destination takes bit 0 only, which the sum
// R + bit has too.
void w8_bit_minus_byte(M& m) {
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    return;
  }
  if (m.key.result == Result_Tag::BI) {
    m.Movfw(m.R);
    m.Btfsc(m.L, m.bL);
    m.Addlw(1);
    return;
  }
  m.Comf_W(m.R);
  m.Addlw(1);
  m.Btfsc(m.L, m.bL);
  m.Addlw(1);
}

// W9: BIT minus constant.
void w9_bit_minus_constant(M& m) {
  if (m.key.result == Result_Tag::BT && m.k > 1)
    Report_Warning(m.ctx, 1, "Possible incorrect SUBTRACTION");
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    Load_Const_To_W(m.ctx, m.K);
    m.Subwf_W("PP4");
    return;
  }
  m.Movlw((256 - m.k) & 255);
  m.Btfsc(m.L, m.bL);
  m.Addlw(1);
}

// W10: BIT minus BIT.
void w10_bit_minus_bit(M& m) {
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Subwf_W("PP4");
    return;
  }
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Movlw(1);
  m.Btfsc(m.R, m.bR);
  m.Addlw(255);
}

// The W part of the operand kinds.
void difference_in_w(M& m) {
  using T = Operand_Tag;
  const T l = m.key.left, r = m.key.right;
  const bool l_reg = l == T::BT || l == T::WD || l == T::DW;
  const bool r_reg = r == T::BT || r == T::WD || r == T::DW;
  if (l_reg && r_reg) return w1_byte_minus_byte(m);
  if (l == T::BT && r == T::NM) return w2_byte_minus_constant(m);
  if (l_reg && r == T::NM) return w3_word_minus_constant(m);
  if (l_reg && r == T::BI) return w4_byte_minus_bit(m);
  if (l == T::NM && r == T::BT) return w5_constant_minus_byte(m);
  if (l == T::NM && r_reg) return w6_constant_minus_word(m);
  if (l == T::NM && r == T::BI) return w7_constant_minus_bit(m);
  if (l == T::BI && r_reg) return w8_bit_minus_byte(m);
  if (l == T::BI && r == T::NM) return w9_bit_minus_constant(m);
  w10_bit_minus_bit(m);
}

// The W forms: the difference, then the destination's store.
void subtract_in_w(M& m) {
  difference_in_w(m);
  m.store_result();
}

// ---- 2. in-place and bit forms of the byte-wide members -------------------------

// BTBTBT and BTWDBT.
void sub_byte_dest_registers(M& m) {
  if (!m.dest_at(m.L)) return subtract_in_w(m);
  m.Movfw(m.R);
  m.Subwf_F(m.D);
}

void sub_BTNMBT(M& m) {
  if (!m.dest_at(m.L)) return subtract_in_w(m);
  const uint32_t k8 = m.k & 255;
  if (k8 == 1) return m.Decf_F(m.D);  // the zero flag tells DJZ and DJNZ
  m.Movlw(k8);
  m.Subwf_F(m.D);
}

// In place the bit is tested in D's bank, so it must be reachable from there
// (the 12-bit core selects banks by address bits 5 and 6).
void sub_BTBIBT(M& m) {
  if (m.core18() || !m.dest_at(m.L) || !m.bit_reachable_from(m.R, m.D))
    return subtract_in_w(m);
  m.select_bank(m.D);
  m.Btfsc_Nobank(m.R, m.bR);
  m.line("\tDecf " + m.D + ",F");
}

// One BIT, a constant, a BIT destination: the bit inverted for an odd
// constant, copied for an even one.
void bit_with_constant_into_bit(M& m, S B, int b) {
  if (m.k % 2 == 0) return Move_Bit_To_Bit(m.ctx, B, b, m.D, m.bD);
  m.Clrdc();
  m.Btfss(B, b);
  m.Setdc();
  m.select_bank(m.D);
  m.Skpndc();
  m.Bsf_Nobank(m.D, m.bD);
  m.Skpdc();
  m.Bcf_Nobank(m.D, m.bD);
}

void sub_NMBIBI(M& m) { bit_with_constant_into_bit(m, m.R, m.bR); }
void sub_BINMBI(M& m) { bit_with_constant_into_bit(m, m.L, m.bL); }

void sub_BIBIBI(M& m) {
  if (m.core12()) return subtract_in_w(m);
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Addlw(1);
  m.Btfsc(m.R, m.bR);
  m.Xorlw(1);
  m.select_bank(m.D);
  m.Skpnz();
  m.Bcf_Nobank(m.D, m.bD);
  m.Skpz();
  m.Bsf_Nobank(m.D, m.bD);
}

// ---- 3. WORD destinations ---------------------------------------------------------

void sub_BTBTWD(M& m) {
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.Clrf(H(m.D));
  m.Skpc();
  m.Decf_F(H(m.D));
}

void sub_BTNMWD(M& m) {
  const uint32_t v = m.k & 65535;
  const std::string n = M::dec(v);
  m.Movlw(M::negated("low (-N)", n, v, 0, 0));
  m.Addwf_W(m.L);
  m.Movwf(m.D);
  m.Movlw(M::negated("low ((-N) >> 8)", n, v, 8, 0));
  m.Skpnc();
  if (m.core12()) m.Movlw(M::negated("low ((-N) >> 8) + 1", n, v, 8, 1));
  else m.Addlw(1);
  m.Movwf(H(m.D));
}

// The carry is set first: with the bit 0 nothing else sets it.
void sub_BTBIWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Subwf_W(m.L);
    m.store_word(m.D);
    m.select_bank(DH);
    m.Btfss_C();
    m.line("\tDecf " + DH + ",F");
    return;
  }
  m.Setc();
  m.Movfw(m.L);
  m.Btfsc(m.R, m.bR);
  m.Addlw(255);
  m.Movwf(m.D);
  m.Clrf(DH);
  m.Skpc();
  m.line("\tDecf " + DH + ",F");
}

void sub_BTWDWD(M& m) {
  const std::string DH = H(m.D);
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.Comf_W(H(m.R));
  if (m.core12()) {
    m.Movwf(DH);
    m.Btfsc_C();
    m.line("\tIncf\t" + DH + ",F");
    return;
  }
  m.Skpnc();
  m.Addlw(1);
  m.Movwf(DH);
}

void sub_NMBTWD(M& m) {
  const uint32_t v = m.k & 65535, lo = v & 255, hi = v >> 8;
  if (m.core12()) {
    m.declare("PP4");
    m.load_byte(lo, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.Movlw(hi);
    m.Btfss_C();
    m.Movlw(int64_t(hi) - 1);
    m.Movwf(H(m.D));
    return;
  }
  m.Movfw(m.R);
  m.Sublw(lo);
  m.Movwf(m.D);
  m.Movlw(hi);
  m.Skpc();
  m.Addlw(255);
  m.Movwf(H(m.D));
}

void sub_NMBIWD(M& m) {
  const int32_t v = int32_t(m.k);
  if (m.core12()) {
    m.declare("PP4");
    Load_Const_To_Byte(m.ctx, m.K, "PP4");
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.Movlw(v >> 8);
    m.Btfss_C();
    m.Movlw((v >> 8) - 1);
    m.Movwf(H(m.D));
    return;
  }
  m.Setc();
  m.Movlw(v & 255);
  m.Btfsc(m.R, m.bR);
  m.Addlw(255);
  m.store_word(m.D);
  m.Movlw(v >> 8);
  m.Skpc();
  m.Addlw(255);
  m.Movwf(H(m.D));
}

void sub_NMWDWD(M& m) {
  const uint32_t v = m.k & 65535, lo = v & 255, hi = v >> 8;
  const std::string RH = H(m.R);
  if (m.core12()) {
    m.declare("PP4");
    m.load_byte(lo, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.load_byte(hi, "PP4");
    m.Movfw(RH);
    m.Btfss_C();
    m.line("\tIncf\t" + RH + ",W");
    m.Subwf_W("PP4");
    m.Movwf(H(m.D));
    return;
  }
  m.Movfw(m.R);
  m.Sublw(lo);
  m.Movwf(m.D);
  m.Movfw(RH);
  m.Skpc();
  m.Addlw(1);
  m.Sublw(hi);
  m.Movwf(H(m.D));
}

// W := bit L.bL minus W, with the borrow in C. Comf / Addlw 1 / Addlw 1
// would leave the carry of the last add alone when R's low byte is 0.
void bit_minus_w(M& m) {
  m.Btfss(m.L, m.bL);
  m.Sublw(0);
  m.Btfsc(m.L, m.bL);
  m.Sublw(1);
}

void sub_BIBTWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    m.store_word(m.D);
    m.select_bank(DH);  // the store leaves D's bank selected
    m.Btfss_C();
    m.line("\tDecf " + DH + ",F");
    return;
  }
  m.Movfw(m.R);
  bit_minus_w(m);
  m.Movwf(m.D);
  m.Clrf(DH);
  m.Skpc();
  m.line("\tDecf " + DH + ",F");
}

// The high byte is 0 - hi - borrow: (0 - hi) or one less.
void sub_BINMWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    const uint32_t high = (0u - ((m.k >> 8) & 255)) & 255;
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    Load_Const_To_W(m.ctx, m.K);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.Movlw(high);
    m.Btfss_C();
    m.Movlw((high + 255) & 255);
    m.Movwf(DH);
    return;
  }
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Movlw(1);
  m.Addlw(m.neg("low(-N)", 0));
  m.Movwf(m.D);
  m.Movlw(m.neg("low(-(N) >> 8)", 8));
  m.Skpnc();
  m.Addlw(1);
  m.Movwf(DH);
}

void sub_BIBIWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.Clrf(DH);
    m.Btfss_C();
    m.Decf_F(DH);
    return;
  }
  m.Setc();
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Movlw(1);
  m.Btfsc(m.R, m.bR);
  m.Addlw(255);
  m.Movwf(m.D);
  m.Clrf(DH);
  m.Skpc();
  m.Decf_F(DH);
}

void sub_BIWDWD(M& m) {
  const std::string RH = H(m.R), DH = H(m.D);
  if (m.core12()) {
    m.declare("PP4");
    Move_Bit_To_Byte(m.ctx, m.L, m.bL, "PP4");
    m.Movfw(m.R);
    m.Subwf_W("PP4");
    m.Movwf(m.D);
    m.Comf_W(RH);
    m.Movwf(DH);
    m.Btfsc_C();
    m.Incf_F(DH);
    return;
  }
  m.Movfw(m.R);
  bit_minus_w(m);
  m.Movwf(m.D);
  m.Comf_W(RH);
  m.Skpc();
  m.Addlw(255);
  m.Addlw(1);
  m.Movwf(DH);
}

void sub_WDBTWD(M& m) {
  const std::string LH = H(m.L), DH = H(m.D);
  if (m.dest_at(m.L)) {
    m.Movfw(m.R);
    m.Subwf_F(m.D);
    m.select_bank(DH);
    m.Skpc();
    m.Decf_F(DH);
    return;
  }
  if (m.core12()) {
    m.Movfw(LH);
    m.Movwf(DH);
    m.Movfw(m.R);
    m.Subwf_W(m.L);
    m.Movwf(m.D);
    m.select_bank(DH);
    m.Btfss_C();
    m.Decf_F(DH);
    return;
  }
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.Movfw(LH);
  m.Skpc();
  m.Addlw(255);
  m.Movwf(DH);
}

void sub_WDNMWD(M& m) {
  const uint32_t lo = m.k & 255;
  const int32_t hi = int32_t(m.k) >> 8;
  auto high_plus_borrow = [&] {
    m.Movlw(hi);
    m.Skpc();
    if (m.core12()) m.Movlw(int64_t(hi) + 1);
    else m.Addlw(1);
  };
  if (m.dest_at(m.L)) {
    m.Movlw(lo);
    m.Subwf_F(m.D);
    high_plus_borrow();
    m.Subwf_F(H(m.D));
    return;
  }
  m.Movlw(lo);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  high_plus_borrow();
  m.Subwf_W(H(m.L));
  m.Movwf(H(m.D));
}

// The bit is subtracted (Subwf of 0 leaves no borrow), not added as 255.
void sub_WDBIWD(M& m) {
  const std::string LH = H(m.L), DH = H(m.D);
  m.Clrw();
  m.Btfsc(m.R, m.bR);
  m.Movlw(1);
  if (m.dest_at(m.L)) {
    m.Subwf_F(m.D);
    m.select_bank(DH);
    m.Skpc();
    m.Decf_F(DH);
    return;
  }
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  if (m.core12()) {
    m.Movfw(LH);
    m.Movwf(DH);
    m.select_bank(DH);
    m.Skpc();
    m.Decf_F(DH);
    return;
  }
  m.Movfw(LH);
  m.Skpc();
  m.Addlw(255);
  m.Movwf(DH);
}

void sub_WDWDWD(M& m) {
  const std::string RH = H(m.R), LH = H(m.L), DH = H(m.D);
  auto high_plus_borrow = [&] {
    m.Movfw(RH);
    m.Skpc();
    if (m.core12()) m.Incf_W(RH);
    else m.Addlw(1);
  };
  if (m.dest_at(m.L)) {
    m.Movfw(m.R);
    m.Subwf_F(m.D);
    high_plus_borrow();
    m.Subwf_F(DH);
    return;
  }
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  high_plus_borrow();
  m.Subwf_W(LH);
  m.Movwf(DH);
}

// ---- 5. DWORD destinations ----------------------------------------------------------
// Every difference keeps its 32 bits: a WORD-wide difference takes the
// borrow out of its high byte into the two upper bytes.

// The upper bytes of a WORD-wide difference: 0 - borrow, twice.
void extend_by_borrow(M& m) {
  m.Clrf(HH(m.D));
  m.borrow_only(HH(m.D));
  m.Clrf(HHH(m.D));
  m.borrow_only(HHH(m.D));
}

void sub_BTBTDW(M& m) {
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.Clrf(H(m.D));
  m.Btfss_C();
  m.Decf_F(H(m.D));
  m.sign_fill(H(m.D), HH(m.D), HHH(m.D));
}

void sub_BTNMDW(M& m) {
  const std::string D = m.D;
  if (m.k < 256) {
    call(m, "BTNMWD", {m.L, 0, m.K, 0, D, 0});
    m.sign_fill(H(D), HH(D), HHH(D));
    return;
  }
  // L plus the negated constant, one carry chain.
  m.Movlw(m.neg("low (-N)", 0));
  m.Addwf_W(m.L);
  m.Movwf(D);
  m.Movlw(m.neg("low ((-N) >> 8)", 8));
  m.Movwf(H(D));
  m.carry_in(H(D));
  m.Movlw(m.neg("low ((-N) >> 16)", 16));
  m.Movwf(HH(D));
  m.carry_in(HH(D));
  m.Movlw(m.neg("low ((-N) >> 24)", 24));
  m.Movwf(HHH(D));
  m.carry_in(HHH(D));
}

void sub_BTWDDW(M& m) {
  const Jump_Labels l = m.draw(2);
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.Clrf(H(m.D));
  m.borrow_link(H(m.R), H(m.D), l[0], l[1]);
  extend_by_borrow(m);
}

// D at R's address: the difference is built in PP2, as D's bytes are still
// R's when they are read.
void sub_BTDWDW(M& m) {
  const std::string R = m.R, D = m.D;
  const Jump_Labels l = m.draw(6);
  std::string T = D;
  if (m.dest_at(R)) {
    m.declare_pp2_dword();
    T = "PP2";
  }
  m.Movfw(R);
  m.Subwf_W(m.L);
  m.Movwf(T);
  m.Clrf(H(T));
  m.borrow_link(H(R), H(T), l[0], l[1]);
  m.Clrf(HH(T));
  m.borrow_link(HH(R), HH(T), l[2], l[3]);
  m.Clrf(HHH(T));
  m.borrow_link(HHH(R), HHH(T), l[4], l[5]);
  if (T != D) Move_Dword_To_Dword(m.ctx, T, D);
}

void sub_NMBTDW(M& m) {
  const std::string D = m.D;
  if (m.k < 256) {
    call(m, "NMBTWD", {m.K, 0, m.R, 0, D, 0});
    m.sign_fill(H(D), HH(D), HHH(D));
    return;
  }
  const Jump_Labels l = m.draw(3);
  m.declare_pp2_dword();
  Load_Const_To_Dword(m.ctx, m.K, "PP2");
  m.Movfw(m.R);
  m.Subwf_W("PP2");
  m.Movwf(D);
  m.copy("PP2H", H(D));
  m.copy("PP2HH", HH(D));
  m.copy("PP2HHH", HHH(D));
  m.Movlw(1);
  const std::string parts[] = {H(D), HH(D), HHH(D)};
  for (int j = 0; j < 3; ++j) {
    m.jc(l[j]);
    m.Subwf_F(parts[j]);
    m.place(l[j]);
  }
}

// Every constant: the difference is built in PP2 (no Sublw on the 12-bit
// core) and keeps its 32 bits.
void sub_NMWDDW(M& m) {
  const Jump_Labels l = m.draw(2);
  m.declare_pp2_dword();
  if (m.core12()) {
    m.load_byte(m.lo, "PP2");
    m.Movfw(m.R);
    m.Subwf_F("PP2");
  } else {
    m.Movfw(m.R);
    m.Sublw(m.lo);
    m.Movwf("PP2");
  }
  m.load_byte(m.b1, "PP2H");
  m.borrow_link(H(m.R), "PP2H", l[0], l[1]);
  m.load_byte(m.b2, "PP2HH");
  m.borrow_only("PP2HH");
  m.load_byte(m.b3, "PP2HHH");
  m.borrow_only("PP2HHH");
  Move_Dword_To_Dword(m.ctx, "PP2", m.D);
}

// PP2 minus D into PP3, PP3H, PP4, PP4H, then into D: D's bytes are the
// right operand until the end.
void subtract_destination_from_pp2(M& m, const Jump_Labels& l) {
  const std::string D = m.D;
  for (const char* name : {"PP3", "PP3H", "PP4", "PP4H"}) m.declare(name);
  m.Movfw(D);
  m.Subwf_W("PP2");
  m.Movwf("PP3");
  m.copy("PP2H", "PP3H");
  m.borrow_link(H(D), "PP3H", l[0], l[1]);
  m.copy("PP2HH", "PP4");
  m.borrow_link(HH(D), "PP4", l[2], l[3]);
  m.copy("PP2HHH", "PP4H");
  m.borrow_link(HHH(D), "PP4H", l[4], l[5]);
  m.copy("PP3", D);
  m.copy("PP3H", H(D));
  m.copy("PP4", HH(D));
  m.copy("PP4H", HHH(D));
}

void sub_NMDWDW(M& m) {
  const std::string R = m.R, D = m.D;
  const Jump_Labels l = m.draw(6);
  m.declare_pp2_dword();
  if (m.dest_at(R)) {
    Load_Const_To_Dword(m.ctx, m.K, "PP2");
    return subtract_destination_from_pp2(m, l);
  }
  Load_Const_To_Dword(m.ctx, m.K, "PP2");
  m.Movfw(R);
  m.Subwf_W("PP2");
  m.Movwf(D);
  m.copy("PP2H", H(D));
  m.borrow_link(H(R), H(D), l[0], l[1]);
  m.copy("PP2HH", HH(D));
  m.borrow_link(HH(R), HH(D), l[2], l[3]);
  m.copy("PP2HHH", HHH(D));
  m.borrow_link(HHH(R), HHH(D), l[4], l[5]);
}

void sub_WDBTDW(M& m) {
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.copy(H(m.L), H(m.D));
  m.borrow_only(H(m.D));
  extend_by_borrow(m);
}

void sub_WDNMDW(M& m) {
  const std::string L = m.L, D = m.D;
  if (m.k < 256) {  // Movlw 256 - k would add nothing for k = 0
    m.Movlw(m.k);
    m.Subwf_W(L);
    m.Movwf(D);
    m.copy(H(L), H(D));
    m.borrow_only(H(D));
    extend_by_borrow(m);
    return;
  }
  const Jump_Labels l = m.draw(6);
  m.declare_pp2_dword();
  m.copy(H(L), "PP2H");
  m.Movfw(L);
  m.Movwf("PP2");
  m.Clrf("PP2HH");
  m.Clrf("PP2HHH");
  if (m.core12()) {  // no Addlw
    m.Movlw(m.neg("low (-N)", 0));
    m.Addwf_W("PP2");
  } else {
    m.Addlw(m.neg("low (-N)", 0));
  }
  m.Movwf(D);
  m.Movlw(m.neg("low ((-N) >> 8)", 8));
  m.Movwf(H(D));
  m.carry_link("PP2H", H(D), l[0], l[1]);
  m.Movlw(m.neg("low ((-N) >> 16)", 16));
  m.Movwf(HH(D));
  m.carry_link("PP2HH", HH(D), l[2], l[3]);
  m.Movlw(m.neg("low ((-N) >> 24)", 24));
  m.Movwf(HHH(D));
  m.carry_link("PP2HHH", HHH(D), l[4], l[5]);
}

void sub_WDWDDW(M& m) {
  const Jump_Labels l = m.draw(2);
  m.Movfw(m.R);
  m.Subwf_W(m.L);
  m.Movwf(m.D);
  m.copy(H(m.L), H(m.D));
  m.borrow_link(H(m.R), H(m.D), l[0], l[1]);
  extend_by_borrow(m);
}

// L the WORD, R the DWORD.
void sub_WDDWDW(M& m) {
  const std::string L = m.L, R = m.R, D = m.D;
  const Jump_Labels l = m.draw(6);
  if (m.dest_at(R)) {
    m.declare_pp2_dword();
    Move_Word_To_Dword(m.ctx, L, "PP2");
    return subtract_destination_from_pp2(m, l);
  }
  m.Movfw(R);
  m.Subwf_W(L);
  m.Movwf(D);
  m.copy(H(L), H(D));
  m.borrow_link(H(R), H(D), l[0], l[1]);
  m.Clrf(HH(D));
  m.borrow_link(HH(R), HH(D), l[2], l[3]);
  m.Clrf(HHH(D));
  m.borrow_link(HHH(R), HHH(D), l[4], l[5]);
}

// In place it leaves the carry = no borrow out of byte 3 (NEXT counting down).
void sub_DWBTDW(M& m) {
  const std::string L = m.L, D = m.D;
  if (!m.dest_at(L)) {
    m.Movfw(m.R);
    m.Subwf_W(L);
    m.Movwf(D);
    m.copy(H(L), H(D));
    m.copy(HH(L), HH(D));
    m.copy(HHH(L), HHH(D));
    m.Movlw(1);
    for (const std::string& t : {H(D), HH(D), HHH(D)}) {
      m.select_bank(t);  // before the skip
      m.Btfss_C();
      m.line("\tSubwf " + t + ",F");
    }
    return;
  }
  const Jump_Labels l = m.draw(6);
  m.declare_pp2_dword();
  m.Clrf("PP2HHH");
  m.Clrf("PP2HH");
  m.Clrf("PP2H");
  m.Movfw(m.R);
  m.Movwf("PP2");
  m.Subwf_F(D);
  m.borrow_link("PP2H", H(D), l[0], l[1]);
  m.borrow_link("PP2HH", HH(D), l[2], l[3]);
  m.borrow_link("PP2HHH", HHH(D), l[4], l[5]);
}

void sub_DWNMDW(M& m) {
  const std::string L = m.L, D = m.D;
  const std::string DP[] = {H(D), HH(D), HHH(D)};
  if (m.dest_at(L)) {
    if (m.k < 256) {
      m.Movlw(m.k);
      m.Subwf_F(D);
      for (const std::string& t : DP) m.borrow_only(t);
      return;
    }
    // D plus the negated constant; its carry is the no-borrow of D - k.
    const Jump_Labels l = m.draw(3);
    m.Movlw(m.neg("low ((-N))", 0));
    m.Addwf_F(D);
    for (int j = 0; j < 3; ++j) {
      const int shift = 8 * (j + 1);
      if (m.core12()) {  // no Addlw
        m.add_const_with_carry(DP[j], ((0u - m.k) >> shift) & 255);
        continue;
      }
      m.Movlw(m.neg("low ((-N) >> " + M::dec(shift) + ")", shift));
      m.Clrz();
      m.Btfsc_C();
      m.Addlw(1);
      m.jz(l[j]);
      m.Addwf_F(DP[j]);
      m.place(l[j]);
    }
    return;
  }
  const std::string LP[] = {H(L), HH(L), HHH(L)};
  if (m.k < 256) {
    m.Movlw(m.k);
    m.Subwf_W(L);
    m.Movwf(D);
    for (int j = 0; j < 3; ++j) {
      m.copy(LP[j], DP[j]);
      m.borrow_only(DP[j]);
    }
    return;
  }
  const Jump_Labels l = m.draw(6);
  m.Movlw(m.neg("low ((-N))", 0));
  m.Addwf_W(L);
  m.Movwf(D);
  for (int j = 0; j < 3; ++j) {
    const int shift = 8 * (j + 1);
    m.Movlw(m.neg("low ((-N) >> " + M::dec(shift) + ")", shift));
    m.Movwf(DP[j]);
    m.carry_link(LP[j], DP[j], l[2 * j], l[2 * j + 1]);
  }
}

void sub_DWWDDW(M& m) {
  const std::string L = m.L, R = m.R, D = m.D;
  const Jump_Labels l = m.draw(2);
  if (m.dest_at(L)) {
    m.Movfw(R);
    m.Subwf_F(D);
    m.borrow_link(H(R), H(D), l[0], l[1]);
    m.borrow_only(HH(D));
    m.borrow_only(HHH(D));
    return;
  }
  m.Movfw(R);
  m.Subwf_W(L);
  m.Movwf(D);
  m.copy(H(L), H(D));
  m.borrow_link(H(R), H(D), l[0], l[1]);
  m.copy(HH(L), HH(D));
  m.borrow_only(HH(D));
  m.copy(HHH(L), HHH(D));
  m.borrow_only(HHH(D));
}

// In place the top link is a full borrow link, so the carry is the
// no-borrow out of byte 3 for every right operand.
void sub_DWDWDW(M& m) {
  const std::string L = m.L, R = m.R, D = m.D;
  const Jump_Labels l = m.draw(6);
  if (m.dest_at(L)) {
    m.Movfw(R);
    m.Subwf_F(D);
    m.borrow_link(H(R), H(D), l[0], l[1]);
    m.borrow_link(HH(R), HH(D), l[2], l[3]);
    m.borrow_link(HHH(R), HHH(D), l[4], l[5]);
    return;
  }
  if (m.dest_at(R)) {
    m.declare_pp2_dword();
    m.Movfw(D);
    m.Subwf_W(L);
    m.Movwf("PP2");
    m.copy(H(L), "PP2H");
    m.borrow_link(H(D), "PP2H", l[0], l[1]);
    m.copy(HH(L), "PP2HH");
    m.borrow_link(HH(D), "PP2HH", l[2], l[3]);
    m.copy(HHH(L), "PP2HHH");
    m.borrow_link(HHH(D), "PP2HHH", l[4], l[5]);
    Move_Dword_To_Dword(m.ctx, "PP2", D);
    return;
  }
  m.Movfw(R);
  m.Subwf_W(L);
  m.Movwf(D);
  m.copy(H(L), H(D));
  m.borrow_link(H(R), H(D), l[0], l[1]);
  m.copy(HH(L), HH(D));
  m.borrow_link(HH(R), HH(D), l[2], l[3]);
  m.copy(HHH(L), HHH(D));
  m.borrow_link(HHH(R), HHH(D), l[4], l[5]);
}

uint32_t fold_difference(uint32_t l, uint32_t r) { return l - r; }

using Sh = Member_Shape;

constexpr Member_Row kRows[] = {
    {"BTBTWR", Sh::Own, subtract_in_w},
    {"BTBTBT", Sh::Own, sub_byte_dest_registers},
    {"BTBTBI", Sh::Own, subtract_in_w},
    {"BTBTWD", Sh::Own, sub_BTBTWD},
    {"BTNMWR", Sh::Own, subtract_in_w},
    {"BTNMBT", Sh::Own, sub_BTNMBT},
    {"BTNMBI", Sh::Own, subtract_in_w},
    {"BTNMWD", Sh::Own, sub_BTNMWD},
    {"BTBIWR", Sh::Own, subtract_in_w},
    {"BTBIBT", Sh::Own, sub_BTBIBT},
    {"BTBIBI", Sh::Own, subtract_in_w},
    {"BTBIWD", Sh::Own, sub_BTBIWD},
    {"BTWDWR", Sh::Own, subtract_in_w},
    {"BTWDBT", Sh::Own, sub_byte_dest_registers},
    {"BTWDBI", Sh::Own, subtract_in_w},
    {"BTWDWD", Sh::Own, sub_BTWDWD},
    {"NMBTWR", Sh::Own, subtract_in_w},
    {"NMBTBT", Sh::Own, subtract_in_w},
    {"NMBTBI", Sh::Own, subtract_in_w},
    {"NMBTWD", Sh::Own, sub_NMBTWD},
    {"NMNMWR", Sh::Fold},
    {"NMNMBT", Sh::Fold},
    {"NMNMBI", Sh::Fold},
    {"NMNMWD", Sh::Fold},
    {"NMBIWR", Sh::Own, subtract_in_w},
    {"NMBIBT", Sh::Own, subtract_in_w},
    {"NMBIBI", Sh::Own, sub_NMBIBI},
    {"NMBIWD", Sh::Own, sub_NMBIWD},
    {"NMWDWR", Sh::Own, subtract_in_w},
    {"NMWDBT", Sh::Own, subtract_in_w},
    {"NMWDBI", Sh::Own, subtract_in_w},
    {"NMWDWD", Sh::Own, sub_NMWDWD},
    {"BIBTWR", Sh::Own, subtract_in_w},
    {"BIBTBT", Sh::Own, subtract_in_w},
    {"BIBTBI", Sh::Own, subtract_in_w},
    {"BIBTWD", Sh::Own, sub_BIBTWD},
    {"BINMWR", Sh::Own, subtract_in_w},
    {"BINMBT", Sh::Own, subtract_in_w},
    {"BINMBI", Sh::Own, sub_BINMBI},
    {"BINMWD", Sh::Own, sub_BINMWD},
    {"BIBIWR", Sh::Own, subtract_in_w},
    {"BIBIBT", Sh::Own, subtract_in_w},
    {"BIBIBI", Sh::Own, sub_BIBIBI},
    {"BIBIWD", Sh::Own, sub_BIBIWD},
    {"BIWDWR", Sh::Own, subtract_in_w},
    {"BIWDBT", Sh::Own, subtract_in_w},
    {"BIWDBI", Sh::Own, subtract_in_w},
    {"BIWDWD", Sh::Own, sub_BIWDWD},
    {"WDBTWR", Sh::Own, subtract_in_w},
    {"WDBTBT", Sh::Own, subtract_in_w},
    {"WDBTBI", Sh::Own, subtract_in_w},
    {"WDBTWD", Sh::Own, sub_WDBTWD},
    {"WDNMWR", Sh::Own, subtract_in_w},
    {"WDNMBT", Sh::Own, subtract_in_w},
    {"WDNMBI", Sh::Own, subtract_in_w},
    {"WDNMWD", Sh::Own, sub_WDNMWD},
    {"WDBIWR", Sh::Own, subtract_in_w},
    {"WDBIBT", Sh::Own, subtract_in_w},
    {"WDBIBI", Sh::Own, subtract_in_w},
    {"WDBIWD", Sh::Own, sub_WDBIWD},
    {"WDWDWR", Sh::Own, subtract_in_w},
    {"WDWDBT", Sh::Own, subtract_in_w},
    {"WDWDBI", Sh::Own, subtract_in_w},
    {"WDWDWD", Sh::Own, sub_WDWDWD},
    {"BTDWWR", Sh::Narrow, nullptr, "BTWDWR"},
    {"NMDWWR", Sh::Narrow, nullptr, "NMWDWR"},
    {"WDDWWR", Sh::Narrow, nullptr, "WDWDWR"},
    {"DWBTWR", Sh::Narrow, nullptr, "WDBTWR"},
    {"DWNMWR", Sh::Narrow, nullptr, "WDNMWR"},
    {"DWWDWR", Sh::Narrow, nullptr, "WDWDWR"},
    {"DWDWWR", Sh::Narrow, nullptr, "WDWDWR"},
    {"BTBTDW", Sh::Own, sub_BTBTDW},
    {"BTNMDW", Sh::Own, sub_BTNMDW},
    {"BTBIDW", Sh::Widen_Right, nullptr, "BTBTDW"},
    {"BTWDDW", Sh::Own, sub_BTWDDW},
    {"BTDWBT", Sh::Narrow, nullptr, "BTWDBT"},
    {"BTDWBI", Sh::Narrow, nullptr, "BTWDBI"},
    {"BTDWWD", Sh::Narrow, nullptr, "BTWDWD"},
    {"BTDWDW", Sh::Own, sub_BTDWDW},
    {"NMBTDW", Sh::Own, sub_NMBTDW},
    {"NMNMDW", Sh::Fold},
    {"NMBIDW", Sh::Widen_Right, nullptr, "NMBTDW"},
    {"NMWDDW", Sh::Own, sub_NMWDDW},
    {"NMDWBT", Sh::Narrow, nullptr, "NMWDBT"},
    {"NMDWBI", Sh::Narrow, nullptr, "NMWDBI"},
    {"NMDWWD", Sh::Narrow, nullptr, "NMWDWD"},
    {"NMDWDW", Sh::Own, sub_NMDWDW},
    {"BIBTDW", Sh::Widen_Left, nullptr, "BTBTDW"},
    {"BINMDW", Sh::Widen_Left, nullptr, "BTNMDW"},
    {"BIBIDW", Sh::Widen_Both, nullptr, "BTBTDW"},
    {"BIWDDW", Sh::Widen_Left, nullptr, "BTWDDW"},
    {"WDBTDW", Sh::Own, sub_WDBTDW},
    {"WDNMDW", Sh::Own, sub_WDNMDW},
    {"WDBIDW", Sh::Widen_Right, nullptr, "WDBTDW"},
    {"WDWDDW", Sh::Own, sub_WDWDDW},
    {"WDDWBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"WDDWBI", Sh::Narrow, nullptr, "WDWDBI"},
    {"WDDWWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"WDDWDW", Sh::Own, sub_WDDWDW},
    {"DWBTBT", Sh::Narrow, nullptr, "WDBTBT"},
    {"DWBTBI", Sh::Narrow, nullptr, "WDBTBI"},
    {"DWBTWD", Sh::Narrow, nullptr, "WDBTWD"},
    {"DWBTDW", Sh::Own, sub_DWBTDW},
    {"BIDWWR", Sh::Narrow, nullptr, "BIWDWR"},
    {"BIDWBT", Sh::Narrow, nullptr, "BIWDBT"},
    {"BIDWBI", Sh::Narrow, nullptr, "BIWDBI"},
    {"BIDWWD", Sh::Narrow, nullptr, "BIWDWD"},
    {"BIDWDW", Sh::Widen_Left, nullptr, "BTDWDW"},
    {"DWBIWR", Sh::Narrow, nullptr, "WDBIWR"},
    {"DWBIBT", Sh::Narrow, nullptr, "WDBIBT"},
    {"DWBIBI", Sh::Narrow, nullptr, "WDBIBI"},
    {"DWBIWD", Sh::Narrow, nullptr, "WDBIWD"},
    {"DWBIDW", Sh::Widen_Right, nullptr, "DWBTDW"},
    {"DWNMBT", Sh::Narrow, nullptr, "WDNMBT"},
    {"DWNMBI", Sh::Narrow, nullptr, "WDNMBI"},
    {"DWNMWD", Sh::Narrow, nullptr, "WDNMWD"},
    {"DWNMDW", Sh::Own, sub_DWNMDW},
    {"DWWDBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"DWWDBI", Sh::Narrow, nullptr, "WDWDBI"},
    {"DWWDWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"DWWDDW", Sh::Own, sub_DWWDDW},
    {"DWDWBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"DWDWBI", Sh::Narrow, nullptr, "WDWDBI"},
    {"DWDWWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"DWDWDW", Sh::Own, sub_DWDWDW},
};
static_assert(std::size(kRows) == 125);

const Unit_Table kTable{Arith_Unit::Integer_subtraction, kRows, fold_difference};

}  // namespace

const Unit_Table& Integer_Subtraction_Table() { return kTable; }

}  // namespace kestra
