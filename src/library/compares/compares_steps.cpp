/*
 * Emits the compare routines as a chain of fall-through entries: byte, word, base, then t@st. They
 * must be placed in that order, and W carries the right operand's low byte down to the base entry,
 * which clrf leaves intact.
 */
#include "library/compares/compares_steps.h"

#include <string>

namespace kestra {

namespace {

// One bit per outcome of left against right: 1 greater, 2 equal, 4 less.
struct Relation_Mask {
  const char* name;
  int mask;
};
// Indexed by Compare_Relation, so the order must match; masks add up outcomes, ge being 1 + 2 = 3.
constexpr Relation_Mask kRelations[] = {{"e", 2}, {"ge", 3}, {"gt", 1},
                                        {"le", 6}, {"lt", 4}, {"ne", 5}};

std::string entry_name(Compare_Relation r, const char* tail) {
  return std::string("t@") + kRelations[int(r)].name + tail;
}

}  // namespace

void Compare_Byte_Entry(RoutineWriter& w, Compare_Relation r) {
  w.entry(entry_name(r, "b"), "clrf " + w.reg("PP0H"));
}

void Compare_Word_Entry(RoutineWriter& w, Compare_Relation r) {
  w.entry(entry_name(r, "w"), "clrf " + w.reg("PP1H"));
}

void Compare_Base_Entry(RoutineWriter& w, Compare_Relation r) {
  w.entry(entry_name(r, ""), "movwf " + w.reg("PP1"));
  w.ins("movlw " + std::to_string(kRelations[int(r)].mask));
  if (r != Compare_Relation::Ne) w.jump("t@st");
}

// Carry set after subwf means no borrow, so left is not below right. For 261 against 259 the high
// bytes match and 5 - 3 leaves carry set and Z clear: outcome 1, which gt (1) keeps and le (6)
// masks to W = 0 with Z set.
void Write_Compare_Test(RoutineWriter& w) {
  const std::string mask = w.reg(w.core.scratch);
  w.entry("t@st", "movwf " + mask);
  w.ins("movfw " + w.reg("PP1H"));
  w.ins("subwf " + w.reg("PP0H") + ",w");
  // Equal high bytes: the low bytes decide.
  if (w.core.branches()) {
    w.ins("bnz cn@eq");
  } else {
    w.ins("skpz");
    w.ins("goto $ + 3");
  }
  w.ins("movfw " + w.reg("PP1"));
  w.ins("subwf " + w.reg("PP0") + ",w");
  if (w.core.branches()) w.entry("cn@eq", "movlw 4");
  else w.ins("movlw 4");
  w.ins("skpnc");
  w.ins("movlw 1");
  w.ins("skpnz");
  w.ins("movlw 2");
  w.ins("andwf " + mask + ",w");
  w.ins("skpz");
  w.ins("movlw 1");
  w.ins("goto i@nt");
}

}  // namespace kestra
