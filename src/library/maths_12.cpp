// ABS, DCD, NCD, MAX, MIN and SQR of the 12-bit library. Each byte entry
// widens its argument and runs into the word entry; results come back in
// PP0 (and PP0H), since every return here leaves W = 0.
#include <string>

#include "library/writer_12.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

// A byte seen as W * 257: its low byte gives the right magnitude.
void Write_ab_s_12(Writer12& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w_12(Writer12& w) {
  w.entry("abs@w", "movwf " + w.reg("PP0"));
  w.entry("abs@p", "btfsc " + w.reg("PP0H") + ",7");
  w.ins("call n@gt");
  w.ins("goto i@nt");
}

// PP0H:PP0 := 1 << (W & 15).
void Write_dc_d_12(Writer12& w) {
  const std::string pp4 = w.reg("PP4"), pp0 = w.reg("PP0"), pp0h = w.reg("PP0H");
  w.entry("dc@d", "movwf " + pp4);
  w.ins("call c@bt");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("btfss " + pp4 + ",3");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movwf " + pp0h);
  w.ins("goto i@nt");
}

void Write_nc_d_12(Writer12& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// PP1 counts down from 17 while the word moves left; every decrement that
// leaves C set puts a 1 at the bottom, so the loop ends by 17 steps.
void Write_ncd_w_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp1 = w.reg("PP1");
  w.entry("ncd@w", "movwf " + pp0);
  w.entry("ncd@p", "movlw 17");
  w.ins("movwf " + pp1);
  w.ins("movlw 255");
  w.ins("addwf " + pp1 + ",f");
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + w.reg("PP0H") + ",f");
  w.ins("btfss " + w.carry());
  w.ins("goto $ - 4");
  w.ins("movfw " + pp1);
  w.ins("movwf " + pp0);
  w.ins("goto i@nt");
}

void Write_max_b_12(Writer12& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w_12(Writer12& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }

// The MIN entries stand between ma@x and the tail when they are written.
void Write_ma_x_12(Writer12& w) {
  w.entry("ma@x", "call t@lt");
  const auto& n = w.need;
  if (n.Need_min_b || n.Need_min_w || n.Need_MIN) {
    w.need.Max_Min_Shared = 1;
    w.ins("goto max@min");
  }
}

void Write_min_b_12(Writer12& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w_12(Writer12& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }
void Write_mi_n_12(Writer12& w) { w.entry("mi@n", "call t@gt"); }

// Z clear: the relation held, the right operand is the result.
void Write_max_min_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("max@min", "btfsc " + w.zero());
  w.ins("goto $ + 5");
  w.ins("movfw " + w.reg("PP1"));
  w.ins("movwf " + pp0);
  w.ins("movfw " + w.reg("PP1H"));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movfw " + pp0);
  w.ins("retlw 0");
}

void Write_sq_r_12(Writer12& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the argument a pass into the remainder PP2H:PP2; PP1H:PP1
// holds twice the root, so the trial 2 * PP1 + 1 is odd and its decrement
// never borrows.
void Write_sqr_w_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  w.entry("sqr@w", "movwf " + pp0);
  w.entry("sqr@p", "clrf " + pp1);
  w.ins("clrf " + pp1h);
  w.ins("clrf " + pp2);
  w.ins("clrf " + pp2h);
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("movlw 8");
  w.ins("movwf " + pp3);
  w.ins("bsf " + w.carry());
  w.ins("rlf " + pp1 + ",f");
  w.ins("rlf " + pp1h + ",f");
  for (int twice = 0; twice < 2; ++twice)
    for (const std::string& r : {pp0, pp0h, pp2, pp2h}) w.ins("rlf " + r + ",f");
  // C := remainder >= trial.
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",w");
  w.ins("movfw " + pp1h);
  w.ins("btfss " + w.carry());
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
