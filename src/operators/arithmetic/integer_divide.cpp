// Integer_divide: the members of "/" for integer operands, unsigned. A key
// with a DWORD, or with a constant above 65535, calls "l@div" (32 bits);
// the others "d@vd" (16 bits), except a BYTE or WORD divided by a constant
// power of two, written with rotates, nibble swaps and masks. A BIT divisor
// is refused unless a DWORD is involved; a constant divisor of 0 is an
// error; two constants fold. The rows are the members with code of their
// own. K is the divisor's text, k its value.
#include "operators/operator_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

constexpr Routine_Call kDivideCall{"d@vd", Require_DIVIDE, kind::WORD, "PP0", "PP1", "PP0", true};
constexpr Routine_Call kLongDivide{"l@div", Require_LONG_DIVIDE, kind::DWORD, "PP0", "PP2", "PP0"};

// A BYTE or WORD divided by more than 65535 is 0.
constexpr uint32_t kDivisorAboveAnyWord = 65535;

M& halved(M& m) { return m.Clrc().Rrf_F(m.D); }
M& halved_times(M& m, int n) {
  for (int i = 0; i < n; ++i) halved(m);
  return m;
}

// ---- 6. a BYTE divided by a constant ---------------------------------------------------

M& div_BTNMWR(M& m) {
  if (m.k > kDivisorAboveAnyWord) return m.Clrw();
  switch (m.k) {
    case 2: return m.Clrc().Rrf_W(m.L);
    case 16: return m.Swapf_W(m.L).Andlw(15);
    case 256: return m.Clrw();
    default: return m.by_routine();
  }
}

// The 64 and 128 forms rotate left through the carry: three rotations
// bring bits 7 and 6 to bits 1 and 0.
M& div_BTNMBT(M& m) {
  if (m.k > kDivisorAboveAnyWord) return m.Clrf(m.D);
  const bool in = m.dest_at(m.L);
  const Operand& X = in ? m.D : m.L;
  const auto once = [&]() -> M& { return in ? halved(m) : m.Clrc().Rrf_W(m.L).Movwf(m.D); };
  switch (m.k) {
    case 2: return in ? halved(m) : m.Clrc().Rrf_W(m.L).store_byte(m.D);
    case 4: return halved(once());
    case 8: return halved_times(once(), 2);
    case 16: return m.Swapf_W(X).Andlw(15).Movwf(m.D);
    case 32: return halved(m.Swapf_W(X).Andlw(15).Movwf(m.D));
    case 64:
      if (in) return m.Rlf_F(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D);
      return m.Rlf_W(m.L).Movwf(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D);
    case 128:
      if (in) return m.Rlf_F(m.D).Rlf_F(m.D).Movlw(1).Andwf_F(m.D);
      return m.Rlf_W(m.L).Rlf_F(m.D).Movlw(1).Andwf_F(m.D);
    case 256: return m.Clrf(m.D);
    default: return m.by_routine();
  }
}

M& div_BTNMWD(M& m) { return m.call(BTNMBT, m.L, m.R, m.D).Clrf(m.D.byte(1)); }

// ---- 7. a WORD divided by a constant ---------------------------------------------------

M& div_WDNMWR(M& m) {
  if (m.k > kDivisorAboveAnyWord) return m.Clrw();
  switch (m.k) {
    case 2: return m.Rrf_W(m.L.byte(1)).Rrf_W(m.L);  // LH's bit 0 through the carry
    case 256: return m.Movfw(m.L.byte(1));
    default: return m.by_routine();
  }
}

// D := L >> n for n of 3 to 7: every bit shifted into D comes from the
// copy of LH in PP0H, so no carry is cleared. A BYTE D that is L's high
// byte is written after that byte is copied.
M& byte_shift_loop(M& m, int n) {
  const std::string label = m.loop_label("D@LB"), LH = m.L.byte(1);
  m.declare("PP0").declare("PP0H");
  if (m.dest_at(LH)) m.Movfw(LH).Movwf("PP0H").Movfw(m.L).Movwf(m.D);
  else m.Movfw(m.L).Movwf(m.D).Movfw(LH).Movwf("PP0H");
  return m.counted_loop("PP0", n, label, [](M& l) -> M& { return l.Rrf_F("PP0H").Rrf_F(l.D); });
}

