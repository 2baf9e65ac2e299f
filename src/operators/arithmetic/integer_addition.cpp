// Integer_addition: the 125 members of "+" for integer operands. All write
// in-line code; no key is refused. L, R, D are the left operand, right
// operand and destination; K the constant as passed, k its value and lo,
// b1..b3, hi its bytes (see Member_Steps).
#include "state/context.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"

namespace kestra {

namespace {

using M = Member_Steps;
using S = const std::string&;

std::string H(S x) { return M::H(x); }
std::string HH(S x) { return M::HH(x); }
std::string HHH(S x) { return M::HHH(x); }

void call(M& m, const char* key, Member_Operands ops) { Integer_addition(m.ctx, key, ops); }

// ---- 1. byte-width sums of two registers ----------------------------------------

// Movfw L / Addwf R,W, then the destination's store.
void add_registers(M& m) {
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.store_result();
}

void add_BTBTBT(M& m) {
  if (m.dest_at(m.L)) {
    m.Movfw(m.R);
    m.Addwf_F(m.L);
  } else if (m.dest_at(m.R)) {
    m.Movfw(m.L);
    m.Addwf_F(m.R);
  } else {
    add_registers(m);
  }
}

void add_BTWDBT(M& m) {
  if (!m.dest_at(m.L)) return add_registers(m);
  m.Movfw(m.R);
  m.Addwf_F(m.L);
}

// ---- 2. a constant into a byte-width result -------------------------------------

void add_BTNMWR(M& m) {
  if (m.lo == 1) return m.Incf_W(m.L);
  m.Movlw(m.K);
  m.Addwf_W(m.L);
}

void add_BTNMBT(M& m) {
  if (m.dest_at(m.L)) {
    if (m.lo == 1) return m.Incf_F(m.D);  // the zero flag tells IJZ and IJNZ
    m.Movlw(m.K);
    m.Addwf_F(m.L);
    return;
  }
  add_BTNMWR(m);
  m.store_byte(m.D);
}

void add_NMWDWR(M& m) {
  if (m.lo == 1) return m.Incf_W(m.R);
  m.Movlw(m.lo);
  m.Addwf_W(m.R);
}

void add_NMWDBT(M& m) {
  m.line("; STANDARD VALUE " + m.K);
  m.line("; SIGNED VALUE " + M::dec(m.lo));
  add_NMWDWR(m);
  m.store_byte(m.D);
}

void add_NMDWWR(M& m) {
  if (m.k == 1) return m.Incf_W(m.R);
  m.Movlw(m.K);
  m.Addwf_W(m.R);
}

// Bit 0 of register + k: the register's bit 0, inverted when k is odd.
void add_constant_into_bit(M& m, S reg) {
  if (m.k % 2 == 0) return Move_Byte_To_Bit(m.ctx, reg, m.D, m.bD);
  m.Rrf_W(reg);
  m.select_bank(m.D);
  m.Skpnc();
  m.Bcf_Nobank(m.D, m.bD);
  m.Skpc();
  m.Bsf_Nobank(m.D, m.bD);
}

void add_BTNMBI(M& m) { add_constant_into_bit(m, m.L); }
void add_NMWDBI(M& m) { add_constant_into_bit(m, m.R); }

// ---- 3. a BIT added to a register -------------------------------------------------

// W := reg + the bit B.b.
void register_plus_bit(M& m, S reg, S B, int b) {
  if (m.core12()) {
    m.Clrw();
    m.Btfsc(B, b);
    m.Movlw(1);
    m.Addwf_W(reg);
    return;
  }
  m.Movfw(reg);
  m.Btfsc(B, b);
  m.Addlw(1);
}

void add_BTBI(M& m) {
  register_plus_bit(m, m.L, m.R, m.bR);
  m.store_result();
}

void add_BIWD(M& m) {
  register_plus_bit(m, m.R, m.L, m.bL);
  m.store_result();
}

// In place the bit is tested in D's bank, so it must be reachable from there
// (the 12-bit core selects banks by address bits 5 and 6).
void add_BTBIBT(M& m) {
  if (!m.core18() && m.dest_at(m.L) && m.bit_reachable_from(m.R, m.D)) {
    m.select_bank(m.D);
    m.Btfsc_Nobank(m.R, m.bR);
    m.line("\tIncf " + m.D + ",F");
    return;
  }
  add_BTBI(m);
}

// ---- 4. a BIT with a constant -----------------------------------------------------

void add_NMBIWR(M& m) {
  m.Movlw(m.K);
  m.Btfsc(m.R, m.bR);
  if (m.core12()) return m.Movlw(int64_t(int32_t(m.k)) + 1);
  m.Addlw(1);
}

void add_NMBIBT(M& m) {
  m.Movlw(m.K);
  m.Btfsc(m.R, m.bR);
  if (m.core12()) m.Movlw(m.lo + 1);
  else m.Addlw(1);
  m.store_byte(m.D);
}

void add_NMBIBI(M& m) {
  if (m.k % 2 == 0) return Move_Bit_To_Bit(m.ctx, m.R, m.bR, m.D, m.bD);
  // The digit carry holds the inverted bit across the bank selection.
  m.Clrdc();
  m.Btfss(m.R, m.bR);
  m.Setdc();
  m.select_bank(m.D);
  m.Skpndc();
  m.Bsf_Nobank(m.D, m.bD);
  m.Skpdc();
  m.Bcf_Nobank(m.D, m.bD);
}

// ---- 5. two BITs ------------------------------------------------------------------

// W := A + B (0, 1 or 2). The 12-bit core has no Addlw: the first bit goes
// through "PP4" (Movlw after the skip needs no bank).
void bit_plus_bit(M& m) {
  if (m.core12()) {
    m.declare("PP4");
    m.Clrw();
    m.Btfsc(m.L, m.bL);
    m.Movlw(1);
    m.Movwf("PP4");
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Addwf_W("PP4");
    return;
  }
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Addlw(1);
  m.Btfsc(m.R, m.bR);
  m.Addlw(1);
}

void add_BIBI(M& m) {
  bit_plus_bit(m);
  m.store_result();
}

// Bit 0 of the sum: the exclusive or of the two bits.
void add_BIBIBI(M& m) {
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  if (m.core12()) {
    m.Movlw(1);
    m.Btfsc(m.R, m.bR);
    m.Xorlw(1);
    m.store_bit(m.D, m.bD);  // Andlw sets the zero flag from W
    return;
  }
  m.Addlw(1);
  m.Btfsc(m.R, m.bR);
  m.Xorlw(1);
  m.select_bank(m.D);
  m.Skpnz();
  m.Bcf_Nobank(m.D, m.bD);
  m.Skpz();
  m.Bsf_Nobank(m.D, m.bD);
}

// ---- 6. WORD destinations ---------------------------------------------------------

void add_BTBTWD(M& m) {
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.store_byte(m.D);
  m.Clrf(H(m.D));
  m.Rlf_F(H(m.D));
}

void add_BTNMWD(M& m) {
  const std::string DH = H(m.D);
  m.Movlw(m.lo);
  m.Addwf_W(m.L);
  if (m.core18()) {
    m.store_word(m.D);
    if (m.hi == 0) return m.Rlf_F(DH);
    m.Movlw(m.hi);
    m.Addwfc_F(DH);
    return;
  }
  m.store_byte(m.D);
  if (m.hi == 0) {
    m.Clrf(DH);
    m.Rlf_F(DH);
    return;
  }
  m.Movlw(m.hi);
  if (m.core12()) {
    m.Btfsc_C();
    m.Movlw(m.hi + 1);
  } else {
    m.Skpnc();
    m.Addlw(1);
  }
  m.Movwf(DH);
}

void add_BTBIWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    m.Clrw();
    m.Btfsc(m.R, m.bR);
    m.Movlw(1);
    m.Addwf_W(m.L);
    m.store_word(m.D);
    m.Rlf_F(DH);
    return;
  }
  m.Movfw(m.L);
  m.Clrc();
  m.Btfsc(m.R, m.bR);
  m.Addlw(1);
  m.store_byte(m.D);
  m.Clrf(DH);
  m.Rlf_F(DH);
}

