// Arithmetic of the 12-bit library: the decimal digit (dig), the 32-by-16
// and 16-bit divisions, the 16-bit multiplication, bit reversal, the
// shifts by a count in W, negation and the 16-bit increment, the jump of
// the lookup tables (v@g), ABS, DCD, NCD, MAX, MIN, SQR and RANDOM's
// generator. Values are PPnH:PPn pairs. Each byte entry of ABS to SQR
// widens its argument and runs into the word entry; results come back in
// PP0 (and PP0H), since every return here leaves W = 0.
#include "library/arithmetic/arithmetic_steps.h"
#include "library/frame/writer_12.h"
#include "state/context.h"

namespace kestra {

// PP0H:PP0 = value, W = digit position: PP2 := the digit, after position + 1
// divisions by 10.
void Write_dig_12(Writer12& w) { Digit(w); }

void Write_dv_32_12(Writer12& w) { w.entry("dv@32", "clrf " + w.reg("PP1H")); }

// The dividend's words swapped so that its high word is the starting
// remainder; then on into d@vd2, past d@vd's two clearing lines.
void Write_dv_32w_12(Writer12& w) { Exchange_Dividend_Words(w); }

// PP0H:PP0 / PP1H:PP1: quotient in PP0H:PP0, remainder in PP2H:PP2 (from
// d@vd2, PP2H:PP2 is the dividend's high word). Restoring, 16 steps.
void Write_d_vd_12(Writer12& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  const std::array<std::string, 2> divisor{w.reg("PP1"), w.reg("PP1H")}, remainder{pp2, pp2h};
  Divide_Start(w, "");
  Carry_Chain(w, "subwf", divisor, remainder);
  w.ins("skpnc");
  w.ins("goto $ + 8");
  Carry_Chain(w, "addwf", divisor, remainder);
  w.ins("clrc");
  Rotate(w, true, {pp0, pp0h});
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 21");
  w.ins("goto i@nt");
}

// PP3H:PP3 x PP1H:PP1: bits 16-31 in PP0H:PP0, bits 0-15 in PP2H:PP2.
void Write_m_py_12(Writer12& w) { Shift_Add_Multiply(w, w.reg("PP4")); }

// The low W bits of PP0H:PP0 in reverse order, the others 0: past the
// value's 16 bits zeros enter (the carry cleared each step), whatever the
// result's top bit was.
void Write_r_bs_12(Writer12& w) { Reverse_Word(w, "PP4"); }

namespace {

// PP0H:PP0 shifted W times, a 0 entering each time.
void shift(Writer12& w, const std::string& label, bool left) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2");
  w.entry(label, "movwf " + pp2);
  w.ins("incf " + pp2 + ",f");
  w.ins("goto $ + 4");
  w.ins("clrc");
  if (left) Rotate(w, true, {pp0, pp0h});
  else Rotate(w, false, {pp0h, pp0});
  w.ins("decfsz " + pp2 + ",f");
  w.ins("goto $ - 4");
  w.ins("goto i@nt");
}

}  // namespace

void Write_l_sh_12(Writer12& w) { shift(w, "l@sh", true); }
void Write_r_sh_12(Writer12& w) { shift(w, "r@sh", false); }

// Two's complement of PP0H:PP0, on into i@pp0.
void Write_n_gt_12(Writer12& w) { Negate_Word(w); }
void Write_i_pp0_12(Writer12& w) { Increment_Pp0(w); }

// W = the table's page bits for STATUS, PP4 = its low address byte: the
// write of PCL jumps there, and the table's retlw returns to v@g's caller.
void Write_v_g_12(Writer12& w) {
  w.entry("v@g", "movwf " + w.reg("STATUS"));
  w.ins("movfw " + w.reg("PP4"));
  w.ins("movwf " + w.reg("PCL"));
}

}  // namespace kestra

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

namespace kestra {

// One step of a 16-bit linear-feedback shift register over PP0H:PP0: the
// feedback V15 ^ V4 ^ V2 ^ V1 is gathered in bit 15, then the value shifts
// left with it entering bit 0. A zero value becomes 1 first.
void Write_rn_dm_12(Writer12& w) {
  w.entry("rn@dm", "movfw PP0H");
  w.ins("iorwf PP0,w");
  w.ins("skpnz");
  w.ins("incf PP0,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc PP0," + std::to_string(bit));
    w.ins("xorwf PP0H,f");
  }
  w.ins("rlf PP0H,w");
  w.ins("rlf PP0,f");
  w.ins("rlf PP0H,f");
  w.ins("goto i@nt");
}

}  // namespace kestra
