// Integer_multiply: the members of "*" for integer operands, unsigned; the
// destination keeps the low bits of the product. Most keys call "m@py"
// (16 x 16 bits) or, into a DWORD, "al@mul" (32 x 32 bits); the rows below
// are the members with code of their own: the 16-bit core's multiplier,
// shifts for constants, a BIT gating the other operand, and the wrappers
// the member table lists. A DWORD into a narrower destination is its low
// WORD (operator_unit.h). K is a constant operand's text, k its value.
#include "operators/operator_steps.h"
#include "state/context.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

constexpr Routine_Call kMultiply{"m@py", Require_MULTIPLY, kind::WORD, "PP3", "PP1", "PP2", true};
constexpr Routine_Call kLongMultiply{"al@mul", Require_LONG_MULTIPLY, kind::DWORD, "PP0", "PP2", "PP0"};

// A DIV32 divides what m@py left: the multiplications that may precede one
// keep to the routine.
bool div32_requested(const M& m) {
  return m.ctx.requests.Need_DIV32 != 0 || m.ctx.requests.Need_dv_32w != 0;
}

// ---- 2. the 16-bit core's multiplier, else m@py -----------------------------------------

template <M& (*hardware)(M&)>
M& hardware_or_routine(M& m) {
  return m.hardware_multiplier() ? hardware(m) : m.by_routine();
}

M& product_of_bytes(M& m) { return m.Movfw(m.L).Mulwf(m.R); }
M& hw_BTBTWR(M& m) { return product_of_bytes(m).Movfw("PRODL"); }
M& hw_BTBTBT(M& m) { return product_of_bytes(m).copy("PRODL", m.D); }
M& hw_BTBTBI(M& m) { return product_of_bytes(m).byte_to_bit("PRODL", m.D); }
M& hw_BTBTWD(M& m) { return product_of_bytes(m).copy("PRODH", m.D.byte(1)).copy("PRODL", m.D); }
M& hw_BTWDWR(M& m) { return m.Movfw(m.R).Mulwf(m.L).Movfw("PRODL"); }
M& hw_BTWDBT(M& m) { return m.Movfw(m.R).Mulwf(m.L).copy("PRODL", m.D); }

// W keeps L through both products. In place on the WORD, its high byte is
// multiplied before the product's low byte overwrites it.
M& hw_BTWDWD(M& m) {
  const std::string RH = m.R.byte(1), DH = m.D.byte(1);
  if (m.shares_bytes(m.D, m.R))
    return m.Movfw(m.L).Mulwf(RH).copy("PRODL", DH).Mulwf(m.R).copy("PRODL", m.D)
        .Movfw("PRODH").Addwf_F(DH);
  return m.Movfw(m.L).Mulwf(m.R).copy("PRODL", m.D).copy("PRODH", DH).Mulwf(RH)
      .Movfw("PRODL").Addwf_F(DH);
}

// ---- 3. a BYTE times a constant -----------------------------------------------------------

M& mul_BTNMWR(M& m) {
  if (m.hardware_multiplier()) return m.Movfw(m.L).Mullw(m.lo).Movfw("PRODL");
  if (div32_requested(m)) return m.by_routine();
  switch (m.k) {
    case 0: return m.Clrw();
    case 1: return m.Movfw(m.L);
    case 2: return m.Clrc().Rlf_W(m.L);
    default: return m.by_routine();
  }
}

M& doubled(M& m) { return m.Clrc().Rlf_F(m.D); }
M& twice_into(M& m) { return m.Clrc().Rlf_W(m.L).Movwf(m.D); }
M& thrice_into(M& m) { return m.Clrc().Rlf_W(m.L).Addwf_W(m.L).Addwf_W(m.L); }

// In place: D := 2D + (n - 2) D through W, the last addition into D.
M& times_in_place(M& m, int n) {
  m.Clrc().Rlf_W(m.D);
  for (int i = 0; i < n - 3; ++i) m.Addwf_W(m.D);
  return m.Addwf_F(m.D);
}