// Constant + BIT into a WORD (k taken to 16 bits). On the 12-bit core the
// carry out of lo + bit is known at compile time: only lo = 255 has one.
void add_NMBIWD(M& m) {
  const std::string DH = H(m.D);
  if (m.core12()) {
    const bool wraps = m.lo == 255;
    m.Movlw(m.lo);
    m.Btfsc(m.R, m.bR);
    m.Movlw((m.lo + 1) & 255);
    m.store_byte(m.D);
    m.Movlw(m.hi);
    if (wraps) {
      m.Btfsc(m.R, m.bR);
      m.Movlw((m.hi + 1) & 255);
    }
    m.Movwf(DH);
    return;
  }
  m.Clrw();
  m.Btfsc(m.R, m.bR);
  m.Movlw(1);
  m.Addlw(m.lo);
  if (m.core18()) {
    m.store_word(m.D);
    if (m.hi == 0) return m.Rlf_F(DH);
    m.Movlw(m.hi);
    m.Addwfc_F(DH);
    return;
  }
  m.store_byte(m.D);
  if (m.hi == 0) {
    m.Clrf(DH);
    m.Rlf_F(DH);
    return;
  }
  m.Movlw(m.hi);
  m.Skpnc();
  m.Addlw(1);
  m.Movwf(DH);
}

