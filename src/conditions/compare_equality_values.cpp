// The value members of "=" and "<>": W = 1 when the relation holds, 0 when
// it does not. Pairs with a DWORD take the jump member and the truth tail;
// "<>" of a FLOAT is "=" with the result inverted.
#include "conditions/compare_steps.h"
#include "emit/shared_sequences.h"

namespace kestra {

namespace {

// ---- = ----

void eq_bt_bt(Cmp& m) {
  // W holds R - L at the tail, so Z is set only for equal bytes, and z_to_w turns that flag into
  // the 1 or 0.
  if (m.has(Op::Addwfc)) m.library_test("e", Tag::BT, Tag::BT);
  else m.Clrwdt().Movfw(m.L.name).Subwf_W(m.R.name).z_to_w();
}

void eq_bt_nm(Cmp& m) {
  const std::string& b = m.L.name;
  const uint32_t k = Cmp::value(m.R);
  // No BYTE reaches 256, so the answer is 0 without reading the variable.
  if (k > 255) {
    m.Clrw();
  } else if (m.has(Op::Addwfc)) {
    m.library_test("e", Tag::BT, Tag::NM);
  } else {
    m.Clrwdt();
    // Each row sets Z only on a match: b itself for 0, b + 1 for 255 (255 + 1 wraps to 0),
    // otherwise a subtraction.
    if (k == 0) m.Movfw(b);
    else if (k == 255) m.Incf_W(b);
    else m.load_w(m.R.name).Subwf_W(b);
    m.z_to_w();
  }
}

void eq_bt_bi(Cmp& m) {
  if (m.has(Op::Addwfc)) {
    m.library_test("e", Tag::BT, Tag::BI);
    return;
  }
  m.Clrwdt();
  // Without Addlw the bit is first loaded as 0 or 1 and subtracted. Otherwise Sublw runs only when
  // the bit is set: b = 1 gives 1 - 1 = 0 and Z, while b = 3 gives 254.
  if (!m.has(Op::Addlw)) m.bit_to_w(m.R).Subwf_W(m.L.name);
  else m.Movfw(m.L.name).Btfsc(m.R.name, m.R.bit).Sublw(1);
  m.z_to_w();
}

// The fall-through reaches F with Z clear: Clrw sets it and skips Movlw 1.
void eq_bt_wd(Cmp& m) {
  const std::string f = m.label(), t = m.label();
  if (m.has(Op::Addwfc)) {
    // The library test is called in WD, BT order, so the operands and the key's tags are
    // exchanged; equality is unaffected.
    const Compare_Call swapped{m.R, m.L, m.T, {m.key.family, Tag::WD, Tag::BT}};
    Cmp w(m.ctx, swapped);
    w.library_test("e", Tag::WD, Tag::BT);
    return;
  }
  // The high byte must be tested first: the word 261 (1, 5) would otherwise match the byte 5 on
  // its low half.
  m.Clrwdt().Movfw(m.R.byte(1)).on_nz(f).Movfw(m.R.name).Subwf_W(m.L.name).on_z(t);
  m.place_with(f, "\tClrw").Btfss_Z().place_with(t, "\tMovlw 1");
}

void eq_nm_bi(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  // W is loaded with the answer for a clear bit, and Btfsc skips the correction unless the bit is
  // set. A constant above 1 can match neither state.
  if (k == 0) m.Movlw("1").Btfsc(m.R.name, m.R.bit).Clrw();
  else if (k == 1) m.Clrw().Btfsc(m.R.name, m.R.bit).Movlw("1");
  else m.Clrw();
}

void eq_bi_bi(Cmp& m) {
  const std::string x = m.label();
  m.Clrwdt();
  // With Addlw, Bit_Parity also serves two bits at the same position. Elsewhere such bits are
  // XORed in place and masked, e.g. with 8 for bit 3.
  if (m.has(Op::Addlw)) Bit_Parity(m);
  else if (m.L.bit == m.R.bit) m.Movfw(m.L.name).Xorwf_W(m.R.name).Andlw(1 << m.L.bit);
  else Pp4_Bit_Difference(m, x);
  m.z_to_w();
}

void eq_bi_wd(Cmp& m) {
  const std::string t = m.label(), f = m.label();
  if (m.has(Op::Addwfc)) {
    Call_Member(m, {{Member_Form::Jump, Relation::Equal}, Tag::BI, Tag::WD}, m.L, m.R, t);
    Emit_Truth_Tail(m.ctx, t);
    return;
  }
  // Movf_F tests the high byte without touching W, which must still hold the bit for the Subwf.
  m.Clrwdt().bit_to_w(m.L).Movf_F(m.R.byte(1)).on_nz(f).Subwf_W(m.R.name).on_z(t);
  m.place_with(f, "\tClrw").Btfss_Z().place_with(t, "\tMovlw 1");
}

// Equal words reach Movlw 1 with Z set and skip the Clrw.
void eq_wd_wd(Cmp& m) {
  if (m.has(Op::Addwfc)) {
    m.library_test("e", Tag::WD, Tag::WD);
    return;
  }
  const std::string f = m.label();
  m.Movfw(m.L.name).Xorwf_W(m.R.name).on_nz(f).Movfw(m.L.byte(1)).Xorwf_W(m.R.byte(1)).on_nz(f);
  // Movlw changes no flag, so Z from the last Xorwf still decides the skip.
  m.Movlw("1").Skpz().place_with(f, "\tClrw");
}

// The call leaves the truth in W, so no tail follows; the negated cells of "<>" build on this
// result.
void eq_fl(Cmp& m) { m.float_call(Relation::Equal, Fill_Float_Operands); }

// ---- <> (W is 0 at the tail exactly when the operands are equal) ----

void ne_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.L.name).Subwf_W(m.R.name).not_equal_tail(); }