// The product's low byte depends on the constant's low byte only: above
// 256 that byte chooses the sequence.
M& mul_BTNMBT(M& m) {
  if (m.hardware_multiplier()) return m.Movfw(m.L).Mullw(m.lo).copy("PRODL", m.D);
  if (div32_requested(m)) return m.by_routine();
  const bool in = m.dest_at(m.L);
  const Operand& X = in ? m.D : m.L;
  switch (m.k > 256 ? m.lo : m.k) {
    case 0: return m.Clrf(m.D);
    case 1: return m.Movfw(X).Movwf(m.D);
    case 2: return in ? doubled(m) : twice_into(m);
    case 3: return in ? times_in_place(m, 3) : m.Clrc().Rlf_W(m.L).Addwf_W(m.L).Movwf(m.D);
    case 4: return doubled(in ? doubled(m) : twice_into(m));
    case 5: return in ? times_in_place(m, 5) : thrice_into(m).Addwf_W(m.L).Movwf(m.D);
    case 6:
      return doubled(in ? times_in_place(m, 3) : m.Clrc().Rlf_W(m.L).Addwf_W(m.L).Movwf(m.D));
    case 7: return in ? times_in_place(m, 7) : m.by_routine();
    case 8: return doubled(doubled(in ? doubled(m) : twice_into(m)));
    case 16: return m.Swapf_W(X).Andlw(240).Movwf(m.D);
    case 32: return doubled(m.Swapf_W(X).Andlw(240).Movwf(m.D));
    // Right rotations of the nine-bit ring of carry and byte: three are six
    // to the left, two are seven; the mask keeps the product's bits.
    case 64:
      if (in) return m.Rrf_F(m.D).Rrf_F(m.D).Rrf_F(m.D).Movlw(192).Andwf_F(m.D);
      return m.Rrf_W(m.L).Movwf(m.D).Rrf_F(m.D).Rrf_F(m.D).Movlw(192).Andwf_F(m.D);
    case 128:
      if (in) return m.Rrf_F(m.D).Rrf_F(m.D).Movlw(128).Andwf_F(m.D);
      return m.Rrf_W(m.L).Rrf_F(m.D).Movlw(128).Andwf_F(m.D);
    default: return m.by_routine();
  }
}

M& mul_BTNMBI(M& m) { return m.k == 1 ? m.byte_to_bit(m.L, m.D) : m.by_routine(); }

M& shifted_high(M& m, int n) {
  for (int i = 0; i < n; ++i) m.Clrc().Rlf_F(m.D.byte(1));
  return m;
}

// A WORD product keeps the constant's low 16 bits only.
M& mul_BTNMWD(M& m) {
  const uint32_t c = m.k & 65535;
  const std::string DH = m.D.byte(1);
  if (m.hardware_multiplier()) {
    if (c < 256) return m.Movfw(m.L).Mullw(c).copy("PRODL", m.D).copy("PRODH", DH);
    if (c == 256 || c == 512) return shifted_high(m.copy(m.L, DH).Clrf(m.D), c == 512 ? 1 : 0);
    m.Movfw(m.L).Mullw(c & 255).copy("PRODL", m.D).copy("PRODH", DH);
    if (c < 512) return m.Addwf_F(DH);  // W still holds L: L times c >> 8
    return m.Mullw(c >> 8).Movfw("PRODL").Addwf_F(DH);
  }
  switch (c) {
    case 0: return m.Clrf(m.D).Clrf(DH);
    case 1:
      // A BYTE that is D's high byte is copied before that byte is cleared.
      if (m.shares_bytes(m.L, m.D) && !m.dest_at(m.L)) return m.copy(m.L, m.D).Clrf(DH);
      return m.word_from_byte(m.L, m.D);
    case 2: return m.Clrc().Rlf_W(m.L).store_byte(m.D).Clrf(DH).Rlf_F(DH);
    case 4:
      return m.Movfw(m.L).Movwf(m.D).Clrf(DH).Clrc().Rlf_F(m.D).Rlf_F(DH).Rlf_F(m.D).Rlf_F(DH);
    case 256: return m.Movfw(m.L).Movwf(DH).Clrf(m.D);
    case 512: return shifted_high(m.Movfw(m.L).Movwf(DH).Clrf(m.D), 1);
    case 1024: return shifted_high(m.Movfw(m.L).Movwf(DH).Clrf(m.D), 2);
    case 2048: return shifted_high(m.Movfw(m.L).Movwf(DH).Clrf(m.D), 3);
    default: return m.by_routine();
  }
}

