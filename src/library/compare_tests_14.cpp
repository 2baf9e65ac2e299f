// The compare test routines of the 14-bit library: for each relation a byte
// entry runs into its word entry, that into its base entry, which loads the
// relation's mask and goes on to the shared test t@st.
#include "library/writer_14.h"

namespace kestra {

namespace {

// One bit per outcome of left against right: 1 greater, 2 equal, 4 less.
struct Compare_Relation {
  const char* name;
  int mask;
};
constexpr Compare_Relation kRelations[] = {{"e", 2}, {"ge", 3}, {"gt", 1},
                                           {"le", 6}, {"lt", 4}, {"ne", 5}};


void byte_entry(Writer14& w, int r) {
  w.entry(std::string("t@") + kRelations[r].name + "b", "clrf " + w.reg("PP0H"));
}

// The right byte is a word with a zero high byte.
void word_entry(Writer14& w, int r) {
  w.entry(std::string("t@") + kRelations[r].name + "w", "clrf " + w.reg("PP1H"));
}

// t@ne stands right before t@st and runs into it.
void base_entry(Writer14& w, int r) {
  w.entry(std::string("t@") + kRelations[r].name, "movwf " + w.reg("PP1"));
  w.ins("movlw " + std::to_string(kRelations[r].mask));
  if (std::string(kRelations[r].name) != "ne") w.ins("goto t@st");
}

}  // namespace

// The left byte of a byte entry is a word with a zero high byte.
#define KESTRA_COMPARE_WRITERS_14(r, i)                              \
  void Write_t_##r##b(Writer14& w) { byte_entry(w, i); }             \
  void Write_t_##r##w(Writer14& w) { word_entry(w, i); }             \
  void Write_t_##r(Writer14& w) { base_entry(w, i); }
KESTRA_COMPARE_WRITERS_14(e, 0)
KESTRA_COMPARE_WRITERS_14(ge, 1)
KESTRA_COMPARE_WRITERS_14(gt, 2)
KESTRA_COMPARE_WRITERS_14(le, 3)
KESTRA_COMPARE_WRITERS_14(lt, 4)
KESTRA_COMPARE_WRITERS_14(ne, 5)
#undef KESTRA_COMPARE_WRITERS_14

// Carry and zero of the first differing bytes (high, else low) give the
// outcome 4, 1 or 2; masked by the relation, any bit left becomes W = 1
// with Z clear.
void Write_t_st(Writer14& w) {
  w.entry("t@st", "movwf " + w.reg("GPR"));
  w.ins("movfw " + w.reg("PP1H"));
  w.ins("subwf " + w.reg("PP0H") + ",w");
  w.ins("skpz");
  w.ins("goto $ + 3");
  w.ins("movfw " + w.reg("PP1"));
  w.ins("subwf " + w.reg("PP0") + ",w");
  w.ins("movlw 4");
  w.ins("skpnc");
  w.ins("movlw 1");
  w.ins("skpnz");
  w.ins("movlw 2");
  w.ins("andwf " + w.reg("GPR") + ",w");
  w.ins("skpz");
  w.ins("movlw 1");
  w.ins("goto i@nt");
}

}  // namespace kestra