void ne_bt_nm(Cmp& m) {
  const std::string& b = m.L.name;
  const uint32_t k = Cmp::value(m.R);
  m.Clrwdt();
  if (k > 255) {
    m.Movlw("1");
    return;
  }
  if (k == 0) m.Movfw(b);
  else if (k == 255) m.Incf_W(b);
  else m.Movlw(m.R.name).Subwf_W(b);
  m.not_equal_tail();
}

void ne_bt_bi(Cmp& m) {
  m.Clrwdt();
  if (!m.has(Op::Addlw)) m.bit_to_w(m.R).Subwf_W(m.L.name);
  else m.Movfw(m.L.name).Btfsc(m.R.name, m.R.bit).Sublw(1);
  m.not_equal_tail();
}

void ne_bt_wd(Cmp& m) {
  const std::string f = m.label();
  // A nonzero high byte arrives at F still in W, which already reads as unequal: the word 261 gets
  // there with W = 1.
  m.Clrwdt().Movfw(m.R.byte(1)).on_nz(f).Movfw(m.R.name).Subwf_W(m.L.name).place(f);
  m.not_equal_tail();
}

void ne_nm_bi(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  m.Clrwdt();
  // For 0 the result is the bit itself, for 1 its inverse; any larger constant differs from both
  // states.
  if (k == 0) m.Clrw().Btfsc(m.R.name, m.R.bit).Movlw("1");
  else if (k == 1) m.Movlw("1").Btfsc(m.R.name, m.R.bit).Clrw();
  else m.Movlw("1");
}

// Every row leaves W = 0 exactly when the word equals k; a skip reaches X
// with Z clear and W not 0. No WORD equals a constant above 65535.
void ne_nm_wd(Cmp& m) {
  const uint32_t k = Cmp::value(m.L), hi = k >> 8, lo = k & 255;
  const std::string &w = m.R.name, wh = m.R.byte(1);
  m.label();
  const std::string x = m.label();
  m.Clrwdt();
  if (k > 65535) {
    m.Movlw("1");
    return;
  }
  // The rows for 1 and 255 must stay ahead of the lo == 1 and lo == 255 row: there hi would be 0,
  // and a skip would reach X with W = 0.
  if (k == 0) m.Movfw(wh).Iorwf_W(w);
  else if (k == 1) m.Decf_W(w).Iorwf_W(wh);
  else if (k < 255) m.Movfw(w).Xorlw(k).Iorwf_W(wh);
  else if (k == 255) m.Incf_W(w).Iorwf_W(wh);
  else if (k == 256) m.Decf_W(wh).Iorwf_W(w);
  else if (k == 65534) m.Incf_W(wh).Movlw(254).nz_skip(x).Xorwf_W(w).place(x);
  else if (k == 65535) m.Incf_W(w).nz_skip(x).Incf_W(wh).place(x);
  else if (lo == 0) m.Movfw(wh).Xorlw(hi).Iorwf_W(w);
  else if (lo == 1 || lo == 255) {
    if (lo == 1) m.Decf_W(w);
    else m.Incf_W(w);
    // Movlw keeps Z from the low byte's test. For 769 (3, 1) a low byte of 2 skips with W = 3; a
    // low byte of 1 goes on to XOR the high byte with 3, giving 0 on a match.
    m.Movlw(hi).nz_skip(x).Xorwf_W(wh).place(x);
  } else {
    // For 300 (1, 44) a wrong high byte skips with W = 44, otherwise W = low byte XOR 44. This
    // needs lo to be nonzero, hence the separate lo == 0 row.
    m.Movfw(wh).Xorlw(hi).Movlw(lo).nz_skip(x).Xorwf_W(w).place(x);
  }
  m.not_equal_tail();
}