// ---- 4. and 5. a WORD times a constant into a WORD -----------------------------------------

// D:DH shifted left n times, counted in PP0; first a copy of L unless in place.
M& shift_loop(M& m, int n, bool copy_first, const std::string& label) {
  const std::string LH = m.L.byte(1), DH = m.D.byte(1);
  if (copy_first) m.Movfw(LH).Movwf(DH).Movfw(m.L).Movwf(m.D);
  return m.counted_loop("PP0", n, label, word_doubled);
}

M& loop_of(M& m, int n, bool in) {
  const std::string label = m.loop_label("M@LB");
  m.declare("PP0");
  return shift_loop(m, n, !in, label);
}

// The sequences without the multiplier (item 4 of the table); X is D in
// place, else L.
M& word_by_constant(M& m, uint32_t c) {
  const bool in = m.dest_at(m.L);
  const Operand& X = in ? m.D : m.L;
  const std::string XH = X.byte(1), DH = m.D.byte(1);
  const auto by_256 = [&]() -> M& { return m.Movfw(X).Movwf(DH).Clrf(m.D); };
  const auto twice = [&]() -> M& {
    if (in) return word_doubled(m);
    return m.Clrc().Rlf_W(m.L).Movwf(m.D).Rlf_W(m.L.byte(1)).Movwf(DH);
  };
  switch (c) {
    case 0: return m.Clrf(m.D).Clrf(DH);
    case 1: return in ? m : m.word_to_word(m.L, m.D);
    case 2: return twice();
    case 4: return word_doubled(twice());
    case 8: return loop_of(m, 3, in);
    case 16: return loop_of(m, 4, in);
    case 32: return loop_of(m, 5, in);
    case 64: return loop_of(m, 6, in);
    case 128: return m.Rrf_W(XH).Rrf_W(X).Movwf(DH).Clrf(m.D).Rrf_F(m.D);
    case 256: return by_256();
    case 512: return shifted_high(by_256(), 1);
    case 1024: return shifted_high(by_256(), 2);
    case 2048: {
      // The label and PP0 are taken either way, so both forms count alike.
      const std::string label = m.loop_label("M@LB");
      m.declare("PP0");
      return in ? shift_loop(m, 11, false, label) : shifted_high(by_256(), 3);
    }
    case 4096: return m.Swapf_W(X).Andlw(240).Movwf(DH).Clrf(m.D);
    case 8192: return m.Swapf_W(X).Andlw(240).Movwf(DH).Clrc().Rlf_F(DH).Clrf(m.D);
    case 16384:
      return m.Rrf_W(X).Movwf(DH).Rrf_F(DH).Rrf_F(DH).Movlw(192).Andwf_F(DH).Clrf(m.D);
    case 32768: return m.Rrf_W(X).Rrf_F(DH).Movlw(128).Andwf_F(DH).Clrf(m.D);
    default: return m.by_routine();
  }
}

