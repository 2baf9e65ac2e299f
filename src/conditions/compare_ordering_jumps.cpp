// The jump members of ">=", "<=", ">" and "<". The Greater_Or_Equal and
// Greater families have code for every pair; "<=" and "<" exchange the
// operands (a <= b as b >= a) except where they have code of their own.
// BYTE, BIT and WORD order as unsigned numbers, also against 0; any pair
// with a DWORD is a signed 32-bit comparison. A constant out of a BYTE's or
// WORD's range decides the relation at compile time.
#include "conditions/compare_steps.h"

namespace kestra {

namespace {

// The 12-bit core keeps the BIT of a BIT-WORD ordering in PP4.
std::string bit_byte(Cmp& m) { return m.has(Op::Addlw) ? "PP0" : "PP4"; }

// ---- left >= right ----

void ge_bt_bt(Cmp& m) {
  m.Clrwdt();
  // Cpfslt skips the next instruction when left is below W, so the far jump runs for left >=
  // right. In the other form C set means no borrow: 5 - 5 jumps, 4 - 5 does not.
  if (m.fast()) m.Movfw(m.R.name).Cpfslt(m.L.name).far_jump(m.T);
  else m.Movfw(m.R.name).Subwf_W(m.L.name).on_c(m.T);
}

// For 0 the jump is unconditional, and above 255 only the Clrwdt is written. For 255 the fast form
// puts b + 1 in W, which is zero only for b = 255, the one byte that passes.
void ge_bt_nm(Cmp& m) {
  const std::string& b = m.L.name;
  const uint32_t k = Cmp::value(m.R);
  m.Clrwdt();
  if (k == 0) m.jump(m.T);
  else if (k > 255) return;
  else if (m.fast() && k == 255) m.Infsnz_W(b).far_jump(m.T);
  else if (m.fast()) m.Movlw(m.R.name).Cpfslt(b).far_jump(m.T);
  else m.load_w(m.R.name).Subwf_W(b).on_c(m.T);
}

// With the bit set C ends set exactly when b >= 1; clear, C stays set.
void ge_bt_bi(Cmp& m) {
  m.Clrwdt();
  // Without Addlw the bit goes into W as 0 or 1 and b - W sets C for b >= W. With it, 1 + 255
  // carries and 0 + 255 does not; Movfw changes Z but not C, so the C set at the start survives
  // when Btfsc skips the addition.
  if (!m.has(Op::Addlw)) m.bit_to_w(m.R).Subwf_W(m.L.name);
  else m.Setc().Movfw(m.L.name).Btfsc(m.R.name, m.R.bit).Addlw(255);
  m.on_c(m.T);
}

void ge_bt_wd(Cmp& m) {
  const std::string s = m.label();
  m.Clrwdt().Movfw(m.R.byte(1));
  if (m.fast()) m.nz_skip(s).Movfw(m.R.name).Cpfslt(m.L.name).far_jump(m.T);
  else m.on_nz(s).Movfw(m.R.name).Subwf_W(m.L.name).on_c(m.T);
  m.place(s);
}

void ge_dword(Cmp& m) { Dword_Ordering(m, true, true); }

void ge_fl(Cmp& m) { m.float_call(Relation::Greater_Or_Equal, Fill_Float_Operands).jump_if_w_one(); }

// k >= b as b < k + 1.
void ge_nm_bt(Cmp& m) {
  const std::string& b = m.R.name;
  const uint32_t k = Cmp::value(m.L);
  // 255 belongs here too: every byte passes, and k + 1 in the last form below would no longer fit
  // in an 8-bit literal.
  if (k > 254) {
    m.jump(m.T);
    return;
  }
  m.Clrwdt();
  // Cpfsgt skips for b > k and so takes k as it is. The last form needs k + 1: for k = 9 it
  // computes b - 10, which borrows for b up to 9.
  if (k == 0) m.Movfw(b).on_z(m.T);
  else if (m.fast()) m.Movlw(m.L.name).Cpfsgt(b).far_jump(m.T);
  else m.Movlw(k + 1).Subwf_W(b).on_nc(m.T);
}

void ge_nm_bi(Cmp& m) {
  if (Cmp::value(m.L) != 0) {
    m.jump(m.T);
    return;
  }
  m.Clrwdt().on_clear(m.R, m.T);
}

void ge_nm_wd(Cmp& m) {
  const uint32_t k = Cmp::value(m.L), hi = k >> 8, lo = k & 255;
  const std::string &w = m.R.name, wh = m.R.byte(1);
  const std::string s = m.label();
  m.Clrwdt();
  if (k == 0) {
    m.Movfw(w).Iorwf_W(wh).on_z(m.T);
  } else if (k >= 65535) {
    // This has to come before the lo == 255 branches: with 65535 gone, a low byte of 255 leaves hi
    // at most 254, so hi + 1 fits in a byte.
    m.jump(m.T);
  } else if (m.fast()) {
    // Up to 255 the high byte must be 0; at 254 Incfsz skips the jump only for a low byte of 255.
    // With lo = 255 the low byte cannot matter: k = 511 asks for high <= 1. In the last form the
    // low borrow passes into Subwfb, and C clear means word < k + 1.
    if (k <= 253) m.Movfw(wh).nz_skip(s).Movlw(m.L.name).Cpfsgt(w).far_jump(m.T).place(s);
    else if (k == 254) m.Movfw(wh).nz_skip(s).Incfsz_W(w).far_jump(m.T).place(s);
    else if (k == 255) m.Movfw(wh).on_z(m.T);
    else if (lo == 255) m.Movlw(hi).Cpfsgt(wh).far_jump(m.T);
    else m.Movlw(lo + 1).Subwf_W(w).Movlw(hi).Subwfb_W(wh).on_nc(m.T);
  } else if (k <= 254) {
    m.Movfw(wh).on_nz(s).Movlw(k + 1).Subwf_W(w).on_nc(m.T).place(s);
  } else if (lo == 255) {
    m.Movlw(hi + 1).Subwf_W(wh).on_nc(m.T);
  } else if (hi == 255) {
    m.Incf_W(wh).on_nz(m.T).Movlw(lo + 1).Subwf_W(w).on_nc(m.T);
  } else {
    // A smaller high byte jumps, a larger one goes to s, and equal ones leave it to the low byte.
    // For k = 300 (hi 1, lo 44) the word 300 gives 44 - 45, a borrow, and jumps; 301 gives 45 - 45
    // and does not.
    m.Movlw(hi).Subwf_W(wh).on_nc(m.T).on_nz(s).Movlw(lo + 1).Subwf_W(w).on_nc(m.T).place(s);
  }
}

void ge_bi_bt(Cmp& m) {
  // Both tests read the flags of the one Subwf: byte - bit is zero or borrows exactly when the bit
  // is at least the byte.
  m.Clrwdt().bit_to_w(m.L).Subwf_W(m.R.name).on_z(m.T).on_nc(m.T);
}

// A BIT is at least 0, and at least 1 only when set.
void ge_bi_nm(Cmp& m) {
  const uint32_t k = Cmp::value(m.R);
  if (k == 0) m.jump(m.T);
  else if (k == 1) m.Clrwdt().on_set(m.L, m.T);
}

void ge_bi_bi(Cmp& m) { m.Clrwdt().on_set(m.L, m.T).on_clear(m.R, m.T); }

void ge_bi_wd(Cmp& m) {
  const std::string p = bit_byte(m);
  m.declare(p);
  const std::string s = m.label();
  // The bit is parked in p because loading the high byte overwrites W. A nonzero high byte puts
  // the word above either value of the bit.
  m.Clrwdt().bit_to_w(m.L).Movwf(p).Movfw(m.R.byte(1)).nz_skip(s);
  m.Movfw(m.R.name).Subwf_W(p).on_c(m.T).place(s);
}

void ge_wd_bt(Cmp& m) {
  m.label();
  m.Clrwdt().Movfw(m.L.byte(1)).on_nz(m.T).Movfw(m.R.name);
  if (m.fast()) m.Cpfslt(m.L.name).far_jump(m.T);
  else m.Subwf_W(m.L.name).on_c(m.T);
}

void ge_wd_nm(Cmp& m) {
  const uint32_t k = Cmp::value(m.R), hi = k >> 8, lo = k & 255;
  const std::string &w = m.L.name, wh = m.L.byte(1);
  const std::string s = m.label();
  if (k == 0) {
    m.jump(m.T);
    return;
  }
  if (k > 65535) return;
  m.Clrwdt();
  // 1 asks for any bit set in the word, 256 for any in the high byte. In between, a nonzero high
  // byte jumps at once and otherwise the low byte decides; at 255 low + 1 must wrap to zero.
  if (k == 1) {
    m.Movfw(w).Iorwf_W(wh).on_nz(m.T);
  } else if (k <= 254) {
    m.Movfw(wh).on_nz(m.T).Movlw(m.R.name);
    if (m.fast()) m.Cpfslt(w).far_jump(m.T);
    else m.Subwf_W(w).on_c(m.T);
  } else if (k == 255) {
    m.Movfw(wh).on_nz(m.T);
    if (m.fast()) m.Infsnz_W(w).far_jump(m.T);
    else m.Incf_W(w).on_z(m.T);
  } else if (k == 256) {
    if (m.fast()) m.Tstfsz(wh).far_jump(m.T);
    else m.Movfw(wh).on_nz(m.T);
  } else if (m.fast()) {
    m.Movlw(lo).Subwf_W(w).Movlw(hi).Subwfb_W(wh).on_c(m.T);
  } else {
    // C from the high bytes stands unless they are equal, when the low subtraction replaces it.
    // Movlw changes no flag, so lo can be loaded before Z is read. For k = 300 the word 512 gives
    // 2 - 1 and keeps C set; 299 reaches 43 - 44, which clears it.
    m.Movlw(hi).Subwf_W(wh).Movlw(lo);
    if (m.same_bank(wh, w)) m.z_then_raw("Subwf", w);
    else m.on_nz(s).Subwf_W(w).place(s);
    m.on_c(m.T);
  }
}

void ge_wd_bi(Cmp& m) {
  m.declare("PP0");
  m.Clrwdt().bit_to_w(m.R).Movwf("PP0").Movfw(m.L.byte(1)).on_nz(m.T);
  m.Movfw("PP0").Subwf_W(m.L.name).on_c(m.T);
}

void ge_wd_wd(Cmp& m) {
  const std::string &w1 = m.L.name, w1h = m.L.byte(1), &w2 = m.R.name, w2h = m.R.byte(1);
  const std::string s = m.label();
  m.Clrwdt();
  if (m.has(Op::Addwfc)) {
    m.Movfw(w2).Subwf_W(w1).Movfw(w2h).Subwfb_W(w1h).on_c(m.T);
    return;
  }
  // on_nc has to come before on_nz, since a smaller high byte also leaves Z clear and would be
  // taken for a larger one. Only equal high bytes reach the low subtraction.
  m.Movfw(w2h).Subwf_W(w1h).on_nc(s).on_nz(m.T).Movfw(w2).Subwf_W(w1).on_c(m.T).place(s);
}

// ---- left <= right, where not an exchanged >= ----

void le_bt_nm(Cmp& m) {
  if (Cmp::value(m.R) == 0) m.Movf_F(m.L.name).on_z(m.T);
  else Call_Member(m, {{Member_Form::Jump, Relation::Greater_Or_Equal}, Tag::NM, Tag::BT}, m.R, m.L, m.T);
}

void le_nm_bt(Cmp& m) {
  // The exchanged member would also jump for 0, but with a Clrwdt before it.
  if (Cmp::value(m.L) == 0) m.jump(m.T);
  else Call_Member(m, {{Member_Form::Jump, Relation::Greater_Or_Equal}, Tag::BT, Tag::NM}, m.R, m.L, m.T);
}

void le_nm_wd(Cmp& m) {
  if (Cmp::value(m.L) == 0) m.jump(m.T);
  else Call_Member(m, {{Member_Form::Jump, Relation::Greater_Or_Equal}, Tag::WD, Tag::NM}, m.R, m.L, m.T);
}

void le_wd_nm(Cmp& m) {
  if (Cmp::value(m.R) != 0) {
    Call_Member(m, {{Member_Form::Jump, Relation::Greater_Or_Equal}, Tag::NM, Tag::WD}, m.R, m.L, m.T);
    return;
  }
  const std::string s = m.label();
  // A nonzero low byte already makes the word more than 0 and goes to s. Movf_F writes each byte
  // back to itself only to set Z, so W is kept.
  m.Movf_F(m.L.name).nz_skip(s).Movf_F(m.L.byte(1)).on_z(m.T).place(s);
}

void le_bi_bi(Cmp& m) { m.Clrwdt().on_clear(m.L, m.T).on_set(m.R, m.T); }

// ---- left > right ----

void gt_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.L.name).Subwf_W(m.R.name).on_nc(m.T); }

