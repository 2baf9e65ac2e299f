// Integer_shiftleft and Integer_shiftright: "<<" and ">>" of integer
// operands. The left operand is the value, the right one the count.
//
// Shifts compute exactly at the value's width: ">>" is logical (zeros
// enter), a result into a narrower destination is the full shift cut to
// the destination, a DWORD destination receives all 32 bits, a count of 0
// is a plain move and a count at or beyond the width gives 0. A count held
// in a variable goes to the run-time routines ("l@sh", "r@sh" for 16-bit
// values, "ll@sll", "ll@slr" for 32-bit ones); a constant count is written
// in line where a short sequence exists; two constants fold.
//
// The routes of both units are one table each below: per value and count
// kind, the route of every destination.
#include <vector>

#include "emit/shared_sequences.h"
#include "emit/typed_moves.h"
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/device.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

bool is_left(const M& m) { return m.unit.properties().id == OperatorUnit::Integer_shiftleft; }


// The rotation of the unit, and the one against it.
M& rot(M& m, const Reg& r, bool to_f) {
  if (is_left(m)) return to_f ? m.Rlf_F(r) : m.Rlf_W(r);
  return to_f ? m.Rrf_F(r) : m.Rrf_W(r);
}
M& rot_back(M& m, const Reg& r, bool to_f) {
  if (is_left(m)) return to_f ? m.Rrf_F(r) : m.Rrf_W(r);
  return to_f ? m.Rlf_F(r) : m.Rlf_W(r);
}

Operand as(Tag t, const Operand& o) { return Operand_For(t, o.name, o.bit); }

// ---- the routine forms ------------------------------------------------------------------

// RF: the value as a 16-bit word in PP0, the count in W, "l@sh" or "r@sh".
// On the 12-bit core the routine keeps its count in PP2 and returns
// nothing in W.
M& routine16(M& m) {
  m.declare("PP0").declare("PP0H");
  if (!m.target().results_in_w) m.declare("PP2");
  (is_left(m) ? m.ctx.requests.Need_LEFTSHIFT : m.ctx.requests.Need_RIGHTSHIFT) = 1;
  m.move(m.L, Operand_For(Tag::WD, "PP0")).count_into_w(m.R);
  m.call_routine(is_left(m) ? "l@sh" : "r@sh");
  const Operand pp0 = Operand_For(Tag::WD, "PP0");
  if (!m.target().results_in_w) {
    if (m.key.result == Tag::WR) return m.Movfw("PP0");
    return m.move(pp0, m.D);
  }
  switch (m.key.result) {
    case Tag::WD: Store_Wide_W_To_Word(m.ctx, "PP0", m.D.name); return m;
    case Tag::DW: Store_Wide_W_To_Dword_Zero_Extend(m.ctx, "PP0", m.D.name); return m;
    default: return m.store_result();
  }
}

// LF: the value as 32 bits in PP2..PP2HHH, the count in W, "ll@sll" or
// "ll@slr"; the destination takes what it holds of PP2.
M& routine32(M& m) {
  m.declare("PP4");
  Declare_PP2_Dword(m.ctx);
  (is_left(m) ? m.ctx.requests.Need_LEFTSHIFT32 : m.ctx.requests.Need_RIGHTSHIFT32) = 1;
  const Operand pp2 = Operand_For(Tag::DW, "PP2");
  m.move(m.L, pp2).count_into_w(m.R).call_routine(is_left(m) ? "ll@sll" : "ll@slr");
  return m.move(pp2, m.D);
}

// A constant value that a 16-bit routine cannot hold.
M& routine16_small(M& m) {
  if (m.k > 65535) return m.error(Message::Arithmetic_Overflow_In_Expression);
  return routine16(m);
}

// ">>" keeps every bit of the value: above 16 bits, the long routine.
M& routine16_or_32(M& m) { return m.k > 65535 ? routine32(m) : routine16(m); }

// ---- DWORD loops ----------------------------------------------------------------------

// One place of the shift on D's four bytes; ">>" lets zeros in.
M& shift_dword_once(M& m) {
  m.Clrc();
  if (is_left(m)) {
    for (int i = 0; i < 4; ++i) m.Rlf_F(m.D.byte(i));
  } else {
    for (int i = 3; i >= 0; --i) m.Rrf_F(m.D.byte(i));
  }
  return m;
}

