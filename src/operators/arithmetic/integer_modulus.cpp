// Integer_modulus: the members of "//", the remainder of an unsigned
// division: "d@vd" leaves it in PP2:PP2H, "l@mod" (a key with a DWORD, or
// a constant above 65535) in PP2 .. PP2HHH. A BYTE or WORD modulo a power
// of two is a mask, and modulo more than 65535 is the dividend itself. A
// BIT operand is refused unless a DWORD is involved (a WORD modulo a BIT
// into W excepted); a constant divisor of 0 is an error; two constants
// fold. K is the divisor's text, k its value.
#include <bit>

#include "operators/operator_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

constexpr Routine_Call kRemainder{"d@vd", Require_DIVIDE, kind::WORD, "PP0", "PP1", "PP2"};
constexpr Routine_Call kLongRemainder{"l@mod", Require_LONG_DIVIDE, kind::DWORD, "PP0", "PP2", "PP2"};

constexpr uint32_t kAboveAnyWord = 65535;

// The mask of a power of two from 2 to 128 (low byte) or 512 to 32768
// (high byte); 0 for any other value.
uint32_t low_mask(uint32_t k) { return k >= 2 && k <= 128 && std::has_single_bit(k) ? k - 1 : 0; }
uint32_t high_mask(uint32_t k) {
  return k >= 512 && k <= 32768 && std::has_single_bit(k) ? (k >> 8) - 1 : 0;
}

// ---- 6. a BYTE modulo a constant ----------------------------------------------------------

M& mod_BTNMWR(M& m) {
  m.Movfw(m.L);
  if (const uint32_t mask = low_mask(m.k)) return m.Andlw(mask);
  return m.k > kAboveAnyWord ? m : m.by_routine();
}

M& mod_BTNMBT(M& m) {
  const bool in = m.dest_at(m.L);
  if (const uint32_t mask = low_mask(m.k)) {
    if (in) return m.Movlw(mask).Andwf_F(m.D);
    return m.Movlw(mask).Andwf_W(m.L).Movwf(m.D);
  }
  if (m.k == 256 || m.k > kAboveAnyWord) return in ? m : m.copy(m.L, m.D);
  return m.by_routine();
}

// ---- 7. a WORD modulo a constant ----------------------------------------------------------

M& mod_WDNMWR(M& m) {
  if (m.k > kAboveAnyWord) return m.Movfw(m.L);
  switch (m.k) {
    case 1: return m.Clrw();
    case 2: return m.Movlw(1).Andwf_W(m.L);
    default: return m.by_routine();
  }
}

// From 256 up a power of two leaves the low byte as it is.
M& mod_WDNMBT(M& m) {
  if (m.k == 1) return m.Clrf(m.D);
  if (const uint32_t mask = low_mask(m.k)) return m.Movlw(mask).Andwf_W(m.L).Movwf(m.D);
  if (m.k > kAboveAnyWord || (m.k >= 256 && std::has_single_bit(m.k)))
    return m.Movfw(m.L).Movwf(m.D);
  return m.by_routine();
}

M& mod_WDNMWD(M& m) {
  const bool in = m.dest_at(m.L);
  const std::string LH = m.L.byte(1), DH = m.D.byte(1);
  const auto low_copy = [&]() -> M& { return in ? m : m.copy(m.L, m.D); };
  if (m.k == 1) return m.Clrf(m.D).Clrf(DH);
  if (const uint32_t mask = low_mask(m.k)) {
    if (in) return m.Movlw(mask).Andwf_F(m.D).Clrf(DH);
    return m.Movlw(mask).Andwf_W(m.L).Movwf(m.D).Clrf(DH);
  }
  if (m.k == 256) return low_copy().Clrf(DH);
  if (const uint32_t mask = high_mask(m.k)) {
    if (in) return m.Movlw(mask).Andwf_F(DH);
    return low_copy().Movlw(mask).Andwf_W(LH).Movwf(DH);
  }
  if (m.k > kAboveAnyWord) return in ? m : low_copy().copy(LH, DH);
  return m.by_routine();
}

// ---- 8. two constants into a DWORD ---------------------------------------------------------

M& mod_NMNMDW(M& m) {
  return m.line(";\tMUL_NUM_NUM_DWORD " + m.L.name + "," + m.R.name + m.D.name).fold();
}

// A BIT dividend or divisor, unless a DWORD is involved; a WORD modulo a
// BIT into W is computed.
constexpr auto kRefusals = Refused_Into_Any<6>({{{Tag::BT, Tag::BI},
                                                 {Tag::NM, Tag::BI},
                                                 {Tag::BI, Tag::BT},
                                                 {Tag::BI, Tag::NM},
                                                 {Tag::BI, Tag::BI},
                                                 {Tag::BI, Tag::WD}}});
constexpr std::array<Row, 9> kOwnRows{
    Refused(WDBIBT), Refused(WDBIBI), Refused(WDBIWD),
    Own(BTNMWR, mod_BTNMWR), Own(BTNMBT, mod_BTNMBT), Own(WDNMWR, mod_WDNMWR),
    Own(WDNMBT, mod_WDNMBT), Own(WDNMWD, mod_WDNMWD), Own(NMNMDW, mod_NMNMDW)};
constexpr auto kModulusRows = Joined_Rows(kRefusals, kOwnRows);

uint32_t remainder(uint32_t l, uint32_t r) { return r ? l % r : 0; }

}  // namespace

// Every other key calls a routine: a DWORD divisor keeps all its bytes.
const Unit& Integer_modulus() {
  static const Unit unit({.id = OperatorUnit::Integer_modulus, .narrows = false,
                          .widens_bits = false, .divides = true, .fold = remainder,
                          .word_routine = &kRemainder, .dword_routine = &kLongRemainder,
                          .refusal_text = "MODULUS", .rows = kModulusRows});
  return unit;
}

}  // namespace kestra