void gt_bt_nm(Cmp& m) {
  const uint32_t k = Cmp::value(m.R);
  // No byte is above 255, and from here on k + 1 fits in a byte.
  if (k > 254) return;
  m.Clrwdt();
  if (k == 0) {
    m.Movfw(m.L.name).on_nz(m.T);
    return;
  }
  m.Movlw(k + 1);
  if (m.fast()) m.Cpfslt(m.L.name).far_jump(m.T);
  else m.Subwf_W(m.L.name).on_c(m.T);
}

void gt_bt_bi(Cmp& m) {
  const std::string s = m.label();
  // Equal values leave C set as well, so Z has to be ruled out before C is read.
  m.Clrwdt().bit_to_w(m.R).Subwf_W(m.L.name).z_skip(s).on_c(m.T).place(s);
}

void gt_bt_wd(Cmp& m) {
  const std::string s = m.label();
  // With the right side as the minuend a borrow means strictly greater, so equal values need no Z
  // test.
  m.Clrwdt().Movfw(m.R.byte(1)).nz_skip(s).Movfw(m.L.name).Subwf_W(m.R.name).on_nc(m.T).place(s);
}

void gt_dword(Cmp& m) { Dword_Ordering(m, false, false); }

void gt_fl(Cmp& m) { m.float_call(Relation::Greater, Fill_Float_Operands).jump_if_w_one(); }