// W holds the low sum, C its carry: W := the high byte RH + C.
void high_byte_plus_carry(M& m, S RH) {
  if (m.core12()) {
    m.Movfw(RH);
    m.Btfsc_C();
    m.line("\tIncf\t" + RH + ",W");
  } else if (m.core14()) {
    m.Movfw(RH);
    m.Skpnc();
    m.Addlw(1);
  } else {
    m.Clrf("WREG");
    m.Addwfc_W(RH);
  }
}

void add_BTWDWD(M& m) {
  const std::string RH = H(m.R), DH = H(m.D);
  if (m.dest_at(m.R)) {
    m.Movfw(m.L);
    m.Addwf_F(m.D);
    m.select_bank(DH);
    m.Skpnc();
    m.line("\tIncf " + DH + ",F");
    return;
  }
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.store_byte(m.D);
  high_byte_plus_carry(m, RH);
  m.store_byte(DH);
}

void add_BIWDWD(M& m) {
  const std::string RH = H(m.R), DH = H(m.D);
  m.Clrw();
  m.Btfsc(m.L, m.bL);
  m.Movlw(1);
  if (m.dest_at(m.R)) {
    m.Addwf_F(m.D);
    m.select_bank(DH);
    m.Skpnc();
    m.line("\t Incf " + DH + ",F");
    return;
  }
  m.Addwf_W(m.R);
  m.store_byte(m.D);
  if (m.core12()) {
    m.Movfw(RH);
    m.Btfsc_C();
    m.line("\tIncf " + RH + ",W");
  } else {
    m.Movfw(RH);
    m.Skpnc();
    m.Addlw(1);
  }
  m.store_byte(DH);
}

// W := hi + C (12-bit: a choice of two literals).
void high_constant_plus_carry(M& m) {
  m.Movlw(m.hi);
  if (m.core12()) {
    m.Btfsc_C();
    m.Movlw(m.hi + 1);
  } else {
    m.Skpnc();
    m.Addlw(1);
  }
}

