// Integer_mulhigh: the members of "**", bits 16 to 31 of the 32-bit product
// of two 16-bit operands, taken from "m@py"'s PP0:PP0H. Only the keys
// without a DWORD reach it (the dispatcher clears a DWORD destination's
// upper word and passes its low WORD); a BIT operand is refused. Two
// constants fold.
#include "operators/operator_steps.h"
#include "state/request_flags.h"

namespace kestra {

namespace {

using namespace keys;

// The high word of the product, from RAM on every core.
constexpr Routine_Call kMultiplyHigh{"m@py", Require_MULTIPLY, kind::WORD, "PP3", "PP1", "PP0"};

// Every key of the unit with a BIT operand.
constexpr auto kMulHighRows = Refused_Into_Any<7>({{{Tag::BT, Tag::BI},
                                             {Tag::NM, Tag::BI},
                                             {Tag::BI, Tag::BT},
                                             {Tag::BI, Tag::NM},
                                             {Tag::BI, Tag::BI},
                                             {Tag::BI, Tag::WD},
                                             {Tag::WD, Tag::BI}}});

uint32_t high_word(uint32_t l, uint32_t r) { return (l * r) >> 16; }

}  // namespace

const Unit& Integer_mulhigh() {
  static const Unit unit({.id = OperatorUnit::Integer_mulhigh, .narrows = false,
                          .widens_bits = false, .fold = high_word,
                          .word_routine = &kMultiplyHigh, .refusal_text = "MULTIPLY HIGH",
                          .rows = kMulHighRows});
  return unit;
}

}  // namespace kestra