M& div_WDNMBT(M& m) {
  if (m.k > kDivisorAboveAnyWord) return m.Clrf(m.D);
  const std::string LH = m.L.byte(1);
  const auto by_512 = [&]() -> M& { return halved(m.Movfw(LH).Movwf(m.D)); };
  switch (m.k) {
    case 1: return m.copy(m.L, m.D);
    case 2: return m.Rrf_W(LH).Rrf_W(m.L).Movwf(m.D);
    case 4:
      return m.declare("PP0").Rrf_W(LH).Movwf("PP0").Rrf_W(m.L).Movwf(m.D).Rrf_F("PP0").Rrf_F(m.D);
    case 8: return byte_shift_loop(m, 3);
    case 16: return byte_shift_loop(m, 4);
    case 32: return byte_shift_loop(m, 5);
    case 64: return byte_shift_loop(m, 6);
    case 128: return byte_shift_loop(m, 7);
    case 256: return m.Movfw(LH).Movwf(m.D);
    case 512: return by_512();
    case 1024: return halved(by_512());
    case 2048: return halved_times(by_512(), 2);
    case 4096: return m.Swapf_W(LH).Andlw(15).Movwf(m.D);
    case 8192: return halved(m.Swapf_W(LH).Andlw(15).Movwf(m.D));
    case 16384: return m.Rlf_W(LH).Movwf(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D);
    case 32768: return m.Rlf_W(LH).Rlf_F(m.D).Movlw(1).Andwf_F(m.D);
    default: return m.by_routine();
  }
}

// D:DH shifted right n times in a loop counted in PP0.
M& word_shift_loop(M& m, int n, bool in) {
  const std::string label = m.loop_label("D@LB");
  m.declare("PP0");
  if (!in) m.Movfw(m.L).Movwf(m.D).Movfw(m.L.byte(1)).Movwf(m.D.byte(1));
  return m.counted_loop("PP0", n, label, word_halved);
}

// X is DH in place and LH otherwise.
M& div_WDNMWD(M& m) {
  const std::string DH = m.D.byte(1);
  if (m.k > kDivisorAboveAnyWord) return m.Clrf(DH).Clrf(m.D);
  const bool in = m.dest_at(m.L);
  const std::string X = in ? DH : m.L.byte(1);
  const auto once = [&]() -> M& {
    if (in) return word_halved(m);
    return m.Clrc().Rrf_W(X).Movwf(DH).Rrf_W(m.L).Movwf(m.D);
  };
  const auto by_256 = [&]() -> M& { return m.Movfw(X).Movwf(m.D).Clrf(DH); };
  switch (m.k) {
    case 2: return once();
    case 4: return word_halved(once());
    case 8: return word_shift_loop(m, 3, in);
    case 16: return word_shift_loop(m, 4, in);
    case 32: return word_shift_loop(m, 5, in);
    case 64: return word_shift_loop(m, 6, in);
    case 128: return word_shift_loop(m, 7, in);
    case 256: return by_256();
    case 512: return halved(by_256());
    case 1024: return halved_times(by_256(), 2);
    case 2048: return halved_times(by_256(), 3);
    case 4096: return m.Swapf_W(X).Andlw(15).Movwf(m.D).Clrf(DH);
    case 8192: return halved(m.Swapf_W(X).Andlw(15).Movwf(m.D)).Clrf(DH);
    case 16384:
      return m.Rlf_W(X).Movwf(m.D).Rlf_F(m.D).Rlf_F(m.D).Movlw(3).Andwf_F(m.D).Clrf(DH);
    case 32768: return m.Rlf_W(X).Rlf_F(m.D).Movlw(1).Andwf_F(m.D).Clrf(DH);
    default: return m.by_routine();
  }
}

// A BIT divisor, unless a DWORD is involved.
constexpr auto kDivideRefusals = Refused_Into_Any<4>(
    {{{Tag::BT, Tag::BI}, {Tag::NM, Tag::BI}, {Tag::BI, Tag::BI}, {Tag::WD, Tag::BI}}});
constexpr std::array<Row, 6> kConstantDivisors{
    Own(BTNMWR, div_BTNMWR), Own(BTNMBT, div_BTNMBT), Own(BTNMWD, div_BTNMWD),
    Own(WDNMWR, div_WDNMWR), Own(WDNMBT, div_WDNMBT), Own(WDNMWD, div_WDNMWD)};
constexpr auto kDivideRows = Joined_Rows(kDivideRefusals, kConstantDivisors);

uint32_t quotient(uint32_t l, uint32_t r) { return r ? l / r : l; }

}  // namespace

// Every other key calls a routine: a DWORD divisor keeps all its bytes.
const Unit& Integer_divide() {
  static const Unit unit({.id = OperatorUnit::Integer_divide, .narrows = false,
                          .widens_bits = false, .divides = true, .fold = quotient,
                          .word_routine = &kDivideCall, .dword_routine = &kLongDivide,
                          .refusal_text = "DIVIDE", .rows = kDivideRows});
  return unit;
}

}  // namespace kestra