void gt_nm_bt(Cmp& m) {
  const std::string& b = m.R.name;
  const uint32_t k = Cmp::value(m.L);
  if (k == 0) return;
  if (k > 255) {
    m.jump(m.T);
    return;
  }
  m.Clrwdt();
  // k = 1 leaves only b = 0, and at 255 Incfsz skips the jump only for b = 255. Cpfsgt skips for b
  // above W, so it needs k - 1: k = 10 loads 9 and jumps for b up to 9. The last form borrows for
  // b < k with k unchanged.
  if (k == 1) m.Movfw(b).on_z(m.T);
  else if (m.fast() && k == 255) m.Incfsz_W(b).far_jump(m.T);
  else if (m.fast()) m.Movlw(k - 1).Cpfsgt(b).far_jump(m.T);
  else m.Movlw(m.L.name).Subwf_W(b).on_nc(m.T);
}

// k > BIT: never for 0, when clear for 1, always above.
void gt_nm_bi(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  if (k == 1) m.Clrwdt().on_clear(m.R, m.T);
  else if (k > 1) m.jump(m.T);
}

void gt_nm_wd(Cmp& m) {
  const uint32_t k = Cmp::value(m.L), hi = k >> 8, lo = k & 255;
  const std::string &w = m.R.name, wh = m.R.byte(1);
  const std::string s = m.label();
  if (k == 0) return;
  if (k > 65535) {
    m.jump(m.T);
    return;
  }
  m.Clrwdt();
  if (k == 1) {
    m.Movfw(w).Iorwf_W(wh).on_z(m.T);
  } else if (k == 256) {
    m.Movfw(wh).on_z(m.T);
  } else if (m.fast()) {
    // When lo is 0 the high byte alone decides: k = 512 loads 1 and jumps for high <= 1. 256 was
    // taken above, so hi is at least 2 there.
    if (k <= 254) m.Movfw(wh).on_nz(s).Movlw(k - 1).Cpfsgt(w).far_jump(m.T).place(s);
    else if (k == 255) m.Movfw(wh).nz_skip(s).Incfsz_W(w).far_jump(m.T).place(s);
    else if (lo == 0) m.Movlw(hi - 1).Cpfsgt(wh).far_jump(m.T);
    else m.Movlw(lo).Subwf_W(w).Movlw(hi).Subwfb_W(wh).on_nc(m.T);
  } else if (k <= 255) {
    m.Movfw(wh).on_nz(s).Movlw(m.L.name).Subwf_W(w).on_nc(m.T).place(s);
  } else if (lo == 0) {
    m.Movlw(hi).Subwf_W(wh).on_nc(m.T);
  } else {
    m.Movlw(hi).Subwf_W(wh).on_nc(m.T).on_nz(s).Movlw(lo).Subwf_W(w).on_nc(m.T).place(s);
  }
}