// The long product on the multiplier: L times the low byte, LH times the
// low byte into the high byte, then L times the high byte. A destination
// that holds L works from a copy in PP4.
M& hardware_word_product(M& m, uint32_t c) {
  const std::string DH = m.D.byte(1);
  Operand L = m.L;
  if (m.shares_bytes(m.D, m.L)) {
    m.declare("PP4").declare("PP4H").copy(DH, "PP4H").Movfw(m.D).Movwf("PP4");
    L = Operand{Kind::WORD, "PP4"};
  }
  m.Movfw(L).Mullw(c & 255).copy("PRODL", m.D).copy("PRODH", DH);
  m.Movfw(L.byte(1)).Mullw(c & 255).Movfw("PRODL").Addwf_F(DH).Movfw(L);
  if (c > 511) m.Mullw(c >> 8).Movfw("PRODL");
  return m.Addwf_F(DH);
}

M& mul_WDNMWD(M& m) {
  const uint32_t c = m.k & 65535;  // the low 16 bits of the product need no more
  if (!m.hardware_multiplier()) {
    if (div32_requested(m)) return m.by_routine();
    return word_by_constant(m, c);
  }
  const std::string LH = m.L.byte(1), DH = m.D.byte(1);
  const Operand& X = m.dest_at(m.L) ? m.D : m.L;
  switch (c) {
    case 0: case 1: case 2: case 4: case 8192: case 16384: case 32768:
      return word_by_constant(m, c);
    case 128: return m.Rrf_W(LH).Rrf_W(m.L).Movwf(DH).Clrf(m.D).Rrf_F(m.D);
    case 256: return m.copy(X, DH).Clrf(m.D);
    case 512: return shifted_high(m.copy(X, DH).Clrf(m.D), 1);
    case 1024: return shifted_high(m.copy(X, DH).Clrf(m.D), 2);
    case 2048: return shifted_high(m.copy(X, DH).Clrf(m.D), 3);
    case 4096: return m.Swapf_W(m.L).Andlw(240).Movwf(DH).Clrf(m.D);
    default: break;
  }
  if (c < 256)
    return m.Movfw(LH).Mullw(c).copy("PRODL", DH).Movfw(m.L).Mullw(c).copy("PRODL", m.D)
        .Movfw("PRODH").Addwf_F(DH);
  return hardware_word_product(m, c);
}

// ---- 6. a BIT gates the other operand -------------------------------------------------------

const Operand& gating_bit(const M& m) { return m.key.left == Tag::BI ? m.L : m.R; }
const Operand& gated(const M& m) { return m.key.left == Tag::BI ? m.R : m.L; }

M& gate_w(M& m) { return m.Btfss(gating_bit(m)).Clrw(); }
M& gate_byte(M& m) { return gate_w(m.Movfw(gated(m))); }
M& gate_constant(M& m) { return gate_w(m.load_w(m.K)); }

// Each byte of the WORD result is the operand's byte or 0. The byte that
// holds the BIT, when it is one of D's, is written last.
M& gate_into_word(M& m, bool constant) {
  const auto half = [&](int i) {
    if (constant) m.load_w(M::dec(i == 0 ? m.lo : m.k >> 8));
    else m.Movfw(gated(m).byte(i));
    gate_w(m).Movwf(m.D.byte(i));
  };
  const bool bit_in_low_byte = m.dest_at(gating_bit(m));
  half(bit_in_low_byte ? 1 : 0);
  half(bit_in_low_byte ? 0 : 1);
  return m;
}
M& gate_word_into_word(M& m) { return gate_into_word(m, false); }
M& gate_constant_into_word(M& m) { return gate_into_word(m, true); }

M& gate_constant_into_bit(M& m) {
  return m.k % 2 ? m.bit_to_bit(gating_bit(m), m.D) : m.Bcf(m.D);
}

M& mul_NMBIBT(M& m) { return gate_constant(m).Movwf(m.D); }

M& both_bits(M& m) { return m.Movlw(1).Btfss(m.L).Clrw().Btfss(m.R).Clrw(); }

// Z set when either bit is clear.
M& mul_BIBIBI(M& m) {
  m.Clrz().Btfss(m.L).Setz().Btfss(m.R).Setz();
  return m.select_bank(m.D).Skpnz().Bcf_Nobank(m.D).Skpz().Bsf_Nobank(m.D);
}