// D shifted in place k times, counted in PP4 (k 1 to 255).
M& dword_do_loop(M& m, uint32_t k) {
  m.declare("PP4");
  return m.counted_loop("PP4", k, m.loop_label("SL@LB"), shift_dword_once);
}

// DWORD by a DWORD count: in place a counted loop on D (the count tested
// before the first round), otherwise the long routine.
M& dword_by_dword(M& m) {
  if (!m.dest_at(m.L)) return routine32(m);
  m.declare("PP4");
  const std::string test = m.loop_label("SL@LB"), body = m.loop_label("SL@LB");
  m.count_into_w(m.R).Movwf("PP4").Incf_F("PP4").jump(test).label_line(body);
  shift_dword_once(m).label_line(test);
  return m.dec_jump("PP4", body);
}

// ---- constant counts ------------------------------------------------------------------

// The value unshifted into the destination (a count of 0).
M& unshifted(M& m) {
  if (m.key.result != Tag::WR && m.dest_at(m.L) && m.key.result == m.key.left) return m;
  return m.move(m.L, m.D);
}

// A BYTE value into a BYTE by k: in place on D, or from L.
M& byte_into_byte(M& m, uint32_t k) {
  const bool in = m.dest_at(m.L);
  const Operand& s = in ? m.D : m.L;
  const bool left = is_left(m);
  if (k == 0) return unshifted(m);
  if (k >= 8) return m.Clrf(m.D);
  switch (k) {
    case 1:
    case 2:
    case 3:
      if (in) {
        for (uint32_t i = 0; i < k; ++i) rot(m.Clrc(), m.D, true);
        return m;
      }
      rot(m.Clrc(), m.L, false);
      if (k == 1) return m.store_byte(m.D);
      m.Movwf(m.D);
      for (uint32_t i = 1; i < k; ++i) rot(m.Clrc(), m.D, true);
      return m;
    case 4:
    case 5:
      m.Swapf_W(s).Andlw(left ? 240 : 15).Movwf(m.D);
      if (k == 5) rot(m.Clrc(), m.D, true);
      return m;
    case 6:
      if (in) rot_back(rot_back(rot_back(m, m.D, true), m.D, true), m.D, true);
      else rot_back(rot_back(rot_back(m, m.L, false).Movwf(m.D), m.D, true), m.D, true);
      return m.Movlw(left ? 192 : 3).Andwf_F(m.D);
    default:  // 7: the bit that leaves by the carry is the one that stays
      if (in) rot_back(rot_back(m, m.D, true), m.D, true);
      else rot_back(rot_back(m, m.L, false), m.D, true);
      return m.Movlw(left ? 128 : 1).Andwf_F(m.D);
  }
}

M& byte_const_w(M& m) {
  const uint32_t k = m.k;
  if (k == 0) return m.Movfw(m.L);
  if (k == 1) return rot(m.Clrc(), m.L, false);
  if (k == 4) return m.Swapf_W(m.L).Andlw(is_left(m) ? 240 : 15);
  if (is_left(m)) {
    if (k == 2) return m.Clrc().Rlf_W(m.L).Addwf_W(m.L).Addwf_W(m.L);
    if (k >= 8) return m.Clrw();
  }
  return routine16(m);
}

M& byte_const_bit(M& m) {
  if (m.k == 0) return m.byte_to_bit(m.L, m.D);
  if (is_left(m) || m.k >= 8) return m.Bcf(m.D);
  return m.bit_to_bit(Operand_For(Tag::BI, m.L.name, int(m.k)), m.D);
}

// D shifted left in place by k as the 32-bit value it holds.
M& dword_left_in_place(M& m, uint32_t k);

M& byte_const_word(M& m) {
  const Operand D8 = as(Tag::BT, m.D);
  if (!is_left(m)) {
    m.Clrf(m.D.byte(1));
    m.call(BTNMBT, m.L, m.R, D8);
    return m;
  }
  if (m.k >= 16) return m.Clrf(m.D).Clrf(m.D.byte(1));
  m.move(m.L, m.D);
  if (m.k == 0) return m;
  return m.call(WDNMWD, m.D, m.R, m.D);
}

