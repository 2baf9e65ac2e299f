// The jump members of "=" and "<>": one function per pair of kinds serves
// both families, ending on Z (=) or on NZ (<>. The exchanged pairs are the
// same members with the operands swapped.
#include "conditions/compare_steps.h"

namespace kestra {

namespace {

void bt_bt(Cmp& m) {
  m.Clrwdt();
  if (!m.eq() && m.fast()) {
    m.Movfw(m.L.name).Cpfseq(m.R.name).far_jump(m.T);
    return;
  }
  m.Movfw(m.L.name).Subwf_W(m.R.name).jump_if_z(m.eq());
}

// A BYTE never equals a constant above 255.
void bt_nm(Cmp& m) {
  const std::string& b = m.L.name;
  const uint32_t k = Cmp::value(m.R);
  m.Clrwdt();
  if (k > 255) {
    if (!m.eq()) m.jump(m.T);
    return;
  }
  if (m.eq()) {
    if (k == 0) m.Movfw(b);
    else if (k == 255) m.Incf_W(b);
    else m.load_w(m.R.name).Subwf_W(b);
    m.on_z(m.T);
    return;
  }
  if (m.fast() && k != 255 && k != 0 && k != 1) {
    m.Movlw(m.R.name).Cpfseq(b).far_jump(m.T);
  } else if (m.fast()) {
    if (k == 0) m.Tstfsz(b);
    if (k == 1) m.Decfsz_W(b);
    if (k == 255) m.Incfsz_W(b);
    m.far_jump(m.T);
  } else {
    if (k == 0) m.Movfw(b);
    else if (k == 255) m.Incf_W(b);
    else m.Movlw(m.R.name).Subwf_W(b);
    m.on_nz(m.T);
  }
}

// With the bit set W becomes 1 - b (Z: b = 1); clear, Z comes from b.
void bt_bi(Cmp& m) {
  m.Clrwdt();
  if (!m.has(Op::Addlw)) m.bit_to_w(m.R).Subwf_W(m.L.name);
  else m.Movfw(m.L.name).Btfsc(m.R.name, m.R.bit).Sublw(1);
  m.jump_if_z(m.eq());
}

void bt_wd(Cmp& m) {
  const std::string& b = m.L.name;
  const std::string &w = m.R.name, wh = m.R.byte(1);
  if (m.eq()) {
    const std::string s = m.label();
    m.Clrwdt();
    if (m.has(Op::Cpfseq)) m.Movfw(w).Cpfseq(b).Bra(s).Movfw(wh).on_z(m.T);
    else m.Movfw(wh).on_nz(s).Movfw(w).Subwf_W(b).on_z(m.T);
    m.place(s);
    return;
  }
  m.Clrwdt();
  if (m.fast()) m.Movfw(w).Cpfseq(b).far_jump(m.T).Tstfsz(wh).far_jump(m.T);
  else m.Movfw(wh).on_nz(m.T).Movfw(w).Subwf_W(b).on_nz(m.T);
}

void to_dword(Cmp& m) { Narrow_Dword_Equality(m); }

// A BIT is 0 or 1: any other constant never equals it.
void nm_bi(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  m.Clrwdt();
  if (k > 1) {
    if (!m.eq()) m.jump(m.T);
    return;
  }
  if ((k == 1) == m.eq()) m.on_set(m.R, m.T);
  else m.on_clear(m.R, m.T);
}

// Every row leaves Z set exactly when w equals k. A constant above 65535
// never equals a WORD.
void nm_wd(Cmp& m) {
  const uint32_t k = Cmp::value(m.L), hi = k >> 8, lo = k & 255;
  const std::string &w = m.R.name, wh = m.R.byte(1);
  const std::string s = m.label();
  m.Clrwdt();
  if (k > 65535) {
    if (!m.eq()) m.jump(m.T);
    return;
  }
  // Xorwf (or Incf) of the other byte under Z: a skip, or Btfsc with a raw
  // line when the two bytes share a bank.
  auto under_z = [&](const char* mnemonic, const std::string& reg, bool raw) {
    if (raw) {
      m.z_then_raw(mnemonic, reg);
      return;
    }
    m.nz_skip(s);
    if (std::string(mnemonic) == "Incf") m.Incf_W(reg);
    else m.Xorwf_W(reg);
    m.place(s);
  };
  if (k == 0) m.Movfw(wh).Iorwf_W(w);
  else if (k == 1) m.Decf_W(w).Iorwf_W(wh);
  else if (k < 255) m.Movfw(w).Xorlw(k).Iorwf_W(wh);
  else if (k == 255) m.Incf_W(w).Iorwf_W(wh);
  else if (k == 256) m.Decf_W(wh).Iorwf_W(w);
  else if (k == 65535) {
    m.Incf_W(w);
    under_z("Incf", wh, m.eq() && m.same_bank(w, wh));
  } else if (lo == 1 || lo == 255) {
    if (lo == 1) m.Decf_W(w);
    else m.Incf_W(w);
    m.Movlw(hi);
    under_z("Xorwf", wh, m.same_bank(wh, w));
  } else if (lo == 0) {
    m.Movfw(wh).Xorlw(hi).Iorwf_W(w);
  } else {
    m.Movfw(wh).Xorlw(hi).Movlw(lo);
    under_z("Xorwf", w, m.same_bank(wh, w));
  }
  m.jump_if_z(m.eq());
}

// A skip keeps Z clear up to the final test: only Movlw lines and labels
// lie between.
void nm_d(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  const std::string& d = m.R.name;
  const auto part = [&](int i) { return m.R.byte(i); };
  m.Clrwdt();
  if (k == 0) {
    m.Movfw(part(3)).Iorwf_W(part(2)).Iorwf_W(part(1)).Iorwf_W(d);
  } else if (k < 256) {
    m.Movfw(d).Xorlw(k).Iorwf_W(part(1)).Iorwf_W(part(2)).Iorwf_W(part(3));
  } else if (k < 65536) {
    const std::string s = m.label();
    m.Movfw(part(1)).Xorlw((k >> 8) & 255).Movlw(k & 255).nz_skip(s).Xorwf_W(d);
    m.Iorwf_W(part(2)).Iorwf_W(part(3)).place(s);
  } else {
    const std::string s1 = m.label(), s2 = m.label(), s3 = m.label();
    if (m.eq()) m.label();
    m.Movfw(part(3)).Xorlw(k >> 24).Movlw(k & 255).nz_skip(s1).Xorwf_W(d);
    m.place_with(s1, " Movlw " + Cmp::dec((k >> 8) & 255)).nz_skip(s2).Xorwf_W(part(1));
    m.place_with(s2, " Movlw " + Cmp::dec((k >> 16) & 255)).nz_skip(s3).Xorwf_W(part(2));
    m.place(s3);
  }
  m.jump_if_z(m.eq());
}

void bi_bi(Cmp& m) {
  const Operand &x = m.L, &y = m.R;
  const std::string s = m.label();
  m.Clrwdt();
  if (x.bit == y.bit) m.Movfw(x.name).Xorwf_W(y.name).Andlw(1 << x.bit);
  else if (!m.has(Op::Addlw)) Pp4_Bit_Difference(m, s);
  else Bit_Parity(m);
  m.jump_if_z(m.eq());
}

void bi_wd(Cmp& m) {
  const std::string &w = m.R.name, wh = m.R.byte(1);
  if (m.eq()) {
    const std::string s = m.label();
    m.Clrwdt().bit_to_w(m.L).Movf_F(wh).nz_skip(s).Subwf_W(w).on_z(m.T).place(s);
    return;
  }
  m.Clrwdt().bit_to_w(m.L).Movf_F(wh).on_nz(m.T).Subwf_W(w).on_nz(m.T);
}

void wd_wd(Cmp& m) {
  const std::string &w1 = m.L.name, w1h = m.L.byte(1), &w2 = m.R.name, w2h = m.R.byte(1);
  if (m.eq()) {
    const std::string s = m.label();
    m.Clrwdt();
    if (m.has(Op::Cpfseq)) m.Movfw(w1).Cpfseq(w2).Bra(s).Movfw(w1h).Xorwf_W(w2h).on_z(m.T);
    else m.Movfw(w2h).Subwf_W(w1h).on_nz(s).Movfw(w2).Subwf_W(w1).on_z(m.T);
    m.place(s);
    return;
  }
  m.Clrwdt();
  if (m.fast()) m.Movfw(w1).Cpfseq(w2).far_jump(m.T).Movfw(w1h).Cpfseq(w2h).far_jump(m.T);
  else m.Movfw(w2h).Subwf_W(w1h).on_nz(m.T).Movfw(w2).Subwf_W(w1).on_nz(m.T);
}

void d_d(Cmp& m) {
  const std::string s = m.label();
  m.Clrwdt().dword_equality(m.R.name, m.L.name, s);
}

void fl(Cmp& m) { m.float_call(Relation::Equal, Fill_Float_Operands).jump_if_w_one(m.eq()); }

constexpr Compare_Family_Table kJumpIfEqual = {
    Code<bt_bt>, Code<bt_nm>, Code<bt_bi>, Code<bt_wd>, Code<to_dword>, Code<fl>,  // BT
    kSwap, Code<Jump_If_Constants_Hold>, Code<nm_bi>, Code<nm_wd>, Code<nm_d>, Code<fl>,                  // NM
    kSwap, kSwap, Code<bi_bi>, Code<bi_wd>, Code<to_dword>, Code<fl>,                           // BI
    kSwap, kSwap, kSwap, Code<wd_wd>, Code<to_dword>, Code<fl>,                                        // WD
    kSwap, kSwap, kSwap, kSwap, Code<d_d>, Code<fl>,                                                          // D
    kSwap, kSwap, kSwap, kSwap, kSwap, Code<fl>,                                                                     // FL
};

}  // namespace

void Register_Equality_Jumps(Compare_Registry& r) {
  r.Register({Member_Form::Jump, Relation::Equal}, kJumpIfEqual);
  r.Register({Member_Form::Jump, Relation::Not_Equal}, kJumpIfEqual);
}

}  // namespace kestra
