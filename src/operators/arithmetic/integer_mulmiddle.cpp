// Integer_mulmiddle: the members of "*/", bits 8 to 23 of the 32-bit
// product of two 16-bit operands: PP2H and PP0 after "m@py", which form no
// WORD name, so a WORD destination takes them byte by byte. Only the keys
// without a DWORD reach it (as for "**"). A BIT is 0 or 1: with a BYTE or a
// BIT the value is 0, with a constant c it is c >> 8 or 0, with a WORD the
// WORD's high byte or 0. Two constants fold.
#include <array>

#include "operators/operator_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;
using M = Member;

constexpr Routine_Call kMultiplyMiddle{"m@py", Require_MULTIPLY, kind::WORD, "PP3", "PP1", "PP2H"};

M& middle_into_word(M& m) {
  return m.call_routine(kMultiplyMiddle).copy("PP2H", m.D).copy("PP0", m.D.byte(1));
}

// A BIT times a BYTE or a BIT: 0, without reading either.
M& zero(M& m) {
  switch (m.key.result) {
    case Tag::BT: return m.Clrf(m.D);
    case Tag::BI: return m.Bcf(m.D);
    case Tag::WD: return m.load_word("0", m.D);
    default: return m.Clrw();
  }
}

const Operand& the_bit(const M& m) { return m.key.left == Tag::BI ? m.L : m.R; }
const Operand& the_other(const M& m) { return m.key.left == Tag::BI ? m.R : m.L; }

// The constant's value shifted right by 8, or 0 when the bit is clear.
M& bit_by_constant(M& m) { return m.Movlw(int64_t(m.k >> 8)).Btfss(the_bit(m)).Clrw(); }
M& bit_by_constant_into_bit(M& m) {
  return m.k & 256 ? m.bit_to_bit(the_bit(m), m.D) : m.Bcf(m.D);
}

// The WORD's high byte, or 0 when the bit is clear.
M& bit_by_word(M& m) { return m.Movfw(the_other(m).byte(1)).Btfss(the_bit(m)).Clrw(); }

// The routine's middle bytes into a WORD.
constexpr std::array<Row, 8> kIntoWords{
    Own(BTBTWD, middle_into_word), Own(BTNMWD, middle_into_word), Own(BTWDWD, middle_into_word),
    Own(NMBTWD, middle_into_word), Own(NMWDWD, middle_into_word), Own(WDBTWD, middle_into_word),
    Own(WDNMWD, middle_into_word), Own(WDWDWD, middle_into_word)};
// A BIT with a BYTE or a BIT.
constexpr std::array<Row, 12> kZeros{
    Own(BTBIWR, zero), Own(BTBIBT, zero), Own(BTBIBI, zero), Own(BTBIWD, zero),
    Own(BIBTWR, zero), Own(BIBTBT, zero), Own(BIBTBI, zero), Own(BIBTWD, zero),
    Own(BIBIWR, zero), Own(BIBIBT, zero), Own(BIBIBI, zero), Own(BIBIWD, zero)};
// A BIT with a constant or a WORD: BYTE, BIT and WORD destinations store
// the W form.
constexpr std::array<Row, 6> kBitForms{
    In_W(NMBIWR, bit_by_constant), In_W(BINMWR, bit_by_constant),
    Own(NMBIBI, bit_by_constant_into_bit), Own(BINMBI, bit_by_constant_into_bit),
    In_W(BIWDWR, bit_by_word), In_W(WDBIWR, bit_by_word)};
constexpr auto kMulMiddleRows = Joined_Rows(kIntoWords, kZeros, kBitForms);

uint32_t middle_word(uint32_t l, uint32_t r) { return (l * r) >> 8; }

}  // namespace

const Unit& Integer_mulmiddle() {
  static const Unit unit({.id = OperatorUnit::Integer_mulmiddle, .narrows = false,
                          .widens_bits = false, .fold = middle_word,
                          .word_routine = &kMultiplyMiddle, .rows = kMulMiddleRows});
  return unit;
}

}  // namespace kestra
