// ABS, DCD, NCD, MAX, MIN and SQR of the 12-bit library. Each byte entry
// widens its argument and runs into the word entry; results come back in
// PP0 (and PP0H), since every return here leaves W = 0.
#include "library/arithmetic_steps.h"
#include "library/writer_12.h"
#include "state/context.h"

namespace kestra {

// A byte seen as W * 257: its low byte gives the right magnitude.
void Write_ab_s_12(Writer12& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w_12(Writer12& w) { Abs_Entries(w, "", w.reg("PP0H") + ",7"); }

void Write_dc_d_12(Writer12& w) { Decode_Word(w); }

void Write_nc_d_12(Writer12& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// PP1 counts down from 17 while the word moves left; every decrement that
// leaves C set puts a 1 at the bottom, so the loop ends by 17 steps.
void Write_ncd_w_12(Writer12& w) { Encode_Word(w, w.reg("PP1")); }

void Write_max_b_12(Writer12& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w_12(Writer12& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }

void Write_ma_x_12(Writer12& w) { Max_Entry(w); }

void Write_min_b_12(Writer12& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w_12(Writer12& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }
void Write_mi_n_12(Writer12& w) { w.entry("mi@n", "call t@gt"); }

// The low byte is copied first.
void Write_max_min_12(Writer12& w) { Max_Min_Tail(w, true); }

void Write_sq_r_12(Writer12& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the argument a pass into the remainder PP2H:PP2; PP1H:PP1
// holds twice the root, so the trial 2 * PP1 + 1 is odd and its decrement
// never borrows.
void Write_sqr_w_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"),
                    pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  // C := remainder >= trial.
  Square_Root_Head(w);
  w.ins("incfsz " + pp1h + ",w");
  w.ins("subwf " + pp2h + ",w");
  w.ins("btfss " + w.carry());
  w.ins("goto $ + 11");
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("movfw " + pp1h);
  w.ins("btfss " + w.carry());
  w.ins("incfsz " + pp1h + ",w");
  w.ins("subwf " + pp2h + ",f");
  w.ins("incf " + pp1 + ",f");
  w.ins("btfsc " + w.zero());
  w.ins("incf " + pp1h + ",f");
  w.ins("goto $ + 2");
  w.ins("decf " + pp1 + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 31");
  w.ins("rrf " + pp1h + ",w");
  w.ins("rrf " + pp1 + ",w");
  w.ins("movwf " + pp0);
  w.ins("goto i@nt");
}

}  // namespace kestra