void gt_bi_bt(Cmp& m) { m.Clrwdt().bit_to_w(m.L).Subwf_W(m.R.name).on_nc(m.T); }

void gt_bi_nm(Cmp& m) {
  if (Cmp::value(m.R) == 0) m.Clrwdt().on_set(m.L, m.T);
}

void gt_bi_bi(Cmp& m) {
  const std::string s = m.label();
  m.Clrwdt().on_clear(m.L, s).on_clear(m.R, m.T).place(s);
}

void gt_bi_wd(Cmp& m) {
  const std::string p = bit_byte(m);
  m.declare(p);
  const std::string s = m.label();
  m.Clrwdt().bit_to_w(m.L).Movwf(p).Movf_F(m.R.byte(1)).nz_skip(s);
  // Equality must leave for s first, because p - low sets C for it too.
  m.Movfw(m.R.name).Subwf_W(p).on_z(s).on_c(m.T).place(s);
}

void gt_wd_bt(Cmp& m) {
  m.label();
  m.Clrwdt().Movfw(m.L.byte(1)).on_nz(m.T).Movfw(m.L.name).Subwf_W(m.R.name).on_nc(m.T);
}

void gt_wd_nm(Cmp& m) {
  const uint32_t k = Cmp::value(m.R), hi = k >> 8, lo = k & 255;
  const std::string &w = m.L.name, wh = m.L.byte(1);
  const std::string s = m.label();
  if (k >= 65535) return;
  m.Clrwdt();
  if (k == 0) {
    m.Movfw(w).Iorwf_W(wh).on_nz(m.T);
  } else if (k <= 254) {
    m.Movfw(wh).on_nz(m.T);
    if (k == 254 && m.fast()) m.Infsnz_W(w).far_jump(m.T);
    else if (k == 254) m.Incf_W(w).on_z(m.T);
    else if (m.fast()) m.Movlw(k + 1).Cpfslt(w).far_jump(m.T);
    else m.Movlw(k + 1).Subwf_W(w).on_c(m.T);
  } else if (k == 255) {
    if (m.fast()) m.Tstfsz(wh).far_jump(m.T);
    else m.Movfw(wh).on_nz(m.T);
  } else if (lo == 255) {
    // For k = 511 the word must reach 512, so high >= 2 decides and the low byte is not read.
    m.Movlw(hi + 1).Subwf_W(wh).on_c(m.T);
  } else if (m.fast()) {
    m.Movlw(lo + 1).Subwf_W(w).Movlw(hi).Subwfb_W(wh).on_c(m.T);
  } else if (lo == 0) {
    m.Movlw(hi).Subwf_W(wh).on_nc(s).on_nz(m.T).Movfw(w).on_nz(m.T).place(s);
  } else {
    m.Movlw(hi).Subwf_W(wh).on_nc(s).on_nz(m.T).Movlw(lo + 1).Subwf_W(w).on_c(m.T).place(s);
  }
}