void add_NMWDWD(M& m) {
  const std::string RH = H(m.R), DH = H(m.D);
  const uint32_t k16 = m.k & 65535;
  if (m.dest_at(m.R)) {
    if (k16 == 256) return m.Incf_F(DH);
    if (m.lo == 0) {
      m.Movlw(m.hi);
      m.Addwf_F(DH);
      return;
    }
    if (k16 == 1) {
      m.Incf_F(m.D);
      if (m.core18()) {
        m.Clrw();
        m.Addwfc_F(DH);
        return;
      }
      m.select_bank(DH);
      m.Skpnz();
      m.line("\tIncf " + DH + ",F");
      return;
    }
    m.Movlw(m.lo);
    m.Addwf_F(m.D);
    if (m.core18()) {
      m.Movlw(m.hi);
      m.Addwfc_F(DH);
      return;
    }
    m.select_bank(DH);
    if (m.hi == 0) {
      m.Skpnc();
      m.line("\tIncf " + DH + ",F");
      return;
    }
    high_constant_plus_carry(m);
    m.Addwf_F(DH);
    return;
  }
  if (m.lo == 0) {
    m.Movfw(m.R);
    m.Movwf(m.D);
    m.Movlw(m.hi);
    m.Addwf_W(RH);
    m.Movwf(DH);
    return;
  }
  m.Movlw(m.lo);
  m.Addwf_W(m.R);
  m.store_byte(m.D);
  if (m.hi > 0) {
    high_constant_plus_carry(m);
    m.Addwf_W(RH);
  } else if (m.core12()) {
    m.Movfw(RH);
    m.Btfsc_C();
    m.Incf_W(RH);
  } else {
    m.Movfw(RH);
    m.Skpnc();
    m.Addlw(1);
  }
  m.store_byte(DH);
}

// In place the other operand's high byte plus the carry is added to DH.
void add_word_in_place(M& m, S other) {
  const std::string OH = H(other), DH = H(m.D);
  m.Movfw(other);
  m.Addwf_F(m.D);
  m.Movfw(OH);
  if (m.core12()) {
    m.Skpnc();
    m.line("\tIncf " + OH + ",W");
  } else {
    m.Skpnc();
    m.Addlw(1);
  }
  m.Addwf_F(DH);
}

void add_WDWDWD(M& m) {
  const std::string LH = H(m.L), RH = H(m.R), DH = H(m.D);
  if (m.dest_at(m.L)) return add_word_in_place(m, m.R);
  if (m.dest_at(m.R)) {
    if (!m.core18()) return add_word_in_place(m, m.L);
    m.Movfw(m.L);
    m.Addwf_F(m.D);
    m.Movfw(LH);
    m.Addwfc_F(DH);
    return;
  }
  if (m.core18()) {
    m.Movfw(m.R);
    m.Addwf_W(m.L);
    m.Movwf(m.D);
    m.Movfw(RH);
    m.Addwfc_W(LH);
    m.Movwf(DH);
    return;
  }
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.store_byte(m.D);
  m.Movfw(LH);
  m.Skpnc();
  if (m.core12()) m.line("\tIncf " + LH + ",W");
  else m.Addlw(1);
  m.Addwf_W(RH);
  m.store_byte(DH);
}

// ---- 7. DWORD destinations --------------------------------------------------------

void add_BTBTDW(M& m) {
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.Movwf(m.D);
  m.Clrf(H(m.D));
  m.Rlf_F(H(m.D));
  m.sign_fill(H(m.D), HH(m.D), HHH(m.D));
}

// k above 255 (a negative text included) runs one carry chain through the
// constant's bytes, so every sum keeps its 32 bits.
void add_BTNMDW(M& m) {
  const std::string DH = H(m.D), DHH = HH(m.D), DHHH = HHH(m.D);
  if (m.k <= 255) {
    m.Clrf(DH);
    m.Clrf(DHH);
    m.Clrf(DHHH);
    m.Movlw(m.K);
    m.Addwf_W(m.L);
    m.Movwf(m.D);
    m.Rlf_F(DH);
    return;
  }
  m.Movlw(m.lo);
  m.Addwf_W(m.L);
  m.Movwf(m.D);
  m.load_byte(m.b1, DH);
  m.carry_in(DH);
  m.load_byte(m.b2, DHH);
  m.carry_in(DHH);
  m.load_byte(m.b3, DHHH);
  m.carry_in(DHHH);
}

// The sum keeps its 17 bits: DHH takes the carry out of the high byte.
void add_BTWDDW(M& m) {
  const std::string DH = H(m.D), DHH = HH(m.D);
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.Movwf(m.D);
  m.copy(H(m.R), DH);
  m.carry_in(DH);
  m.Clrf(DHH);
  m.Rlf_F(DHH);
  m.Clrf(HHH(m.D));
}