M& byte_const_dword(M& m) {
  if (!is_left(m)) {
    m.Clrf(m.D.byte(2)).Clrf(m.D.byte(3));
    return m.call(BTNMWD, m.L, m.R, as(Tag::WD, m.D));
  }
  if (m.k > 255) return m.error(Message::Arithmetic_Overflow_In_Expression);
  if (m.k >= 32) return m.clear_bytes(m.D, 0);
  m.move(m.L, m.D);
  return dword_left_in_place(m, m.k);
}

M& byte_const_byte(M& m) { return byte_into_byte(m, m.k); }

// ---- WORD values, constant counts --------------------------------------------------------

M& word_const_w(M& m) {
  if (m.k == 0) return m.Movfw(m.L);
  if (m.k == 1) {
    if (is_left(m)) return m.Clrc().Rlf_W(m.L);
    return m.Clrc().Rrf_W(m.L.byte(1)).Rrf_W(m.L);
  }
  return routine16(m);
}

M& word_const_byte(M& m) {
  if (is_left(m)) return byte_into_byte(m, m.k);  // the low byte depends on the low byte only
  const std::string LH = m.L.byte(1);
  const uint32_t k = m.k;
  if (k == 0) return m.move(m.L, m.D);
  if (k >= 16) return m.Clrf(m.D);
  switch (k) {
    case 1: return m.Rrf_W(LH).Rrf_W(m.L).Movwf(m.D);
    case 2:
      return m.declare("PP4").Rrf_W(LH).Movwf("PP4").Rrf_W(m.L).Movwf(m.D).Rrf_F("PP4").Rrf_F(
          m.D);
    case 8:
    case 9:
    case 10:
      m.Movfw(LH).Movwf(m.D);
      for (uint32_t i = 8; i < k; ++i) m.Clrc().Rrf_F(m.D);
      return m;
    case 12:
    case 13:
      m.Swapf_W(LH).Andlw(15).Movwf(m.D);
      if (k == 13) m.Clrc().Rrf_F(m.D);
      return m;
    case 14: return m.Rlf_W(LH).Movwf(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D);
    case 15: return m.Rlf_W(LH).Rlf_F(m.D).Movlw(1).Andwf_F(m.D);
    default: return routine16(m);
  }
}

M& word_const_bit(M& m) {
  if (m.k == 0) return m.byte_to_bit(m.L, m.D);
  if (is_left(m) || m.k >= 16) return m.Bcf(m.D);
  return m.bit_to_bit(Operand_For(Tag::BI, m.L.byte(int(m.k / 8)), int(m.k % 8)), m.D);
}

M& word_const_word(M& m) {
  const bool in = m.dest_at(m.L);
  const Operand& s = in ? m.D : m.L;
  const std::string sH = s.byte(1), DH = m.D.byte(1);
  const uint32_t k = m.k;
  if (k == 0) return unshifted(m);
  if (k >= 16) return m.Clrf(m.D).Clrf(DH);
  if (is_left(m)) {
    switch (k) {
      case 1:
      case 2:
        if (in) word_doubled(m);
        else m.Clrc().Rlf_W(m.L).Movwf(m.D).Rlf_W(m.L.byte(1)).Movwf(DH);
        if (k == 2) word_doubled(m);
        return m;
      case 7: return m.Rrf_W(sH).Rrf_W(s).Movwf(DH).Clrf(m.D).Rrf_F(m.D);
      case 8:
      case 9:
      case 10:
        m.Movfw(s).Movwf(DH).Clrf(m.D);
        for (uint32_t i = 8; i < k; ++i) m.Clrc().Rlf_F(DH);
        return m;
      case 12: return m.Swapf_W(s).Andlw(240).Movwf(DH).Clrf(m.D);
      case 13: return m.Swapf_W(s).Andlw(240).Movwf(DH).Clrc().Rlf_F(DH).Clrf(m.D);
      case 14:
        return m.Rrf_W(s).Movwf(DH).Rrf_F(DH).Rrf_F(DH).Movlw(192).Andwf_F(DH).Clrf(m.D);
      case 15: return m.Rrf_W(s).Rrf_F(DH).Movlw(128).Andwf_F(DH).Clrf(m.D);
      default: {  // 3 to 6, 11
        if (!in) return routine16(m);
        m.declare("PP0");
        return m.counted_loop("PP0", k, m.loop_label("SL@LB"), word_doubled);
      }
    }
  }
  switch (k) {
    case 1:
    case 2:
      if (in) word_halved(m);
      else m.Clrc().Rrf_W(m.L.byte(1)).Movwf(DH).Rrf_W(m.L).Movwf(m.D);
      if (k == 2) word_halved(m);
      return m;
    case 8:
    case 9:
    case 10:
      m.Movfw(sH).Movwf(m.D).Clrf(DH);
      for (uint32_t i = 8; i < k; ++i) m.Clrc().Rrf_F(m.D);
      return m;
    case 12: return m.Swapf_W(sH).Andlw(15).Movwf(m.D).Clrf(DH);
    case 13: return m.Swapf_W(sH).Andlw(15).Movwf(m.D).Clrc().Rrf_F(m.D).Clrf(DH);
    case 14:
      return m.Rlf_W(sH).Movwf(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D).Clrf(DH);
    case 15: return m.Rlf_W(sH).Rlf_F(m.D).Movlw(1).Andwf_F(m.D).Clrf(DH);
    default: return routine16(m);
  }
}