void gt_wd_bi(Cmp& m) {
  const std::string p = bit_byte(m);
  m.declare(p);
  const std::string s = m.label();
  m.Clrwdt().bit_to_w(m.R).Movwf(p).Movf_F(m.L.byte(1)).on_nz(m.T);
  m.Movfw(p).Subwf_W(m.L.name).z_skip(s).on_c(m.T).place(s);
}

void gt_wd_wd(Cmp& m) {
  const std::string &w1 = m.L.name, w1h = m.L.byte(1), &w2 = m.R.name, w2h = m.R.byte(1);
  const std::string s = m.label();
  m.Clrwdt();
  if (m.has(Op::Addwfc)) {
    // The operands are subtracted as w2 - w1, so a final borrow means w1 > w2 and equal words do
    // not jump. Movfw keeps C between the two subtractions.
    m.Movfw(w1).Subwf_W(w2).Movfw(w1h).Subwfb_W(w2h).on_nc(m.T);
    return;
  }
  m.Movfw(w1h).Subwf_W(w2h).on_nc(m.T).on_nz(s).Movfw(w1).Subwf_W(w2).on_nc(m.T).place(s);
}

// ---- left < right, where not an exchanged > ----

void lt_bt_nm(Cmp& m) {
  if (Cmp::value(m.R) != 0)
    Call_Member(m, {{Member_Form::Jump, Relation::Greater}, Tag::NM, Tag::BT}, m.R, m.L, m.T);
}