void add_WDWDDW(M& m) {
  const std::string DH = H(m.D), DHH = HH(m.D);
  m.Movfw(m.R);
  m.Addwf_W(m.L);
  m.Movwf(m.D);
  m.copy(H(m.L), DH);
  m.Movfw(H(m.R));
  m.carry_add(H(m.R), DH);
  m.Clrf(DHH);
  m.Rlf_F(DHH);
  m.Clrf(HHH(m.D));
}

// Movlw 0 / Btfsc STATUS,0 / Movlw 1 / Addwf T,F, or with a jump over the
// Movlw 1 when the code spans pages.
void carry_byte_into(M& m, S t, S l) {
  m.Movlw(0);
  if (m.one_page()) {
    m.Btfsc_C();
    m.Movlw(1);
  } else {
    m.jnc(l);
    m.Movlw(1);
    m.place(l);
  }
  m.Addwf_F(t);
}

void add_BTDWDW(M& m) {
  const Jump_Labels l = m.draw(3);
  m.Movfw(m.L);
  m.Addwf_W(m.R);
  m.Movwf(m.D);
  m.copy(H(m.R), H(m.D));
  carry_byte_into(m, H(m.D), l[0]);
  m.copy(HH(m.R), HH(m.D));
  carry_byte_into(m, HH(m.D), l[1]);
  m.copy(HHH(m.R), HHH(m.D));
  carry_byte_into(m, HHH(m.D), l[2]);
}

// Through PP2, so that D may share its RAM with R. Every constant keeps all
// 32 bits of the sum.
void add_NMWDDW(M& m) {
  m.declare_pp2_dword();
  if (m.k <= 255) {
    m.Movlw(m.lo);
    m.Addwf_W(m.R);
    m.Movwf("PP2");
    m.copy(H(m.R), "PP2H");
    m.carry_in("PP2H");
    m.Clrf("PP2HH");
    m.Rlf_F("PP2HH");
    m.Clrf("PP2HHH");
    Move_Dword_To_Dword(m.ctx, "PP2", m.D);
    return;
  }
  const Jump_Labels l = m.draw(6);
  m.copy(H(m.R), "PP2H");
  m.Movfw(m.R);
  m.Movwf("PP2");
  m.Clrf("PP2HH");
  m.Clrf("PP2HHH");
  if (m.core12()) {  // no Addlw
    m.Movlw(m.lo);
    m.Addwf_W("PP2");
  } else {
    m.Addlw(m.lo);
  }
  m.Movwf(m.D);
  m.load_byte(m.b1, H(m.D));
  m.Movfw("PP2H");
  m.carry_add("PP2H", H(m.D), l[0], l[1]);
  m.load_byte(m.b2, HH(m.D));
  m.Movfw("PP2HH");
  m.carry_add("PP2HH", HH(m.D), l[2], l[3]);
  m.load_byte(m.b3, HHH(m.D));
  m.Movfw("PP2HHH");
  m.carry_add("PP2HHH", HHH(m.D), l[4], l[5]);
}

// Clrw / Btfsc STATUS,0 / Movlw 1 / Addwf T,F: T plus the carry.
void clrw_carry_in(M& m, S t) {
  m.Clrw();
  m.Btfsc_C();
  m.Movlw(1);
  m.Addwf_F(t);
}