M& word_const_dword(M& m) {
  if (!is_left(m)) {
    m.call(WDNMWD, m.L, m.R, as(Tag::WD, m.D));
    return m.Clrf(m.D.byte(2)).Clrf(m.D.byte(3));
  }
  if (m.k >= 32) return m.clear_bytes(m.D, 0);
  m.move(m.L, m.D);
  return dword_left_in_place(m, m.k);
}

// ---- DWORD values, constant counts -------------------------------------------------------

// ">>" of a DWORD into W, a BYTE, a BIT or a WORD: the bits the destination
// holds come from anywhere in the value.
M& dword_right_narrow(M& m) {
  const uint32_t k = m.k;
  if (k == 0) return m.move(m.L, m.D);
  if (m.key.result == Tag::BI) {
    if (k >= 32) return m.Bcf(m.D);
    return m.bit_to_bit(Operand_For(Tag::BI, m.L.byte(int(k / 8)), int(k % 8)), m.D);
  }
  if (k >= 32) return m.move(Operand_For(Tag::NM, "0"), m.D);
  if (k % 8 != 0) return routine32(m);
  const int from = int(k / 8);
  switch (m.key.result) {
    case Tag::WR: return m.Movfw(m.L.byte(from));
    case Tag::BT: return m.copy(m.L.byte(from), m.D);
    default:  // WD
      m.copy(m.L.byte(from), m.D);
      if (from < 3) return m.copy(m.L.byte(from + 1), m.D.byte(1));
      return m.Clrf(m.D.byte(1));
  }
}

M& dword_left_in_place(M& m, uint32_t k) {
  const Operand& D = m.D;
  if (k == 0) return m;
  if (k == 1) return shift_dword_once(m);
  if (k == 8) return m.copy(D.byte(2), D.byte(3)).copy(D.byte(1), D.byte(2)).copy(D, D.byte(1)).Clrf(D);
  if (k == 16) return m.copy(D.byte(1), D.byte(3)).copy(D, D.byte(2)).Clrf(D.byte(1)).Clrf(D);
  return dword_do_loop(m, k);
}

M& dword_const_dword(M& m) {
  const uint32_t k = m.k;
  const Operand &L = m.L, &D = m.D;
  if (k > 255) return m.error(Message::Arithmetic_Overflow_In_Expression);
  if (k >= 32) m.warning(Warning_Kind::Text, "Possible Arithmetic overflow in expression");
  const bool in = m.dest_at(L);
  if (k == 0) return unshifted(m);
  if (is_left(m)) {
    if (in) return dword_left_in_place(m, k);
    switch (k) {
      case 1:
        m.Clrc();
        for (int i = 0; i < 4; ++i) m.Rlf_W(L.byte(i)).Movwf(D.byte(i));
        return m;
      case 8: return m.copy(L.byte(2), D.byte(3)).copy(L.byte(1), D.byte(2)).copy(L, D.byte(1)).Clrf(D);
      case 16: return m.copy(L.byte(1), D.byte(3)).copy(L, D.byte(2)).Clrf(D).Clrf(D.byte(1));
      default: return routine32(m);
    }
  }
  if (!in) return routine32(m);
  if (k == 1) return shift_dword_once(m);
  if (k == 8)
    return m.copy(D.byte(1), D).copy(D.byte(2), D.byte(1)).copy(D.byte(3), D.byte(2)).Clrf(D.byte(3));
  return dword_do_loop(m, k);
}