// 0 < v as v not 0; Sublw 0 borrows for every v but 0 (the 12-bit core,
// without Sublw, tests Z).
void lt_nm_bt(Cmp& m) {
  if (Cmp::value(m.L) != 0) {
    Call_Member(m, {{Member_Form::Jump, Relation::Greater}, Tag::BT, Tag::NM}, m.R, m.L, m.T);
    return;
  }
  m.Movfw(m.R.name);
  if (!m.has(Op::Addlw)) m.on_nz(m.T);
  else m.Sublw(0).on_nc(m.T);
}

void lt_nm_wd(Cmp& m) {
  if (Cmp::value(m.L) != 0) {
    Call_Member(m, {{Member_Form::Jump, Relation::Greater}, Tag::WD, Tag::NM}, m.R, m.L, m.T);
    return;
  }
  m.Movf_F(m.R.byte(1)).on_nz(m.T).Movfw(m.R.name);
  if (!m.has(Op::Addlw)) m.on_nz(m.T);
  else m.Sublw(0).on_nc(m.T);
}

void lt_wd_nm(Cmp& m) {
  if (Cmp::value(m.R) != 0)
    Call_Member(m, {{Member_Form::Jump, Relation::Greater}, Tag::NM, Tag::WD}, m.R, m.L, m.T);
}

void lt_bi_bi(Cmp& m) {
  const std::string s = m.label();
  m.Clrwdt().on_set(m.L, s).on_set(m.R, m.T).place(s);
}

// Rows are the left tag and columns the right one. Register copies cells by position, so a cell
// moved here would serve another pair.
constexpr Compare_Family_Table kGreaterOrEqual = {
    Code<ge_bt_bt>, Code<ge_bt_nm>, Code<ge_bt_bi>, Code<ge_bt_wd>, Code<ge_dword>, Code<ge_fl>,  // BT
    Code<ge_nm_bt>, Code<Jump_If_Constants_Hold>,    Code<ge_nm_bi>, Code<ge_nm_wd>, Code<ge_dword>, Code<ge_fl>,  // NM
    Code<ge_bi_bt>, Code<ge_bi_nm>, Code<ge_bi_bi>, Code<ge_bi_wd>, Code<ge_dword>, Code<ge_fl>,  // BI
    Code<ge_wd_bt>, Code<ge_wd_nm>, Code<ge_wd_bi>, Code<ge_wd_wd>, Code<ge_dword>, Code<ge_fl>,  // WD
    Code<ge_dword>, Code<ge_dword>, Code<ge_dword>, Code<ge_dword>, Code<ge_dword>, Code<ge_fl>,  // D
    Code<ge_fl>,    Code<ge_fl>,    Code<ge_fl>,    Code<ge_fl>,    Code<ge_fl>,    Code<ge_fl>,  // FL
};

