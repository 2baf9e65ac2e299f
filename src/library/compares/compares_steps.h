// The compare test routines shared by the cores' writers: for each
// relation a byte entry runs into its word entry, that into its base
// entry, which loads the relation's mask and goes on to the shared test
// t@st.
#pragma once

#include "library/frame/routine_selection.h"

namespace kestra {

// The relations in the order of their writers: e, ge, gt, le, lt, ne.
enum class Compare_Relation : int { E, Ge, Gt, Le, Lt, Ne };

// t@<r>b: the left byte as a word.
void Compare_Byte_Entry(RoutineWriter& w, Compare_Relation r);
// t@<r>w: the right byte as a word.
void Compare_Word_Entry(RoutineWriter& w, Compare_Relation r);
// t@<r>: the relation's mask in W and on to t@st; t@ne stands right before
// t@st and runs into it.
void Compare_Base_Entry(RoutineWriter& w, Compare_Relation r);

// t@st: PP0H:PP0 against PP1H:PP1, W = the relation mask. Carry and zero of
// the first differing bytes (high, else low) give the outcome 4, 1 or 2
// (movlw keeps them); masked by the relation, any bit left becomes W = 1
// with Z clear. The mask is kept in the core's scratch byte.
void Write_Compare_Test(RoutineWriter& w);

}  // namespace kestra

// The three entries of relation r (e, ge, gt, le, lt, ne) as the writers
// Write_t_<r>b<suffix>, Write_t_<r>w<suffix>, Write_t_<r><suffix>.
#define KESTRA_COMPARE_STEP_WRITERS(Writer, r, R, suffix)                                    \
  void Write_t_##r##b##suffix(Writer& w) { Compare_Byte_Entry(w, Compare_Relation::R); } \
  void Write_t_##r##w##suffix(Writer& w) { Compare_Word_Entry(w, Compare_Relation::R); } \
  void Write_t_##r##suffix(Writer& w) { Compare_Base_Entry(w, Compare_Relation::R); }
// Those of e, ge, gt, le and lt, which every core has.
#define KESTRA_COMPARE_STEP_FAMILY(Writer, suffix)   \
  KESTRA_COMPARE_STEP_WRITERS(Writer, e, E, suffix)   \
  KESTRA_COMPARE_STEP_WRITERS(Writer, ge, Ge, suffix) \
  KESTRA_COMPARE_STEP_WRITERS(Writer, gt, Gt, suffix) \
  KESTRA_COMPARE_STEP_WRITERS(Writer, le, Le, suffix) \
  KESTRA_COMPARE_STEP_WRITERS(Writer, lt, Lt, suffix)