void add_NMDWDW(M& m) {
  const std::string R = m.R, D = m.D;
  if (m.dest_at(R)) {
    if (m.k <= 255) {
      m.Movlw(m.lo);
      m.Addwf_F(D);
      for (const std::string& t : {H(D), HH(D), HHH(D)}) clrw_carry_in(m, t);
      return;
    }
    const Jump_Labels l = m.draw(3);
    m.Movlw(m.lo);
    m.Addwf_F(D);
    const std::string parts[] = {D, H(D), HH(D), HHH(D)};
    const uint32_t bytes[] = {m.b1, m.b2, m.b3};
    for (int j = 0; j < 3; ++j) {
      const std::string &p = parts[j], &t = parts[j + 1];
      if (m.core12()) {  // no Addlw: the byte plus the carry is known but for the carry
        m.add_const_with_carry(t, bytes[j]);
        continue;
      }
      // W := c + C; when that wraps to 0 the add is skipped and the carry
      // of Addlw carries on.
      m.Movlw(bytes[j]);
      m.Clrz();
      m.Btfsc_C();
      m.Addlw(1);
      if (m.same_bank(p, t)) {
        m.select_bank(t);
        m.Btfss_Nobank("STATUS", 2);
        m.Addwf_F(t);
      } else {
        m.jz(l[j]);
        m.Addwf_F(t);
        m.place(l[j]);
      }
    }
    return;
  }
  if (m.k <= 255) {
    m.Movlw(m.K);
    m.Addwf_W(R);
    m.Movwf(D);
    m.copy(H(R), H(D));
    clrw_carry_in(m, H(D));
    m.Movfw(HH(R));
    m.Movwf(HH(D));
    clrw_carry_in(m, HH(D));
    m.copy(HHH(R), HHH(D));
    clrw_carry_in(m, HHH(D));
    return;
  }
  const Jump_Labels l = m.draw(6);
  m.Movlw(m.lo);
  m.Addwf_W(R);
  m.Movwf(D);
  m.load_byte(m.b1, H(D));
  m.Movfw(H(R));
  m.carry_add(H(R), H(D), l[0], l[1]);
  m.load_byte(m.b2, HH(D));
  m.Movfw(HH(R));
  m.carry_add(HH(R), HH(D), l[2], l[3]);
  m.load_byte(m.b3, HHH(D));
  m.Movfw(HHH(R));
  m.carry_add(HHH(R), HHH(D), l[4], l[5]);
}

// L the WORD, R the DWORD.
void add_WDDWDW(M& m) {
  const std::string L = m.L, R = m.R, D = m.D;
  m.Movfw(L);
  m.Addwf_W(R);
  m.Movwf(D);
  m.copy(H(R), H(D));
  m.Movfw(H(L));
  m.carry_add(H(L), H(D));
  m.copy(HH(R), HH(D));
  m.carry_in(HH(D));
  m.copy(HHH(R), HHH(D));
  m.carry_in(HHH(D));
}

// L the DWORD, R the WORD; in place it leaves the carry out of byte 3 (NEXT).
void add_DWWDDW(M& m) {
  if (!m.dest_at(m.L)) return call(m, "WDDWDW", {m.R, 0, m.L, 0, m.D, 0});
  const Jump_Labels l = m.draw(2);
  m.Movfw(m.R);
  m.Addwf_F(m.D);
  m.Movfw(H(m.R));
  m.carry_add(H(m.R), H(m.D), l[0], l[1]);
  m.carry_in(HH(m.D));
  m.carry_in(HHH(m.D));
}

void add_DWDWDW(M& m) {
  const std::string L = m.L, R = m.R, D = m.D;
  const Jump_Labels l = m.draw(6);
  if (m.dest_at(L) || m.dest_at(R)) {
    const std::string other = m.dest_at(L) ? R : L;
    m.Movfw(other);
    m.Addwf_F(D);
    m.Movfw(H(other));
    m.carry_add(H(other), H(D), l[0], l[1]);
    m.Movfw(HH(other));
    m.carry_add(HH(other), HH(D), l[2], l[3]);
    m.Movfw(HHH(other));
    m.carry_add(HHH(other), HHH(D), l[4], l[5]);
    return;
  }
  m.Movfw(R);
  m.Addwf_W(L);
  m.Movwf(D);
  m.copy(H(L), H(D));
  m.Movfw(H(R));
  m.carry_add(H(R), H(D), l[0], l[1]);
  m.Movfw(HH(L));
  m.Movwf(HH(D));
  m.Movfw(HH(R));
  m.carry_add(HH(R), HH(D), l[2], l[3]);
  m.copy(HHH(L), HHH(D));
  m.Movfw(HHH(R));
  m.carry_add(HHH(R), HHH(D), l[4], l[5]);
}

uint32_t fold_sum(uint32_t l, uint32_t r) { return l + r; }

using Sh = Member_Shape;