// ---- the route table ---------------------------------------------------------------------

enum class ShiftRoute : uint8_t {
  Routine16,      // RF
  Routine16_Small,  // RF; a constant value above 65535 is an overflow
  Routine16_Or_32,  // RF, or LF for a constant value above 65535
  Routine32,      // LF
  Constant,       // a constant count, in line where a sequence exists
  Loop,           // a DWORD in place by a DWORD count
  As_Word_Value,  // the member with WD in place of the DWORD value
  Fold,           // two constants
  Refuse,
};

struct ShiftLine {
  Tag value, count;
  ShiftRoute into[5];  // WR BT BI WD DW
};

using SR = ShiftRoute;
constexpr SR RF = SR::Routine16, RFs = SR::Routine16_Small, RFl = SR::Routine16_Or_32,
            LF = SR::Routine32, K = SR::Constant, CL = SR::Loop, AsW = SR::As_Word_Value,
            F = SR::Fold, Xs = SR::Refuse;

// "<<": the low bits of a left shift depend on the low bits of the value
// only, so a narrower destination takes the 16-bit routine on the value's
// low WORD, and a DWORD destination the 32-bit one.
constexpr ShiftLine kLeft[] = {
    {Tag::BT, Tag::BT, {RF, RF, RF, RF, LF}},   {Tag::BT, Tag::NM, {K, K, K, K, K}},
    {Tag::BT, Tag::BI, {Xs, Xs, Xs, Xs, LF}},       {Tag::BT, Tag::WD, {RF, RF, RF, RF, LF}},
    {Tag::BT, Tag::DW, {RF, RF, RF, RF, LF}},   {Tag::NM, Tag::BT, {RF, RF, RF, RF, LF}},
    {Tag::NM, Tag::NM, {F, F, F, F, F}},        {Tag::NM, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},
    {Tag::NM, Tag::WD, {RF, RF, RF, RF, LF}},   {Tag::NM, Tag::DW, {RFs, RFs, RFs, RFs, LF}},
    {Tag::WD, Tag::BT, {RF, RF, RF, RF, LF}},   {Tag::WD, Tag::NM, {K, K, K, K, K}},
    {Tag::WD, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},        {Tag::WD, Tag::WD, {RF, RF, RF, RF, LF}},
    {Tag::WD, Tag::DW, {RF, RF, RF, RF, LF}},   {Tag::DW, Tag::BT, {AsW, AsW, AsW, AsW, LF}},
    {Tag::DW, Tag::NM, {AsW, AsW, AsW, AsW, K}}, {Tag::DW, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},
    {Tag::DW, Tag::WD, {AsW, AsW, AsW, AsW, LF}}, {Tag::DW, Tag::DW, {AsW, AsW, AsW, AsW, CL}},
};

