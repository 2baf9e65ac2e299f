// The value members of ">=", "<=", ">" and "<": W = 1 when the relation
// holds, 0 when it does not. BYTE pairs are written in place; most pairs of
// BYTE, BIT, WORD and constant call a library test; pairs with a DWORD take
// the jump member and the truth tail; "<" and "<=" of a FLOAT are ">=" and
// ">" with the result inverted.
#include "conditions/compare_steps.h"

namespace kestra {

namespace {

void lib(Cmp& m) { Library_Test_Member(m); }

// The jump member and the truth tail for the constant 0; otherwise `rest`.
template <void (*Rest)(Cmp&)>
void tail_for_zero(Cmp& m) {
  const Operand& k = m.key.left == Tag::NM ? m.L : m.R;
  if (Cmp::value(k) == 0) Jump_And_Tail(m.ctx, m.key, m.L, m.R);
  else Rest(m);
}

// ---- >= ----

void test_ge_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.R.name).Subwf_W(m.L.name).c_to_w(); }

void test_ge_bt_nm(Cmp& m) {
  if (Cmp::value(m.R) > 255) m.Clrw();
  else m.Clrwdt().load_w(m.R.name).Subwf_W(m.L.name).c_to_w();
}

// With the bit clear the carry stays set; set, adding 255 carries exactly
// when the byte is at least 1.
void test_ge_bt_bi(Cmp& m) {
  m.Clrwdt();
  if (!m.has(Op::Addlw)) m.bit_to_w(m.R).Subwf_W(m.L.name);
  else m.Setc().Movfw(m.L.name).Btfsc(m.R.name, m.R.bit).Addlw(255);
  m.c_to_w();
}

// A word above 255 jumps over the test and keeps the first Clrw.
void test_ge_bt_wd(Cmp& m) {
  const std::string f = m.label();
  m.Clrwdt().Clrw().Movf_F(m.R.byte(1)).on_nz(f).Movfw(m.R.name).Subwf_W(m.L.name).c_to_w();
  m.place(f);
}

void test_ge_nm_bt(Cmp& m) {
  const uint32_t k = Cmp::value(m.L);
  if (k >= 255) m.Movlw("1");
  else m.Clrwdt().Movlw(k + 1).Subwf_W(m.R.name).no_carry_tail();
}

void test_ge_nm_bi(Cmp& m) {
  if (Cmp::value(m.L) == 0) m.Clrwdt().Movlw("1").Btfsc(m.R.name, m.R.bit).Clrw();
  else m.Movlw("1");
}

void test_ge_fl(Cmp& m) { m.float_call(Relation::Greater_Or_Equal, Fill_Float_Operands); }



// ---- > ----

void test_gt_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.L.name).Subwf_W(m.R.name).no_carry_tail(); }

void test_gt_bt_nm(Cmp& m) {
  const uint32_t k = Cmp::value(m.R);
  if (k >= 255) m.Clrw();
  else m.Clrwdt().Movlw(k + 1).Subwf_W(m.L.name).c_to_w();
}


void test_gt_fl(Cmp& m) { m.float_call(Relation::Greater, Fill_Float_Operands); }

// ---- < ----

void test_lt_bt_bt(Cmp& m) { m.Clrwdt().Movfw(m.R.name).Subwf_W(m.L.name).no_carry_tail(); }

void test_lt_bt_nm(Cmp& m) {
  if (Cmp::value(m.R) > 255) m.Movlw("1");
  else m.Clrwdt().load_w(m.R.name).Subwf_W(m.L.name).no_carry_tail();
}


constexpr Compare_Cell J = kJumpAndTail, N = kNegated, L = Code<lib>;

constexpr Compare_Family_Table kTestGreaterOrEqual = {
    Code<test_ge_bt_bt>, Code<test_ge_bt_nm>, Code<test_ge_bt_bi>, Code<test_ge_bt_wd>, J, Code<test_ge_fl>,  // BT
    Code<test_ge_nm_bt>, Code<Constants_Truth>,    Code<test_ge_nm_bi>, J,              J, Code<test_ge_fl>,  // NM
    L,              L,              L,              L,              J, Code<test_ge_fl>,  // BI
    J,              L,              L,              L,              J, Code<test_ge_fl>,  // WD
    J,              J,              J,              J,              J, Code<test_ge_fl>,  // D
    Code<test_ge_fl>,    Code<test_ge_fl>,    Code<test_ge_fl>,    Code<test_ge_fl>,    Code<test_ge_fl>, Code<test_ge_fl>,  // FL
};

constexpr Compare_Family_Table kTestLessOrEqual = {
    L,                         Code<tail_for_zero<lib>>, L, L,                      J, N,  // BT
    Code<tail_for_zero<lib>>, Code<Constants_Truth>,               L, Code<tail_for_zero<lib>>, J, N,  // NM
    L,                         L,                             L, L,                      J, N,  // BI
    L,                         Code<tail_for_zero<lib>>,      L, L,                      J, N,  // WD
    J,                         J,                             J, J,                      J, N,  // D
    N,                         N,                             N, N,                      N, N,  // FL
};

constexpr Compare_Family_Table kTestGreater = {
    Code<test_gt_bt_bt>, Code<test_gt_bt_nm>, L,           L,           J, Code<test_gt_fl>,  // BT
    L, Code<Constants_Truth>,    L,           L,           J, Code<test_gt_fl>,  // NM
    L,              L,              L,           L,           J, Code<test_gt_fl>,  // BI
    L,              L,              L,           L,           J, Code<test_gt_fl>,  // WD
    J,              J,              J,           J,           J, Code<test_gt_fl>,  // D
    Code<test_gt_fl>,    Code<test_gt_fl>,    Code<test_gt_fl>, Code<test_gt_fl>, Code<test_gt_fl>, Code<test_gt_fl>,  // FL
};

constexpr Compare_Family_Table kTestLess = {
    Code<test_lt_bt_bt>,                Code<tail_for_zero<test_lt_bt_nm>>, L, L,                        J, N,  // BT
    Code<tail_for_zero<lib>>, Code<Constants_Truth>,                   L, Code<tail_for_zero<lib>>, J, N,  // NM
    L,                             L,                             L, L,                        J, N,  // BI
    L,                             Code<tail_for_zero<lib>>,      L, J,                        J, N,  // WD
    J,                             J,                             J, J,                        J, N,  // D
    N,                             N,                             N, N,                        N, N,  // FL
};

}  // namespace

void Register_Ordering_Values(Compare_Registry& r) {
  r.Register({Member_Form::Value, Relation::Greater_Or_Equal}, kTestGreaterOrEqual);
  r.Register({Member_Form::Value, Relation::Less_Or_Equal}, kTestLessOrEqual);
  r.Register({Member_Form::Value, Relation::Greater}, kTestGreater);
  r.Register({Member_Form::Value, Relation::Less}, kTestLess);
}

}  // namespace kestra