constexpr Member_Row kRows[] = {
    {"BTBTWR", Sh::Own, add_registers},
    {"BTBTBT", Sh::Own, add_BTBTBT},
    {"BTBTBI", Sh::Own, add_registers},
    {"BTBTWD", Sh::Own, add_BTBTWD},
    {"BTNMWR", Sh::Own, add_BTNMWR},
    {"BTNMBT", Sh::Own, add_BTNMBT},
    {"BTNMBI", Sh::Own, add_BTNMBI},
    {"BTNMWD", Sh::Own, add_BTNMWD},
    {"BTBIWR", Sh::Own, add_BTBI},
    {"BTBIBT", Sh::Own, add_BTBIBT},
    {"BTBIBI", Sh::Own, add_BTBI},
    {"BTBIWD", Sh::Own, add_BTBIWD},
    {"BTWDWR", Sh::Own, add_registers},
    {"BTWDBT", Sh::Own, add_BTWDBT},
    {"BTWDBI", Sh::Own, add_registers},
    {"BTWDWD", Sh::Own, add_BTWDWD},
    {"NMBTWR", Sh::Swap, nullptr, "BTNMWR"},
    {"NMBTBT", Sh::Swap, nullptr, "BTNMBT"},
    {"NMBTBI", Sh::Swap, nullptr, "BTNMBI"},
    {"NMBTWD", Sh::Swap, nullptr, "BTNMWD"},
    {"NMNMWR", Sh::Fold},
    {"NMNMBT", Sh::Fold},
    {"NMNMBI", Sh::Fold},
    {"NMNMWD", Sh::Fold},
    {"NMBIWR", Sh::Own, add_NMBIWR},
    {"NMBIBT", Sh::Own, add_NMBIBT},
    {"NMBIBI", Sh::Own, add_NMBIBI},
    {"NMBIWD", Sh::Own, add_NMBIWD},
    {"NMWDWR", Sh::Own, add_NMWDWR},
    {"NMWDBT", Sh::Own, add_NMWDBT},
    {"NMWDBI", Sh::Own, add_NMWDBI},
    {"NMWDWD", Sh::Own, add_NMWDWD},
    {"BIBTWR", Sh::Swap, nullptr, "BTBIWR"},
    {"BIBTBT", Sh::Swap, nullptr, "BTBIBT"},
    {"BIBTBI", Sh::Swap, nullptr, "BTBIBI"},
    {"BIBTWD", Sh::Swap, nullptr, "BTBIWD"},
    {"BINMWR", Sh::Swap, nullptr, "NMBIWR"},
    {"BINMBT", Sh::Swap, nullptr, "NMBIBT"},
    {"BINMBI", Sh::Swap, nullptr, "NMBIBI"},
    {"BINMWD", Sh::Swap, nullptr, "NMBIWD"},
    {"BIBIWR", Sh::Own, add_BIBI},
    {"BIBIBT", Sh::Own, add_BIBI},
    {"BIBIBI", Sh::Own, add_BIBIBI},
    {"BIBIWD", Sh::Own, add_BIBI},
    {"BIWDWR", Sh::Own, add_BIWD},
    {"BIWDBT", Sh::Own, add_BIWD},
    {"BIWDBI", Sh::Own, add_BIWD},
    {"BIWDWD", Sh::Own, add_BIWDWD},
    {"WDBTWR", Sh::Swap, nullptr, "BTWDWR"},
    {"WDBTBT", Sh::Swap, nullptr, "BTWDBT"},
    {"WDBTBI", Sh::Swap, nullptr, "BTWDBI"},
    {"WDBTWD", Sh::Swap, nullptr, "BTWDWD"},
    {"WDNMWR", Sh::Swap, nullptr, "NMWDWR"},
    {"WDNMBT", Sh::Swap, nullptr, "NMWDBT"},
    {"WDNMBI", Sh::Swap, nullptr, "NMWDBI"},
    {"WDNMWD", Sh::Swap, nullptr, "NMWDWD"},
    {"WDBIWR", Sh::Swap, nullptr, "BIWDWR"},
    {"WDBIBT", Sh::Swap, nullptr, "BIWDBT"},
    {"WDBIBI", Sh::Swap, nullptr, "BIWDBI"},
    {"WDBIWD", Sh::Swap, nullptr, "BIWDWD"},
    {"WDWDWR", Sh::Own, add_registers},
    {"WDWDBT", Sh::Own, add_registers},
    {"WDWDBI", Sh::Own, add_registers},
    {"WDWDWD", Sh::Own, add_WDWDWD},
    {"BTDWWR", Sh::Own, add_registers},
    {"NMDWWR", Sh::Own, add_NMDWWR},
    {"WDDWWR", Sh::Own, add_registers},
    {"DWBTWR", Sh::Swap, nullptr, "BTDWWR"},
    {"DWNMWR", Sh::Swap, nullptr, "NMDWWR"},
    {"DWWDWR", Sh::Swap, nullptr, "WDDWWR"},
    {"DWDWWR", Sh::Own, add_registers},
    {"BTBTDW", Sh::Own, add_BTBTDW},
    {"BTNMDW", Sh::Own, add_BTNMDW},
    {"BTBIDW", Sh::Widen_Right, nullptr, "BTBTDW"},
    {"BTWDDW", Sh::Own, add_BTWDDW},
    {"BTDWBT", Sh::Narrow, nullptr, "BTBTBT"},
    {"BTDWBI", Sh::Narrow, nullptr, "BTBTBI"},
    {"BTDWWD", Sh::Narrow, nullptr, "BTWDWD"},
    {"BTDWDW", Sh::Own, add_BTDWDW},
    {"NMBTDW", Sh::Swap, nullptr, "BTNMDW"},
    {"NMNMDW", Sh::Fold},
    {"NMBIDW", Sh::Widen_Right, nullptr, "NMBTDW"},
    {"NMWDDW", Sh::Own, add_NMWDDW},
    {"NMDWBT", Sh::Narrow, nullptr, "NMWDBT"},
    {"NMDWBI", Sh::Narrow, nullptr, "NMWDBI"},
    {"NMDWWD", Sh::Narrow, nullptr, "NMWDWD"},
    {"NMDWDW", Sh::Own, add_NMDWDW},
    {"BIBTDW", Sh::Widen_Left, nullptr, "BTBTDW"},
    {"BINMDW", Sh::Widen_Left, nullptr, "BTNMDW"},
    {"BIBIDW", Sh::Widen_Both, nullptr, "BTBTDW"},
    {"BIWDDW", Sh::Widen_Left, nullptr, "BTWDDW"},
    {"WDBTDW", Sh::Swap, nullptr, "BTWDDW"},
    {"WDNMDW", Sh::Swap, nullptr, "NMWDDW"},
    {"WDBIDW", Sh::Widen_Right, nullptr, "WDBTDW"},
    {"WDWDDW", Sh::Own, add_WDWDDW},
    {"WDDWBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"WDDWBI", Sh::Own, add_registers},
    {"WDDWWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"WDDWDW", Sh::Own, add_WDDWDW},
    {"DWBTBT", Sh::Swap, nullptr, "BTDWBT"},
    {"DWBTBI", Sh::Swap, nullptr, "BTDWBI"},
    {"DWBTWD", Sh::Swap, nullptr, "BTDWWD"},
    {"DWBTDW", Sh::Swap, nullptr, "BTDWDW"},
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
    {"DWNMBT", Sh::Swap, nullptr, "NMDWBT"},
    {"DWNMBI", Sh::Swap, nullptr, "NMDWBI"},
    {"DWNMWD", Sh::Swap, nullptr, "NMDWWD"},
    {"DWNMDW", Sh::Swap, nullptr, "NMDWDW"},
    {"DWWDBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"DWWDBI", Sh::Narrow, nullptr, "WDWDBI"},
    {"DWWDWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"DWWDDW", Sh::Own, add_DWWDDW},
    {"DWDWBT", Sh::Narrow, nullptr, "WDWDBT"},
    {"DWDWBI", Sh::Narrow, nullptr, "WDWDBI"},
    {"DWDWWD", Sh::Narrow, nullptr, "WDWDWD"},
    {"DWDWDW", Sh::Own, add_DWDWDW},
};
static_assert(std::size(kRows) == 125);

const Unit_Table kTable{Arith_Unit::Integer_addition, kRows, fold_sum};

}  // namespace

const Unit_Table& Integer_Addition_Table() { return kTable; }

}  // namespace kestra