// ">>": every bit of the value may reach the destination, so a DWORD value
// (or a constant above 16 bits) takes the 32-bit routine whatever the
// destination, a narrower value the 16-bit one with a zero extension.
constexpr ShiftLine kRight[] = {
    {Tag::BT, Tag::BT, {RF, RF, RF, RF, RF}},   {Tag::BT, Tag::NM, {K, K, K, K, K}},
    {Tag::BT, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},        {Tag::BT, Tag::WD, {RF, RF, RF, RF, RF}},
    {Tag::BT, Tag::DW, {RF, RF, RF, RF, RF}},   {Tag::NM, Tag::BT, {RFl, RFl, RFl, RFl, RFl}},
    {Tag::NM, Tag::NM, {F, F, F, F, F}},        {Tag::NM, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},
    {Tag::NM, Tag::WD, {RFl, RFl, RFl, RFl, RFl}}, {Tag::NM, Tag::DW, {RFs, RFs, RFs, RFs, RFl}},
    {Tag::WD, Tag::BT, {RF, RF, RF, RF, RF}},   {Tag::WD, Tag::NM, {K, K, K, K, K}},
    {Tag::WD, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},        {Tag::WD, Tag::WD, {RF, RF, RF, RF, RF}},
    {Tag::WD, Tag::DW, {RF, RF, RF, RF, RF}},   {Tag::DW, Tag::BT, {LF, LF, LF, LF, LF}},
    {Tag::DW, Tag::NM, {K, K, K, K, K}},        {Tag::DW, Tag::BI, {Xs, Xs, Xs, Xs, Xs}},
    {Tag::DW, Tag::WD, {LF, LF, LF, LF, LF}},   {Tag::DW, Tag::DW, {LF, LF, LF, LF, CL}},
};

// The constant-count member of a value kind and destination.
OwnCode constant_code(Tag value, Tag dest) {
  constexpr OwnCode byte_codes[] = {byte_const_w, byte_const_byte, byte_const_bit,
                                    byte_const_word, byte_const_dword};
  constexpr OwnCode word_codes[] = {word_const_w, word_const_byte, word_const_bit,
                                    word_const_word, word_const_dword};
  const size_t d = dest == Tag::WR ? 0 : dest == Tag::BT ? 1 : dest == Tag::BI ? 2
                   : dest == Tag::WD ? 3 : 4;
  if (value == Tag::BT) return byte_codes[d];
  if (value == Tag::WD) return word_codes[d];
  return d == 4 ? dword_const_dword : dword_right_narrow;
}

std::vector<Row> shift_rows(std::span<const ShiftLine> lines) {
  constexpr Tag dests[] = {Tag::WR, Tag::BT, Tag::BI, Tag::WD, Tag::DW};
  std::vector<Row> rows;
  for (const ShiftLine& line : lines)
    for (size_t d = 0; d < 5; ++d) {
      const Operation_Key key{line.value, line.count, dests[d]};
      switch (line.into[d]) {
        case SR::Routine16: rows.push_back(Own(key, routine16)); break;
        case SR::Routine16_Small: rows.push_back(Own(key, routine16_small)); break;
        case SR::Routine16_Or_32: rows.push_back(Own(key, routine16_or_32)); break;
        case SR::Routine32: rows.push_back(Own(key, routine32)); break;
        case SR::Constant: rows.push_back(Own(key, constant_code(line.value, dests[d]))); break;
        case SR::Loop: rows.push_back(Own(key, dword_by_dword)); break;
        case SR::As_Word_Value: rows.push_back(Calls(key, {Tag::WD, line.count, dests[d]})); break;
        case SR::Fold: break;
        case SR::Refuse: rows.push_back(Refused(key)); break;
      }
    }
  // A BIT value refuses whatever the count.
  for (Tag count : {Tag::BT, Tag::NM, Tag::BI, Tag::WD, Tag::DW})
    for (Tag d : dests) rows.push_back(Refused({Tag::BI, count, d}));
  return rows;
}

// Counts of 32 or more shift every bit out, as at run time.
uint32_t fold_left(uint32_t v, uint32_t count) { return count >= 32 ? 0 : v << count; }
uint32_t fold_right(uint32_t v, uint32_t count) { return count >= 32 ? 0 : v >> count; }

}  // namespace

const Unit& Integer_shiftleft() {
  static const std::vector<Row> rows = shift_rows(kLeft);
  static const Unit unit({.id = OperatorUnit::Integer_shiftleft, .narrows = false,
                          .widens_bits = false, .fold = fold_left, .refusal_text = "SHIFT LEFT",
                          .rows = rows});
  return unit;
}

const Unit& Integer_shiftright() {
  static const std::vector<Row> rows = shift_rows(kRight);
  static const Unit unit({.id = OperatorUnit::Integer_shiftright, .narrows = false,
                          .widens_bits = false, .fold = fold_right,
                          .refusal_text = "SHIFT RIGHT", .rows = rows});
  return unit;
}

}  // namespace kestra