// ---- 8. two constants ---------------------------------------------------------------------

M& mul_NMNMDW(M& m) {
  return m.line(";\tMUL_NUM_NUM_DWORD " + m.L.name + "," + m.R.name + m.D.name).fold();
}

uint32_t product(uint32_t l, uint32_t r) { return l * r; }

constexpr Row kMultiplyRows[] = {
    // The multiplier (16-bit core) or m@py.
    Own(BTBTWR, hardware_or_routine<hw_BTBTWR>), Own(BTBTBT, hardware_or_routine<hw_BTBTBT>),
    Own(BTBTBI, hardware_or_routine<hw_BTBTBI>), Own(BTBTWD, hardware_or_routine<hw_BTBTWD>),
    Own(BTWDWR, hardware_or_routine<hw_BTWDWR>), Own(BTWDBT, hardware_or_routine<hw_BTWDBT>),
    Own(BTWDWD, hardware_or_routine<hw_BTWDWD>),
    // Constants.
    Own(BTNMWR, mul_BTNMWR), Own(BTNMBT, mul_BTNMBT), Own(BTNMBI, mul_BTNMBI),
    Own(BTNMWD, mul_BTNMWD), Own(WDNMWD, mul_WDNMWD),
    // A BIT gates the other operand; BYTE, BIT and WORD destinations of
    // the W forms store them.
    In_W(BTBIWR, gate_byte), In_W(BIBTWR, gate_byte), In_W(WDBIWR, gate_byte),
    In_W(BIWDWR, gate_byte), In_W(NMBIWR, gate_constant), In_W(BINMWR, gate_constant),
    In_W(BIBIWR, both_bits),
    Own(WDBIWD, gate_word_into_word), Own(BIWDWD, gate_word_into_word),
    Own(NMBIWD, gate_constant_into_word), Own(BINMWD, gate_constant_into_word),
    Own(NMBIBI, gate_constant_into_bit), Own(BINMBI, gate_constant_into_bit),
    Own(NMBIBT, mul_NMBIBT), Own(BIBIBI, mul_BIBIBI),
    // The product's low bits come from the operands' low bytes: a WORD in
    // a BYTE's place is its low byte.
    Calls(NMBTWR, BTNMWR, Order::Swapped), Calls(NMBTBT, BTNMBT, Order::Swapped),
    Calls(NMBTBI, BTNMBI, Order::Swapped), Calls(NMBTWD, BTNMWD, Order::Swapped),
    Calls(NMWDWR, WDNMWR, Order::Swapped), Calls(NMWDBT, WDNMBT, Order::Swapped),
    Calls(NMWDWD, WDNMWD, Order::Swapped),
    Calls(WDBTWR, BTBTWR), Calls(WDBTBT, BTWDBT, Order::Swapped), Calls(WDBTBI, BTBTBI),
    Calls(WDBTWD, BTWDWD, Order::Swapped), Calls(WDNMWR, BTNMWR), Calls(WDNMBT, BTNMBT),
    Calls(WDWDWR, BTBTWR), Calls(WDWDBT, BTBTBT), Calls(WDWDBI, BTBTBI),
    Calls(DWBTBI, WDBTBI, Order::Swapped),
    // A BIT with a DWORD: al@mul, whatever the destination.
    By_Routine(BIDWWR), By_Routine(BIDWBT), By_Routine(BIDWBI), By_Routine(BIDWWD),
    By_Routine(DWBIWR), By_Routine(DWBIBT), By_Routine(DWBIBI), By_Routine(DWBIWD),
    Own(NMNMDW, mul_NMNMDW),
};

}  // namespace

const Unit& Integer_multiply() {
  static const Unit unit({.id = OperatorUnit::Integer_multiply, .widens_bits = false,
                          .fold = product, .word_routine = &kMultiply,
                          .dword_routine = &kLongMultiply, .rows = kMultiplyRows});
  return unit;
}

}  // namespace kestra