void ne_bi_bi(Cmp& m) {
  const std::string x = m.label();
  m.Clrwdt();
  // Unlike in eq_bi_bi, bits at the same position take the XOR on every core; W is then 0 or the
  // mask.
  if (m.L.bit == m.R.bit) m.Movfw(m.L.name).Xorwf_W(m.R.name).Andlw(1 << m.L.bit);
  else if (!m.has(Op::Addlw)) Pp4_Bit_Difference(m, x);
  else Bit_Parity(m);
  m.not_equal_tail();
}

void ne_bi_wd(Cmp& m) {
  const std::string f = m.label();
  m.Clrwdt().bit_to_w(m.L).Movf_F(m.R.byte(1)).on_nz(f).Subwf_W(m.R.name).place(f);
  m.not_equal_tail();
}

void ne_wd_wd(Cmp& m) {
  const std::string f = m.label();
  // Differing high bytes leave their nonzero difference in W at F; otherwise W is the difference
  // of the low bytes.
  m.Clrwdt().Movfw(m.R.byte(1)).Subwf_W(m.L.byte(1)).on_nz(f).Movfw(m.R.name).Subwf_W(m.L.name);
  m.place(f).not_equal_tail();
}

// The D row needs no kSwap here, because the jump table does the exchange: D = BT asks for the
// jump member D_BT, whose cell swaps to BT_D.
constexpr Compare_Cell JT = kJumpAndTail;

constexpr Compare_Family_Table kTestEqual = {
    Code<eq_bt_bt>, Code<eq_bt_nm>, Code<eq_bt_bi>, Code<eq_bt_wd>, JT, Code<eq_fl>,  // BT
    kSwap,          Code<Constants_Truth>,    Code<eq_nm_bi>, JT,              JT, Code<eq_fl>,  // NM
    kSwap,          kSwap,          Code<eq_bi_bi>, Code<eq_bi_wd>, JT, Code<eq_fl>,  // BI
    kSwap,          kSwap,          kSwap,          Code<eq_wd_wd>, JT, Code<eq_fl>,  // WD
    JT,              JT,              JT,              JT,              JT, Code<eq_fl>,  // D
    kSwap,          kSwap,          kSwap,          kSwap,          kSwap, Code<eq_fl>,  // FL
};

constexpr Compare_Family_Table kTestNotEqual = {
    Code<ne_bt_bt>, Code<ne_bt_nm>, Code<ne_bt_bi>, Code<ne_bt_wd>, JT, kNegated,  // BT
    kSwap,          Code<Constants_Truth>,    Code<ne_nm_bi>, Code<ne_nm_wd>, JT, kNegated,  // NM
    kSwap,          kSwap,          Code<ne_bi_bi>, Code<ne_bi_wd>, JT, kNegated,  // BI
    kSwap,          kSwap,          kSwap,          Code<ne_wd_wd>, JT, kNegated,  // WD
    JT,              JT,              JT,              JT,              JT, kNegated,  // D
    kNegated,       kNegated,       kNegated,       kNegated,       kNegated, kNegated,  // FL
};

}  // namespace

// The jump forms share one table, but here each relation has its own, since the bodies end in
// different tails. Neither table has a Missing cell, so both families are filled completely.
void Register_Equality_Values(Compare_Registry& r) {
  r.Register({Member_Form::Value, Relation::Equal}, kTestEqual);
  r.Register({Member_Form::Value, Relation::Not_Equal}, kTestNotEqual);
}

}  // namespace kestra