// BYTE-BYTE, WORD-WORD and DWORD-DWORD write what the exchanged >= writes.
constexpr Compare_Family_Table kLessOrEqual = {
    kSwap,       Code<le_bt_nm>, kSwap,       kSwap,       kSwap, kSwap,  // BT
    Code<le_nm_bt>, Code<Jump_If_Constants_Hold>,    kSwap,       Code<le_nm_wd>, kSwap, kSwap,  // NM
    kSwap,       kSwap,       Code<le_bi_bi>, kSwap,       kSwap, kSwap,  // BI
    kSwap,       Code<le_wd_nm>, kSwap,       kSwap,       kSwap, kSwap,  // WD
    kSwap,       kSwap,       kSwap,       kSwap,       kSwap, kSwap,  // D
    kSwap,       kSwap,       kSwap,       kSwap,       kSwap, kSwap,  // FL
};

// Like kGreaterOrEqual this table has no kSwap cell. The "<" and "<=" tables swap into these two,
// and a swap that leads to a swap is reported as an error.
constexpr Compare_Family_Table kGreater = {
    Code<gt_bt_bt>, Code<gt_bt_nm>, Code<gt_bt_bi>, Code<gt_bt_wd>, Code<gt_dword>, Code<gt_fl>,  // BT
    Code<gt_nm_bt>, Code<Jump_If_Constants_Hold>,    Code<gt_nm_bi>, Code<gt_nm_wd>, Code<gt_dword>, Code<gt_fl>,  // NM
    Code<gt_bi_bt>, Code<gt_bi_nm>, Code<gt_bi_bi>, Code<gt_bi_wd>, Code<gt_dword>, Code<gt_fl>,  // BI
    Code<gt_wd_bt>, Code<gt_wd_nm>, Code<gt_wd_bi>, Code<gt_wd_wd>, Code<gt_dword>, Code<gt_fl>,  // WD
    Code<gt_dword>, Code<gt_dword>, Code<gt_dword>, Code<gt_dword>, Code<gt_dword>, Code<gt_fl>,  // D
    Code<gt_fl>,    Code<gt_fl>,    Code<gt_fl>,    Code<gt_fl>,    Code<gt_fl>,    Code<gt_fl>,  // FL
};

constexpr Compare_Family_Table kLess = {
    kSwap,       Code<lt_bt_nm>, kSwap,       kSwap,       kSwap, kSwap,  // BT
    Code<lt_nm_bt>, Code<Jump_If_Constants_Hold>,    kSwap,       Code<lt_nm_wd>, kSwap, kSwap,  // NM
    kSwap,       kSwap,       Code<lt_bi_bi>, kSwap,       kSwap, kSwap,  // BI
    kSwap,       Code<lt_wd_nm>, kSwap,       kSwap,       kSwap, kSwap,  // WD
    kSwap,       kSwap,       kSwap,       kSwap,       kSwap, kSwap,  // D
    kSwap,       kSwap,       kSwap,       kSwap,       kSwap, kSwap,  // FL
};

}  // namespace

// The "<" and "<=" families depend on the other two for their kSwap cells, but the order of these
// calls does not matter, since cells are looked up only when a member is called.
void Register_Ordering_Jumps(Compare_Registry& r) {
  r.Register({Member_Form::Jump, Relation::Greater_Or_Equal}, kGreaterOrEqual);
  r.Register({Member_Form::Jump, Relation::Less_Or_Equal}, kLessOrEqual);
  r.Register({Member_Form::Jump, Relation::Greater}, kGreater);
  r.Register({Member_Form::Jump, Relation::Less}, kLess);
}

}  // namespace kestra
